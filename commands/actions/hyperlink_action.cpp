/*
 * Inserts a hyperlink, or sets or removes the link target of the selected items. ExecuteTarget
 * first calls HasItems, which may select a link or picture next to the caret and reads the target
 * those items share; then the OnHyperlinkForm handler or the built-in form asks for text and
 * target. With items, SetTags restyles them through ExecuteCommand and ApplyConversion and writes
 * each one's tag; without them, InsertLink adds one text item in the link style that GetStyleNo
 * finds or adds. An empty target removes links, with reference_ holding style 0 meanwhile so
 * ApplyConversion can restore non-link values.
 */
#include "commands/actions/hyperlink_action.h"

#include <QLineEdit>
#include <QPalette>

#include "commands/dialogs/hyperlink_dialog.h"
#include "commands/resource_strings.h"
#include "editing/control/editor.h"
#include "editing/table/table_types.h"
#include "engine/style/style_reuse.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

bool IsPicture(int32_t style) { return style == dvsPicture || style == dvsHotPicture; }

// A negative style number is a non-text item and so never a link; a text item is a link when its
// style has Jump set.
bool IsLink(const TCustomDocViewEdit& editor, int itemNo) {
  const int32_t style = editor.EditData().GetItemStyle(itemNo);
  const TDVStyle* sheet = editor.Style();
  return style >= 0 && sheet && sheet->TextStyles().IsValidIndex(style) && sheet->TextStyles()[style].Jump;
}

void SelectWhole(TCustomDocViewEdit& editor, int itemNo) {
  const TDVEditDVData& data = editor.EditData();
  editor.SetSelectionBounds(itemNo, data.GetOffsBeforeItem(itemNo), itemNo, data.GetOffsAfterItem(itemNo));
  editor.Invalidate();
}

void SetStyleBit(TFontStyles& styles, TFontStyle bit, bool on) { styles = on ? styles | bit : styles & ~bit; }

}  // namespace

TdvActionInsertHyperlink::TdvActionInsertHyperlink(QObject* owner) : TdvActionTextStyles(owner) {}

TdvActionInsertHyperlink::~TdvActionInsertHyperlink() = default;

// Enabled only when the top-level editor has dvoTagsArePChars, no item is partly selected and no
// table lies in the selection.
void TdvActionInsertHyperlink::UpdateTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  TCustomDocViewEdit* top = editor ? editor->GetTopLevelEditor() : nullptr;
  bool enabled = top && (top->Options() & dvoTagsArePChars) && !top->EditData().FPartialSelectedItem;
  if (enabled) {
    int startNo = -1, endNo = -1;
    GetSelectionBounds(*top, startNo, endNo);
    // The bounds can be -1, so the walk starts at 0 at the least.
    for (int i = std::max(startNo, 0); enabled && i <= endNo; ++i)
      enabled = top->EditData().GetItemStyle(i) != dvsTable;
  }
  setEnabled(enabled);
}

// Returns true when a selection exists, whether it was already there or made here, and fills
// target only when all the tagged items share one tag.
bool TdvActionInsertHyperlink::HasItems(TCustomDocViewEdit& editor, std::string& target) {
  target.clear();
  TCustomDocViewEdit& top = *editor.GetTopLevelEditor();
  const TDVEditDVData& data = top.EditData();
  // With no selection, the caret's own link wins; otherwise a link ending where the caret stands
  // at the item's start, or beginning where it stands at its end, is selected when it is on the
  // same line; else a picture at the caret when SetToPictures.
  if (!top.SelectionExists()) {
    const int cur = top.GetCurItemNo();
    if (cur < 0) return false;
    const int32_t offs = top.GetOffsetInCurItem();
    if (IsLink(top, cur))
      SelectWhole(top, cur);
    else if (offs <= data.GetOffsBeforeItem(cur) && cur > 0 && !data.IsFromNewLine(cur) && IsLink(top, cur - 1))
      SelectWhole(top, cur - 1);
    else if (offs >= data.GetOffsAfterItem(cur) && cur + 1 < data.ItemCount() && !data.IsFromNewLine(cur + 1) &&
             IsLink(top, cur + 1))
      SelectWhole(top, cur + 1);
    else if (SetToPictures && IsPicture(data.GetItemStyle(cur)))
      SelectWhole(top, cur);
  }
  if (!top.SelectionExists()) return false;
  int startNo = -1, endNo = -1;
  GetSelectionBounds(top, startNo, endNo);
  const TDVTag* common = nullptr;
  bool same = true;
  for (int i = std::max(startNo, 0); same && i <= endNo && i < data.ItemCount(); ++i) {
    const int32_t style = data.GetItemStyle(i);
    // Non-text items are passed over unless pictures are linked too.
    if (style < 0 && !(SetToPictures && IsPicture(style))) continue;
    const TDVTag& tag = data.GetItemTag(i);
    // Every item is compared with the first; one difference ends the loop and leaves target empty.
    if (!common) common = &tag;
    else same = DV_CompareTags(*common, tag, true);
  }
  if (same && common && common->Str) target = AnsiToUtf8(*common->Str);
  return true;
}

