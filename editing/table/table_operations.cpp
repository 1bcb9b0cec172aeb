// The table item's grid operations: each runs the grid's operation as one
// undoable step in an editor, and the selection-relative forms.
#include <algorithm>
#include <vector>

#include "editing/table/table_item.h"

namespace quillet {

// Returns the smallest rectangle that covers the anchor cell and the far-corner cell, each widened
// to its whole merged extent. It is false when there is no anchor, when the table is empty, or
// when both corners lie outside the grid on the same side. A corner that is only partly out is
// clamped into range.
bool TDVTableItemInfo::GetSelectionRect(int& row, int& col, int& rowCount, int& colCount) const {
  if (SelStartRow < 0 || SelStartCol < 0 || Rows.Empty()) return false;
  const int rows = Rows.Count(), cols = Rows.GetColCount();
  const int farRow = SelStartRow + SelRowOffs, farCol = SelStartCol + SelColOffs;
  // Both corners past the same edge give nothing to select. Example: with 3 rows, SelStartRow 5
  // and SelRowOffs -1 give farRow 4, min 4 >= 3, so false; with SelRowOffs -3, farRow 2 and the
  // anchor is clamped to row 2 instead.
  if (std::min(SelStartRow, farRow) >= rows || std::min(SelStartCol, farCol) >= cols || std::max(SelStartRow, farRow) < 0 ||
      std::max(SelStartCol, farCol) < 0)
    return false;
  // The anchor cell and the far-corner cell, each whole: a drag from a cell
  // spanning two columns down to the cell under its first column takes both
  // columns.
  int top = rows, left = cols, bottom = -1, right = -1;
  // Clamps the position into the grid and finds the main cell covering it. The bounds then grow to
  // the cell's full span, with spans below 1 counted as 1. Example: a main cell at (0,1) with
  // ColSpan 2 sets left to 1 and right to 2.
  auto take = [&](int r, int c) {
    int mainRow = 0, mainCol = 0;
    const TDVTableCellData* cell = Rows.GetMainCell(std::clamp(r, 0, rows - 1), std::clamp(c, 0, cols - 1), mainRow, mainCol);
    top = std::min(top, mainRow);
    left = std::min(left, mainCol);
    bottom = std::max(bottom, mainRow + std::max(cell->RowSpan, 1) - 1);
    right = std::max(right, mainCol + std::max(cell->ColSpan, 1) - 1);
  };
  take(SelStartRow, SelStartCol);
  take(farRow, farCol);
  row = top;
  col = left;
  // A span can reach past the last row, so bottom is cut to the grid. Example: 4 rows, top 2,
  // bottom 5 give rowCount 3 - 2 + 1 = 2.
  rowCount = std::min(bottom, rows - 1) - top + 1;
  colCount = std::min(right, cols - 1) - left + 1;
  return rowCount > 0 && colCount > 0;
}

// An anchor beyond the grid drops the selection to none (-1 with zero offsets). An anchor in range
// keeps it, and the offsets are clamped so the far corner stays inside. Example: 5 rows,
// SelStartRow 3, SelRowOffs 4 clamps to the range [-3, 1], giving 1. A negative anchor is left as
// it is.
void TDVTableItemInfo::ClipSelection() {
  if (SelStartRow >= Rows.Count() || SelStartCol >= Rows.GetColCount()) {
    SelStartRow = SelStartCol = -1;
    SelRowOffs = SelColOffs = 0;
  } else if (SelStartRow >= 0 && SelStartCol >= 0) {
    SelRowOffs = std::clamp(SelRowOffs, -SelStartRow, Rows.Count() - 1 - SelStartRow);
    SelColOffs = std::clamp(SelColOffs, -SelStartCol, Rows.GetColCount() - 1 - SelStartCol);
  }
  // The cells' selection flags follow the clipped selection.
  UpdateCellSel();
}

// Sets or clears dvstCompletelySelected on each existing cell from IsCellSelected, so a merged
// cell that only reaches into the selection is flagged whole. Null slots covered by merges are
// skipped.
void TDVTableItemInfo::UpdateCellSel() {
  for (int r = 0; r < Rows.Count(); ++r)
    for (int c = 0; c < Rows[r]->Count(); ++c)
      if (TDVTableCellData* cell = Rows.CellAt(r, c)) {
        if (IsCellSelected(r, c))
          cell->State |= dvstCompletelySelected;
        else
          cell->State &= ~dvstCompletelySelected;
      }
}

namespace {

// The selection's rectangle, or a beep without one.
bool SelectionOrBeep(const TDVTableItemInfo& table, int& row, int& col, int& rowCount, int& colCount) {
  if (table.GetSelectionRect(row, col, rowCount, colCount)) return true;
  // The beep needs the rows' DVData; without it the call just returns false.
  if (table.Rows.DVData) table.Rows.DVData->Beep();
  return false;
}

}  // namespace

// Inserts count rows at index, with copyIndex passed on to the grid, as one EditGrid step. The
// lambda reports a change only for a positive count.
void TDVTableItemInfo::InsertRows(int index, int count, bool select, int copyIndex) {
  EditGrid([&] {
    Rows.InsertRows(index, count, copyIndex, false);
    if (select && count > 0) {
      SelStartRow = index;
      SelStartCol = 0;
      // Example: index 2, count 3 selects rows 2..4 across every column.
      SelRowOffs = count - 1;
      SelColOffs = Rows.GetColCount() - 1;
    }
    return count > 0;
  });
}

// Column counterpart of InsertRows; with select, the new columns are selected over every row.
void TDVTableItemInfo::InsertCols(int index, int count, bool select, int copyIndex) {
  EditGrid([&] {
    Rows.InsertCols(index, count, copyIndex, false);
    if (select && count > 0) {
      SelStartRow = 0;
      SelStartCol = index;
      SelRowOffs = Rows.Count() - 1;
      SelColOffs = count - 1;
    }
    return count > 0;
  });
}

// The new rows go above the top selected row and take that row as their copy source.
void TDVTableItemInfo::InsertRowsAbove(int count) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (SelectionOrBeep(*this, row, col, rowCount, colCount)) InsertRows(row, count, true, row);
}

