/*
 * Keeps undo history as a list of groups, one per operation, each holding its records in the order
 * they were made. BeginItem opens a group (or reuses the top one in group mode) and AddInfo
 * appends records to it; typed characters instead collect in one typing record per group through
 * AddTyping and AddUntyping. The list's Undo and Redo run the top group inside the data's redo or
 * undo sequence. Pop then drops the group or, for a typing run taken back one character at a time,
 * moves its caret by one.
 */
#include "editing/undo/undo_list.h"

#include <algorithm>

#include "editing/edit/edit_data.h"
#include "editing/undo/undo_records.h"
#include "engine/base/doc_view_error.h"

namespace quillet {

TCustomDVData* TDVUndoInfo::GetUndoListOwnerDVData() const { return FUndoList ? FUndoList->OwnerData() : nullptr; }

// ---- the group ----

bool TDVUndoInfos::IsTypingGroup() const { return Count() == 1 && Items(0)->Action == dvuTyping; }

// A lone typing record with characters left keeps its group; any other group can go once it has
// been undone.
bool TDVUndoInfos::CanDelete() const { return Count() == 0 || Count() > 1 || Items(0)->UsedUp(); }

void TDVUndoInfos::ChangeUndoList(TDVUndoList* list) {
  for (const auto& info : *this) {
    info->FUndoList = list;
    info->ChangeOwnerData(list->OwnerData());
  }
}

void TDVUndoInfos::Undo(TDVEditDVData& data, bool reformat) {
  // The redo sequence is opened first, under this group's type and caption, so the primitives that
  // undo the records put their inverses into the redo group.
  data.BeginRedoSequence(UndoType, Caption);
  PerformUndo(data, reformat);
}

void TDVUndoInfos::Redo(TDVEditDVData& data, bool reformat) {
  data.BeginNamedUndoSequence(UndoType, Caption, true);
  PerformUndo(data, reformat);
}

void TDVUndoInfos::PerformUndo(TDVEditDVData& data, bool reformat) {
  if (Count() == 0) return;
  data.Deselect(nullptr, true);
  // The items the group touches, in the document as it is now: each
  // record's range, widened by what the records undone before it add. A
  // record's own added items are not counted into its end: the reformat
  // below lays out the added items after the end it is given, and counting
  // them twice would lay out as many paragraphs again.
  bool needFormat = false;
  // Example: with 10 items and two records, the last giving 3..5 and adding 1 item, the first
  // giving 2..4: the last leaves 3..5 and added 1; the first gets its end widened to 5, so the
  // range is 2..5 and added is 2. If no record sets a range, start 9 and end 0 are swapped below
  // into all items.
  int start = data.ItemCount() - 1, end = 0, added = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    TDVUndoInfo* info = Items(i);
    needFormat = needFormat || info->RequiresFormat();
    int s = start, e = end;
    info->SetItemsRange(s, e, data);
    if (added > 0) e += added;
    added += info->ItemsAdded();
    start = std::min(start, s);
    end = std::max(end, e);
  }
  if (end < start) std::swap(start, end);
  start = std::max(start, 0);
  end = std::max(end, start);
  // When items are removed the end must still reach start after the shift: start 5, end 5 and
  // added -3 give end 8.
  if (end + added < start) end = start - added;
  if (end >= data.ItemCount()) end = data.ItemCount() - 1;
  int startDrawItemNo = -1, endDrawItemNo = -1;
  // Without a layout the draw-item range stays -1, and the whole document is formatted below.
  if (data.DrawItems.Count() > 0 && data.ItemCount() > 0) {
    int32_t offs = 0;
    data.Item2DrawItem(std::clamp(start, 0, data.ItemCount() - 1), data.GetOffsBeforeItem(std::max(start, 0)),
                       startDrawItemNo, offs);
    const int last = std::clamp(end, 0, data.ItemCount() - 1);
    data.Item2DrawItem(last, data.GetOffsAfterItem(last), endDrawItemNo, offs);
    if (startDrawItemNo < 0) startDrawItemNo = 0;
    if (endDrawItemNo < 0) endDrawItemNo = data.DrawItems.Count() - 1;
    // Widened to whole paragraphs before anything is undone, while the draw items still match the
    // items.
    data.GetParaBounds(startDrawItemNo, endDrawItemNo, startDrawItemNo, endDrawItemNo);
  }

