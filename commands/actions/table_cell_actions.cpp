/*
 * Support for the table-cell commands. It finds the current table and the editor holding it, reads
 * the selection bounds with the edited cell as fallback, tests spans, asks for an integer and
 * repaints every document view. TdvActionTableCell::UpdateTarget enables a command from its
 * IsApplicable. ExecuteTarget checks IsApplicable again, then brackets ExecuteCommand in a
 * TDVItemModifyScope that is ended only when the command reports a change. Multi-cell attribute
 * commands visit the selected cells through IterateCells, and the mode they pass tells
 * IterateCellProc whether to inspect or to change each cell.
 */
#include "commands/actions/table_cell_actions.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <set>
#include <vector>

#include "commands/actions/style_actions.h"
#include "commands/dialogs/form_parts.h"
#include "commands/dialogs/integer_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// Changes need an editor that is not read-only and has a style.
bool CanChange(const TCustomDocViewEdit& editor) { return !editor.GetReadOnly() && editor.Style(); }

// Whether some cell covering a position of the selection spans more than
// one band along the axis.
template <class Span>
bool SelectionSpans(const TDVTableItemInfo& table, Span span) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (!GetNormalizedSelectionBounds(table, true, row, col, rowCount, colCount)) return false;
  for (int r = row; r < row + rowCount; ++r)
    for (int c = col; c < col + colCount; ++c) {
      int mainRow = 0, mainCol = 0;
      // Any position under a merged cell yields that cell, so one RowSpan of 2 anywhere in the
      // selection gives true.
      if (span(*table.Rows.GetMainCell(r, c, mainRow, mainCol)) > 1) return true;
    }
  return false;
}

}  // namespace

// holder receives the editor that GetCurrentItemEx reports as holding the table, and every command
// then works on that editor.
TDVTableItemInfo* FindCurrentTable(TCustomDocViewEdit& editor, TCustomDocViewEdit*& holder) {
  return editor.GetCurrentItemEx<TDVTableItemInfo>(holder);
}

bool GetNormalizedSelectionBounds(const TDVTableItemInfo& table, bool includeEdited, int& row, int& col,
                                  int& rowCount, int& colCount) {
  // Without a selection rectangle, and with includeEdited, the edited cell gives the area: edited
  // at (2,1) with ColSpan 3 gives row 2, col 1, one row and three columns.
  if (table.GetSelectionRect(row, col, rowCount, colCount)) return true;
  int editedRow = -1, editedCol = -1;
  const TDVTableInplaceEdit* edited = includeEdited ? table.GetEditedCell(editedRow, editedCol) : nullptr;
  if (!edited || !edited->Cell()) return false;
  row = editedRow;
  col = editedCol;
  // A span of 0 or less counts as one band.
  rowCount = std::max(edited->Cell()->RowSpan, 1);
  colCount = std::max(edited->Cell()->ColSpan, 1);
  return true;
}

bool CanUnmergeRows(const TDVTableItemInfo& table) {
  return SelectionSpans(table, [](const TDVTableCellData& cell) { return cell.RowSpan; });
}

bool CanUnmergeCols(const TDVTableItemInfo& table) {
  return SelectionSpans(table, [](const TDVTableCellData& cell) { return cell.ColSpan; });
}

// value holds the initial value going in and is changed only on OK.
bool GetInteger(const std::string& caption, const std::string& prompt, int& value) {
  TfrmInteger form;
  form.Dialog()->setWindowTitle(QUiText(caption));
  form.lbl()->setText(QUiText(prompt));
  form.SetValue(value);
  if (form.ShowModal() != mrOk) return false;
  value = form.Value();
  return true;
}

void RepaintDocViews() {
  // A set, so a view reached through more than one widget is invalidated only once.
  std::set<TCustomDocView*> views;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* widget : widgets)
      if (auto* view = dynamic_cast<TCustomDocView*>(ControlOfWidget(widget))) views.insert(view);
  }
  for (TCustomDocView* view : views) view->Invalidate();
}

// ---- the item-modification bracket ----

TDVItemModifyScope::TDVItemModifyScope(TCustomDocViewEdit& editor, const TDVTableItemInfo& table, int itemNo)
    : editor_(editor), table_(table), itemNo_(itemNo) {
  // width_ is filled at the start of the modification and handed back to EndItemModify.
  editor_.BeginItemModify(itemNo_, width_);
}

// Runs End when the scope was neither ended nor dismissed. Exceptions are swallowed because a
// destructor that runs while an error is unwinding must not throw.
TDVItemModifyScope::~TDVItemModifyScope() {
  if (!open_) return;
  // A step raised: whatever it changed before is laid out and reported; the
  // error itself goes on to the caller.
  try {
    End();
  } catch (...) {
  }
}

bool TDVItemModifyScope::TableStands() const {
  const TDVEditDVData& data = editor_.EditData();
  // False once the item number is out of range or points at another item, for example after the
  // table was deleted; then no EndItemModify is sent.
  return itemNo_ >= 0 && itemNo_ < data.ItemCount() && data.GetItem(itemNo_) == &table_;
}

