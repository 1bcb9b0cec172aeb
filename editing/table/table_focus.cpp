// Moving through a table from the keyboard: the cell editor passing to a
// neighbouring cell or out of the table, the caret entering the table from
// outside, Tab among the cells' links and controls, and the links' areas.
#include <limits>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "platform/core/arith.h"

namespace quillet {

// Moves the open cell editor one step. The two document-end directions always leave the table. Any
// other direction first asks GetCellTo for a neighbour, and at the table's edge the caret leaves
// it. Any other failure does nothing, for example dvcdNext past the last cell.
void TDVTableItemInfo::InplaceMove(TDVCellDirection direction) {
  TDVEditDVData* data = EditData();
  const int itemNo = GetMyItemNo();
  // Without an open editor, an edit document or a place in that document, there is no cell to move
  // from.
  if (!inplace_ || !data || itemNo < 0) return;
  const int row = inplace_->Row(), col = inplace_->Col();
  const TDVTableCellData& cell = *inplace_->Cell();
  // The caret goes into the document that holds the table, which closes
  // the editor.
  auto leaveTo = [data](int at, int32_t offs) {
    data->SetSelectionBounds(at, offs, at, offs);
    data->Editor().SetFocus();
  };
  // This is the index of the document's last item, used only when moving to the document's bottom.
  const int last = data->ItemCount() - 1;
  switch (direction) {
    case dvcdDocTop: return leaveTo(0, data->GetOffsBeforeItem(0));
    case dvcdDocBottom: return leaveTo(last, data->GetOffsAfterItem(last));
    default: break;
  }
  int newRow = -1, newCol = -1;
  if (GetCellTo(row, col, direction, newRow, newCol)) {
    // A backward move (left, up or previous) lands at the end of the new cell's content. A forward
    // move lands at its start.
    const bool atEnd = direction == dvcdLeft || direction == dvcdUp || direction == dvcdPrev;
    // If the cell-editing handler refuses the new cell, CreateInplace returns before closing
    // anything, so the editor stays on the old cell.
    CreateInplace(itemNo, newRow, newCol, atEnd ? TInplaceCaret::AtEnd : TInplaceCaret::AtStart, TOnCellEditing::Ask);
    return;
  }
  // A step left of the first column or above the first row puts the caret before the table (offset
  // 0). A step past the last column or row, counted with the cell's span, puts it after the table
  // (offset 1). For example, with 3 columns, a cell at column 1 with ColSpan 2 gives 1 + 2 = 3, so
  // Right leaves.
  if ((direction == dvcdLeft && col == 0) || (direction == dvcdUp && row == 0))
    leaveTo(itemNo, 0);
  else if ((direction == dvcdRight && col + cell.ColSpan >= Rows.GetColCount()) ||
           (direction == dvcdDown && row + cell.RowSpan >= Rows.Count()))
    leaveTo(itemNo, 1);
}

// Returns the column whose span contains x, padding on both sides included. Failing that, it
// returns the column with the nearest edge. Ties keep the lower column, since only a strictly
// smaller distance replaces the best. With no padding and two 40-wide columns starting at 10 and
// 60, x = 56 is 6 from the first column and 4 from the second, so 1 is returned. It returns -1
// when no column is laid out.
int TDVTableItemInfo::GetNearestColNo(int32_t x) const {
  int best = -1;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (size_t c = 0; c < Fmt.ColStarts.size() && c < Fmt.ColWidths.size(); ++c) {
    const int64_t left = Fmt.ColStarts[c], right = left + Fmt.ColWidths[c] + GetDevX(2 * CellPadding);
    // The distance is zero inside the span, otherwise the distance to the nearer edge. Using int64
    // keeps the subtraction from overflowing.
    const int64_t distance = x < left ? left - x : (x > right ? x - right : 0);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(c);
    }
  }
  return best;
}

