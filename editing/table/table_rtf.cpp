// The table in an RTF file: a row group per row with the row's and cells'
// definitions, then the cells' content written by their own documents one
// nesting level deeper. Nested tables keep their row definitions inside
// "\*\nesttableprops" after the cells, so that the cells' text stays in
// the body where readers look for it.
#include <cmath>

#include "editing/table/table_item.h"
#include "engine/base/doc_view_error.h"
#include "engine/export/rtf_tables.h"
#include "engine/export/rtf_writer.h"
#include "engine/model/dv_data.h"
#include "engine/style/style_sheet.h"
#include "platform/core/arith.h"
#include "platform/core/stream.h"

namespace quillet {

using namespace std::string_view_literals;

namespace {

// Writes one table's rows as RTF text, turning the table's pixel sizes into twips with the given
// ratio and its colours into indices into the document's colour list.
class TTableRTFWriter {
 public:
  // The writer keeps references only, so the table, document and colour list must outlive it;
  // SaveRTF creates it on the stack for a single call.
  TTableRTFWriter(const TDVTableItemInfo& table, TCustomDVData& dvData, double twipsPerPixel, int level,
                  const TDVColorList& colorList)
      : T(table), data_(dvData), tpp_(twipsPerPixel), level_(level), colors_(colorList) {}

  int Twips(int32_t pixels) const { return RTFTwips(pixels, tpp_); }
  // RTF puts half of each gap between cells on either side, so halving the ratio gives the share
  // of one side: 6 pixels at 15 twips per pixel give about 45 twips.
  int HalfTwips(int32_t pixels) const { return RTFTwips(pixels, tpp_ / 2.0); }
  // A negative index from IndexOf becomes 0, RTF's automatic colour, so no negative number is ever
  // written.
  void AppendColorNo(std::string& out, TColor color) const { AppendInt(out, std::max(colors_.IndexOf(color), 0)); }

  void AppendBorderString(std::string& out, TDVTableBorderStyle style, int width, TColor color) const {
    switch (style) {
      case dvtbRaised: out += "\\brdroutset\\brdrw"sv; break;
      case dvtbLowered: out += "\\brdrinset\\brdrw"sv; break;
      default: out += "\\brdrs\\brdrw"sv; break;
    }
    AppendInt(out, width);
    // Outset and inset borders are drawn by the reader in its own shades, so they are written
    // without a colour.
    if (style == dvtbRaised || style == dvtbLowered) return;
    out += "\\brdrcf"sv;
    AppendColorNo(out, color);
  }

  // Writes nothing when the width is 0 or less. Left and top take the upper colour, right and
  // bottom the lower one, so RaisedColor lightens the top-left sides and LoweredColor the
  // bottom-right. With prefix "cl", the left side comes out as "\clbrdrl\brdrs\brdrw15\brdrcf3".
  void AppendBorder(std::string& out, TDVTableBorderStyle style, int32_t width, TColor color, TColor lightColor,
                    const TDVBooleanRect& sides, const char* prefix) const {
    if (width <= 0) return;
    const int w = Twips(width);
    TColor upper = color, lower = color;
    if (style == dvtbRaisedColor) upper = lightColor;
    if (style == dvtbLoweredColor) lower = lightColor;
    const auto side = [&](const char* name, TColor c) {
      out += '\\';
      out += prefix;
      out += name;
      AppendBorderString(out, style, w, c);
    };
    if (sides.Left) side("brdrl", upper);
    if (sides.Top) side("brdrt", upper);
    if (sides.Right) side("brdrr", lower);
    if (sides.Bottom) side("brdrb", lower);
  }

