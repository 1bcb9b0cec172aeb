#include "engine/style/style_for_text.h"

#include "engine/style/style_reuse.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

// Separators and characters an insertion replaces: none reaches an item.
bool ReachesItem(char16_t unit) {
  switch (unit) {
    case 0: case u'\t': case u'\n': case 0x0B: case 0x0C: case u'\r': case 0x2028: case 0x2029:
      return false;
    default:
      return true;
  }
}

}  // namespace

bool DV_StyleHoldsText(const TFontInfo& style, std::u16string_view text) {
  if (style.Unicode) return true;
  std::u16string kept;
  kept.reserve(text.size());
  for (char16_t unit : text)
    if (ReachesItem(unit)) kept += unit;
  if (kept.empty()) return true;
  const int codePage = CharsetToCodePage(style.Charset);
  bool usedDefault = false;
  const std::string bytes = WideCharToMultiByte(codePage, kept, &usedDefault);
  // Read back as written: no default character and no best-fit stand-in.
  return !usedDefault && !bytes.empty() && MultiByteToWideChar(codePage, bytes) == kept;
}

int FindOrAddStyleForText(TFontInfos& styles, int styleNo, std::u16string_view text,
                          const TDVFamilyForText& familyFor) {
  if (!styles.IsValidIndex(styleNo) || DV_StyleHoldsText(styles[styleNo], text)) return styleNo;
  TFontInfo twin;
  twin.Assign(styles[styleNo]);
  twin.Unicode = true;
  if (familyFor) twin.FontName = familyFor(styles[styleNo], text);
  // A Unicode style draws without its character set: any set will do.
  return FindOrAddTextStyle(styles, styleNo, twin, DVAllFontInfoProperties & ~DVFontInfoProp(dvfiCharset));
}

}  // namespace quillet