  // Records run backwards, so a bracket is met at its closing terminator.
  bool fullReformat = false;
  int bracketDepth = 0;
  int32_t bracketW = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    TDVUndoInfo* info = Items(i);
    TDVUndoModifyItemTerminator* terminator = info->AsTerminator();
    const bool closing = terminator && !terminator->Opening;
    const bool opening = terminator && terminator->Opening;
    if (bracketDepth == 0 && needFormat) fullReformat = fullReformat || info->RequiresFullReformat1(data);
    // Only the outermost bracket counts. The width check runs on the closing terminator before it
    // is undone and is skipped for every record inside. It runs again on the opening terminator
    // after it is undone; that terminator first gets the closing one's OldW, so its check spans
    // the whole bracketed change.
    if (closing && bracketDepth++ == 0) bracketW = terminator->OldW;
    if (opening && bracketDepth > 0 && --bracketDepth == 0) terminator->OldW = bracketW;
    info->Undo(data);
    if (bracketDepth == 0 && needFormat) fullReformat = fullReformat || info->RequiresFullReformat2(data);
  }

  // The whole document is formatted only when a record asked for it and MinDocWidthChanged agrees;
  // otherwise only the touched paragraphs, shifted by the items added.
  if (reformat && needFormat && startDrawItemNo >= 0) {
    if (fullReformat && data.GetCanvas() && data.MinDocWidthChanged(startDrawItemNo, endDrawItemNo, added))
      data.Format();
    else
      data.FormatParas(startDrawItemNo, endDrawItemNo, added);
  } else if (reformat && needFormat) {
    data.Format();
  }
  // The caret is placed only after formatting; Invalidate runs either way.
  if (reformat) PlaceCaret(data);
  data.Invalidate();
}

void TDVUndoInfos::PlaceCaret(TDVEditDVData& data) const {
  // Skipped while a cell editor is open, when the item no longer exists, or when nothing is laid
  // out.
  if (!data.GetInplaceEditor() && CaretItemNo >= 0 && CaretItemNo < data.ItemCount() && data.DrawItems.Count() > 0)
    data.SetSelectionBounds(CaretItemNo, CaretOffs, CaretItemNo, CaretOffs);
}

// ---- the list ----

void TDVUndoList::FreeEmptyTop() {
  if (Count() > 0 && Top()->Count() == 0) Delete(Count() - 1);
}

bool TDVUndoList::BeginItem(TDVUndoType undoType, const std::string& caption, int caretItemNo, int32_t caretOffs) {
  if (Limit == 0) return false;
  // In group mode records join the top group, unless it is a typing group, which always gets a new
  // group after it.
  if (GroupModeCount >= 1 && Count() > 0 && !Top()->IsTypingGroup()) return true;
  // An empty top group is replaced before the limit counts it, so that a
  // full list never loses a real group for it.
  std::string groupCaption = caption;
  // The replaced empty group keeps its caret and caption; the ones passed in are dropped.
  if (Count() > 0 && Top()->Count() == 0) {
    caretItemNo = Top()->CaretItemNo;
    caretOffs = Top()->CaretOffs;
    groupCaption = Top()->Caption;
    Delete(Count() - 1);
  }
  // With Limit 3 and 3 groups, the oldest group is deleted before the new one is added.
  if (Limit > 0 && Count() >= Limit) Delete(0);
  auto group = std::make_unique<TDVUndoInfos>();
  group->UndoType = undoType;
  group->Caption = std::move(groupCaption);
  group->CaretItemNo = caretItemNo;
  group->CaretOffs = caretOffs;
  Add(std::move(group));
  return true;
}

void TDVUndoList::AddInfo(std::unique_ptr<TDVUndoInfo> info) {
  if (Count() == 0) throw EDocViewError("Can't modify empty undo list");
  if (Top()->IsTypingGroup()) throw EDocViewError("Incorrect adding into undo list");
  info->FUndoList = this;
  Top()->Add(std::move(info));
}