  // The row's properties and its cells' definitions, up to the last "\cellx".
  void AppendRowDefinition(std::string& out, int r) const {
    // itap counts the outermost table as 1, so level 0 writes \itap1.
    const int rows = T.Rows.Count(), cols = T.Rows.GetColCount(), itap = level_ + 1;
    out += "\\trowd"sv;
    out += RowAlignment();
    out += "\\trgaph"sv;
    // The gap is padding plus border on each side plus half the spacing: padding 1, border 1 and
    // spacing 2 give 2*(1+1)+2 = 6 half-pixels.
    AppendInt(out, HalfTwips(2 * (T.CellPadding + T.CellBorderWidth) + T.CellHSpacing));
    out += "\\trleft0\\itap"sv;
    AppendInt(out, itap);
    const int32_t bestHeight = T.Rows[r]->GetBestHeight();
    if (bestHeight > 0) {
      out += "\\trrh"sv;
      AppendInt(out, Twips(bestHeight));
    }
    const int pad = Twips(T.CellPadding);
    for (const char* name : {"\\trpaddl", "\\trpaddt", "\\trpaddr", "\\trpaddb"}) {
      out += name;
      AppendInt(out, pad);
    }
    // A unit of 3 marks the padding values above as twips.
    out += "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3"sv;
    const int hs = HalfTwips(T.CellHSpacing);
    out += "\\trspdl"sv;
    AppendInt(out, hs);
    out += "\\trspdr"sv;
    AppendInt(out, hs);
    out += "\\trspdfl3\\trspdfr3\\trspdt"sv;
    // Only the first row's top and the last row's bottom use the frame's spacing; between two
    // rows, one row's bottom half and the next row's top half add up to a whole CellVSpacing.
    AppendInt(out, HalfTwips(r == 0 ? T.BorderVSpacing : T.CellVSpacing));
    out += "\\trspdb"sv;
    AppendInt(out, HalfTwips(r == rows - 1 ? T.BorderVSpacing : T.CellVSpacing));
    out += "\\trspdft3\\trspdfb3"sv;
    // A positive width is pixels and includes both frame borders, summed in 64 bits and clamped
    // before conversion. A negative one is a percentage, written in fiftieths: -80 gives 4000.
    // Zero is written as automatic.
    if (T.BestWidth > 0) {
      out += "\\trwWidth"sv;
      AppendInt(out, Twips(Clamp32(int64_t{T.BestWidth} + 2 * int64_t{T.BorderWidth})));
      out += "\\trftsWidth3"sv;
    } else if (T.BestWidth < 0) {
      out += "\\trwWidth"sv;
      AppendInt(out, -int64_t{T.BestWidth} * 50);
      out += "\\trftsWidth2"sv;
    } else {
      out += "\\trftsWidth1"sv;
    }
    // The raw best width is kept in a private control word next to the converted one.
    out += "\\docviewtbw"sv;
    AppendInt(out, T.BestWidth);
    AppendBorder(out, T.BorderStyle, T.BorderWidth, T.BorderColor, T.BorderLightColor, TDVBooleanRect(true), "tr");
    out += data_.GetExtraRTFCode(dv_rtfs_RowProps, &T, r, -1, false);
    // A definition is written for every grid column, covered positions included, so each row has
    // one \cellx per column.
    for (int c = 0; c < cols; ++c) AppendCellDefinition(out, r, c);
  }

