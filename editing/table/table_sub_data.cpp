// The table's cells as sub-documents, handed out one at a time in reading
// order (row by row, left to right), as the search walks them, and the
// chosen cell: the one its document treats as where the caret is.
#include "editing/table/table_item.h"

#include <vector>

#include "editing/table/inplace_editor.h"
#include "engine/layout/formatted_data.h"

namespace quillet {

TCustomDVData* TDVTableItemInfo::GetSubDVDataAt(int32_t x, int32_t y) const {
  int row = -1, col = -1;
  return GetCellAt(x, y, row, col) ? GetCells(row, col) : nullptr;
}

TCustomDVData* TDVTableItemInfo::GetSubDVData(std::unique_ptr<TDVStoreSubDVData>& store,
                                              TDVSubDVDataPos position) const {
  const int cols = Rows.GetColCount();
  const int64_t count = int64_t{Rows.Count()} * cols;
  int64_t at = 0, step = 1;
  switch (position) {
    case dvdFirst:
      at = 0;
      break;
    case dvdLast:
      at = count - 1;
      step = -1;
      break;
    case dvdNext:
    case dvdPrev: {
      const auto* from = dynamic_cast<const TDVTableStoreSubDVData*>(store.get());
      if (!from) return nullptr;
      step = position == dvdNext ? 1 : -1;
      at = int64_t{from->Row} * cols + from->Col + step;
      break;
    }
    case dvdChosenUp:
    case dvdChosenDown: {
      int row = ChosenRow, col = ChosenCol, rowCount = 1, colCount = 1;
      if (GetSelectionRect(row, col, rowCount, colCount) && position == dvdChosenUp) {
        row += rowCount - 1;
        col += colCount - 1;
      }
      if (row < 0 || col < 0 || row >= Rows.Count() || col >= Rows.GetColCount()) return nullptr;
      int mainRow = row, mainCol = col;
      TDVTableCellData* cell = Rows.GetMainCell(row, col, mainRow, mainCol);
      store = std::make_unique<TDVTableStoreSubDVData>(mainRow, mainCol);
      return cell;
    }
  }
  for (; at >= 0 && at < count; at += step) {
    const int row = static_cast<int>(at / cols), col = static_cast<int>(at % cols);
    if (TDVTableCellData* cell = Rows.CellAt(row, col)) {
      store = std::make_unique<TDVTableStoreSubDVData>(row, col);
      return cell;
    }
  }
  return nullptr;
}

void TDVTableItemInfo::ChooseSubDVData(const TDVStoreSubDVData* store) {
  const auto* at = dynamic_cast<const TDVTableStoreSubDVData*>(store);
  if (!at) return;
  // Chosen without its editor, the cell would show the selection while the
  // keys go to the document around the table, which has none to act on.
  if (inserted_ && inEditor_ && (Options & dvtoEditing)) {
    if (inplace_ && inplace_->Row() == at->Row && inplace_->Col() == at->Col) return;  // found in the open editor
    if (OpenFound(at->Row, at->Col)) return;
  }
  ChooseSubDVData_(at->Row, at->Col);
}

bool TDVTableItemInfo::OpenFound(int row, int col) {
  // The way down to the selection: this cell, or a cell that a table inside
  // it chose, and so on; each is opened in turn once all are known, as
  // opening one moves the items of the cells inside it.
  struct TLevel {
    TDVTableItemInfo* Table;
    int Row, Col;
  };
  std::vector<TLevel> levels{{this, row, col}};
  std::vector<int> tableItems;  // per level but the last: the item of the next level's table
  int startNo = -1, endNo = -1;
  int32_t startOffs = 0, endOffs = 0;
  for (;;) {
    const TLevel& level = levels.back();
    TDVTableCellData* cell = level.Table->Rows.CellAt(level.Row, level.Col);
    if (!cell) return false;
    cell->StoreSelBounds(startNo, endNo, startOffs, endOffs, false);
    if (startNo >= 0 && endNo >= 0) break;
    TDVTableItemInfo* inner = nullptr;
    for (int i = 0; i < cell->ItemCount() && !inner; ++i) {
      inner = dynamic_cast<TDVTableItemInfo*>(cell->GetItem(i));
      if (inner && (inner->ChosenRow < 0 || inner->ChosenCol < 0)) inner = nullptr;
      if (inner) tableItems.push_back(i);
    }
    if (!inner) return false;
    levels.push_back({inner, inner->ChosenRow, inner->ChosenCol});
  }
  for (size_t k = 0; k < levels.size(); ++k) {
    const TLevel& level = levels[k];
    const bool last = k + 1 == levels.size();
    // Above the selection's cell, the caret stands before the next table.
    const int from = last ? startNo : tableItems[k], to = last ? endNo : tableItems[k];
    if (!level.Table->CreateInplaceSelecting(level.Row, level.Col, from, last ? startOffs : 0, to,
                                             last ? endOffs : 0, false))
      return k > 0;
  }
  return true;
}

void TDVTableItemInfo::ChooseSubDVData_(int row, int col) {
  auto* data = dynamic_cast<TCustomDVFormattedData*>(Rows.DVData);
  TDVTableCellData* cell = row >= 0 && col >= 0 && row < Rows.Count() && col < Rows.GetColCount()
                               ? Rows.CellAt(row, col)
                               : nullptr;
  if (!data || !cell) return;
  data->AssignChosenDVData(cell, this);
  ChosenRow = row;
  ChosenCol = col;
}

void TDVTableItemInfo::CleanUpChosen() {
  // The editor works on the chosen cell only.
  DestroyInplace();
  if (ChosenRow >= 0 && ChosenRow < Rows.Count() && ChosenCol >= 0 && ChosenCol < Rows[ChosenRow]->Count())
    if (TDVTableCellData* cell = Rows.CellAt(ChosenRow, ChosenCol)) cell->Deselect(nullptr, false);
  ChosenRow = ChosenCol = -1;
}

}  // namespace quillet
