// Table painting: background, rules, the outer border, then each visible
// cell with its fill, content and border. Invisible borders of a table in
// an editor show as grid lines.
#include <algorithm>

#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"
#include "platform/core/arith.h"

namespace quillet {

namespace {

// Half-open test: rectangles that only share an edge do not intersect.
bool Intersects(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// One painting of a table: the canvas, the clip and the table's origin.
struct TTablePaint {
  const TDVTableItemInfo& T;
  const TDVTableItemFormattingInfo& F;  // the layout painted
  TCanvas& Canvas;
  TRect Clip;
  // The table origin on the canvas; every layout coordinate is offset by it.
  int32_t X, Y;
  bool Printing;
  bool Grid;  // invisible borders shown as grid lines
  // The fill for selected cells on screen; AllSelected gives it to every cell.
  TColor SelColor;
  bool AllSelected;
  // The rows painted, and the frame's top and bottom around them.
  int FirstRow, LastRow;
  int32_t FrameTop, FrameBottom;

  // Takes the rectangle from the layout's places when present, otherwise from the cell's own Left,
  // Top, Width and Height, moved by the origin.
  TRect CellRect(int row, int col, const TDVTableCellData& cell) const {
    if (F.Places) {
      TRect r = F.Places->CellRect(row, col);
      return Rect(X + r.Left, Y + r.Top, X + r.Right, Y + r.Bottom);
    }
    return Rect(X + cell.Left, Y + cell.Top, X + cell.Left + cell.Width, Y + cell.Top + cell.Height);
  }

  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Canvas.MoveTo(x1, y1);
    Canvas.LineTo(x2, y2);
  }

  // A rule `width` pixels wide centred on x (or y), as 1-pixel lines.
  void VRule(int32_t x, int32_t top, int32_t bottom, int32_t width) {
    // Ends are cut to one pixel beyond the clip, so long rules are not drawn far off-screen. Lines
    // are centred: width 3 at x 10 draws x 9, 10 and 11; width 4 draws x 8 to 11.
    top = std::max(top, Clip.Top - 1);
    bottom = std::min(bottom, Clip.Bottom + 1);
    for (int32_t i = 0; i < width; ++i) Line(x - width / 2 + i, top, x - width / 2 + i, bottom);
  }
  // Unlike VRule, the ends are not cut to the clip.
  void HRule(int32_t y, int32_t left, int32_t right, int32_t width) {
    for (int32_t i = 0; i < width; ++i) Line(left, y - width / 2 + i, right, y - width / 2 + i);
  }

  void GridSides(const TRect& r, const TDVBooleanRect& sides) {
    Canvas.Pen() = TPen{clBtnFace, 1, DocViewTableGridStyle, pmCopy};
    Canvas.Brush().Style = bsClear;
    // With no visible side the whole rectangle is gridded. Right and bottom lines sit one pixel
    // inside, as Right and Bottom are exclusive.
    if (!sides.Left && !sides.Top && !sides.Right && !sides.Bottom) {
      Canvas.Rectangle(r);
      return;
    }
    if (!sides.Top) Line(r.Left, r.Top, r.Right, r.Top);
    if (!sides.Right) Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    if (!sides.Left) Line(r.Left, r.Top, r.Left, r.Bottom);
    if (!sides.Bottom) Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  }

  // Nested 1-pixel lines of the visible sides, moving inwards: top and
  // left in upper, bottom and right in lower.
  void NestedSides(const TRect& r, const TDVBooleanRect& sides, int32_t width, TColor upper, TColor lower) {
    if (Printing && (T.PrintOptions & dvtoHalftoneBorders)) {
      MiddleSides(r, sides, width, upper, lower);
      return;
    }
    Canvas.Pen() = TPen{upper, 1, psSolid, pmCopy};
    // Each inner line is shortened by one at each end. Example, width 2: top lines at r.Top and
    // r.Top+1, the second from Left+1 to Right-1.
    for (int32_t i = 0; i < width; ++i) {
      if (sides.Top) Line(r.Left + i, r.Top + i, r.Right - i, r.Top + i);
      if (sides.Left) Line(r.Left + i, r.Top + i, r.Left + i, r.Bottom - i);
    }
    Canvas.Pen().Color = lower;
    for (int32_t i = 0; i < width; ++i) {
      if (sides.Right) Line(r.Right - 1 - i, r.Top + i, r.Right - 1 - i, r.Bottom - i);
      if (sides.Bottom) Line(r.Left + i, r.Bottom - 1 - i, r.Right - i, r.Bottom - 1 - i);
    }
  }

  // A colour border with a hidden side: nested 1-pixel lines of the
  // visible sides, top, right, left, bottom. Each nested line stops where
  // the next inner one starts (the corners meet on a diagonal), or, with
  // dvtoOverlappingCorners, runs the whole side so the sides overlap there.
  void ColorSides(const TRect& r, const TDVBooleanRect& sides, int32_t width, TColor color) {
    if (Printing && (T.PrintOptions & dvtoHalftoneBorders)) {
      MiddleSides(r, sides, width, color, color);
      return;
    }
    const bool overlap = (T.Options & dvtoOverlappingCorners) != 0;
    Canvas.Pen() = TPen{color, 1, psSolid, pmCopy};
    for (int32_t i = 0; i < width; ++i) {
      // Without overlap, line i is inset by i. Example, width 3: the third top line runs from
      // Left+2 to Right-2.
      const int32_t in = overlap ? 0 : i;
      if (sides.Top) Line(r.Left + in, r.Top + i, r.Right - in, r.Top + i);
      if (sides.Right) Line(r.Right - 1 - i, r.Top + in, r.Right - 1 - i, r.Bottom - in);
      if (sides.Left) Line(r.Left + i, r.Top + in, r.Left + i, r.Bottom - in);
      if (sides.Bottom) Line(r.Left + in, r.Bottom - 1 - i, r.Right - in, r.Bottom - 1 - i);
    }
  }

  // On paper with halftone borders: one line as wide as the border along
  // the middle of each visible side.
  void MiddleSides(const TRect& r, const TDVBooleanRect& sides, int32_t width, TColor upper, TColor lower) {
    // A pen of the full width drawn at half the width in, so the stroke fills the border's band.
    const int32_t h = width / 2;
    Canvas.Pen() = TPen{upper, width, psSolid, pmCopy};
    if (sides.Top) Line(r.Left, r.Top + h, r.Right, r.Top + h);
    if (sides.Left) Line(r.Left + h, r.Top, r.Left + h, r.Bottom);
    Canvas.Pen().Color = lower;
    if (sides.Right) Line(r.Right - 1 - h, r.Top, r.Right - 1 - h, r.Bottom);
    if (sides.Bottom) Line(r.Left, r.Bottom - 1 - h, r.Right, r.Bottom - 1 - h);
  }

  // Order: clip test, then the OnDrawBorder hook (doDefault false ends here), grid lines for
  // hidden sides, then the style's lines.
  void Border(const TDVBooleanRect& sides, const TRect& r, int32_t width, TColor color, TColor lightColor,
              TDVTableBorderStyle style, int row, int col) {
    if (!Intersects(r, Clip)) return;
    if (T.OnDrawBorder) {
      bool doDefault = true;
      // The hook receives lightColor before color, and the table's own colour.
      T.OnDrawBorder(const_cast<TDVTableItemInfo&>(T), Canvas, r.Left, r.Top, r.Right, r.Bottom, width, lightColor,
                     color, T.Color, style, Printing, sides, row, col, doDefault);
      if (!doDefault) return;
    }
    // Grid lines only on screen, and only when the grid pen style is not psClear.
    const bool grid = Grid && !Printing && DocViewTableGridStyle != psClear;
    // A zero width draws no border, only the grid rectangle with every side treated as hidden.
    if (width == 0) {
      if (grid) GridSides(r, TDVBooleanRect(false));
      return;
    }
    if (grid && !(sides.Left && sides.Top && sides.Right && sides.Bottom)) GridSides(r, sides);
    // The vertical scale is used for all four sides.
    const int32_t w = T.GetDevY(width);
    // The highlight falls back to the button face when it would vanish
    // against the table's background.
    const TColor highlight = T.Color == clBtnHighlight ? clBtnFace : clBtnHighlight;
    switch (style) {
      case dvtbRaised:
        NestedSides(r, sides, w, highlight, clBtnShadow);
        break;
      case dvtbLowered:
        NestedSides(r, sides, w, clBtnShadow, highlight);
        break;
      case dvtbRaisedColor:
        NestedSides(r, sides, w, lightColor, color);
        break;
      case dvtbLoweredColor:
        NestedSides(r, sides, w, color, lightColor);
        break;
      case dvtbColor:
        // A clNone colour draws no lines at all.
        if (color == clNone) break;
        // With all sides visible and no halftone printing, one rectangle with a psInsideFrame pen
        // keeps the stroke inside r.
        if (sides.Left && sides.Top && sides.Right && sides.Bottom &&
            !(Printing && (T.PrintOptions & dvtoHalftoneBorders))) {
          Canvas.Pen() = TPen{color, w, psInsideFrame, pmCopy};
          Canvas.Brush().Style = bsClear;
          Canvas.Rectangle(r);
        } else {
          ColorSides(r, sides, w, color);
        }
        break;
    }
  }

  // Paints the fill (or a hatch under an open editor), then the content, then the border.
  void Cell(int row, int col) {
    const TDVTableCellData* cell = T.GetCells(row, col);
    const TRect r = CellRect(row, col, *cell);
    TColor fill = cell->Color;
    // On paper a cell keeps its own colours, selected or not.
    if (!Printing && (AllSelected || T.IsCellSelected(row, col))) fill = SelColor;
    // On paper with a white background, any colour becomes white; clNone stays unfilled.
    if (Printing && (T.PrintOptions & dvtoWhiteBackground) && fill != clNone) fill = clWhite;
    int editedRow = -1, editedCol = -1;
    T.GetEditedCell(editedRow, editedCol);
    if (!Printing && row == editedRow && col == editedCol && cell->Height > TDVTableItemInfo::kMaxInplaceHeight) {
      // Below its editor, which stops at the limit, the cell is hatched so
      // that it does not look empty.
      const TRect below = Rect(r.Left, r.Top + TDVTableItemInfo::kMaxInplaceHeight, r.Right, r.Bottom);
      const TBkMode mode = Canvas.GetBkMode();
      const TPoint origin = Canvas.GetBrushOrigin();
      Canvas.SetBkMode(bkOpaque);
      // The hatch's gaps take the cell fill, or clWindow when the cell has none.
      const TColor back = Canvas.SetBkColor(fill != clNone ? fill : clWindow);
      // The origin is fixed at the table origin so hatch lines line up across cells; origin,
      // colour and mode are restored afterwards.
      Canvas.SetBrushOrigin(TPoint{X, Y});
      Canvas.Brush() = TBrush{T.CellBorderColor, bsFDiagonal};
      Canvas.FillRect(below);
      Canvas.SetBrushOrigin(origin);
      Canvas.SetBkColor(back);
      Canvas.SetBkMode(mode);
    } else if (fill != clNone) {
      TRect f = r;
      // The fill grows by CellBorderWidth on each side to reach under the border.
      if (T.Options & dvtoCellBelowBorders) {
        const int32_t b = T.CellBorderWidth;
        f = Rect(f.Left - b, f.Top - b, f.Right + b, f.Bottom + b);
      }
      Canvas.Brush() = TBrush{fill, bsSolid};
      Canvas.FillRect(f);
    }
    if (F.Places) {
      F.Places->PaintContent(row, col, Canvas, r.Left, r.Top);
    } else {
      const int32_t pad = T.GetDevX(T.CellPadding);
      // The content is offset by padding plus any positive extra vertical offset. The clip is
      // translated into the cell's coordinates; cx 30 gives a clip left of -30.
      const int32_t cx = r.Left + pad, cy = r.Top + pad + std::max(cell->GetExtraVOffs(), 0);
      const_cast<TDVTableCellData*>(cell)->PaintTo(Canvas, Rect(-cx, -cy, Clip.Right - cx, Clip.Bottom - cy));
    }
    // The border stands around the cell, in the room the layout leaves for
    // it: with a spacing of -1 neighbouring borders fall on the same pixels.
    const int32_t bx = T.GetDevX(T.CellBorderWidth), by = T.GetDevY(T.CellBorderWidth);
    // The unscaled width goes in and Border scales it; colours fall back to the table's when the
    // cell's are clNone.
    Border(cell->VisibleBorders, Rect(r.Left - bx, r.Top - by, r.Right + bx, r.Bottom + by), T.CellBorderWidth,
           cell->BorderColor != clNone ? cell->BorderColor : T.CellBorderColor,
           cell->BorderLightColor != clNone ? cell->BorderLightColor : T.CellBorderLightColor, T.CellBorderStyle, row,
           col);
  }

  // Bottom of a row on canvas: its start plus its height plus padding above and below.
  int32_t RowBottom(int r) const {
    const auto& f = F;
    return Y + f.RowStarts[static_cast<size_t>(r)] + f.RowHeights[static_cast<size_t>(r)] + T.GetDevY(2 * T.CellPadding);
  }
  int32_t ColRight(int c) const {
    const auto& f = F;
    return X + f.ColStarts[static_cast<size_t>(c)] + f.ColWidths[static_cast<size_t>(c)] + T.GetDevX(2 * T.CellPadding);
  }

  // Vertical rules are drawn first, then horizontal ones; each inner rule sits midway across the
  // gap between neighbouring columns or rows.
  void Rules(const TRect& table) {
    const auto& f = F;
    const int cols = static_cast<int>(f.ColStarts.size());
    if (T.VRuleWidth != 0 && T.VRuleColor != clNone) {
      Canvas.Pen() = TPen{T.VRuleColor, 1, psSolid, pmCopy};
      const int32_t w = T.GetDevX(T.VRuleWidth);
      // When outermost horizontal rules are drawn, vertical rules stop short by their width so
      // they do not cross them.
      const bool shorten = T.HRuleWidth != 0 && T.HRuleColor != clNone && T.HOutermostRule;
      const int32_t top = table.Top + (shorten ? T.GetDevY(T.HRuleWidth) : 0);
      const int32_t bottom = table.Bottom - (shorten ? T.GetDevY(T.HRuleWidth) : 0);
      // Outer rules lie inside the edges. Example, w 3: left centre Left+1 covers Left..Left+2;
      // right centre Right-2 covers Right-3..Right-1.
      if (T.VOutermostRule) VRule(table.Left + w / 2, top, bottom, w);
      for (int c = 0; c + 1 < cols; ++c) {
        // Example: ColRight 100 and next start 106 put the rule at x 103.
        const int32_t x = (ColRight(c) + X + f.ColStarts[static_cast<size_t>(c + 1)]) / 2;
        // Columns go left to right, so the first one past the clip ends the loop.
        if (x > Clip.Right) break;
        if (x >= Clip.Left - w) VRule(x, top, bottom, w);
      }
      if (T.VOutermostRule) VRule(table.Right - 1 - (w - 1) / 2, top, bottom, w);
    }
    if (T.HRuleWidth != 0 && T.HRuleColor != clNone) {
      Canvas.Pen() = TPen{T.HRuleColor, 1, psSolid, pmCopy};
      const int32_t w = T.GetDevY(T.HRuleWidth);
      if (T.HOutermostRule) HRule(table.Top + w / 2, table.Left, table.Right, w);
      // Only rows FirstRow..LastRow-1 get a rule below them; the last painted row relies on the
      // outer rule.
      for (int r = FirstRow; r < LastRow; ++r) {
        const int32_t y = (RowBottom(r) + Y + f.RowStarts[static_cast<size_t>(r + 1)]) / 2;
        if (y > Clip.Bottom) break;
        if (y >= Clip.Top - w) HRule(y, table.Left, table.Right, w);
      }
      if (T.HOutermostRule) HRule(table.Bottom - 1 - (w - 1) / 2, table.Left, table.Right, w);
    }
  }

  void Run() {
    // The frame spans FrameTop to FrameBottom, not the rows' own extents.
    const TRect table = Rect(X, FrameTop, X + F.Width, FrameBottom);
    const bool white = Printing && (T.PrintOptions & dvtoWhiteBackground);
    if (T.Color != clNone) {
      // The background is filled only where the frame and the clip overlap.
      const TRect f = Rect(std::max(table.Left, Clip.Left), std::max(table.Top, Clip.Top),
                           std::min(table.Right, Clip.Right), std::min(table.Bottom, Clip.Bottom));
      if (f.Left < f.Right && f.Top < f.Bottom) {
        Canvas.Brush() = TBrush{white ? clWhite : T.Color, bsSolid};
        Canvas.FillRect(f);
      }
    }
    // An empty table has only its background and border.
    const bool laidOut = !T.Rows.Empty() && static_cast<int>(F.RowStarts.size()) == T.Rows.Count() &&
                         static_cast<int>(F.ColStarts.size()) == T.Rows.GetColCount() && FirstRow <= LastRow;
    // Rules need a layout whose sizes match the grid.
    if (laidOut) Rules(table);
    // The outer border reaches the hook as row and col -1.
    Border(TDVBooleanRect(true), table, T.BorderWidth, T.BorderColor, T.BorderLightColor, T.BorderStyle, -1, -1);
    if (!laidOut) return;
    const int rows = LastRow + 1, cols = T.Rows.GetColCount();
    // Rows wholly above the clip are skipped, but the last row is always kept.
    int first = FirstRow;
    while (first < rows - 1 && RowBottom(first) < Clip.Top) ++first;
    // Merged cells from above that reach into the first visible row.
    for (int r = FirstRow; r < first; ++r)
      for (int c = 0; c < cols; ++c)
        if (const TDVTableCellData* cell = T.GetCells(r, c); cell && r + cell->RowSpan > first) Cell(r, c);
    for (int r = first; r < rows; ++r) {
      // Rows and columns rise in position, so passing the clip ends each loop.
      if (Y + F.RowStarts[static_cast<size_t>(r)] > Clip.Bottom) break;
      for (int c = 0; c < cols; ++c) {
        if (X + F.ColStarts[static_cast<size_t>(c)] > Clip.Right) break;
        // Null slots are covered by a merged cell, painted from its main position.
        if (T.GetCells(r, c)) Cell(r, c);
      }
    }
  }
};

}  // namespace

// False out of range or without a selection. Otherwise the main cell's span is tested against the
// rectangle. Example: selection rows 2..3 and a main cell at row 0 with span 3 give 0<4 and 3>2,
// so it is selected. A covered slot answers for its main cell.
bool TDVTableItemInfo::IsCellSelected(int row, int col) const {
  int top = 0, left = 0, rowCount = 0, colCount = 0;
  if (row < 0 || col < 0 || row >= Rows.Count() || col >= Rows.GetColCount() ||
      !GetSelectionRect(top, left, rowCount, colCount))
    return false;
  // A cell reaching into the selection is selected whole.
  int mainRow = 0, mainCol = 0;
  const TDVTableCellData* cell = Rows.GetMainCell(row, col, mainRow, mainCol);
  return mainRow < top + rowCount && mainRow + std::max(cell->RowSpan, 1) > top && mainCol < left + colCount &&
         mainCol + std::max(cell->ColSpan, 1) > left;
}

void TDVTableItemInfo::PaintTo(int32_t x, int32_t y, TCanvas& canvas, TDVItemDrawStates drawState,
                               const TDVStyle* dvStyle, const TRect& clipRect, bool printing) const {
  // All rows of the table's own layout, in a frame of Fmt.Height starting at y.
  PaintRows(Fmt, 0, Rows.Count() - 1, x, y, y, Fmt.Height, canvas, drawState, dvStyle, clipRect, printing);
}

void TDVTableItemInfo::PaintRows(const TDVTableItemFormattingInfo& fmt, int firstRow, int lastRow, int32_t x,
                                 int32_t y, int32_t frameTop, int32_t frameHeight, TCanvas& canvas,
                                 TDVItemDrawStates drawState, const TDVStyle* dvStyle, const TRect& clipRect,
                                 bool printing) const {
  const bool focused = (drawState & dvidsControlFocused) != 0;
  // The selection colour follows focus; with no style it is clHighlight.
  const TColor sel = dvStyle ? (focused ? dvStyle->SelColor : dvStyle->InactiveSelColor) : clHighlight;
  // Grid lines are shown only for a table in an editor that does not hide them.
  const bool grid = inEditor_ && !(Options & dvtoHideGridLines);
  TTablePaint paint{*this,    fmt,     canvas,   clipRect, x,        y,
                    printing, grid,    sel,      (drawState & dvidsSelected) != 0,
                    firstRow, lastRow, frameTop, Clamp32(int64_t{frameTop} + frameHeight)};
  paint.Run();
}

void TDVTableItemInfo::PaintFullWidth(int32_t left, int32_t, int32_t top, TCanvas& canvas,
                                      TDVItemDrawStates drawState, const TDVStyle* dvStyle, const TRect& clipRect,
                                      const TDVDrawLineInfo*) const {
  // Printing is read from dvidsPrinting; the unnamed arguments are unused.
  PaintTo(left, top, canvas, drawState, dvStyle, clipRect, (drawState & dvidsPrinting) != 0);
}

}  // namespace quillet
