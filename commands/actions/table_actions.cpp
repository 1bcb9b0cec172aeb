/*
 * Table commands that run on the current table through TdvActionTableCell::ExecuteTarget, which
 * hands them the editor holding the table, the table and its item number. Each ExecuteCommand
 * returns true only when it changed the table's content or structure; that result decides whether
 * the item-modify scope is ended with a layout or dismissed. Structural changes first close the
 * in-place cell editor and fail when it is busy. They make their changes inside one undo group and
 * finish by removing empty rows and columns. Selection commands, and commands that delete the
 * whole table item, return false.
 */
#include "commands/actions/table_actions.h"

#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>

#include "commands/actions/control_panel.h"
#include "commands/actions/style_actions.h"
#include "commands/controls/spin_edit.h"
#include "commands/dialogs/item_prop_dialog.h"
#include "commands/dialogs/split_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// Shared by the merge check and the merge itself, so a command is enabled exactly when its merge
// call is allowed.
constexpr bool kAllowMergeRC = true;

// Uses the selection rectangle, or the edited cell's area when nothing is selected.
bool CanMergeSelection(const TDVTableItemInfo& table) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  return GetNormalizedSelectionBounds(table, true, row, col, rowCount, colCount) &&
         table.Rows.CanMergeCells(row, col, rowCount, colCount, kAllowMergeRC);
}

// The spin edit's value as its CheckValue returns it, converted to int.
int SpinValue(const TDVSpinEdit& edit) { return static_cast<int>(edit.CheckValue(edit.Value())); }

}  // namespace

// ---- rows and columns ----

bool TdvActionTableInsertRowsAbove::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  if (!CloseEditedCell(table)) return false;
  table.InsertRowsAbove(1);
  return true;
}

bool TdvActionTableInsertRowsBelow::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (!GetNormalizedSelectionBounds(table, true, row, col, rowCount, colCount)) return false;
  int count = 1;
  // Asks for a count only when the selection reaches the last row: with 5 rows and rows 3–4
  // selected, 3 + 2 = 5 ≥ 5 asks; elsewhere one row is inserted.
  if (AllowMultiple && row + rowCount >= table.Rows.Count()) {
    if (!GetInteger(QT_TRANSLATE_NOOP("afxQuillet", "Add Rows"), QT_TRANSLATE_NOOP("afxQuillet", "Row &Count:"), count))
      return false;
    // The dialog's limits, also for a value that did not pass through them.
    count = std::clamp(count, 1, 100);
  }
  // The editor is closed after the question, so cancelling the question leaves the cell being
  // edited.
  if (!CloseEditedCell(table)) return false;
  table.InsertRowsBelow(count);
  return true;
}

bool TdvActionTableInsertColLeft::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  if (!CloseEditedCell(table)) return false;
  table.InsertColsLeft(1);
  return true;
}

bool TdvActionTableInsertColRight::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  if (!CloseEditedCell(table)) return false;
  table.InsertColsRight(1);
  return true;
}

bool TdvActionTableDeleteRows::ExecuteCommand(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int itemNo) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (!CloseEditedCell(table) || !table.GetSelectionRect(row, col, rowCount, colCount)) return false;
  // When every row is selected, the whole table item is deleted instead. The result is false
  // because the item the modify scope refers to no longer exists.
  if (rowCount >= table.Rows.Count()) {
    DeleteWholeTable(editor, table, itemNo);
    return false;
  }
  // The table opens the cell that takes the deleted band's place.
  TDVUndoGroupScope group(editor, dvutModifyItem);
  table.DeleteSelectedRows();
  table.DeleteEmptyRows();
  table.DeleteEmptyCols();
  return true;
}

bool TdvActionTableDeleteCols::ExecuteCommand(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int itemNo) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (!CloseEditedCell(table) || !table.GetSelectionRect(row, col, rowCount, colCount)) return false;
  // The column count is read from the first row; the selection found above means at least one row
  // exists.
  if (colCount >= table.Rows[0]->Count()) {
    DeleteWholeTable(editor, table, itemNo);
    return false;
  }
  // The table opens the cell that takes the deleted band's place.
  TDVUndoGroupScope group(editor, dvutModifyItem);
  table.DeleteSelectedCols();
  table.DeleteEmptyRows();
  table.DeleteEmptyCols();
  return true;
}

// ---- selection ----

bool TdvActionTableSelectRows::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (CloseEditedCell(table) && table.GetSelectionRect(row, col, rowCount, colCount))
    table.SelectRows(row, rowCount);
  // Selecting changes no content, so the command never asks for a layout.
  return false;
}

