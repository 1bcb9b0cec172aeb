// The grid operations in an editor: every operation on three grids undone
// and redone, the examples of rows, columns, splits and clearing, the
// index checks, and operations on a table that is not in a document.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editing/table/table_test_util.h"
#include "engine/base/doc_view_error.h"

namespace quillet::test {
namespace {

// The enum values index kFixtureNames, so the two must stay in the same order.
enum TFixture { kPlain, kMerged, kTallColumn };
const char* const kFixtureNames[] = {"plain 3x3", "merged 2x3 in 3x4", "column spanning all rows"};

// Fixture for grid operations: it places one of three lettered grids in the editor with an empty
// undo list, and UndoRedo checks one operation for a single undo group, exact undo and exact redo.
class TableOperationsTest : public TableEditTest {
 public:
  using TableEditTest::Data;

  // Cells named by letters row by row, so that moves of content show.
  std::unique_ptr<TDVTableItemInfo> Named(int rows, int cols) {
    // Letters go row by row, so in a 3x3 grid 'e' is (1,1). A merged cell's name joins the letters
    // it took in, such as "abde".
    auto t = MakeTable(rows, cols);
    char name = 'a';
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c, ++name) {
        AddCellText(*t->GetCells(r, c), std::string(1, name));
        // The colour encodes the position, 0x100 * (r + 1) + c, so (1,2) gets 0x202. The tests use
        // it to see which band's attributes a new cell copied.
        t->GetCells(r, c)->Color = 0x100 * (r + 1) + c;
      }
    return t;
  }

  // plain: a 3x3 grid; merged: 3x4 with a 2x3 cell at the top left;
  // tall: 3x3 whose first column is one cell over all rows.
  TDVTableItemInfo& Place(TFixture fixture) {
    std::unique_ptr<TDVTableItemInfo> t;
    switch (fixture) {
      case kPlain:
        t = Named(3, 3);
        break;
      case kMerged:
        t = Named(3, 4);
        // MergeCellsPlain takes row, column, row count and column count: here a block of 2 rows by
        // 3 columns at the top left.
        EXPECT_TRUE(t->Rows.MergeCellsPlain(0, 0, 2, 3, true, false));
        break;
      case kTallColumn:
        t = Named(3, 3);
        EXPECT_TRUE(t->Rows.MergeCellsPlain(0, 0, 3, 1, true, false));
        break;
    }
    TDVTableItemInfo& placed = PlaceInEditor(std::move(t));
    // The undo list is cleared so that placing the table is not counted as the operation under
    // test.
    Data().UndoList->Clear();
    return placed;
  }

  // Writes the selection fields directly, with no checks, so tests can also set anchors on covered
  // positions or with negative offsets.
  void Select(TDVTableItemInfo& t, int row, int col, int rowOffs = 0, int colOffs = 0) {
    t.SelStartRow = row;
    t.SelStartCol = col;
    t.SelRowOffs = rowOffs;
    t.SelColOffs = colOffs;
  }

