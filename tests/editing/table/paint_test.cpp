// Table painting on a recording canvas: grid lines for invisible borders in
// an editor, borders of visible sides, cell fills and selection, clipping
// to the visible rows, and the empty table.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/table/table_test_util.h"
#include "platform/core/scoped_value.h"
#include "platform/gfx/recording_canvas.h"

namespace quillet::test {
namespace {

// Fixture that paints a placed table into a recording canvas and filters the recorded operations,
// so each test can assert on pens, brushes and rectangles instead of pixels.
class TablePaintTest : public TableEditTest {
 protected:
  // Each call starts a fresh canvas, so the helpers below only see the last paint. The table is
  // drawn at origin 0,0, and the printing flag passed to PaintTo comes from the dvidsPrinting bit
  // of the state.
  void Paint(const TDVTableItemInfo& t, TDVItemDrawStates state = 0, TRect clip = Rect(0, 0, 2000, 2000)) {
    canvas = TRecordingCanvas();
    t.PaintTo(0, 0, canvas, state, &sheet, clip, (state & dvidsPrinting) != 0);
  }
  // Matches on the current value of DocViewTableGridStyle with the clBtnFace colour. A case that
  // swaps the global style therefore counts rectangles drawn in that swapped style.
  int GridRectangles() const {
    const auto rects = canvas.OfKind(TCanvasOp::Rectangle);
    return static_cast<int>(std::count_if(rects.begin(), rects.end(), [](const TCanvasRecord& r) {
      return r.Pen.Style == DocViewTableGridStyle && r.Pen.Color == clBtnFace;
    }));
  }
  // Answers the FillRect records of one brush colour, in the order they were painted.
  std::vector<TCanvasRecord> Fills(TColor color) const {
    std::vector<TCanvasRecord> out;
    for (const TCanvasRecord& r : canvas.OfKind(TCanvasOp::FillRect))
      if (r.Brush.Color == color) out.push_back(r);
    return out;
  }
  // Right and bottom are exclusive, so a cell at 10,10 of 20 x 20 gives 10,10-30,30.
  static TRect CellRect(const TDVTableCellData& c) {
    return Rect(c.Left, c.Top, c.Left + c.Width, c.Top + c.Height);
  }
  // Where the cell's border is drawn: around the cell, as wide as the border.
  static TRect BorderRect(const TDVTableItemInfo& t, const TDVTableCellData& c) {
    // With a width of 2, that cell's border rectangle is 8,8-32,32.
    const int32_t w = t.CellBorderWidth;
    return Rect(c.Left - w, c.Top - w, c.Left + c.Width + w, c.Top + c.Height + w);
  }