// Each space becomes SpaceFiller, so with "%20" the target "a b" becomes "a%20b". When SpaceFiller
// itself holds a space the target is returned unchanged, since spaces would remain anyway.
std::string TdvActionInsertHyperlink::EncodeTarget(const std::string& target) const {
  if (SpaceFiller.find(' ') != std::string::npos) return target;
  std::string encoded;
  for (char c : target) {
    if (c == ' ') encoded += SpaceFiller;
    else encoded += c;
  }
  return encoded;
}

// The link style is style 0 put through the making conversion; FindOrAddTextStyle returns its
// number, reusing an equal style when there is one.
int32_t TdvActionInsertHyperlink::GetStyleNo(TCustomDocViewEdit& editor) {
  TFontInfos& styles = editor.Style()->TextStyles();
  TFontInfo link;
  link.Assign(styles[0]);
  ApplyConversion(link, 1);
  return FindOrAddTextStyle(styles, 0, link);
}

// User data 1 makes a link; any other value restores properties from reference_, or from a
// default-constructed style when there is none. Only properties marked Valid are touched: with
// Color and Underline valid, removal resets just the colour and the underline bit to those of
// style 0.
void TdvActionInsertHyperlink::ApplyConversion(TFontInfo& style, int32_t userData) {
  const bool make = userData == 1;
  TFontInfo plain;
  const TFontInfo& from = reference_ ? *reference_ : plain;
  if (Valid(dvhlJump)) style.Jump = make;
  if (Valid(dvhlColor)) style.Color = make ? Color : from.Color;
  if (Valid(dvhlBackColor)) style.BackColor = make ? BackColor : from.BackColor;
  if (Valid(dvhlHoverColor)) style.HoverColor = make ? HoverColor : from.HoverColor;
  if (Valid(dvhlHoverBackColor)) style.HoverBackColor = make ? HoverBackColor : from.HoverBackColor;
  if (Valid(dvhlCursor)) style.JumpCursor = make ? Cursor : from.JumpCursor;
  const TFontStyles bits = make ? Style : from.Style;
  const std::pair<TDVHyperlinkProperty, TFontStyle> styleBits[] = {
      {dvhlBold, fsBold}, {dvhlItalic, fsItalic}, {dvhlUnderline, fsUnderline}, {dvhlStrikeout, fsStrikeOut}};
  for (const auto& [property, bit] : styleBits)
    if (Valid(property)) SetStyleBit(style.Style, bit, (bits & bit) != 0);
}

// All changes fall into one undo group. When removing, reference_ is set before ExecuteCommand and
// TForget clears it on every exit, an exception included.
void TdvActionInsertHyperlink::SetTags(TCustomDocViewEdit& editor, const std::string& target) {
  TCustomDocViewEdit& top = *editor.GetTopLevelEditor();
  TDVUndoGroupScope group(top, dvutTag);
  const bool make = !target.empty();
  if (!make) {
    reference_ = std::make_unique<TFontInfo>();
    reference_->Assign(editor.Style()->TextStyles()[0]);
  }
  struct TForget {
    std::unique_ptr<TFontInfo>& ref;
    ~TForget() { ref.reset(); }
  } forget{reference_};
  ExecuteCommand(editor, make ? 1 : 0);

  // Left default when removing, so the items get a default tag.
  TDVTag tag;
  if (make) tag.Str = Utf8ToAnsi(TUtf8View(target));
  const TDVEditDVData& data = top.EditData();
  int startNo = -1, endNo = -1;
  GetSelectionBounds(top, startNo, endNo);
  for (int i = std::max(startNo, 0); i <= endNo && i < data.ItemCount(); ++i) {
    // Pictures switch between hot and plain only when pictures are linked and the jump property is
    // valid.
    if (SetToPictures && Valid(dvhlJump)) {
      if (make) top.ConvertToHotPicture(i);
      else top.ConvertToPicture(i);
    }
    const int32_t style = data.GetItemStyle(i);
    // The tag goes on text items, and on pictures when SetToPictures; other items keep theirs.
    if (style >= 0 || (SetToPictures && IsPicture(style))) top.SetItemTagEd(i, tag);
  }
}