void TDVItemModifyScope::End() {
  if (!open_) return;
  // Cleared first, so a second End or the destructor does nothing.
  open_ = false;
  if (TableStands()) editor_.EndItemModify(itemNo_, width_);
}

// ---- the table-cell commands ----

void TdvActionTableCell::UpdateTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  TCustomDocViewEdit* holder = nullptr;
  TDVTableItemInfo* table = editor ? FindCurrentTable(*editor, holder) : nullptr;
  // IsApplicable runs on every update, so a command such as vertical alignment can refresh its
  // checked state there.
  setEnabled(table && IsApplicable(*holder, *table, table->GetMyItemNo()));
}

void TdvActionTableCell::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor || !CanChange(*editor)) return;
  TCustomDocViewEdit* holder = nullptr;
  TDVTableItemInfo* table = FindCurrentTable(*editor, holder);
  // A command that does not apply never runs, also when called directly.
  if (!table || !IsApplicable(*holder, *table, table->GetMyItemNo())) return;
  const int itemNo = table->GetMyItemNo();
  TDVItemModifyScope modify(*holder, *table, itemNo);
  // Only a command that reports a change gets its modification ended and laid out.
  if (ExecuteCommand(*holder, *table, itemNo)) modify.End();
  else modify.Dismiss();
}

bool TdvActionTableCell::CloseEditedCell(TDVTableItemInfo& table) {
  int row = -1, col = -1;
  TDVTableInplaceEdit* edited = table.GetEditedCell(row, col);
  // No cell editor means nothing to close; a busy one blocks the command.
  if (!edited) return true;
  if (edited->Busy()) return false;
  const TDVTableCellData* cell = edited->Cell();
  // The spans, outer editor and focus are read first because the cell editor is gone after
  // DestroyInplace.
  const int rowSpan = cell ? std::max(cell->RowSpan, 1) : 1, colSpan = cell ? std::max(cell->ColSpan, 1) : 1;
  TCustomDocViewEdit& outer = edited->Outer();
  const bool focused = edited->Focused();
  table.DestroyInplace();
  // The last two arguments are spans minus one: a 2×3 cell at (1,0) gives Select(1, 0, 1, 2).
  if (!table.PartiallySelected()) table.Select(row, col, rowSpan - 1, colSpan - 1);
  if (focused) outer.SetFocus();
  return true;
}

void TdvActionTableCell::DeleteWholeTable(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int itemNo) {
  if (!CloseEditedCell(table)) return;
  TDVEditDVData& data = editor.EditData();
  // Selects from before to after the table item, so DeleteSelection removes it as one unit.
  data.SetSelectionBounds(itemNo, data.GetOffsBeforeItem(itemNo), itemNo, data.GetOffsAfterItem(itemNo));
  editor.DeleteSelection();
}

bool TdvActionTableRCBase::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  return GetNormalizedSelectionBounds(table, true, row, col, rowCount, colCount);
}

// Visits, row by row, each existing cell that is selected or being edited. first is true only for
// the first visit, and a false from IterateCellProc stops the walk.
void TdvActionTableMultiCellAttributes::IterateCells(TDVTableItemInfo& table, int mode) {
  int editedRow = -1, editedCol = -1;
  table.GetEditedCell(editedRow, editedCol);
  bool first = true;
  for (int r = 0; r < table.Rows.Count(); ++r)
    for (int c = 0; c < table.Rows[r]->Count(); ++c) {
      // Positions without a cell of their own are skipped.
      if (!table.GetCells(r, c)) continue;
      if (!table.IsCellSelected(r, c) && !(r == editedRow && c == editedCol)) continue;
      if (!IterateCellProc(table, first, mode, r, c)) return;
      first = false;
    }
}

TdvActionTableCellVAlign::TdvActionTableCellVAlign(QObject* owner, TDVCellVAlign vAlign)
    : TdvActionTableMultiCellAttributes(owner), VAlign(vAlign) {
  // Checked when every selected cell already has this alignment.
  setCheckable(true);
}

bool TdvActionTableCellVAlign::IsApplicable(TCustomDocViewEdit&, TDVTableItemInfo& table, int) {
  int row = 0, col = 0, rowCount = 0, colCount = 0;
  if (!GetNormalizedSelectionBounds(table, true, row, col, rowCount, colCount)) return false;
  // Mode 1 only reads: allEqual_ stays true unless some visited cell differs.
  allEqual_ = true;
  IterateCells(table, 1);
  setChecked(allEqual_);
  return true;
}

bool TdvActionTableCellVAlign::ExecuteCommand(TCustomDocViewEdit& editor, TDVTableItemInfo& table, int) {
  TDVUndoGroupScope group(editor, dvutModifyItem);
  IterateCells(table, 2);
  return true;
}

bool TdvActionTableCellVAlign::IterateCellProc(TDVTableItemInfo& table, bool, int mode, int row, int col) {
  if (mode == 1) {
    if (table.GetCells(row, col)->VAlign == VAlign) return true;
    allEqual_ = false;
    // The first differing cell settles the answer and stops the walk.
    return false;
  }
  // Any mode other than 1 sets the alignment on every visited cell.
  table.SetCellProperty("VAlign", VAlign, row, col);
  return true;
}

}  // namespace quillet