  TRecordingCanvas canvas;
};

TEST_F(TablePaintTest, GridLinesOnlyInAnEditorOnScreen) {
  struct Case {
    const char* name;
    bool editor;
    TDVItemDrawStates state;
    TDVTableOptions extraOptions;
    TPenStyle gridStyle;
    int expected;  // dotted outlines: the table and its 4 cells
  };
  // Only the first case draws grid lines; each other case changes one condition from it.
  const Case cases[] = {
      {"editor", true, 0, 0, psDot, 5},
      {"viewer", false, 0, 0, psDot, 0},
      {"printing", true, dvidsPrinting, 0, psDot, 0},
      {"hidden grid lines", true, 0, dvtoHideGridLines, psDot, 0},
      {"grid style psClear", true, 0, 0, psClear, 0},
  };
  for (const Case& k : cases) {
    // The global grid style is set per case by a holder declared inside the loop, so each case
    // sees its own style.
    TScopedValue<TPenStyle> style(DocViewTableGridStyle, k.gridStyle);
    auto table = MakeTable(2, 2);
    table->Options |= k.extraOptions;
    // A fresh 2 x 2 table per case, placed either in the editor or in the viewer.
    TDVTableItemInfo& t = k.editor ? PlaceInEditor(std::move(table)) : PlaceInViewer(std::move(table));
    Paint(t, k.state);
    EXPECT_EQ(GridRectangles(), k.expected) << k.name;
  }
}

TEST_F(TablePaintTest, HiddenLeftSideOfAColourBorder) {
  auto table = MakeTable(1, 1);
  table->CellBorderWidth = 1;
  table->CellBorderStyle = dvtbColor;
  table->CellBorderColor = clRed;
  table->GetCells(0, 0)->VisibleBorders.SetValues(false, true, true, true);
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  Paint(t);
  // Right and bottom of this rectangle are exclusive, which is why the right and bottom lines
  // below sit one pixel inside them.
  const TRect r = BorderRect(t, *t.GetCells(0, 0));
  std::vector<std::string> red, dotted;
  for (const TCanvasRecord& rec : canvas.OfKind(TCanvasOp::Line)) {
    if (rec.Pen.Color == clRed) red.push_back(rec.ToString());
    if (rec.Pen.Style == psDot) dotted.push_back(rec.ToString());
  }
  const auto line = [](int x1, int y1, int x2, int y2) {
    return "Line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
           std::to_string(y2);
  };
  // Visible sides are drawn in the order top, right, bottom. The top side runs the whole width
  // along r.Top, the right side along the last column r.Right - 1, and the bottom side along the
  // last row r.Bottom - 1.
  EXPECT_EQ(red, (std::vector<std::string>{line(r.Left, r.Top, r.Right, r.Top),
                                           line(r.Right - 1, r.Top, r.Right - 1, r.Bottom),
                                           line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1)}));
  // In the editor, the hidden left side shows as a dotted grid line instead.
  EXPECT_EQ(dotted, (std::vector<std::string>{line(r.Left, r.Top, r.Left, r.Bottom)}));
  // On paper the dotted line is left out, and only the three red sides remain.
  Paint(t, dvidsPrinting);
  EXPECT_EQ(canvas.OfKind(TCanvasOp::Line).size(), 3u);
}

// Two pixels wide with the left side hidden: the inner line of each side
// stops short of the corners, unless the corners overlap.
TEST_F(TablePaintTest, OverlappingCornersRunEverySideWhole) {
  const auto line = [](int x1, int y1, int x2, int y2) {
    return "Line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
           std::to_string(y2);
  };
  for (bool overlap : {false, true}) {
    SCOPED_TRACE(overlap ? "overlapping" : "meeting");
    auto table = MakeTable(1, 1);
    table->CellBorderWidth = 2;
    table->CellBorderStyle = dvtbColor;
    table->CellBorderColor = clRed;
    if (overlap) table->Options |= dvtoOverlappingCorners;
    table->GetCells(0, 0)->VisibleBorders.SetValues(false, true, true, true);
    TDVTableItemInfo& t = PlaceInEditor(std::move(table));
    Paint(t);
    const TRect r = BorderRect(t, *t.GetCells(0, 0));
    std::vector<std::string> red;
    for (const TCanvasRecord& rec : canvas.OfKind(TCanvasOp::Line))
      if (rec.Pen.Color == clRed) red.push_back(rec.ToString());
    // When the corners only meet, each inner line gives up one pixel at both ends. With r =
    // 8,8-32,32, the inner top line runs 9-31 on y = 9; with overlapping corners it runs 8-32.
    const int in = overlap ? 0 : 1;
    // The three outer lines come first, then the three inner ones, each one pixel further in: Top
    // + 1, Right - 2 and Bottom - 2.
    EXPECT_EQ(red, (std::vector<std::string>{
                       line(r.Left, r.Top, r.Right, r.Top), line(r.Right - 1, r.Top, r.Right - 1, r.Bottom),
                       line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1),
                       line(r.Left + in, r.Top + 1, r.Right - in, r.Top + 1),
                       line(r.Right - 2, r.Top + in, r.Right - 2, r.Bottom - in),
                       line(r.Left + in, r.Bottom - 2, r.Right - in, r.Bottom - 2)}));
  }
}

TEST_F(TablePaintTest, AllSidesVisibleIsOneOutline) {
  auto table = MakeTable(1, 1);
  table->CellBorderWidth = 2;
  table->CellBorderStyle = dvtbColor;
  table->CellBorderColor = clRed;
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  Paint(t);
  std::vector<TCanvasRecord> outlines;
  for (const TCanvasRecord& r : canvas.OfKind(TCanvasOp::Rectangle))
    if (r.Pen.Color == clRed) outlines.push_back(r);
  // With every side visible, a single rectangle with a pen of the border's width replaces the
  // per-side lines.
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].Rect, BorderRect(t, *t.GetCells(0, 0)));
  EXPECT_EQ(outlines[0].Pen.Width, 2);
}