  // The operation as one undo group; undo gives back the grid and the DVF
  // bytes (and a fresh layout), redo the edited ones. A grid the operation leaves alone records
  // nothing.
  testing::AssertionResult UndoRedo(TDVTableItemInfo& t, const std::function<void()>& op) {
    // The dump and the DVF bytes are taken before and after the operation; undo must give back the
    // first pair and redo the second.
    const std::string before = DumpTable(t), beforeBytes = DvfBytes(Data());
    op();
    const std::string after = DumpTable(t), afterBytes = DvfBytes(Data());
    if (!t.Rows.IsValidGrid()) return testing::AssertionFailure() << "broken grid after the operation";
    // An operation that leaves the dump the same must record no undo group.
    if (after == before) {
      if (Data().UndoList->Count() != 0) return testing::AssertionFailure() << "nothing changed but undo recorded";
      return testing::AssertionSuccess() << "unchanged";
    }
    // A change must come as exactly one group, of type dvutModifyItem.
    if (Data().UndoList->Count() != 1) return testing::AssertionFailure() << Data().UndoList->Count() << " groups";
    if (Data().UndoList->CurrentUndoType() != dvutModifyItem) return testing::AssertionFailure() << "group type";
    if (!DrawingIsFresh(Data())) return testing::AssertionFailure() << "stale layout after the operation";
    // Undo and redo run through the document's lists, the path an editor command takes.
    Data().UndoList->Undo(Data());
    if (DumpTable(t) != before)
      return testing::AssertionFailure() << "undo gave\n" << DumpTable(t) << "\ninstead of\n" << before;
    if (DvfBytes(Data()) != beforeBytes) return testing::AssertionFailure() << "undo gave other DVF bytes";
    if (!DrawingIsFresh(Data())) return testing::AssertionFailure() << "stale layout after undo";
    Data().RedoList->Redo(Data());
    if (DumpTable(t) != after)
      return testing::AssertionFailure() << "redo gave\n" << DumpTable(t) << "\ninstead of\n" << after;
    if (DvfBytes(Data()) != afterBytes) return testing::AssertionFailure() << "redo gave other DVF bytes";
    if (!t.Rows.IsValidGrid()) return testing::AssertionFailure() << "broken grid after redo";
    return testing::AssertionSuccess();
  }
};

// Every operation on every grid. The table's DVF stream does not carry
// cells yet, so the structural dump stands for the document's bytes.
TEST_F(TableOperationsTest, EveryOperationUndoneAndRedoneOnEveryGrid) {
  struct Op {
    const char* name;
    std::function<void(TableOperationsTest&, TDVTableItemInfo&)> run;
    // prepare shapes the grid before the operation is measured. Its undo records are cleared so
    // UndoRedo sees only the operation.
    std::function<void(TDVTableItemInfo&)> prepare = nullptr;  // before the operation, not undone
  };
  // Each entry runs on all three grids, so the same indices cross merged cells in some grids and
  // not in others.
  const Op ops[] = {
      {"insert row inside copying", [](auto&, auto& t) { t.InsertRows(1, 1, false, 0); }},
      {"insert 2 rows on top", [](auto&, auto& t) { t.InsertRows(0, 2, true, -1); }},
      {"append a row", [](auto&, auto& t) { t.InsertRows(3, 1, false, 2); }},
      {"insert column inside", [](auto&, auto& t) { t.InsertCols(1, 1, false, 1); }},
      {"insert 2 columns copying the last", [](auto&, auto& t) { t.InsertCols(2, 2, true, 2); }},
      {"append a column", [](auto&, auto& t) { t.InsertCols(t.Rows.GetColCount(), 1, false, 0); }},
      {"delete the top row", [](auto&, auto& t) { t.DeleteRows(0, 1, true); }},
      {"delete the middle row", [](auto&, auto& t) { t.DeleteRows(1, 1, false); }},
      {"delete rows to the end", [](auto&, auto& t) { t.DeleteRows(1, 9, true); }},
      {"delete the first column", [](auto&, auto& t) { t.DeleteCols(0, 1, true); }},
      {"delete two columns", [](auto&, auto& t) { t.DeleteCols(1, 2, false); }},
      {"delete everything", [](auto&, auto& t) { t.DeleteRows(0, 3, false); }},
      {"merge in the last row", [](auto&, auto& t) { t.MergeCells(2, 1, 1, 2, true); }},
      {"merge the right block", [](auto&, auto& t) { t.MergeCells(1, 1, 2, 2, true); }},
      {"unmerge everything", [](auto&, auto& t) { t.UnmergeCells(0, 0, 3, 4, true, true); }},
      {"unmerge columns only", [](auto&, auto& t) { t.UnmergeCells(0, 0, 3, 4, false, true); }},
      {"split the top left into 3 columns",
       [](auto& f, auto& t) {
         f.Select(t, 0, 0);
         t.SplitSelectedCellsVertically(3);
       }},
      {"split the top left into 2 rows",
       [](auto& f, auto& t) {
         f.Select(t, 0, 0);
         t.SplitSelectedCellsHorizontally(2);
       }},
      {"split a block into 2 columns",
       [](auto& f, auto& t) {
         f.Select(t, 1, 1, 1, 1);
         t.SplitSelectedCellsVertically(2);
       }},
      {"clear two cells", [](auto&, auto& t) { t.ClearCells({{0, 0}, {2, 2}}); }},
      {"delete empty rows after a merge", [](auto&, auto& t) { t.DeleteEmptyRows(); },
       [](auto& t) { t.MergeCells(1, 0, 2, t.Rows.GetColCount(), true); }},
      {"delete empty columns after a merge", [](auto&, auto& t) { t.DeleteEmptyCols(); },
       [](auto& t) { t.MergeCells(0, 1, 3, 2, true); }},
  };
  for (TFixture fixture : {kPlain, kMerged, kTallColumn})
    for (const Op& op : ops) {
      // Every operation gets a freshly placed table, so one operation's result never feeds the
      // next.
      TDVTableItemInfo& t = Place(fixture);
      if (op.prepare) {
        op.prepare(t);
        Data().UndoList->Clear();
      }
      EXPECT_TRUE(UndoRedo(t, [&] { op.run(*this, t); })) << kFixtureNames[fixture] << ": " << op.name;
    }
}

TEST_F(TableOperationsTest, ColumnInsertedIntoAThreeColumnSpan) {
  auto built = Named(2, 3);
  // A 1x3 cell over all of row 0.
  ASSERT_TRUE(built->Rows.MergeCellsPlain(0, 0, 1, 3, true, false));
  TDVTableItemInfo& t = PlaceInEditor(std::move(built));
  Data().UndoList->Clear();
  // In the grid notation "-" is a position covered by a merged cell, "_" an empty cell, and ":RxC"
  // a span of R rows by C columns.
  ASSERT_EQ(Grid(t), "abc:1x3 - - | d e f");
  // Inserting a column inside a span widens the span to 1x4; the row below gets a new empty cell.
  EXPECT_TRUE(UndoRedo(t, [&] { t.InsertCols(1, 1, false, 1); }));
  EXPECT_EQ(Grid(t), "abc:1x4 - - - | d _ e f");
  // The fourth argument names the column to copy from. Old column 1 is now at index 2, so the new
  // cell (1,1) takes the colour of 'e'.
  EXPECT_EQ(t.GetCells(1, 1)->Color, t.GetCells(1, 2)->Color);  // the copied column's attributes
}

TEST_F(TableOperationsTest, TopRowDeletedUnderATallCellKeepsItsContent) {
  TDVTableItemInfo& t = Place(kTallColumn);
  ASSERT_EQ(Grid(t), "adg:3x1 b c | - e f | - h i");
  // Deleting row 0 keeps the tall cell and its content "adg", one row shorter.
  EXPECT_TRUE(UndoRedo(t, [&] { t.DeleteRows(0, 1, false); }));
  EXPECT_EQ(Grid(t), "adg:2x1 e f | - h i");
  Data().UndoList->Undo(Data());
  // Undo gives back the 3-row span and the cells b and c of the deleted row.
  EXPECT_EQ(Grid(t), "adg:3x1 b c | - e f | - h i");
}

TEST_F(TableOperationsTest, ABandDeletedWhereACellStartsLeavesItsContentInTheSurvivingPiece) {
  // Rows: a 2-row cell starting in the deleted row; columns: a 2-column
  // cell starting in the deleted column.
  auto built = Named(3, 3);
  ASSERT_TRUE(built->Rows.MergeCellsPlain(1, 0, 2, 1, true, false));
  ASSERT_TRUE(built->Rows.MergeCellsPlain(0, 1, 1, 2, true, false));
  built->GetCells(1, 0)->BestHeight = 40;
  TDVTableItemInfo& t = PlaceInEditor(std::move(built));
  Data().UndoList->Clear();
  ASSERT_EQ(Grid(t), "a bc:1x2 - | dg:2x1 e f | - h i");
  // Deleting row 1, where "dg" starts, moves that cell into row 2, the row that remains, as a 1x1
  // cell with its content.
  EXPECT_TRUE(UndoRedo(t, [&] { t.DeleteRows(1, 1, true); }));
  EXPECT_EQ(Grid(t), "a bc:1x2 - | dg h i");
  // The 40-pixel best height was spread over two rows; one remains, so 20 is kept.
  EXPECT_EQ(t.GetCells(1, 0)->BestHeight, 20);  // its share of the wished height
  // Undo first, so the column deletion starts from the original grid.
  Data().UndoList->Undo(Data());
  EXPECT_TRUE(UndoRedo(t, [&] { t.DeleteCols(1, 1, false); }));
  // Deleting column 1, where "bc" starts, leaves that cell 1x1 in what was column 2.
  EXPECT_EQ(Grid(t), "a bc | dg:2x1 f | - i");
}

TEST_F(TableOperationsTest, DeletingRowsToAndPastTheEnd) {
  TDVTableItemInfo& t = Place(kPlain);
  // Counting from row 1, five rows are clipped to the two that exist.
  t.DeleteRows(1, 5, false);  // clipped from row 1
  EXPECT_EQ(Grid(t), "a b c");
  Data().UndoList->Undo(Data());
  // From row 0, four is more than the three rows, and that throws instead of clipping. The grid
  // stays as it was.
  EXPECT_THROW(t.DeleteRows(0, 4, false), EDocViewError);  // more than exist from row 0
  EXPECT_EQ(Grid(t), "a b c | d e f | g h i");
  t.DeleteRows(0, 3, false);
  // Deleting every row leaves an empty grid whose layout is still fresh.
  EXPECT_TRUE(t.Rows.Empty());
  EXPECT_TRUE(DrawingIsFresh(Data()));
  Data().UndoList->Undo(Data());
  EXPECT_EQ(Grid(t), "a b c | d e f | g h i");
}

TEST_F(TableOperationsTest, OneColumnCellSplitIntoThree) {
  TDVTableItemInfo& t = Place(kPlain);
  t.GetCells(1, 1)->BestWidth = 90;
  Select(t, 1, 1);
  EXPECT_TRUE(UndoRedo(t, [&] { t.SplitSelectedCellsVertically(3); }));
  // The column of the split cell becomes three; the cells above and below it span 1x3 so that
  // other rows keep their shape.
  EXPECT_EQ(Grid(t), "a b:1x3 - - c | d e _ _ f | g h:1x3 - - i");
  // The 90-pixel best width is shared among the three pieces; their sum stays 90.
  EXPECT_EQ(t.GetCells(1, 1)->BestWidth + t.GetCells(1, 2)->BestWidth + t.GetCells(1, 3)->BestWidth, 90);
}

TEST_F(TableOperationsTest, FourColumnCellSplitIntoTwo) {
  auto built = Named(2, 4);
  ASSERT_TRUE(built->Rows.MergeCellsPlain(0, 0, 1, 4, true, false));
  built->GetCells(0, 0)->BestWidth = 200;
  TDVTableItemInfo& t = PlaceInEditor(std::move(built));
  Data().UndoList->Clear();
  Select(t, 0, 0);
  // Splitting into one piece changes nothing, so UndoRedo passes on its "unchanged" branch with no
  // undo group.
  EXPECT_TRUE(UndoRedo(t, [&] { t.SplitSelectedCellsHorizontally(1); }));  // one piece: nothing
  // Four columns split into two pieces give two cells of 1x2.
  EXPECT_TRUE(UndoRedo(t, [&] { t.SplitSelectedCellsVertically(2); }));
  EXPECT_EQ(Grid(t), "abcd:1x2 - _:1x2 - | e f g h");
  // The 200-pixel width is split evenly, 100 each.
  EXPECT_EQ(t.GetCells(0, 0)->BestWidth, 100);
  EXPECT_EQ(t.GetCells(0, 2)->BestWidth, 100);
}

TEST_F(TableOperationsTest, SplitsIntoRowsAndUnevenPieces) {
  struct Case {
    TFixture fixture;
    int row, col, pieces;
    bool vertical;
    const char* grid;
  };
  const Case cases[] = {
      {kTallColumn, 0, 0, 2, false, "adg:2x1 b c | - e f | _ h i"},  // 3 rows into 2: 2 + 1
      {kTallColumn, 0, 0, 4, false, "adg b:2x1 c:2x1 | _ - - | _ e f | _ h i"},  // 3 rows into 4: 2 + 1 + 1
      {kMerged, 0, 0, 2, true, "abcefg:2x2 - _:2x1 d | - - - h | i j k l"},  // 3 columns into 2: 2 + 1
      {kPlain, 2, 2, 2, false, "a b c | d e f | g:2x1 h:2x1 i | - - _"},
  };
  for (const Case& k : cases) {
    // Each case starts from a fresh grid.
    TDVTableItemInfo& t = Place(k.fixture);
    Select(t, k.row, k.col);
    EXPECT_TRUE(UndoRedo(t, [&] {
      if (k.vertical)
        t.SplitSelectedCellsVertically(k.pieces);
      else
        t.SplitSelectedCellsHorizontally(k.pieces);
    })) << k.grid;
    EXPECT_EQ(Grid(t), k.grid);
  }
}

TEST_F(TableOperationsTest, ClearKeepsAttributesAndUndoBringsTheContentBack) {
  // The merged 2x3 cell is checked for attributes that clearing must keep.
  TDVTableItemInfo& t = Place(kMerged);
  TDVTableCellData& merged = *t.GetCells(0, 0);
  merged.BorderColor = 0xFF;
  merged.VisibleBorders = DVMaskToBorders(5);
  merged.BestWidth = -30;
  t.GetCells(2, 1)->VAlign = dvcBottom;
  const std::string before = Grid(t);
  // (0,0) is listed twice; the duplicate is cleared only once and still makes one undo group.
  EXPECT_TRUE(UndoRedo(t, [&] { t.ClearCells({{0, 0}, {2, 1}, {0, 0}}); }));
  // Only the content goes: the span stays 2x3 and cell (2,1) becomes empty.
  EXPECT_EQ(Grid(t), "_:2x3 - - d | - - - h | i _ k l");
  const TDVTableCellData& cleared = *t.GetCells(0, 0);
  EXPECT_EQ(cleared.BorderColor, 0xFF);
  EXPECT_EQ(DVBordersToMask(cleared.VisibleBorders), 5);
  EXPECT_EQ(cleared.BestWidth, -30);
  EXPECT_EQ(cleared.Color, merged.Color);
  EXPECT_EQ(t.GetCells(2, 1)->VAlign, dvcBottom);
  Data().UndoList->Undo(Data());
  EXPECT_EQ(Grid(t), before);
  // Undo puts back the same cell object, not a copy, so pointers to it still hold.
  EXPECT_EQ(t.GetCells(0, 0), &merged);  // the very cell, with its content
}

TEST_F(TableOperationsTest, MergeAndUnmergeMoveContentBothWays) {
  TDVTableItemInfo& t = Place(kPlain);
  t.GetCells(0, 0)->BestWidth = 30;
  t.GetCells(0, 1)->BestWidth = 40;
  // MergeCells returns true when it merges.
  EXPECT_TRUE(UndoRedo(t, [&] { EXPECT_TRUE(t.MergeCells(0, 0, 2, 2, true)); }));
  EXPECT_EQ(Grid(t), "abde:2x2 - c | - - f | g h i");
  // The merged cell's best width is the sum of the widths it took in, 30 + 40.
  EXPECT_EQ(t.GetCells(0, 0)->BestWidth, 70);
  // Cleared so the unmerge is checked as a group of its own.
  Data().UndoList->Clear();
  EXPECT_TRUE(UndoRedo(t, [&] { t.UnmergeCells(0, 0, 1, 1, true, true); }));
  // The content stays in the origin cell; the positions that are freed get empty cells.
  EXPECT_EQ(Grid(t), "abde _ c | _ _ f | g h i");
  // Unmerging halves the 70 pixels, so the new cell (0,1) gets 35.
  EXPECT_EQ(t.GetCells(0, 1)->BestWidth, 35);
  // The new cells copy the origin's attributes, its colour among them.
  EXPECT_EQ(t.GetCells(1, 1)->Color, t.GetCells(0, 0)->Color);
}

TEST_F(TableOperationsTest, RefusedMergeBeepsAndRecordsNothing) {
  TDVTableItemInfo& t = Place(kMerged);
  const std::string before = DumpTable(t);
  beeps = 0;
  // A 3x2 block cuts through the 2x3 cell, so the merge is refused with one beep.
  EXPECT_FALSE(t.MergeCells(0, 0, 3, 2, true));  // cuts the 2x3 cell
  EXPECT_EQ(beeps, 1);
  // A 1x1 merge returns false without a beep.
  EXPECT_FALSE(t.MergeCells(2, 2, 1, 1, true));  // 1 x 1: nothing, no beep
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(DumpTable(t), before);
  EXPECT_EQ(Data().UndoList->Count(), 0);
}

// Every bad call must throw EDocViewError with its exact message, leave the dump unchanged and
// record no undo.
TEST_F(TableOperationsTest, IndexChecksChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(TDVTableItemInfo&)> op;
    const char* message;
  };
  // The exact text e.what() must return for index errors.
  const char* const kIndex = "Invalid row or column index";
  const Case cases[] = {
      {"insert rows at -1", [](auto& t) { t.InsertRows(-1, 1, false, -1); }, kIndex},
      {"insert rows past the end", [](auto& t) { t.InsertRows(4, 1, false, -1); }, kIndex},
      {"insert rows copying -2", [](auto& t) { t.InsertRows(0, 1, false, -2); }, kIndex},
      {"insert rows copying a missing row", [](auto& t) { t.InsertRows(0, 1, false, 3); }, kIndex},
      {"insert columns past the end", [](auto& t) { t.InsertCols(4, 1, false, -1); }, kIndex},
      {"insert columns copying a missing column", [](auto& t) { t.InsertCols(1, 1, false, 3); }, kIndex},
      {"delete no rows", [](auto& t) { t.DeleteRows(1, 0, false); }, kIndex},
      {"delete rows from -1", [](auto& t) { t.DeleteRows(-1, 1, false); }, kIndex},
      {"delete rows from the end", [](auto& t) { t.DeleteRows(3, 1, false); }, kIndex},
      {"delete more rows than exist", [](auto& t) { t.DeleteRows(0, 4, false); }, kIndex},
      {"delete no columns", [](auto& t) { t.DeleteCols(0, 0, false); }, kIndex},
      {"delete more columns than exist", [](auto& t) { t.DeleteCols(0, 4, false); }, kIndex},
      {"delete columns from the end", [](auto& t) { t.DeleteCols(3, 1, false); }, kIndex},
      {"clear a covered position", [](auto& t) { t.ClearCells({{1, 0}}); }, kIndex},
      {"clear outside", [](auto& t) { t.ClearCells({{0, 3}}); }, kIndex},
      {"unmerge outside", [](auto& t) { t.UnmergeCells(3, 0, 1, 1, true, true); }, kIndex},
      {"insert more columns than a table may hold", [](auto& t) { t.InsertCols(0, DVTableMaxCols, false, -1); },
       kIndex},
      {"split into more rows than a table may hold",
       [](auto& t) {
         t.SelStartRow = t.SelStartCol = 0;
         // INT32_MAX pieces would go past the rows a table may hold, and the check throws before
         // anything changes.
         t.SplitSelectedCellsHorizontally(INT32_MAX);
       },
       kIndex},
      {"merge 0 rows by 3", [](auto& t) { t.MergeCells(0, 0, 0, 3, true); },
       "Parameters for cell merging are not correct"},
  };
  for (const Case& k : cases) {
    // Each case gets a fresh tall-column grid, so a throw in one case leaves no trace in the next.
    TDVTableItemInfo& t = Place(kTallColumn);
    const std::string before = DumpTable(t);
    try {
      k.op(t);
      ADD_FAILURE() << k.name << ": no error";
    } catch (const EDocViewError& e) {
      EXPECT_STREQ(e.what(), k.message) << k.name;
    }
    EXPECT_EQ(DumpTable(t), before) << k.name;
    EXPECT_EQ(Data().UndoList->Count(), 0) << k.name;
  }
}

