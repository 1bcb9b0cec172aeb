// The table's side of the in-place cell editor: opening it over a cell with
// the cell's items, following its height, and putting the items back.
#include <algorithm>
#include <utility>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "editing/table/table_multi_cell.h"
#include "platform/core/arith.h"
#include "platform/core/scoped_value.h"

namespace quillet {

void TDVTableItemInfo::CreateInplace(int itemNo, int row, int col, TInplaceCaret caret,
                                     TOnCellEditing onCellEditing) {
  TDVEditDVData* data = inserted_ ? EditData() : nullptr;
  TDVTableCellData* cell = row >= 0 && col >= 0 && row < Rows.Count() && col < Rows.GetColCount()
                               ? Rows.CellAt(row, col)
                               : nullptr;
  if (!data || !cell) return;
  if (onCellEditing == TOnCellEditing::Ask && !DoOnCellEditing(row, col, false)) return;
  DestroyInplace();
  data->Deselect(nullptr, true);
  TCustomDocViewEdit& outer = data->Editor();
  // Chosen first: choosing another cell closes whatever editor is open.
  ChooseSubDVData_(row, col);
  auto* editor = new TDVTableInplaceEdit(outer);
  inplace_ = editor;
  outer.SetInplaceEditor(editor);
  editor->SetCell(row, col, CellPadding, this);
  RecolourInplace();
  editor->OnTableChange = [this](bool clearRedo) { InplaceEditorChange(clearRedo); };
  TDVEditDVData& cellData = editor->EditData();
  // The size the table was laid out for; the editor's content may differ
  // (an empty cell gets its empty line), and the row follows it below.
  cell->InplaceMinWidth = cell->GetMinWidth(sad_, outer.Canvas());
  cell->InplaceHeight = cell->DocumentHeight;
  cellData.Items().Append(cell->Items().TakeFrom(0));
  cell->Clear();
  // Tables inside the cell now stand in the editor's document.
  MoveTablesTo(cellData);
  editor->Format();
  if (caret == TInplaceCaret::AtEnd && cellData.ItemCount() > 0) {
    const int last = cellData.ItemCount() - 1;
    const int32_t offs = cellData.GetOffsAfterItem(last);
    cellData.SetSelectionBounds(last, offs, last, offs);
  } else if (caret == TInplaceCaret::AtStart && cellData.ItemCount() > 0) {
    cellData.SetSelectionBounds(0, cellData.GetOffsBeforeItem(0), 0, cellData.GetOffsBeforeItem(0));
  }
  PlaceInplace(itemNo);
  editor->Show();
  FollowInplaceSize();
  editor->SetFocus();
  ShowInplaceCaret();
  editor->ReportCurStyles();
}

void TDVTableItemInfo::PlaceInplace(int itemNo) {
  TDVEditDVData* data = EditData();
  TDVTableCellData* cell = inplace_ ? inplace_->Cell() : nullptr;
  int32_t left = 0, top = 0;
  if (!data || !cell || !data->GetItemCoords(itemNo, left, top)) return;
  const int32_t y = Clamp32(int64_t{top} + cell->Top - data->GetVOffs());
  // Taller cells scroll inside a window no taller than the limit.
  inplace_->SetBounds(Clamp32(int64_t{left} + cell->Left - data->GetHOffs()), y, cell->Width,
                      std::min(cell->Height, kMaxInplaceHeight));
  inplace_->SetOwnScroll(cell->Height > kMaxInplaceHeight);
  // The true place is kept in the tag, so that the editor scrolls with the
  // document like any embedded control.
  inplace_->SetTag(y);
  TChildWindow window(inplace_->Widget());
  DV_Tag2Y(window);
}

void TDVTableItemInfo::RecolourInplace() {
  const TDVTableCellData* cell = inplace_ ? inplace_->Cell() : nullptr;
  if (!cell) return;
  const TColor color = cell->Color != clNone ? cell->Color : Color;
  if (inplace_->Color == color) return;
  inplace_->Color = color;
  inplace_->Invalidate();
}

void TDVTableItemInfo::ShowInplaceRectangle(int32_t left, int32_t top, int32_t width, int32_t height) {
  TDVEditDVData* data = EditData();
  TDVTableCellData* cell = inplace_ ? inplace_->Cell() : nullptr;
  int32_t x = 0, y = 0;
  if (!data || !cell || !data->GetItemCoords(GetMyItemNo(), x, y)) return;
  // The editor's window stands over the whole cell, padding included, as
  // its document does with its margins.
  data->ShowRectangle(Clamp32(int64_t{x} + cell->Left + left - inplace_->EditData().GetHOffs()),
                      Clamp32(int64_t{y} + cell->Top + top - inplace_->EditData().GetVOffs()), width, height);
}

void TDVTableItemInfo::ShowInplaceCaret() {
  if (!inplace_) return;
  TDVEditDVData& cellData = inplace_->EditData();
  if (!cellData.CaretShown()) return;
  const TRect& r = cellData.CaretRect;
  cellData.ShowRectangle(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TDVTableItemInfo::AdjustInserted(int32_t, int32_t, bool) {
  if (inplace_) PlaceInplace(GetMyItemNo());
}

void TDVTableItemInfo::DestroyInplace() {
  if (!inplace_) return;
  // Through the editor it stands in, which takes the keys back when the
  // cell editor had them (a drag out of the cell closes it).
  TDVEditDVData* data = EditData();
  if (data && data->Editor().GetInplaceEditor() == inplace_)
    data->Editor().DestroyInplaceEditor();
  else
    delete inplace_;
}

TDVTableItemInfo::TSavedInplace TDVTableItemInfo::CloseInplace() {
  TSavedInplace s;
  if (!inplace_) return s;
  if (inplace_->Busy()) throw EDVTableInplaceError("Cannot destroy cell inplace editor at this time");
  inplace_->EditData().StoreSelOrCaret(s.StartNo, s.EndNo, s.StartOffs, s.EndOffs);
  s.Row = inplace_->Row();
  s.Col = inplace_->Col();
  s.Saved = true;
  DestroyInplace();
  return s;
}

void TDVTableItemInfo::ReopenInplace(const TSavedInplace& s, bool unquestioning) {
  if (s.Saved)
    CreateInplaceSelecting(s.Row, s.Col, s.StartNo, s.StartOffs, s.EndNo, s.EndOffs, unquestioning);
  else
    CreateInplace(GetMyItemNo(), s.Row, s.Col, TInplaceCaret::AtStart,
                  unquestioning ? TOnCellEditing::Skip : TOnCellEditing::Ask);
}

void TDVTableItemInfo::SaveInplace() {
  if (inplace_) savedInplace_ = CloseInplace();
}

void TDVTableItemInfo::RestoreInplace() {
  const TSavedInplace s = std::exchange(savedInplace_, {});
  if (s.Saved) ReopenInplace(s, true);
}

bool TDVTableItemInfo::CreateInplaceSelecting(int row, int col, int startNo, int32_t startOffs, int endNo,
                                              int32_t endOffs, bool unquestioning) {
  CreateInplace(GetMyItemNo(), row, col, TInplaceCaret::Kept,
                unquestioning ? TOnCellEditing::Skip : TOnCellEditing::Ask);
  if (!inplace_ || inplace_->Row() != row || inplace_->Col() != col) return false;
  inplace_->EditData().SetSelectionBounds(startNo, startOffs, endNo, endOffs);
  return true;
}

TDVTableInplaceEdit* TDVTableItemInfo::GetEditedCell(int& row, int& col) const {
  row = inplace_ ? inplace_->Row() : -1;
  col = inplace_ ? inplace_->Col() : -1;
  return inplace_;
}

int32_t TDVTableItemInfo::InplaceContentHeight() const {
  return std::max(inplace_->EditData().DocumentHeight - inplace_->TopMargin - inplace_->BottomMargin, 0);
}

void TDVTableItemInfo::RelayoutInDocument() {
  TDVEditDVData* data = EditData();
  if (!data) return;
  TDVEditOperation operation(*data);
  const int itemNo = GetMyItemNo();
  int start = -1, end = -1;
  const int first = data->FindDrawItemByItem(itemNo);
  if (first >= 0) data->GetParaBounds(first, first, start, end);
  changed_ = true;
  data->Reformat_(true, start, end, 0);
  PlaceInplace(itemNo);
  data->Editor().Invalidate();
}

void TDVTableItemInfo::FollowInplaceSize() {
  TDVEditDVData* data = EditData();
  TCanvas* canvas = data ? data->GetCanvas() : nullptr;
  if (!canvas) return;
  bool moved = false;
  // A new width lays the editor's content out again, which may change its
  // height in turn: a few rounds settle it.
  for (int round = 0; round < 3; ++round) {
    TDVTableCellData* cell = inplace_ ? inplace_->Cell() : nullptr;
    if (!cell) break;
    const int32_t h = InplaceContentHeight(), w = cell->GetMinWidth(sad_, *canvas);
    if (h == cell->InplaceHeight && w == cell->InplaceMinWidth) break;
    cell->InplaceHeight = h;
    cell->InplaceMinWidth = w;
    RelayoutInDocument();
    moved = true;
  }
  // The caret was shown before the row grew under it.
  if (moved) ShowInplaceCaret();
}

void TDVTableItemInfo::InplaceEditorChange(bool clearRedo) {
  if (!inplace_ || inplaceChanging_) return;
  TScopedValue<bool> guard(inplaceChanging_, true);
  FollowInplaceSize();
  if (TDVEditDVData* data = EditData()) data->ChangeEx(clearRedo);
}

void TDVTableItemInfo::MergeInplaceHistory(bool redo) {
  TDVEditDVData* data = EditData();
  if (!inplace_ || !data || GetMyItemNo() < 0) return;
  TDVEditDVData& cellData = inplace_->EditData();
  TDVUndoList& groups = redo ? *cellData.RedoList : *cellData.UndoList;
  if (groups.Count() == 0 || data->UndoList->Limit == 0) return;
  TDVEditOperation operation(*data);
  // A redo group is opened outside any undo or redo in progress; whatever
  // the document records next goes where it went before.
  TScopedValue<TDVUndoDest> dest(data->UndoDest, data->UndoDest);
  if (redo)
    data->BeginRedoSequence(dvutModifyItem, "");
  else
    data->BeginUndoSequence(dvutModifyItem, true);
  TDVUndoList* list = data->GetUndoList();
  if (!list) return;
  // Joining a step of several changes (group mode), the cell's groups are
  // replayed in a hidden editor, and the document is laid out once when the
  // step is done: opening the cell amid the step would lay it out while
  // other records have changed items that are not laid out yet.
  std::unique_ptr<TDVUndoMultiCellsModify> record =
      !redo && data->UndoList->GroupModeCount > 0 ? std::make_unique<TDVUndoMultiCellsModify>(DVUndoOwner(*data))
                                                   : std::make_unique<TDVUndoCellModify>(DVUndoOwner(*data));
  record->ItemNo = GetMyItemNo();
  record->IsRedo = redo;
  record->Rows.push_back(inplace_->Row());
  record->Cols.push_back(inplace_->Col());
  record->GroupCounts.push_back(groups.Count());
  while (groups.Count() > 0) record->UndoList->AddInfos(groups.DeleteAsPointer(0));
  list->AddInfo(std::move(record));
}

void TDVTableItemInfo::InplaceDeleted(bool clearing) {
  TDVTableInplaceEdit* editor = std::exchange(inplace_, nullptr);
  if (!editor) return;
  TDVEditDVData* data = EditData();
  if (data) data->Editor().SetInplaceEditor(nullptr);
  if (data) {
    // Put back for the merge, which reads the open editor.
    inplace_ = editor;
    MergeInplaceUndo();
    MergeInplaceRedo();
    inplace_ = nullptr;
  }
  TDVTableCellData* cell = editor->Cell();
  cell->InplaceHeight = cell->InplaceMinWidth = -1;
  cell->Items().Append(editor->EditData().Items().TakeFrom(0));
  editor->EditData().Clear();
  MoveTablesTo(*cell);
  if (data) data->UnassignChosenDVData(cell);
  // A table being freed (its document cleared) is not laid out again.
  if (clearing || !data || GetMyItemNo() < 0) return;
  RelayoutInDocument();
  // The caret is back in the document, in its styles there.
  data->Editor().ReportCurStyles();
}

// ---- the editor's events ----

void TDVTableItemInfo::InplaceEditorControlAction(TDVControlAction action, TControl* control) {
  if (Rows.DVData) Rows.DVData->ControlAction2(action, GetMyItemNo(), control);
}

void TDVTableItemInfo::InplaceEditorMouseDown(const TDVTableInplaceEdit& editor, TMouseButton button,
                                              TShiftState shift, int32_t x, int32_t y) {
  if (TDVEditDVData* data = EditData())
    data->DoDVMouseDown(button, shift, GetMyItemNo(), Clamp32(int64_t{x} + editor.Left()),
                        Clamp32(int64_t{y} + editor.Top()));
}

void TDVTableItemInfo::InplaceEditorMouseUp(const TDVTableInplaceEdit& editor, TMouseButton button,
                                            TShiftState shift, int32_t x, int32_t y) {
  if (TDVEditDVData* data = EditData(); data && !passingRelease_)
    data->DoDVMouseUp(button, shift, GetMyItemNo(), Clamp32(int64_t{x} + editor.Left()),
                      Clamp32(int64_t{y} + editor.Top()));
}

void TDVTableItemInfo::InplaceEditorMouseMove(int32_t jumpId) {
  if (TDVEditDVData* data = EditData()) data->DoDVMouseMove(jumpId);
}

}  // namespace quillet