// Inserts after the last selected row and copies it. Example: row 2, rowCount 3 inserts at 5,
// copying row 4.
void TDVTableItemInfo::InsertRowsBelow(int count) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (SelectionOrBeep(*this, row, col, rowCount, colCount))
    InsertRows(row + rowCount, count, true, row + rowCount - 1);
}

// The new columns go left of the leftmost selected column and copy it.
void TDVTableItemInfo::InsertColsLeft(int count) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (SelectionOrBeep(*this, row, col, rowCount, colCount)) InsertCols(col, count, true, col);
}

// Inserts after the rightmost selected column and copies it. Example: col 1, colCount 2 inserts at
// 3, copying column 2.
void TDVTableItemInfo::InsertColsRight(int count) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (SelectionOrBeep(*this, row, col, rowCount, colCount))
    InsertCols(col + colCount, count, true, col + colCount - 1);
}

namespace {

// After the band [index, index + count) went, the cell that was edited
// opens where it stands now; one inside the band gives way to the band's
// successor. With none edited, the first cell after the band opens.
bool PastDeletedBand(int& pos, int& other, int index, int count) {
  // No edited cell: the position becomes the band start and the other coordinate 0.
  if (pos < 0) {
    pos = index;
    other = 0;
    return false;
  }
  // Example with index 2 and count 3: pos 1 stays 1; pos 6 becomes 3; pos 3 lies inside the band
  // and becomes 2, returning false.
  if (pos < index) return true;
  if (pos >= index + count) {
    pos -= count;
    return true;
  }
  pos = index;
  return false;
}

// The same past every empty band deleted (from the last); nothing opens
// when no cell was edited.
bool PastEmptyBands(int& pos, const std::vector<int>& deleted) {
  // deleted is in descending order, and each band below pos moves it up one. Example: pos 5 with
  // {6, 3, 1} compares 5>6 (no), 5>3 giving 4, then 4>1 giving 3.
  if (pos < 0) return false;
  for (const int band : deleted)
    if (pos > band) --pos;
  return true;
}

}  // namespace

// Deleting shifts rows, so the selection is dropped. The second lambda moves the edited cell's row
// past the deleted band.
void TDVTableItemInfo::DeleteRows(int index, int count, bool decreaseHeight) {
  EditGrid(
      [&] {
        Rows.DeleteRows(index, count, decreaseHeight);
        SelStartRow = SelStartCol = -1;
        return true;
      },
      [index, count](int& row, int& col) { return PastDeletedBand(row, col, index, count); });
}

void TDVTableItemInfo::DeleteCols(int index, int count, bool decreaseWidth) {
  EditGrid(
      [&] {
        Rows.DeleteCols(index, count, decreaseWidth);
        SelStartRow = SelStartCol = -1;
        return true;
      },
      [index, count](int& row, int& col) { return PastDeletedBand(col, row, index, count); });
}

