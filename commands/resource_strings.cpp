/*
 * Looks up user-interface texts by their TDVResourceString number in a fixed table and substitutes
 * values into their placeholders. LoadResString scans the table for the number and passes the text
 * it finds through UiText. ReplacePlaceholder then swaps one placeholder per call.
 */
#include "commands/resource_strings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// The array's count must match the entries: more entries than the count fail to compile, fewer
// leave trailing pairs with number 0 and an empty text. QT_TRANSLATE_NOOP leaves its literal
// unchanged and only marks it, under the "afxQuillet" context, for Qt's translation tools. The
// plain literals carry no such mark.
constexpr std::array<std::pair<uint16_t, std::string_view>, 29> kStrings{{
    {dvrsSaveChanges, "是否保存对 %s 的修改?"},
    {dvrsConfirm, "确认"},
    {dvrsFormatWarning,
     QT_TRANSLATE_NOOP("afxQuillet",
                       "%s may contain features that are not compatible with the chosen saving format.\r"
                       "Do you want to save the document in this format?")},
    {dvrsNoFindAction, QT_TRANSLATE_NOOP("afxQuillet", "TdvActionFind object is not assigned!")},
    {dvrsNoSaveAsAction, QT_TRANSLATE_NOOP("afxQuillet", "TdvActionSaveAs object is not assigned!")},
    {dvrsNoSaveAction, QT_TRANSLATE_NOOP("afxQuillet", "TdvActionSave object is not assigned!")},
    {dvrsSampleLong,
     QT_TRANSLATE_NOOP("afxQuillet",
                       "Text text text text text. Text text text text text. Text text text text text.Text text text "
                       "text text. Text text text text text. Text text text text text.")},
    {dvrsSampleShort,
     QT_TRANSLATE_NOOP("afxQuillet", "Text text text text text. Text text text text text. Text text text text text.")},
    {dvrsDefaultSize, QT_TRANSLATE_NOOP("afxQuillet", "Default size: %d x %d")},
    {dvrsFilterDVF, QT_TRANSLATE_NOOP("afxQuillet", "DocView Files (*.dvf)|*.dvf")},
    {dvrsFilterRTF, QT_TRANSLATE_NOOP("afxQuillet", "RTF Files (*.rtf)|*.rtf")},
    {dvrsFilterText, QT_TRANSLATE_NOOP("afxQuillet", "Text Files (*.txt)|*.txt")},
    {dvrsFilterHTML, QT_TRANSLATE_NOOP("afxQuillet", "HTML - Simplified (*.htm;*.html)|*.htm;*.html")},
    {dvrsFilterHTMLCSS, QT_TRANSLATE_NOOP("afxQuillet", "HTML (*.htm;*.html)|*.htm;*.html")},
    {dvrsDefaultExt, "dvf"},
    {dvrsSelection, QT_TRANSLATE_NOOP("afxQuillet", "<<selection>>")},
    {dvrsSearchDone, "搜索完成"},
    {dvrsNotFound, "没有找到字符串'%s'"},
    {dvrsOneReplaced, "1个字符串被替换"},
    {dvrsReplaced, "%d 个字符串被替换"},
    {dvrsSaveError, "保存过程中出错"},
    {dvrsLoadError, "加载过程中出错"},
    {dvrsControlsVersion,
     QT_TRANSLATE_NOOP("afxQuillet", "This control requires version 4.70 or greater of COMCTL32.DLL")},
    {dvrsTransparent, QT_TRANSLATE_NOOP("afxQuillet", "Transparent")},
    {dvrsAuto, QT_TRANSLATE_NOOP("afxQuillet", "Auto")},
    {dvrsTransparentButton, QT_TRANSLATE_NOOP("afxQuillet", "Tr&ansparent")},
    {dvrsAutoButton, QT_TRANSLATE_NOOP("afxQuillet", "&Auto")},
    {dvrsMoreColors, QT_TRANSLATE_NOOP("afxQuillet", "&More Colors...")},
    {dvrsDefaultButton, QT_TRANSLATE_NOOP("afxQuillet", "&Default")},
}};

}  // namespace

// A linear scan that stops at the first matching number, so a duplicated number would hide the
// later entry. A number the table lacks returns an empty string without reaching UiText.
std::string LoadResString(uint16_t id) {
  const auto* it = std::find_if(kStrings.begin(), kStrings.end(), [id](const auto& e) { return e.first == id; });
  return it == kStrings.end() ? std::string() : UiText(it->second);
}

// Only the first occurrence is replaced, and the inserted value is not scanned again. For example,
// "Default size: %d x %d" with "%d" and "640" gives "Default size: 640 x %d", so a second call
// fills the other. An empty placeholder is found at position 0, so value is inserted at the front.
std::string ReplacePlaceholder(std::string_view text, std::string_view placeholder, std::string_view value) {
  std::string result(text);
  const size_t at = result.find(placeholder);
  if (at != std::string::npos) result.replace(at, placeholder.size(), value);
  return result;
}

}  // namespace quillet
