// The table in an HTML page (both dialects) and in plain text. Cells write
// their content through their own documents' writers, so tables nest.
#include "editing/table/table_item.h"
#include "engine/base/shared_routines.h"
#include "engine/model/dv_data.h"
#include "engine/text/charsets.h"
#include "platform/core/stream.h"

namespace quillet {

namespace {

// Nothing for 0, pixels above it, "N%" for -N.
std::string GetHTMLLength(int32_t value) {
  if (value == 0) return {};
  // For example, 300 gives "300" and -50 gives "50%". Negating in 64 bits keeps the smallest int32
  // from overflowing.
  return value > 0 ? std::to_string(value) : std::to_string(-int64_t{value}) + "%";
}

std::string GetVAlignName(TDVCellVAlign value) {
  switch (value) {
    case dvcTop: return "top";
    case dvcMiddle: return "middle";
    case dvcBottom: return "bottom";
    default: return {};
  }
}

void AddAttribute(std::string& out, const char* name, const std::string& value, const std::string& def = {}) {
  // Empty values and values equal to def are left out. For example, a colspan of "1" writes
  // nothing.
  if (!value.empty() && value != def) out += std::string(" ") + name + "=" + value;
}

// Declarations joined into one list: a side that is hidden, say, follows
// what is there with "; ".
void AddDeclaration(std::string& css, const std::string& declaration) {
  // Adds "; " only when the text, ignoring trailing spaces, does not already end in ';'. Empty css
  // gets no separator. For example, "border-style: outset" followed by "border-top: none; " gives
  // "border-style: outset; border-top: none; ", and the next declaration follows directly.
  size_t end = css.find_last_not_of(' ');
  if (end != std::string::npos && css[end] != ';') css += "; ";
  css += declaration;
}

// Browsers ignore a braced style attribute; the declarations go bare.
std::string StyleAttribute(const std::string& css) { return css.empty() ? std::string() : " style='" + css + "'"; }

std::string FourColors(TColor top, TColor right, TColor bottom, TColor left) {
  // The colours go in CSS shorthand order: top, right, bottom, left.
  return "border-color : " + DV_GetHTMLRGBStr(top) + " " + DV_GetHTMLRGBStr(right) + " " + DV_GetHTMLRGBStr(bottom) +
         " " + DV_GetHTMLRGBStr(left) + "; border-style: solid";
}

std::string TableCSS(const TDVTableItemInfo& t) {
  std::string css;
  // Cell borders show through a table without a border of its own.
  if (t.BorderWidth < 1 && t.CellBorderWidth != 0) css = "border-width : 0px";
  if (t.BorderStyle == dvtbLowered) AddDeclaration(css, "border-style: inset");
  if (t.BorderStyle == dvtbLoweredColor)
    AddDeclaration(css, FourColors(t.BorderColor, t.BorderLightColor, t.BorderLightColor, t.BorderColor));
  return css;
}

std::string CellCSS(const TDVTableItemInfo& t, const TDVTableCellData& cell) {
  // A cell colour of clNone falls back to the table's cell colour.
  const TColor dark = cell.BorderColor != clNone ? cell.BorderColor : t.CellBorderColor;
  const TColor light = cell.BorderLightColor != clNone ? cell.BorderLightColor : t.CellBorderLightColor;
  std::string css;
  // The width is written only when it is not implied by the border attribute. Equal widths of at
  // most 1, or cell width 1 inside a wider table border, write nothing. Widths of 2 and 2 write
  // "border-width : 2px; ".
  if (!((t.BorderWidth == t.CellBorderWidth && t.BorderWidth <= 1) || (t.CellBorderWidth == 1 && t.BorderWidth > 1)))
    css = "border-width : " + std::to_string(t.CellBorderWidth) + "px; ";
  const bool tableColorStyle = t.BorderStyle == dvtbRaisedColor || t.BorderStyle == dvtbLoweredColor;
  switch (t.CellBorderStyle) {
    case dvtbRaised: css += "border-style: outset"; break;
    case dvtbLowered: break;
    case dvtbColor:
      // A plain colour is skipped when the table already uses the same colour in the same style.
      if (!(t.BorderStyle == dvtbColor && t.BorderColor == dark))
        css += "border-color : " + DV_GetHTMLRGBStr(dark) + "; border-style: solid";
      break;
    // With the raised colour style, the light colour draws the top and left sides. The lowered
    // style below swaps them.
    case dvtbRaisedColor: css += FourColors(light, dark, dark, light); break;
    case dvtbLoweredColor:
      if (!(tableColorStyle && t.BorderColor == dark && t.BorderLightColor == light))
        css += FourColors(dark, light, light, dark);
      break;
  }
  const TDVBooleanRect& sides = cell.VisibleBorders;
  // Each hidden side adds its own declaration after whatever came before.
  if (!sides.Top) AddDeclaration(css, "border-top: none; ");
  if (!sides.Right) AddDeclaration(css, "border-right: none; ");
  if (!sides.Bottom) AddDeclaration(css, "border-bottom: none; ");
  if (!sides.Left) AddDeclaration(css, "border-left: none; ");
  return css;
}

}  // namespace

// Writes the TABLE tag, then a TR for each row and a TD for each cell. Each cell's content goes
// through that cell's own writer with dvsoMiddleOnly added. With useCSS, it uses the writer that
// takes a style section.
void TDVTableItemInfo::SaveToHTML(TStream& stream, TCustomDVData&, int, const std::string&, const std::string& path,
                                  const std::string& imagesPrefix, int&, TColor, TDVSaveOptions saveOptions,
                                  bool useCSS, TDVHTMLBullets&) const {
  std::string out = "<TABLE";
  AddAttribute(out, "width", GetHTMLLength(BestWidth));
  AddAttribute(out, "bgcolor", DV_GetHTMLRGBStr(Color));
  // With CSS, a table without a border but with cell borders gets border=1, and TableCSS then sets
  // the table's own border width to 0px.
  out += useCSS && BorderWidth < 1 && CellBorderWidth != 0 ? " border=1" : " border=" + std::to_string(BorderWidth);
  AddAttribute(out, "cellpadding", std::to_string(CellPadding));
  if (BorderStyle == dvtbColor) AddAttribute(out, "bordercolor", DV_GetHTMLRGBStr(BorderColor));
  if (BorderStyle == dvtbRaisedColor || BorderStyle == dvtbLoweredColor) {
    // The light colour draws the top and left sides: the border colour for
    // a lowered table, as the cells do it.
    const bool lowered = BorderStyle == dvtbLoweredColor;
    AddAttribute(out, "bordercolordark", DV_GetHTMLRGBStr(lowered ? BorderLightColor : BorderColor));
    AddAttribute(out, "bordercolorlight", DV_GetHTMLRGBStr(lowered ? BorderColor : BorderLightColor));
  }
  // A single value stands for both spacings, using integer division: 2 and 5 give 3.
  AddAttribute(out, "cellspacing", std::to_string((CellHSpacing + CellVSpacing) / 2));
  if (useCSS) out += StyleAttribute(TableCSS(*this));
  stream.WriteString(out + ">\r\n");
  for (int r = 0; r < Rows.Count(); ++r) {
    out = "  <TR";
    AddAttribute(out, "valign", GetVAlignName(Rows[r]->VAlign));
    stream.WriteString(out + ">\r\n");
    for (int c = 0; c < Rows[r]->Count(); ++c) {
      TDVTableCellData* cell = Rows.CellAt(r, c);
      // Positions covered by a span hold no cell and are skipped, so the spans fill them.
      if (!cell) continue;
      out = "    <TD";
      AddAttribute(out, "colspan", std::to_string(cell->ColSpan), "1");
      AddAttribute(out, "rowspan", std::to_string(cell->RowSpan), "1");
      AddAttribute(out, "width", GetHTMLLength(cell->BestWidth));
      AddAttribute(out, "height", GetHTMLLength(cell->BestHeight));
      // A cell's background is written only when it differs from the table's colour.
      if (cell->Color != Color) AddAttribute(out, "bgcolor", DV_GetHTMLRGBStr(cell->Color));
      AddAttribute(out, "valign", GetVAlignName(cell->VAlign));
      if (useCSS) out += StyleAttribute(CellCSS(*this, *cell));
      stream.WriteString(out + ">\r\n");
      if (cell->HasData(false)) {
        const TColor back = cell->Color != clNone ? cell->Color : Color;
        const TDVSaveOptions options = saveOptions | dvsoMiddleOnly;
        if (useCSS)
          cell->SaveHTMLToStreamEx(stream, path, "", imagesPrefix, "", "", options, back, nullptr, {});
        else
          cell->SaveHTMLToStream(stream, path, "", imagesPrefix, options, back, nullptr, {});
      } else {
        // An empty cell still gets a non-breaking space as its content.
        stream.WriteString("&nbsp;\r\n");
      }
      stream.WriteString("    </TD>\r\n");
    }
    stream.WriteString("  </TR>\r\n");
  }
  stream.WriteString("</TABLE>\r\n");
}

// Writes each cell's text with the column separator between positions and the row separator after
// each row. For Unicode, the separators are converted with the document's code page, or with 0
// without a document. Covered positions write no text but still get their separators, so each row
// gets one column separator fewer than its positions.
std::string TDVTableItemInfo::AsText(int lineWidth, TCustomDVData* dvData, const std::string&,
                                     const std::string& path, bool textOnly, bool unicode) const {
  std::string rowSep = TextRowSeparator, colSep = TextColSeparator;
  if (unicode) {
    const int codePage = dvData ? dvData->GetDefaultCodePage() : 0;
    rowSep = DVU_AnsiToUnicode(codePage, rowSep);
    colSep = DVU_AnsiToUnicode(codePage, colSep);
  }
  TMemoryStream out;
  for (int r = 0; r < Rows.Count(); ++r) {
    const int cols = Rows[r]->Count();
    for (int c = 0; c < cols; ++c) {
      if (TDVTableCellData* cell = Rows.CellAt(r, c))
        cell->SaveTextToStream(path, out, lineWidth, {.TextOnly = textOnly, .Unicode = unicode});
      if (c < cols - 1) out.WriteString(colSep);
    }
    out.WriteString(rowSep);
  }
  return out.AsString();
}

}  // namespace quillet
