/*
 * Builds the font and colour tables that open an RTF file and writes them to a stream.
 * MakeFontTable and MakeRTFColorTable fill the lists first. SaveFontTable and SaveColorTable then
 * write from those same lists, so a style's or colour's position in a list is the \f or colour
 * number the writer uses later. Every character set passes through RTFFontCharset, so building and
 * writing agree on which fonts count as distinct.
 */
#include "engine/export/rtf_tables.h"

#include "engine/export/rtf_text.h"
#include "engine/model/dv_data.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"

namespace quillet {

namespace {

// Every colour table begins with these, entry 0 standing for the automatic
// colour.
constexpr TColor kDefColorTable[17] = {clWindowText, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                       0x0000FF,     0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                       0x800080,     0x000080, 0x008080, 0x808080, 0xC0C0C0};

}  // namespace

int RTFDocCodePage(const TDVStyle& dvStyle) { return ResolveCodePage(dvStyle.DefCodePage); }

int RTFFontCharset(int charset, int docCodePage) {
  // Only DEFAULT_CHARSET is replaced. With docCodePage 1251 it becomes whatever
  // CodePageToCharset(1251) returns, and any explicit charset is kept as is.
  return charset == DEFAULT_CHARSET ? CodePageToCharset(docCodePage) : charset;
}

void MakeFontTable(const TFontInfos& textStyles, int docCodePage, TDVIntegerList& fontTable,
                   TDVIntegerList& styleToFont) {
  fontTable.Clear();
  styleToFont.Clear();
  for (int i = 0; i < textStyles.Count(); ++i) {
    const TFontInfo& style = textStyles[i];
    const int charset = RTFFontCharset(style.Charset, docCodePage);
    // Linear search of the fonts added so far. Two styles share a font only when both the name and
    // the resolved charset match, so one name under two charsets makes two entries. Example:
    // styles Arial, Times and Arial, all default charset, give fontTable {0,1} and styleToFont
    // {0,1,0}.
    int font = -1;
    for (int k = 0; k < fontTable.Count() && font < 0; ++k) {
      const TFontInfo& other = textStyles[fontTable[k]];
      if (other.FontName == style.FontName && RTFFontCharset(other.Charset, docCodePage) == charset) font = k;
    }
    // The value Add returns serves as the new font's number, and style i is recorded as that
    // font's first user. Style 0 therefore always gets font 0.
    if (font < 0) font = fontTable.Add(i);
    styleToFont.Add(font);
  }
}

void MakeRTFColorTable(const TCustomDVData& data, const TDVStyle& dvStyle, TDVColorList& colorList, bool clear) {
  if (clear) {
    colorList.Clear();
    // The base list's Add puts the 17 colours at indices 0 to 16 in this order. SaveColorTable and
    // the writer's colour numbers rely on those fixed positions.
    for (TColor color : kDefColorTable) colorList.TDVIntegerList::Add(color);
  }
  const TFontInfos& textStyles = dvStyle.TextStyles();
  for (int i = 0; i < textStyles.Count(); ++i) {
    const TFontInfo& style = textStyles[i];
    // All four colours of every text style are collected, including the hover colours, which the
    // writer itself does not use.
    for (TColor color : {style.Color, style.BackColor, style.HoverColor, style.HoverBackColor})
      colorList.AddUnique(color);
  }
  const TParaInfos& paraStyles = dvStyle.ParaStyles();
  for (int i = 0; i < paraStyles.Count(); ++i) {
    const TParaInfo& style = paraStyles[i];
    // A border's colour is added only when a border is drawn, but the background colour always is,
    // even clNone.
    if (style.Border().Style != dvbNone) colorList.AddUnique(style.Border().Color);
    colorList.AddUnique(style.Background().Color);
  }
  AddRTFItemColors(data, colorList);
}

void AddRTFItemColors(const TCustomDVData& data, TDVColorList& colorList) {
  // Only items with a negative style number, the non-text items, contribute, and each adds its own
  // colours through FillRTFColorTable.
  for (int i = 0; i < data.ItemCount(); ++i)
    if (data.GetItemStyle(i) < 0) data.GetItem(i)->FillRTFColorTable(colorList);
}

void SaveFontTable(TStream& stream, const TFontInfos& textStyles, const TDVIntegerList& fontTable,
                   int docCodePage) {
  std::string out = "{\\fonttbl";
  for (int k = 0; k < fontTable.Count(); ++k) {
    const TFontInfo& style = textStyles[fontTable[k]];
    out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset" +
           std::to_string(RTFFontCharset(style.Charset, docCodePage)) + " " +
           MakeRTFFontName(style.FontName, docCodePage) + ";}";
  }
  out += "}";
  stream.WriteString(out);
}

void SaveColorTable(TStream& stream, const TDVColorList& colorList) {
  std::string out = "{\\colortbl;";
  // Starts at 1 because the empty entry after "{\colortbl;" is RTF colour 0, the automatic one.
  // List index i and RTF colour number i then match.
  for (int i = 1; i < colorList.Count(); ++i) {
    // ColorToRGB turns system colours into plain RGB before the channels are split out.
    const TColor color = ColorToRGB(colorList[i]);
    out += "\\red" + std::to_string(GetRValue(color)) + "\\green" + std::to_string(GetGValue(color)) + "\\blue" +
           std::to_string(GetBValue(color)) + ";";
  }
  out += "}";
  stream.WriteString(out);
}

}  // namespace quillet