bool TdvActionTableSelectCols::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (CloseEditedCell(table) && table.GetSelectionRect(row, col, rowCount, colCount))
    table.SelectCols(col, colCount);
  return false;
}

bool TdvActionTableSelectTable::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo&, int) { return true; }

bool TdvActionTableSelectTable::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  // Selecting every row selects the whole table.
  if (CloseEditedCell(table)) table.SelectRows(0, table.Rows.Count());
  return false;
}

bool TdvActionTableSelectCell::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = -1, col = -1;
  // Applies only while a cell is being edited.
  return table.GetEditedCell(row, col) != nullptr;
}

bool TdvActionTableSelectCell::ExecuteCommand(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = -1, col = -1;
  if (!table.GetEditedCell(row, col)) return false;
  // Closing the editor selects its cell.
  table.DeselectPartial();
  CloseEditedCell(table);
  return false;
}

bool TdvActionTableDeleteTable::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo&, int) { return true; }

bool TdvActionTableDeleteTable::ExecuteCommand(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int itemNo) {
  DeleteWholeTable(editor, table, itemNo);
  // The table item is gone, so the modify scope must not be ended for it.
  return false;
}

// ---- merging and splitting ----

bool TdvActionTableMergeCells::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  return CanMergeSelection(table);
}

bool TdvActionTableMergeCells::ExecuteCommand(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int) {
  if (!CloseEditedCell(table)) return false;
  TDVUndoGroupScope group(editor, dvutModifyItem);
  table.MergeSelectedCells(kAllowMergeRC);
  table.DeleteEmptyRows();
  table.DeleteEmptyCols();
  return true;
}

bool TdvActionTableSplitCells::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (!GetNormalizedSelectionBounds(table, true, row, col, rowCount, colCount)) return false;
  int mainRow = 0, mainCol = 0;
  // The main cell covering the selection's top-left position, whose spans describe a merged cell.
  const TDVTableCellData* main = table.Rows.GetMainCell(row, col, mainRow, mainCol);
  // One cell, merged or not, selected whole.
  if (mainRow == row && mainCol == col && main->RowSpan == rowCount && main->ColSpan == colCount) return true;
  return CanMergeSelection(table);
}

bool TdvActionTableSplitCells::ExecuteCommand(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int) {
  TfrmSplit form;
  // Unmerging along an axis is offered, and preset, only where a selected cell spans more than one
  // band along it.
  const bool rows = CanUnmergeRows(table), cols = CanUnmergeCols(table);
  form.cbUnmergeRows()->setEnabled(rows);
  form.cbUnmergeRows()->setChecked(rows);
  form.cbUnmergeCols()->setEnabled(cols);
  form.cbUnmergeCols()->setChecked(cols);
  form.rbUnmerge()->setEnabled(rows || cols);
  form.cbMerge()->setEnabled(CanMergeSelection(table));
  // Cancel, or a busy cell editor, changes nothing.
  if (form.ShowModal() != mrOk || !CloseEditedCell(table)) return false;
  if (form.rbUnmerge()->isChecked()) {
    table.UnmergeSelectedCells(form.cbUnmergeRows()->isChecked(), form.cbUnmergeCols()->isChecked());
    return true;
  }
  const int colCount = SpinValue(*form.seColumns()), rowCount = SpinValue(*form.seRows());
  TDVUndoGroupScope group(editor, dvutModifyItem);
  // isEnabled is checked too, because a disabled box may still report the checked state it was
  // left with.
  if (form.cbMerge()->isEnabled() && form.cbMerge()->isChecked()) table.MergeSelectedCells(kAllowMergeRC);
  // With 2 columns and 3 rows, each selected cell is split into 2 columns and then each part into
  // 3 rows. A count of 1 leaves that axis alone.
  if (colCount > 1) table.SplitSelectedCellsVertically(colCount);
  if (rowCount > 1) table.SplitSelectedCellsHorizontally(rowCount);
  table.DeleteEmptyRows();
  table.DeleteEmptyCols();
  return true;
}

// ---- properties ----

bool TdvActionTableProperties::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo&, int) { return true; }

bool TdvActionTableProperties::ExecuteCommand(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int) {
  TfrmDVItemProp form;
  form.ColorDialog = DVA_ColorDialog.get();
  form.SetTable(table, false);
  // The edited cell, which the dialog counts as selected, stays selected
  // once its editor closed for the change.
  if (form.ShowModal() != mrOk || !CloseEditedCell(table)) return false;
  TDVUndoGroupScope group(editor, dvutModifyItem);
  form.GetTable(editor, table);
  return true;
}

}  // namespace quillet