TEST_F(TableOperationsTest, SelectionFormsCopyTheNearestBandAndSelectTheNewOnes) {
  TDVTableItemInfo& t = Place(kPlain);
  // With no selection, each of the three selection forms beeps once and records nothing.
  beeps = 0;
  t.InsertRowsAbove(1);
  t.DeleteSelectedCols();
  t.SplitSelectedCellsVertically(2);
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(Data().UndoList->Count(), 0);

  // The negative column offset makes the anchor (1,2) the right edge: rows 1-2, columns 1-2.
  Select(t, 1, 2, 1, -1);  // rows 1-2, columns 1-2
  // Two rows go below the selection's last row. They copy the nearest row, row 2, as the equal
  // colours show.
  t.InsertRowsBelow(2);
  EXPECT_EQ(Grid(t), "a b c | d e f | g h i | _ _ _ | _ _ _");
  EXPECT_EQ(t.GetCells(3, 0)->Color, t.GetCells(2, 0)->Color);
  int row = 0, col = 0, rows = 0, cols = 0;
  ASSERT_TRUE(t.GetSelectionRect(row, col, rows, cols));
  // The new rows are selected across all three columns: start (3,0), 2 rows by 3 columns.
  EXPECT_EQ(std::vector<int>({row, col, rows, cols}), std::vector<int>({3, 0, 2, 3}));
  t.InsertColsLeft(1);
  // One column goes left of the selection's first column, column 0, and copies the column next to
  // it.
  EXPECT_EQ(Grid(t), "_ a b c | _ d e f | _ g h i | _ _ _ _ | _ _ _ _");
  EXPECT_EQ(t.GetCells(0, 0)->Color, t.GetCells(0, 1)->Color);
  // Deleting the selected columns removes only the new column and clears the selection.
  t.DeleteSelectedCols();
  EXPECT_EQ(t.SelStartRow, -1);
  // Anchor (4,1) with offset -1 selects rows 3 and 4, the two inserted rows.
  Select(t, 4, 1, -1, 0);
  t.DeleteSelectedRows();
  EXPECT_EQ(Grid(t), "a b c | d e f | g h i");
  while (Data().UndoList->Count() > 0) Data().UndoList->Undo(Data());
  EXPECT_EQ(Grid(t), "a b c | d e f | g h i");
  EXPECT_TRUE(DrawingIsFresh(Data()));
}