// A handler, when set, replaces the form and its goOn decides. When editing existing items the
// text box is disabled, shows the selection or a placeholder, and takes the button colour so it
// reads as fixed. False means cancelled.
bool TdvActionInsertHyperlink::DoShowForm(bool insertNew, std::string& text, std::string& target) {
  if (OnHyperlinkForm) {
    bool goOn = true;
    OnHyperlinkForm(*this, insertNew, goOn, text, target);
    return goOn;
  }
  TfrmDVHyp form;
  QLineEdit* textBox = form.txtText();
  if (!insertNew) {
    textBox->setEnabled(false);
    textBox->setText(QString::fromStdString(text.empty() ? std::string(LoadResString(dvrsSelection)) : text));
    QPalette palette = textBox->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    textBox->setPalette(palette);
  } else {
    textBox->setText(QString::fromStdString(text));
  }
  form.txtTarget()->setText(QString::fromStdString(target));
  if (form.ShowModal() != mrOk) return false;
  text = textBox->text().toStdString();
  target = form.txtTarget()->text().toStdString();
  return true;
}

// The text is converted into the link style's code page; if any character is lost there, a Unicode
// copy of the style is used, whose item bytes are the UTF-16 units.
void TdvActionInsertHyperlink::InsertLink(TCustomDocViewEdit& editor, const std::string& text,
                                          const std::string& target) {
  TCustomDocViewEdit& top = *editor.GetTopLevelEditor();
  TDVEditDVData& data = top.EditData();
  TFontInfos& styles = top.Style()->TextStyles();
  int32_t style = GetStyleNo(top);
  const std::u16string units = Utf8ToUtf16(text);
  bool lost = false;
  std::string bytes;
  if (!data.IsUnicodeStyle(style)) bytes = WideCharToMultiByte(data.GetStyleCodePage(style), units, &lost);
  if (lost) {
    // The link style's code page cannot hold the text: its Unicode twin
    // keeps every character.
    TFontInfo twin;
    twin.Assign(styles[style]);
    twin.Unicode = true;
    style = FindOrAddTextStyle(styles, style, twin);
  }
  if (data.IsUnicodeStyle(style)) bytes = DVU_UnitBytes(units);
  // The item is created in this style and the current style is set to match before inserting.
  top.SetCurTextStyleNo(style);
  TDVTag tag;
  // An empty target leaves the item with a default tag.
  if (!target.empty()) tag.Str = Utf8ToAnsi(TUtf8View(target));
  top.InsertItem(bytes, data.CreateTextItem(tag, data.FCurParaStyleNo, false, false, style));
}

void TdvActionInsertHyperlink::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor || !editor->Style()) return;
  std::string linkTarget;
  const bool hasItems = HasItems(*editor, linkTarget);
  // A selection spanning lines gives no text, so the form starts empty.
  std::string text = Utf16ToUtf8(DVU_Units(editor->GetTopLevelEditor()->EditData().GetSelText(true)));
  if (text.find_first_of("\r\n") != std::string::npos) text.clear();
  if (!DoShowForm(!hasItems, text, linkTarget)) return;
  // For existing items only the target changes; text from the form is not used.
  if (hasItems) {
    SetTags(*editor, EncodeTarget(linkTarget));
    return;
  }
  // A text item can hold neither nothing nor a line break.
  if (text.empty() || text.find_first_of("\r\n") != std::string::npos) return;
  InsertLink(*editor, text, EncodeTarget(linkTarget));
}

}  // namespace quillet