  // A covered position takes merge flags from its main cell at (mr, mc); a cell that owns its
  // position writes where its merges start and its sizes. With a 2x2 cell at (0,0), (0,1) gets
  // \clmrg\clvmgf, (1,0) gets \clvmrg\clmgf and (1,1) gets \clvmrg\clmrg.
  void AppendCellDefinition(std::string& out, int r, int c) const {
    int mr = 0, mc = 0;
    const TDVTableCellData& m = *T.Rows.GetMainCell(r, c, mr, mc);
    const TDVTableCellData* own = T.GetCells(r, c);
    if (!own) {
      if (r > mr) {
        out += "\\clvmrg"sv;
        if (c == mc && m.ColSpan > 1) out += "\\clmgf"sv;
      }
      if (c > mc) {
        out += "\\clmrg"sv;
        if (r == mr && m.RowSpan > 1) out += "\\clvmgf"sv;
      }
    } else {
      if (own->RowSpan > 1) out += "\\clvmgf"sv;
      if (own->ColSpan > 1) out += "\\clmgf"sv;
      // A positive pixel width is written only with the dvtoRTFSaveCellPixelBestWidth option;
      // without it, no branch below matches and no width is written.
      if (own->BestWidth > 0 && (T.Options & dvtoRTFSaveCellPixelBestWidth)) {
        out += "\\clwWidth"sv;
        AppendInt(out, Twips(own->BestWidth));
        out += "\\clftsWidth3"sv;
      } else if (own->BestWidth < 0) {
        out += "\\clwWidth"sv;
        AppendInt(out, -int64_t{own->BestWidth} * 50);
        out += "\\clftsWidth2"sv;
      } else if (own->BestWidth == 0) {
        out += "\\clftsWidth1"sv;
      }
      out += "\\docviewcbw"sv;
      AppendInt(out, own->BestWidth);
      out += "\\docviewcbh"sv;
      AppendInt(out, own->BestHeight);
    }
    // Covered positions use their main cell's border colours and visible sides, so a merged area
    // gets one set of borders.
    AppendBorder(out, T.CellBorderStyle, T.CellBorderWidth, m.BorderColor != clNone ? m.BorderColor : T.CellBorderColor,
                 m.BorderLightColor != clNone ? m.BorderLightColor : T.CellBorderLightColor, m.VisibleBorders, "cl");
    const TColor color = EffectiveColor(m);
    if (color != clNone) {
      out += "\\clcbpat"sv;
      AppendColorNo(out, color);
    }
    // Top and default alignment write nothing, since top is RTF's default.
    switch (m.GetRealVAlign()) {
      case dvcMiddle: out += "\\clvertalc"sv; break;
      case dvcBottom: out += "\\clvertalb"sv; break;
      default: break;
    }
    out += data_.GetExtraRTFCode(dv_rtfs_CellProps, &T, r, c, false);
    const auto& f = T.Fmt;
    // \cellx is the cell's right edge measured from the row's left side: ColStarts 10, ColWidths
    // 100, padding 1, spacing 2 and 15 twips per pixel give (10+100+2)*15 + 15 = 1695.
    const double right = (int64_t{f.ColStarts[static_cast<size_t>(c)]} + f.ColWidths[static_cast<size_t>(c)] +
                          2 * int64_t{T.CellPadding}) * tpp_ + T.CellHSpacing * tpp_ / 2.0;
    out += "\\cellx"sv;
    AppendInt(out, static_cast<int64_t>(std::nearbyint(right)));
  }

  // The cell's colour, else the table's, else that of the cell the table is in.
  TColor EffectiveColor(const TDVTableCellData& cell) const {
    if (cell.Color != clNone) return cell.Color;
    if (T.Color != clNone) return T.Color;
    // The cast succeeds only when the table's document is itself a table cell, that is, when the
    // table is nested.
    const auto* outer = dynamic_cast<const TDVTableCellData*>(&data_);
    return outer ? outer->Color : clNone;
  }

  // The row takes the alignment of the table's paragraph style; a missing sheet, an invalid ParaNo
  // or left alignment write nothing.
  std::string RowAlignment() const {
    const TDVStyle* sheet = data_.GetDVStyle();
    if (!sheet || !sheet->ParaStyles().IsValidIndex(T.ParaNo)) return {};
    switch (sheet->ParaStyles()[T.ParaNo].Alignment) {
      case dvaRight: return "\\trqr";
      case dvaCenter: return "\\trqc";
      default: return {};
    }
  }