// The selected rectangle holds the anchor cell and the far-corner cell
// whole; a cell reaching into it is selected, and what is selected is what
// the selection-relative operations take.
TEST_F(TableOperationsTest, SelectionTakesTheCornerCellsWithTheirSpans) {
  struct Case {
    const char* name;
    int row, col, rowOffs, colOffs;
    const char* bounds;  // row,col rows x cols
    const char* selected;  // per position, covered ones by their cell
    bool canMerge;
  } cases[] = {
      {"from the merged cell down under its first column", 0, 0, 2, 0, "0,0 3x3", "xxx. | xxx. | xxx.", true},
      {"up from below into its second column", 2, 1, -1, 0, "0,0 3x3", "xxx. | xxx. | xxx.", true},
      {"from the right into its last column", 0, 3, 0, -1, "0,0 2x4", "xxxx | xxxx | ....", true},
      {"a cell reaching into the rectangle", 1, 3, 1, -3, "1,0 2x4", "xxx. | xxxx | xxxx", false},
      {"plain cells", 2, 3, 0, -1, "2,2 1x2", ".... | .... | ..xx", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TDVTableItemInfo& t = Place(kMerged);
    Select(t, k.row, k.col, k.rowOffs, k.colOffs);
    int row = 0, col = 0, rows = 0, cols = 0;
    ASSERT_TRUE(t.GetSelectionRect(row, col, rows, cols));
    // Bounds as "row,col RxC" to compare with the case's text.
    EXPECT_EQ(std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(rows) + "x" + std::to_string(cols),
              k.bounds);
    std::string selected;
    for (int r = 0; r < 3; ++r) {
      if (r > 0) selected += " | ";
      for (int c = 0; c < 4; ++c) selected += t.IsCellSelected(r, c) ? 'x' : '.';
    }
    EXPECT_EQ(selected, k.selected);
    EXPECT_EQ(t.CanMergeSelectedCells(true), k.canMerge);
  }
}

TEST_F(TableOperationsTest, SelectionOfAnUndoneInsertionIsClipped) {
  TDVTableItemInfo& t = Place(kPlain);
  // The inserted rows 3 and 4 are selected, so SelStartRow is 3.
  t.InsertRows(3, 2, true, 2);
  EXPECT_EQ(t.SelStartRow, 3);
  Data().UndoList->Undo(Data());
  // Undo removes those rows, and the selection that pointed at them is reset.
  EXPECT_EQ(t.SelStartRow, -1);
  int row = 0, col = 0, rows = 0, cols = 0;
  EXPECT_FALSE(t.GetSelectionRect(row, col, rows, cols));
}

TEST_F(TableOperationsTest, OperationsOnATableOutsideADocument) {
  // This table was never placed, so its operations have no document to record into.
  auto t = Named(3, 3);
  t->InsertCols(1, 1, false, -1);
  t->DeleteRows(0, 1, false);
  EXPECT_TRUE(t->MergeCells(0, 0, 2, 2, true));
  // The grid-level unmerge is called directly; the next line clears cell (1,3), the column
  // inserted at index 1 and then pushed right.
  t->Rows.UnmergeCell(0, 0, false, true);
  t->ClearCells({{1, 3}});
  EXPECT_EQ(Grid(*t), "dg:2x1 _:2x1 e f | - - h _");
  EXPECT_TRUE(t->Rows.IsValidGrid());
  // Changed reports true for the edited table.
  EXPECT_TRUE(t->Changed());
  EXPECT_EQ(Data().UndoList->Count(), 0);
}

// A table built for the editor's document but not yet in its list (as a
// reader builds one) records nothing into the group the editor has open:
// a record could not find the table again, and undoing it would throw.
TEST_F(TableOperationsTest, ATableBeingBuiltRecordsNothingIntoAnOpenGroup) {
  // The open group stays the only one, and after all the edits it holds no records.
  Data().BeginUndoSequence(dvutInsert, true);
  auto t = Named(3, 3);
  EXPECT_TRUE(t->Rows.MergeCellsPlain(0, 0, 2, 2, true, false));
  t->Rows.UnmergeCell(0, 0, false, true);
  EXPECT_TRUE(t->MergeCells(1, 2, 2, 1, true));
  t->InsertCols(1, 1, false, -1);
  t->DeleteRows(0, 1, false);
  t->ClearCells({{0, 0}});
  ASSERT_EQ(Data().UndoList->Count(), 1);
  // Top is the open group, and it got none of the table's changes.
  EXPECT_EQ(Data().UndoList->Top()->Count(), 0);
  EXPECT_TRUE(t->Rows.IsValidGrid());
}

TEST_F(TableOperationsTest, ARefusingEditorChangesNothing) {
  TDVTableItemInfo& t = Place(kPlain);
  // Set by hand so the editor refuses changes without a real mouse capture.
  Data().FCaptureMouseItem = &t;  // the editor refuses changes while an item holds the mouse
  const std::string before = DumpTable(t);
  beeps = 0;
  t.InsertRows(1, 1, false, 0);
  t.DeleteCols(0, 1, false);
  // Released at once so the rest of the test runs on an editor that accepts changes.
  Data().FCaptureMouseItem = nullptr;
  // One beep for each refused operation, two in all.
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(DumpTable(t), before);
  EXPECT_EQ(Data().UndoList->Count(), 0);
}

}  // namespace
}  // namespace quillet::test