// A cell's border stands around the cell, in the room the layout leaves
// between cells: a spacing of 0 puts neighbouring borders side by side, -1
// on the same pixels, the outer frame's too.
TEST_F(TablePaintTest, GluedBordersShareTheirPixels) {
  for (int32_t spacing : {0, -1}) {
    SCOPED_TRACE(spacing);
    auto table = MakeTable(2, 2);
    table->BorderWidth = table->CellBorderWidth = 1;
    table->BorderStyle = table->CellBorderStyle = dvtbColor;
    table->BorderColor = clBlue;
    table->CellBorderColor = clRed;
    // All four spacings move together, so the cell-to-cell and frame-to-cell gaps behave the same
    // way.
    table->CellHSpacing = table->CellVSpacing = table->BorderHSpacing = table->BorderVSpacing = spacing;
    TDVTableItemInfo& t = PlaceInEditor(std::move(table));
    Paint(t);
    std::vector<TRect> cells, frame;
    // The tests index cells[0] as the top-left cell, cells[1] as the one to its right, cells[2] as
    // the one below it and cells[3] as the bottom-right cell.
    for (const TCanvasRecord& r : canvas.OfKind(TCanvasOp::Rectangle)) {
      if (r.Pen.Color == clRed) cells.push_back(r.Rect);
      if (r.Pen.Color == clBlue) frame.push_back(r.Rect);
    }
    ASSERT_EQ(cells.size(), 4u);
    ASSERT_EQ(frame.size(), 1u);
    // A spacing of -1 makes neighbouring borders overlap by one pixel.
    const int32_t shared = spacing < 0 ? 1 : 0;
    // With the frame at 0,0, the first cell border starts at 1 (just inside the 1-pixel frame) for
    // spacing 0, and at 0 (on the frame's own pixels) for -1.
    EXPECT_EQ(cells[0], Rect(frame[0].Left + 1 - shared, frame[0].Top + 1 - shared, cells[0].Right, cells[0].Bottom));
    // Right is exclusive, so Left == Right means side by side. One less means the two borders
    // share a column.
    EXPECT_EQ(cells[1].Left, cells[0].Right - shared);
    EXPECT_EQ(cells[2].Top, cells[0].Bottom - shared);
    EXPECT_EQ(frame[0].Right, cells[3].Right + 1 - shared);
    EXPECT_EQ(frame[0].Bottom, cells[3].Bottom + 1 - shared);
  }
}

TEST_F(TablePaintTest, HalftoneBordersOnPaperAreOneWideLinePerSide) {
  struct Case {
    TDVTableBorderStyle style;
    TDVTablePrintOptions printOptions;
    TDVItemDrawStates state;
    size_t lines;  // lines drawn for the cell's border
    int32_t penWidth;
  };
  const Case cases[] = {
      {dvtbLowered, dvtoHalftoneBorders, dvidsPrinting, 4, 3},
      {dvtbColor, dvtoHalftoneBorders, dvidsPrinting, 4, 3},
      {dvtbLowered, 0, dvidsPrinting, 12, 1},
      {dvtbLowered, dvtoHalftoneBorders, 0, 12, 1},  // on screen
  };
  for (const Case& k : cases) {
    auto table = MakeTable(1, 1);
    table->CellBorderWidth = 3;
    table->CellBorderStyle = k.style;
    table->CellBorderColor = clRed;
    table->PrintOptions = k.printOptions;
    TDVTableItemInfo& t = PlaceInEditor(std::move(table));
    Paint(t, k.state);
    const auto lines = canvas.OfKind(TCanvasOp::Line);
    // The style is streamed into the failure message to name the case.
    ASSERT_EQ(lines.size(), k.lines) << k.style;
    EXPECT_EQ(lines[0].Pen.Width, k.penWidth) << k.style;
  }
}