// Opens the cell editor when the caret arrives at the table. Coming from the left it opens the
// first cell, and from the right the last column of the last row. From the top or bottom it opens
// the column nearest x in the first or last row. It fails without the editing option or when the
// table is empty.
bool TDVTableItemInfo::EnterItem(TDVEnterDirection from, int32_t x) {
  TDVEditDVData* data = EditData();
  const int itemNo = GetMyItemNo();
  if (!(Options & dvtoEditing) || !data || itemNo < 0 || Rows.Count() == 0 || Rows.GetColCount() == 0) return false;
  const int lastRow = Rows.Count() - 1;
  int row = 0, col = 0;
  switch (from) {
    case dvedLeft: break;
    case dvedRight:
      row = lastRow;
      col = Rows.GetColCount() - 1;
      break;
    case dvedTop:
    case dvedBottom: {
      int32_t left = 0, top = 0;
      if (!data->GetItemCoords(itemNo, left, top)) return false;
      // Between columns the nearest one takes the caret.
      col = GetNearestColNo(Clamp32(int64_t{x} - left));
      if (col < 0) return false;
      row = from == dvedTop ? 0 : lastRow;
      break;
    }
  }
  int mainRow = row, mainCol = col;
  // A position covered by a spanned cell is mapped to the cell that owns it.
  if (!Rows.GetMainCell(row, col, mainRow, mainCol)) return false;
  const bool atEnd = from == dvedRight || from == dvedBottom;
  CreateInplace(itemNo, mainRow, mainCol, atEnd ? TInplaceCaret::AtEnd : TInplaceCaret::AtStart, TOnCellEditing::Ask);
  // CreateInplace can return without opening the editor, so success is checked against where the
  // editor actually stands.
  return inplace_ && inplace_->Row() == mainRow && inplace_->Col() == mainCol;
}

// ---- keyboard focus among the cells' links and controls ----

TDVTableCellData* TDVTableItemInfo::FocusedCell() const {
  if (FocusedRow < 0 || FocusedCol < 0 || FocusedRow >= Rows.Count() || FocusedCol >= Rows[FocusedRow]->Count())
    return nullptr;
  return Rows.CellAt(FocusedRow, FocusedCol);
}

// Handles Tab among the cells' focusable items. The walk starts after the focused cell's focused
// item, or at the first or last cell when no cell has focus. A cell with no further item has its
// focus cleared, and the walk goes on through store. When the cells run out, focus leaves the
// table and the method returns false.
bool TDVTableItemInfo::MoveFocus(bool goForward, TCustomDVData*& topLevelDVData, int& topLevelItemNo) {
  std::unique_ptr<TDVStoreSubDVData> store;
  TDVTableCellData* cell = FocusedCell();
  int from = -1;
  if (cell) {
    // The store holds the current position, so that dvdNext and dvdPrev continue from the focused
    // cell.
    store = std::make_unique<TDVTableStoreSubDVData>(FocusedRow, FocusedCol);
    from = cell->FocusedItemNo;
  } else {
    cell = static_cast<TDVTableCellData*>(GetSubDVData(store, goForward ? dvdFirst : dvdLast));
  }
  while (cell) {
    const int next = cell->GetNextFocusedItem(from, goForward, topLevelDVData, topLevelItemNo);
    if (next >= 0) {
      cell->FocusedItemNo = next;
      const auto& at = static_cast<const TDVTableStoreSubDVData&>(*store);
      // The focused position is taken from the store, which tracks the cell that supplied the
      // item.
      FocusedRow = at.Row;
      FocusedCol = at.Col;
      return true;
    }
    cell->ClearFocus();
    cell->FocusedItemNo = -1;
    cell = static_cast<TDVTableCellData*>(GetSubDVData(store, goForward ? dvdNext : dvdPrev));
    // The next cell is searched from its own beginning or end.
    from = -1;
  }
  FocusedRow = FocusedCol = -1;
  return false;
}