 private:
  const TDVTableItemInfo& T;
  TCustomDVData& data_;
  double tpp_;
  int level_;
  const TDVColorList& colors_;
};

}  // namespace

// Adds to the list the colours that the table's RTF may refer to, so that AppendColorNo can find
// them later; AddUnique adds each colour once.
void TDVTableItemInfo::FillRTFColorTable(TDVColorList& colorList) const {
  colorList.AddUnique(Color);
  const auto borderColors = [&](TDVTableBorderStyle style, TColor color, TColor light) {
    switch (style) {
      case dvtbRaised:
      case dvtbLowered:
        // Plain raised and lowered borders need the system button colours.
        for (TColor c : {clBtnHighlight, clBtnShadow, clBtnFace}) colorList.AddUnique(c);
        break;
      case dvtbColor: colorList.AddUnique(color); break;
      case dvtbRaisedColor:
      case dvtbLoweredColor:
        colorList.AddUnique(color);
        colorList.AddUnique(light);
        break;
    }
  };
  borderColors(BorderStyle, BorderColor, BorderLightColor);
  borderColors(CellBorderStyle, CellBorderColor, CellBorderLightColor);
  // A rule's colour is needed only when its width is positive.
  if (VRuleWidth > 0) colorList.AddUnique(VRuleColor);
  if (HRuleWidth > 0) colorList.AddUnique(HRuleColor);
  // The cells share the sheet of the table's document as a rule, whose
  // colours are in the list already: only their items are looked at then.
  const TDVStyle* ownSheet = Rows.DVData ? Rows.DVData->GetDVStyle() : nullptr;
  // CellAt gives null for covered positions, so each cell is visited once.
  for (int r = 0; r < Rows.Count(); ++r)
    for (int c = 0; c < Rows[r]->Count(); ++c)
      if (const TDVTableCellData* cell = Rows.CellAt(r, c)) {
        for (TColor color : {cell->Color, cell->BorderColor, cell->BorderLightColor}) colorList.AddUnique(color);
        const TDVStyle* sheet = cell->GetDVStyle();
        if (sheet && sheet == ownSheet)
          AddRTFItemColors(*cell, colorList);
        else if (sheet)
          MakeRTFColorTable(*cell, *sheet, colorList, false);
      }
}

// The layout has to be ready before writing, because every \cellx is computed from Fmt's column
// starts and widths.
void TDVTableItemInfo::SaveRTF(TStream& stream, TCustomDVData& dvData, int, const std::string&, double twipsPerPixel,
                               int level, TDVColorList& colorList, TDVIntegerList& styleToFont,
                               TDVIntegerList& fontTable) const {
  const int rows = Rows.Count(), cols = Rows.GetColCount();
  // When the layout's sizes don't match the grid, the table is laid out once here; the method is
  // const, but the layout updates Fmt, hence the const_cast.
  if (static_cast<int>(Fmt.ColStarts.size()) != cols || static_cast<int>(Fmt.RowStarts.size()) != rows) {
    auto* formatted = dynamic_cast<TCustomDVFormattedData*>(&dvData);
    TCanvas* canvas = formatted ? formatted->GetCanvas() : nullptr;
    if (!canvas) throw EDocViewError("A table without a layout needs a canvas to be written");
    int32_t shift = 0;
    const_cast<TDVTableItemInfo*>(this)->OnDocWidthChange(600, nullptr, false, *canvas, &dvData, nullptr, shift);
  }
  TTableRTFWriter w(*this, dvData, twipsPerPixel, level, colorList);
  // Top-level rows open with their definition; nested rows put it after the cells in the ignorable
  // \*\nesttableprops group.
  const bool nested = level > 0;
  std::string itap;
  AppendInt(itap, level + 1);
  std::string out;
  for (int r = 0; r < rows; ++r) {
    out = "{";
    if (!nested) w.AppendRowDefinition(out, r);
    out += "\\pard\\intbl\\itap"sv;
    out += itap;
    out += "{"sv;
    for (int c = 0; c < cols; ++c) {
      out += "{"sv;
      // The pending text is written out before the cell writes its own content straight to the
      // stream, so the order of the output stays right; a covered position writes only an empty
      // group and its cell mark.
      if (TDVTableCellData* cell = Rows.CellAt(r, c)) {
        stream.WriteString(out);
        out.clear();
        // The cell's content is written one level deeper; if it fails, an exception is thrown and
        // the rows already written stay in the stream.
        if (!cell->SaveRTFToStream(stream, false, level + 1, clNone, nullptr, &colorList, &styleToFont, &fontTable,
                                   twipsPerPixel))
          throw EDocViewError("A table cell could not be written");
      }
      out += nested ? "\\nestcell}"sv : "\\cell}"sv;
    }
    out += "}\\pard\\intbl\\itap"sv;
    out += itap;
    if (nested) {
      out += "{\\*\\nesttableprops"sv;
      w.AppendRowDefinition(out, r);
      out += "\\nestrow}}"sv;
    } else {
      out += "\\row}"sv;
    }
    stream.WriteString(out);
  }
  dvData.State |= dvstRTFSkipPar;
}

}  // namespace quillet