void TDVTableItemInfo::DeleteSelectedRows() {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  // rowCount includes merged spans, so whole merged cells go.
  if (SelectionOrBeep(*this, row, col, rowCount, colCount)) DeleteRows(row, rowCount, true);
}

void TDVTableItemInfo::DeleteSelectedCols() {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (SelectionOrBeep(*this, row, col, rowCount, colCount)) DeleteCols(col, colCount, true);
}

// A row is empty when every slot is null, that is, wholly covered by merges from above. Rows are
// collected bottom-up so each deletion leaves the indices still to delete unchanged.
void TDVTableItemInfo::DeleteEmptyRows() {
  std::vector<int> empty;
  for (int r = Rows.Count() - 1; r >= 0; --r) {
    const TDVTableRow* row = Rows[r];
    bool own = false;
    for (int c = 0; c < row->Count() && !own; ++c) own = row->Cell(c) != nullptr;
    if (!own) empty.push_back(r);
  }
  // Nothing to delete: an open cell stays open.
  if (empty.empty()) return;
  EditGrid(
      [&] {
        for (const int r : empty) Rows.DeleteRows(r, 1, false);
        return true;
      },
      [&empty](int& row, int&) { return PastEmptyBands(row, empty); });
}

void TDVTableItemInfo::DeleteEmptyCols() {
  std::vector<int> empty;
  // Same scan by columns, from the last column down, so later deletions keep their indices.
  for (int c = Rows.GetColCount() - 1; c >= 0; --c) {
    bool own = false;
    for (int r = 0; r < Rows.Count() && !own; ++r) own = Rows.CellAt(r, c) != nullptr;
    if (!own) empty.push_back(c);
  }
  if (empty.empty()) return;
  EditGrid(
      [&] {
        for (const int c : empty) Rows.DeleteCols(c, 1, false);
        return true;
      },
      [&empty](int&, int& col) { return PastEmptyBands(col, empty); });
}

bool TDVTableItemInfo::MergeCells(int row, int col, int rowCount, int colCount, bool allowMergeRC) {
  bool merged = false;
  // The grid's own result is both the lambda's change report and the value returned.
  EditGrid([&] { return merged = Rows.MergeCells(row, col, rowCount, colCount, allowMergeRC, true); });
  return merged;
}

bool TDVTableItemInfo::MergeSelectedCells(bool allowMergeRC) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  // Without a selection rectangle, nothing is merged and no edit step runs.
  return GetSelectionRect(row, col, rowCount, colCount) && MergeCells(row, col, rowCount, colCount, allowMergeRC);
}

bool TDVTableItemInfo::CanMergeSelectedCells(bool allowMergeRC) const {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  return GetSelectionRect(row, col, rowCount, colCount) &&
         Rows.CanMergeCells(row, col, rowCount, colCount, allowMergeRC);
}

// The position lambda keeps the edited cell where it is and reports whether one was being edited.
void TDVTableItemInfo::UnmergeCells(int row, int col, int rowCount, int colCount, bool unmergeRows,
                                    bool unmergeCols) {
  // An open cell keeps its place: unmerging leaves each cell where it starts.
  EditGrid(
      [&] {
        Rows.UnmergeCells(row, col, rowCount, colCount, unmergeRows, unmergeCols);
        return true;
      },
      [](int& r, int&) { return r >= 0; });
}

void TDVTableItemInfo::UnmergeSelectedCells(bool unmergeRows, bool unmergeCols) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (SelectionOrBeep(*this, row, col, rowCount, colCount))
    UnmergeCells(row, col, rowCount, colCount, unmergeRows, unmergeCols);
}

// colCount is the number of pieces; the selection is read into rows and cols.
void TDVTableItemInfo::SplitSelectedCellsVertically(int colCount) {
  int row = 0, col = 0, rows = 0, cols = 0;
  if (!SelectionOrBeep(*this, row, col, rows, cols)) return;
  EditGrid([&] {
    Rows.SplitCellsVertically(row, col, rows, cols, colCount);
    return true;
  });
}

void TDVTableItemInfo::SplitSelectedCellsHorizontally(int rowCount) {
  int row = 0, col = 0, rows = 0, cols = 0;
  if (!SelectionOrBeep(*this, row, col, rows, cols)) return;
  EditGrid([&] {
    Rows.SplitCellsHorizontally(row, col, rows, cols, rowCount);
    return true;
  });
}

// An empty list reports no change.
void TDVTableItemInfo::ClearCells(const std::vector<std::pair<int, int>>& cells) {
  EditGrid([&] {
    Rows.ClearCells(cells);
    return !cells.empty();
  });
}

}  // namespace quillet