TEST_F(TablePaintTest, SelectedCellIsFilledWithTheSelectionColour) {
  // Distinct colours let selection fills be told apart from the cells' own fills.
  sheet.SelColor = 0x00ABCDEF;
  sheet.InactiveSelColor = 0x00FEDCBA;
  auto table = MakeTable(1, 2);
  table->GetCells(0, 0)->Color = clLime;
  table->GetCells(0, 1)->Color = clAqua;
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  // Only cell 0,0 is selected.
  t.SelStartRow = 0;
  t.SelStartCol = 0;
  // When focused, the selection colour replaces the lime fill of the selected cell, while the
  // unselected cell keeps its aqua.
  Paint(t, dvidsControlFocused);
  ASSERT_EQ(Fills(0x00ABCDEF).size(), 1u);
  EXPECT_EQ(Fills(0x00ABCDEF)[0].Rect, CellRect(*t.GetCells(0, 0)));
  EXPECT_EQ(Fills(clAqua).size(), 1u);
  EXPECT_TRUE(Fills(clLime).empty());
  // Without focus, the inactive selection colour is used.
  Paint(t);  // not focused
  EXPECT_EQ(Fills(0x00FEDCBA).size(), 1u);
  // On paper no selection colour is drawn, and the selected cell gets its own lime.
  Paint(t, dvidsPrinting);
  EXPECT_EQ(Fills(clLime).size(), 1u);
  EXPECT_TRUE(Fills(0x00FEDCBA).empty());
  // When the whole table lies in a document selection, both cells take the selection colour.
  Paint(t, dvidsSelected | dvidsControlFocused);  // in a document selection: every cell
  EXPECT_EQ(Fills(0x00ABCDEF).size(), 2u);
}

TEST_F(TablePaintTest, MiddleRowClipPaintsThoseRowsAndACellFromAbove) {
  auto table = MakeTable(4, 2);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) table->GetCells(r, c)->Color = static_cast<TColor>(0x100 + r * 16 + c);
  // Column 0 becomes one cell spanning all four rows, anchored at 0,0 with colour 0x100.
  ASSERT_TRUE(table->Rows.MergeCellsPlain(0, 0, 3, 1, true, false));
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  const TDVTableCellData& row2 = *t.GetCells(2, 1);
  // The clip covers exactly the height of row 2.
  Paint(t, 0, Rect(0, row2.Top, 1000, row2.Top + row2.Height));
  std::vector<TColor> painted;
  for (const TCanvasRecord& r : canvas.OfKind(TCanvasOp::FillRect))
    if (r.Brush.Color >= 0x100 && r.Brush.Color < 0x200) painted.push_back(r.Brush.Color);
  // The merged cell, anchored above the clip, is filled because it reaches into it; rows 1 and 3
  // contribute nothing.
  EXPECT_EQ(painted, (std::vector<TColor>{0x100, 0x121}));
}

TEST_F(TablePaintTest, EmptyTablePaintsBackgroundAndBorder) {
  auto table = MakeTable(0, 0);
  table->BorderWidth = 1;
  table->BorderStyle = dvtbColor;
  table->BorderColor = clRed;
  table->Color = clYellow;
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  Paint(t);
  ASSERT_EQ(Fills(clYellow).size(), 1u);
  // Background and frame share one rectangle at the origin.
  EXPECT_EQ(Fills(clYellow)[0].Rect, Rect(0, 0, 6, 6));
  const auto rects = canvas.OfKind(TCanvasOp::Rectangle);
  // The frame is the only rectangle: with no cells, there are no cell borders or grid outlines.
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].Rect, Rect(0, 0, 6, 6));
}

TEST_F(TablePaintTest, BorderEventCanTakeOverTheDrawing) {
  auto table = MakeTable(1, 2);
  int calls = 0;
  table->OnDrawBorder = [&](TDVTableItemInfo&, TCanvas&, int32_t, int32_t, int32_t, int32_t, int32_t, TColor, TColor,
                            TColor, TDVTableBorderStyle, bool, const TDVBooleanRect&, int, int, bool& doDefault) {
    ++calls;
    doDefault = false;
  };
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  Paint(t);
  // Grid outlines are suppressed along with the default border drawing.
  EXPECT_EQ(calls, 3);  // the table and two cells
  EXPECT_EQ(GridRectangles(), 0);
}

TEST_F(TablePaintTest, RulesBetweenColumnsAndRows) {
  auto table = MakeTable(2, 3);
  table->VRuleWidth = 1;
  table->VRuleColor = clRed;
  table->HRuleWidth = 1;
  table->HRuleColor = clBlue;
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  Paint(t);
  int v = 0, h = 0;
  for (const TCanvasRecord& r : canvas.OfKind(TCanvasOp::Line)) {
    v += r.Pen.Color == clRed;
    h += r.Pen.Color == clBlue;
  }
  // Three columns have two rules between them, and two rows have one.
  EXPECT_EQ(v, 2);
  EXPECT_EQ(h, 1);
}