void TDVTableItemInfo::ClearFocus() {
  if (TDVTableCellData* cell = FocusedCell()) {
    cell->ClearFocus();
    cell->FocusedItemNo = -1;
  }
  FocusedRow = FocusedCol = -1;
}

bool TDVTableItemInfo::OwnsControl(const TControl* control) const {
  for (int r = 0; r < Rows.Count(); ++r)
    for (int c = 0; c < Rows[r]->Count(); ++c)
      if (const TDVTableCellData* cell = Rows.CellAt(r, c); cell && cell->FindControlItemNo(control) >= 0) return true;
  return false;
}

// Scans every cell for the item holding control. When found, that cell becomes the focused cell,
// and any other cell loses its focus. The outputs start as this cell and item, and the item may
// then refine them.
bool TDVTableItemInfo::AdjustFocusToControl(const TControl* control, TCustomDVData*& topLevelDVData,
                                            int& topLevelItemNo) {
  for (int r = 0; r < Rows.Count(); ++r)
    for (int c = 0; c < Rows[r]->Count(); ++c) {
      TDVTableCellData* cell = Rows.CellAt(r, c);
      const int itemNo = cell ? cell->FindControlItemNo(control) : -1;
      if (itemNo < 0) continue;
      if (TDVTableCellData* old = FocusedCell(); old && old != cell) {
        old->ClearFocus();
        old->FocusedItemNo = -1;
      }
      FocusedRow = r;
      FocusedCol = c;
      cell->FocusedItemNo = itemNo;
      topLevelDVData = cell;
      topLevelItemNo = itemNo;
      // A control in a table inside the cell is focused where it stands.
      cell->GetItem(itemNo)->AdjustFocusToControl(control, topLevelDVData, topLevelItemNo);
      return true;
    }
  return false;
}

bool TDVTableItemInfo::OwnsInplaceEditor(const TCustomControl* editor) const {
  return editor && editor == inplace_;
}

// Adds each cell's link areas in row order, with jumpNo running on across the cells. Each cell's
// entries are shifted from cell coordinates to document coordinates.
void TDVTableItemInfo::BuildJumps(int32_t left, int32_t top, int32_t& jumpNo, TDVJumpList& jumps) {
  for (int r = 0; r < Rows.Count(); ++r)
    for (int c = 0; c < Rows[r]->Count(); ++c) {
      TDVTableCellData* cell = Rows.CellAt(r, c);
      if (!cell) continue;
      if (inplace_ && inplace_->Cell() == cell) {
        // The edited cell's items are in its editor, a window of its own:
        // the areas go there, numbered on from the links before the cell.
        TDVEditDVData& cellData = inplace_->EditData();
        const TDVEditDVData* owner = EditData();
        // The editor's numbering starts at the owner's first number plus the links counted so far,
        // widened to 64 bits and clamped.
        cellData.FirstJumpNo = Clamp32(int64_t{owner ? owner->GetFirstJumpNo() : 0} + jumpNo);
        cellData.TDVEditDVData::BuildJumpsCoords(true);
        jumpNo = Clamp32(int64_t{jumpNo} + cellData.nJmps);
        continue;
      }
      // Only the entries this cell added are shifted. They are moved by the item's position, the
      // cell's position, the padding and the cell's extra vertical offset.
      const size_t first = jumps.size();
      cell->BuildJumpsCoords(jumpNo, jumps);
      const int64_t dx = int64_t{left} + cell->Left + GetDevX(CellPadding);
      const int64_t dy = int64_t{top} + cell->Top + GetDevY(CellPadding) + cell->GetExtraVOffs();
      for (size_t j = first; j < jumps.size(); ++j) {
        jumps[j]->Left = Clamp32(jumps[j]->Left + dx);
        jumps[j]->Top = Clamp32(jumps[j]->Top + dy);
      }
    }
}

}  // namespace quillet