void TDVUndoList::SetOwnerData(TCustomDVData* ownerData) {
  ownerData_ = ownerData;
  for (const auto& group : *this) group->ChangeUndoList(this);
}

void TDVUndoList::AddInfos(std::unique_ptr<TDVUndoInfos> infos) {
  infos->ChangeUndoList(this);
  Add(std::move(infos));
}

void TDVUndoList::AddTyping(int itemNo, int32_t offs, bool unicode) {
  if (Limit == 0) return;
  FreeEmptyTop();
  if (TDVUndoInfos* top = Top(); top && top->Count() > 0) {
    auto* typing = dynamic_cast<TDVUndoTypingInfo*>(top->Items(0));
    // Example: a run at Offs 4 with Length 2 has caret 5; a character typed at 6 joins it, giving
    // Length 3 and caret 6. The caret sits before the run's last character, where undoing that one
    // character leaves it.
    if (typing && typing->ItemNo == itemNo && offs == typing->Offs + typing->Length) {
      ++typing->Length;
      ++top->CaretOffs;
      return;
    }
  }
  if (!BeginItem(dvutTyping, "", itemNo, offs)) return;
  auto info = std::make_unique<TDVUndoTypingInfo>();
  info->ItemNo = itemNo;
  info->Offs = offs;
  info->Length = 1;
  info->Unicode = unicode;
  info->FUndoList = this;
  Top()->Add(std::move(info));
}

void TDVUndoList::AddUntyping(const std::string& s, int itemNo, int32_t offs) {
  FreeEmptyTop();
  if (TDVUndoInfos* top = Top(); top && top->Count() > 0) {
    auto* redo = dynamic_cast<TDVRedoTypingInfo*>(top->Items(0));
    // Untyped characters come back in reverse order, so one joins when it lies just before those
    // held: with Offs 7 and one character held, the next must be at 6.
    if (redo && redo->ItemNo == itemNo && redo->Offs - redo->CharCount() == offs) {
      redo->s += s;
      --top->CaretOffs;
      return;
    }
  }
  if (!BeginItem(dvutTyping, "", itemNo, offs)) return;
  auto info = std::make_unique<TDVRedoTypingInfo>();
  info->ItemNo = itemNo;
  info->Offs = offs;
  info->s = s;
  info->Unicode = s.size() > 1;
  info->FUndoList = this;
  Top()->Add(std::move(info));
}

void TDVUndoList::PopIfEmpty() {
  // In group mode an empty top group is kept for the sequences still to come.
  if (GroupModeCount < 1) FreeEmptyTop();
}

void TDVUndoList::Pop() {
  TDVUndoInfos* top = Top();
  if (!top) return;
  if (top->CanDelete()) {
    Delete(Count() - 1);
    return;
  }
  // A typing group still holding characters: its caret follows the character that the next undo or
  // redo takes.
  if (dynamic_cast<TDVUndoTypingInfo*>(top->Items(0)))
    --top->CaretOffs;
  else if (dynamic_cast<TDVRedoTypingInfo*>(top->Items(0)))
    ++top->CaretOffs;
}

void TDVUndoList::Undo(TDVEditDVData& data) {
  if (Count() == 0) throw EDocViewError("Undo buffer is empty");
  TDVEditOperation operation(data);
  // Pop comes after the undo, because the undo is what decides whether the group is used up.
  Top()->Undo(data, true);
  Pop();
}

void TDVUndoList::Redo(TDVEditDVData& data) {
  if (Count() == 0) throw EDocViewError("Undo buffer is empty");
  TDVEditOperation operation(data);
  Top()->Redo(data, true);
  Pop();
}

// dvutNone and an empty caption on an empty list.
TDVUndoType TDVUndoList::CurrentUndoType() const { return Count() > 0 ? Top()->UndoType : dvutNone; }

std::string TDVUndoList::CurrentUndoCaption() const { return Count() > 0 ? Top()->Caption : std::string(); }

}  // namespace quillet