TEST_F(TablePaintTest, DocumentPaintsTheTableAndItsCellsContent) {
  auto table = MakeTable(1, 2);
  AddCellText(*table->GetCells(0, 1), "cell");
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  // Painting goes through the document, so the table's position and its cells' text come from the
  // document's own drawing; the Paint helper is not used.
  Data().PaintTo(canvas, Rect(0, 0, 400, 300));
  // The table and its two cells.
  EXPECT_EQ(GridRectangles(), 3);
  int32_t left = 0, top = 0;
  // Cell Left and Top are added to the item's document coordinates, which places the text check in
  // document space.
  ASSERT_TRUE(Data().GetItemCoords(0, left, top));
  const TDVTableCellData& cell = *t.GetCells(0, 1);
  std::vector<TCanvasRecord> texts;
  for (const TCanvasRecord& r : canvas.Log())
    if (r.Text == "cell") texts.push_back(r);
  ASSERT_EQ(texts.size(), 1u);
  // The text lies inside the cell, at least one pixel in from its top-left corner.
  EXPECT_GE(texts[0].Rect.Left, left + cell.Left + 1);
  EXPECT_GE(texts[0].Rect.Top, top + cell.Top + 1);
  EXPECT_LE(texts[0].Rect.Bottom, top + cell.Top + cell.Height);
}

// Below the editor of a cell taller than its editor may be, the cell is
// hatched in the cell border colour over the window colour (over its own
// colour when it has one); a cell no taller, a closed one and paper get
// their plain fill.
TEST_F(TablePaintTest, ACellTallerThanItsEditorIsHatchedBelowIt) {
  constexpr int32_t kMax = TDVTableItemInfo::kMaxInplaceHeight;
  auto table = MakeTable(2, 1);
  table->CellBorderColor = clMaroon;
  // A best height twice the limit makes the cell taller than its editor may be.
  table->GetCells(0, 0)->BestHeight = 2 * kMax;
  TDVTableItemInfo& t = PlaceInEditor(std::move(table));
  const TDVTableCellData& tall = *t.GetCells(0, 0);
  ASSERT_GT(tall.Height, kMax);
  // The clip is tall enough to take in the whole tall cell.
  const TRect clip = Rect(0, 0, 2000, 3 * kMax);
  const auto hatches = [this] {
    std::vector<TCanvasRecord> out;
    for (const TCanvasRecord& r : canvas.OfKind(TCanvasOp::FillRect))
      if (r.Brush.Style == bsFDiagonal) out.push_back(r);
    return out;
  };
  for (TColor own : {clNone, clLime}) {
    SCOPED_TRACE(own == clNone ? "no colour" : "own colour");
    t.GetCells(0, 0)->Color = own;
    // The editor is opened on the tall cell before painting.
    t.CreateInplace(0, 0, 0, TInplaceCaret::Kept, TOnCellEditing::Skip);
    Paint(t, 0, clip);
    const std::vector<TCanvasRecord> hatched = hatches();
    ASSERT_EQ(hatched.size(), 1u);
    // The hatch starts kMax below the cell's top and runs to its bottom.
    EXPECT_EQ(hatched[0].Rect, Rect(tall.Left, tall.Top + kMax, tall.Left + tall.Width, tall.Top + tall.Height));
    EXPECT_EQ(hatched[0].Brush.Color, clMaroon);
    EXPECT_EQ(hatched[0].BkMode, bkOpaque);
    // The opaque background under the hatch is the window colour, or the cell's own colour when it
    // has one.
    EXPECT_EQ(hatched[0].BkColor, own == clNone ? clWindow : own);
    Paint(t, dvidsPrinting, clip);
    EXPECT_TRUE(hatches().empty());
    // Once the editor is closed, the cell gets a plain fill of its own colour; clNone gives no
    // fill.
    t.DestroyInplace();
    Paint(t, 0, clip);
    EXPECT_TRUE(hatches().empty());
    EXPECT_EQ(Fills(clLime).size(), own == clNone ? 0u : 1u);
  }
  // With the editor on the other, shorter cell, nothing is hatched.
  t.CreateInplace(0, 1, 0, TInplaceCaret::Kept, TOnCellEditing::Skip);
  Paint(t, 0, clip);
  EXPECT_TRUE(hatches().empty());
}

}  // namespace
}  // namespace quillet::test
