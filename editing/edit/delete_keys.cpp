// Backspace and Delete at the caret. Each key is one undo group of type
// delete; a refusal beeps, changes nothing and takes its empty group away
// again, so that Undo is not offered for nothing.
#include <algorithm>

#include "editing/edit/edit_data.h"

namespace quillet {

namespace {

// A full-width item stands alone on its line. The delete keys step over it rather than join it.
bool IsFullWidthItem(const TDVEditDVData& data, int itemNo) {
  return data.GetItem(itemNo)->GetBoolValue(dvbpFullWidth);
}

}  // namespace

bool TDVEditDVData::IsEmptyText(int itemNo) const {
  // Out-of-range and non-text items answer false, so callers may pass itemNo+1 without a bounds
  // check.
  return itemNo >= 0 && itemNo < ItemCount() && GetItemStyle(itemNo) >= 0 && ItemLength(itemNo) == 0;
}

// ---- one key's change ----

// The drawing items of the paragraphs around items first..last, taken
// before a change.
void TDVEditDVData::TouchedDrawRange(int firstItemNo, int lastItemNo, int& start, int& end) const {
  // With nothing formatted both ends stay -1.
  start = end = -1;
  if (DrawItems.Count() == 0 || ItemCount() == 0) return;
  // Callers pass itemNo-1 and itemNo+2, so the range is clamped into the list, and last is kept no
  // smaller than first.
  const int first = std::clamp(firstItemNo, 0, ItemCount() - 1);
  const int last = std::clamp(lastItemNo, first, ItemCount() - 1);
  int lastDraw = FindDrawItemByItem(last);
  while (lastDraw + 1 < DrawItems.Count() && DrawItems[lastDraw + 1]->ItemNo == last) ++lastDraw;
  GetParaBounds(FindDrawItemByItem(first), lastDraw, start, end);
}

bool TDVEditDVData::KeyCaret(int& itemNo, int32_t& offs) {
  if (CharEnds.empty() || CaretOffs < 0) return false;
  itemNo = GetCurItemNo();
  offs = GetOffsetInCurItem();
  // Protection is checked before any undo group is opened, so this refusal has no group to take
  // away.
  if (!IsItemParaProtected(itemNo)) return true;
  Beep();
  return false;
}

void TDVEditDVData::RefuseKey() {
  UndoList->PopIfEmpty();
  Beep();
}

void TDVEditDVData::FinishKey(bool full, int start, int end, int itemsAdded, int caretItemNo, int32_t caretOffs) {
  // Reformatting comes first because placing the caret needs the new drawing items. itemsAdded is
  // negative after deletions.
  Reformat_(full, start, end, itemsAdded);
  // A deletion can leave caretItemNo at -1 or past the end, so it is clamped. The marker
  // adjustment then keeps the caret off a list marker.
  caretItemNo = std::clamp(caretItemNo, 0, ItemCount() - 1);
  AdjustMarkerPos(caretItemNo, caretOffs);
  SetCaretAtItem(caretItemNo, caretOffs);
  Change();
}

// The item after a deleted paragraph start takes its flags; done before the
// deletion so that undo gives them back to an item that is not first.
void TDVEditDVData::PassParaStart(int fromItemNo, bool& full) {
  const TCustomDVItemInfo* from = GetItem(fromItemNo);
  // The flags are read before any change to the items.
  const bool br = from->BR(), pageBreak = from->PageBreakBefore();
  bool f = false;
  Do_NewLine(fromItemNo + 1, false, f, -1);
  // f is reused by each primitive, so the full flag is gathered after every call.
  full = full || f;
  if (br) Do_BR(fromItemNo + 1, true, f);
  full = full || f;
  if (pageBreak) Do_PageBreak(fromItemNo + 1, true);
}

void TDVEditDVData::JoinParagraph(int itemNo, bool& full) {
  full = false;
  // Nothing continues a full-width item's line, and it continues none.
  if (itemNo <= 0 || itemNo >= ItemCount() || IsFullWidthItem(*this, itemNo - 1) || IsFullWidthItem(*this, itemNo))
    return;
  // sameAsPrev true makes itemNo continue the paragraph before it.
  Do_NewLine(itemNo, true, full, -1);
}

// ---- Backspace ----

void TDVEditDVData::OnBackSpacePress_(bool ctrl) {
  int itemNo;
  int32_t offs;
  if (!KeyCaret(itemNo, offs)) return;
  // An item after a list marker starts its paragraph even though the marker is the paragraph's
  // first item.
  const bool afterMarker = itemNo > 0 && GetItemStyle(itemNo - 1) == dvsListMarker;
  if (CaretOffs == 0 && offs <= GetOffsBeforeItem(itemNo)) {
    if (itemNo == 0) return;
    // At the line's first stop and its item's start, a full-width neighbour is not joined. The
    // caret only steps left over it.
    if (IsFullWidthItem(*this, itemNo) || (IsFullWidthItem(*this, itemNo - 1) && !IsEmptyText(itemNo))) {
      OnLeftPress(false, false);
      return;
    }
  }
  // At the start of an item that continues a line, the character before lies in the previous item,
  // so the work moves to that item's end.
  if (offs <= GetOffsBeforeItem(itemNo) && !IsFromNewLine(itemNo) && !afterMarker) {
    --itemNo;
    offs = GetOffsAfterItem(itemNo);
  }
  // The operation scope resets UndoDest on every return. Once the group is open, each refusal must
  // go through RefuseKey so the empty group is taken away.
  TDVEditOperation operation(*this);
  BeginUndoSequence(dvutDelete, true);
  int start, end;
  TouchedDrawRange(itemNo - 1, itemNo + 1, start, end);
  bool full = false, f = false;
  int added = 0;
  int caretItemNo = itemNo;
  int32_t caretOffs = offs;
  TCustomDVItemInfo* item = GetItem(itemNo);

  if (offs <= GetOffsBeforeItem(itemNo) && (IsFromNewLine(itemNo) || afterMarker)) {
    // At the beginning of a paragraph section.
    const int prevNo = itemNo - 1;
    // A page break before the paragraph is removed alone, and nothing else changes.
    if (item->PageBreakBefore()) {
      Do_PageBreak(itemNo, false);
    } else if (afterMarker) {
      // The marker goes, and the caret's item inherits the marker's paragraph start.
      PassParaStart(prevNo, full);
      Do_DeleteItem(prevNo, f);
      --added;
      caretItemNo = prevNo;
      caretOffs = GetOffsBeforeItem(prevNo);
    } else if (itemNo == 0) {
      // This is the document's first item, so there is nothing to join into. The group is dropped
      // without a beep.
      UndoList->PopIfEmpty();
      return;
    } else if (IsEmptyText(itemNo)) {
      if (IsProtected(itemNo, dvprDeleteProtect)) return RefuseKey();
      // When the next item continues this empty line, it takes the paragraph start so the
      // paragraph survives the deletion.
      if (itemNo + 1 < ItemCount() && !IsFromNewLine(itemNo + 1)) PassParaStart(itemNo, full);
      Do_DeleteItem(itemNo, f);
      --added;
      caretItemNo = prevNo;
      caretOffs = GetOffsAfterItem(prevNo);
    } else if (IsEmptyText(prevNo)) {
      if (IsProtected(prevNo, dvprDeleteProtect) || IsItemParaProtected(prevNo)) return RefuseKey();
      const bool prevBR = GetItem(prevNo)->BR();
      const bool prevStarts = IsFromNewLine(prevNo);
      // The caret's item takes the empty line's kind of start: a paragraph start, not a line
      // break.
      if (!prevBR && prevStarts && item->BR()) Do_BR(itemNo, false, f);
      Do_DeleteItem(prevNo, f);
      --added;
      caretItemNo = prevNo;
      caretOffs = GetOffsBeforeItem(prevNo);
      // With the empty line gone, the caret's item now stands at prevNo right after a marker, and
      // it is joined to the marker's paragraph.
      if (prevNo > 0 && GetItemStyle(prevNo - 1) == dvsListMarker) JoinParagraph(prevNo, f);
    } else if (IsProtected(itemNo, dvprParaStartProtect) || IsItemParaProtected(prevNo)) {
      return RefuseKey();
    } else {
      caretItemNo = prevNo;
      caretOffs = GetOffsAfterItem(prevNo);
      // The common case: this paragraph continues the previous one, and the two text items merge
      // when their styles allow it.
      JoinParagraph(itemNo, f);
      full = full || f;
      if (DV_CanConcateItems(prevNo, GetItem(prevNo), item, false)) {
        Do_Concate(prevNo);
        --added;
      }
    }
  } else {
    // Inside a paragraph: the character (or word) before the caret.
    int32_t from = offs;
    if (item->StyleNo >= 0 && ctrl) {
      int wordItemNo = itemNo;
      // Ctrl erases back to the word start inside this item only.
      PrevWordStart(wordItemNo, from, false);
    } else if (item->StyleNo >= 0) {
      from = PrevCharStr(GetItemTextR(itemNo), itemNo, offs);
    }
    // The whole item goes when it is not text, or when the erased span covers all of its text.
    const bool empties = item->StyleNo < 0 || (from <= GetOffsBeforeItem(itemNo) && offs >= GetOffsAfterItem(itemNo));
    if (!empties) {
      if (IsProtected(itemNo, dvprModifyProtect)) return RefuseKey();
      // offs-from characters are deleted starting at from.
      Do_DeleteSubstring(itemNo, from, offs - from);
      caretOffs = from;
    } else {
      const bool starts = IsFromNewLine(itemNo) || afterMarker;
      // The item is its paragraph's only content.
      const bool onlyContent = starts && (itemNo + 1 >= ItemCount() || IsFromNewLine(itemNo + 1));
      if (IsProtected(itemNo, dvprDeleteProtect)) return RefuseKey();
      if (onlyContent) {
        // The paragraph keeps an empty line in the item's place.
        const TDVTag tag = item->StyleNo >= 0 ? item->Tag : TDVTag{};
        const bool br = item->BR(), sameAsPrev = item->SameAsPrev();
        // The checkpoint is copied before the deletion, which takes the item and its own
        // checkpoint away.
        std::unique_ptr<TDVCPInfo> checkpoint = item->Checkpoint ? item->Checkpoint->CreateCopy(TagsArePChars()) : nullptr;
        Do_DeleteItem(itemNo, f);
        std::unique_ptr<TCustomDVItemInfo> empty = CreateTextItem(tag, FCurParaStyleNo, br, sameAsPrev, FCurTextStyleNo);
        empty->Checkpoint = std::move(checkpoint);
        Do_InsertItem(itemNo, "", std::move(empty), false, f);
        caretOffs = 1;
      } else if (itemNo + 1 < ItemCount() && !IsFromNewLine(itemNo + 1) && (IsFromNewLine(itemNo) || itemNo == 0)) {
        PassParaStart(itemNo, full);
        Do_DeleteItem(itemNo, f);
        --added;
        caretOffs = GetOffsBeforeItem(itemNo);
      } else {
        Do_DeleteItem(itemNo, f);
        --added;
        caretItemNo = itemNo - 1;
        caretOffs = GetOffsAfterItem(caretItemNo);
        // The items on either side become neighbours and may merge. The bounds check covers a
        // deleted last item.
        if (itemNo < ItemCount() && DV_CanConcateItems(caretItemNo, GetItem(caretItemNo), GetItem(itemNo), false)) {
          Do_Concate(caretItemNo);
          --added;
        }
      }
    }
  }
  FinishKey(full || f, start, end, added, caretItemNo, caretOffs);
}

// ---- Delete ----

void TDVEditDVData::OnDeletePress_(bool /*ctrl*/) {
  int itemNo;
  int32_t offs;
  if (!KeyCaret(itemNo, offs)) return;
  const bool atItemEnd = offs >= GetOffsAfterItem(itemNo);
  if (CaretOffs == static_cast<int32_t>(CharEnds.size()) - 1) {
    // At the line's last stop a full-width neighbour is stepped over, not joined.
    if (IsFullWidthItem(*this, itemNo) ||
        (itemNo + 1 < ItemCount() && IsFullWidthItem(*this, itemNo + 1) && !IsEmptyText(itemNo))) {
      OnRightPress(false, false);
      return;
    }
    if (atItemEnd && itemNo + 1 >= ItemCount()) {
      // The document's end: only an empty last line goes.
      if (IsEmptyText(itemNo) && itemNo > 0) OnBackSpacePress_(false);
      return;
    }
  }
  // At the end of an item that continues on the same line, the next character lies at the next
  // item's start.
  if (atItemEnd && itemNo + 1 < ItemCount() && !IsFromNewLine(itemNo + 1)) {
    ++itemNo;
    offs = GetOffsBeforeItem(itemNo);
  }
  if (!(offs >= GetOffsAfterItem(itemNo) && itemNo + 1 < ItemCount())) {
    // Inside: the character after the caret goes, as Backspace after it.
    const int32_t next =
        GetItemStyle(itemNo) >= 0 ? NextCharStr(GetItemTextR(itemNo), itemNo, offs) : GetOffsAfterItem(itemNo);
    // Delete becomes Backspace after the next character: the caret moves past it without
    // scrolling. For example, with "abc" and the caret before 'b', the caret moves after 'b' and
    // Backspace removes 'b' in its own undo group.
    SetCaretAtItem(itemNo, next, false);
    OnBackSpacePress_(false);
    return;
  }
  // At the end of a paragraph section: the next paragraph joins this one.
  TDVEditOperation operation(*this);
  BeginUndoSequence(dvutDelete, true);
  int start, end;
  // The drawing range reaches past the next paragraph, which this join changes.
  TouchedDrawRange(itemNo, itemNo + 2, start, end);
  bool full = false, f = false;
  int added = 0;
  int caretItemNo = itemNo;
  int32_t caretOffs = offs;
  const int nextNo = itemNo + 1;
  if (IsEmptyText(itemNo)) {
    // Only the empty line goes: the next paragraph keeps its start and its
    // items, so its being read-only does not stop it.
    if (IsProtected(itemNo, dvprDeleteProtect)) return RefuseKey();
    const bool markerBefore = itemNo > 0 && GetItemStyle(itemNo - 1) == dvsListMarker;
    Do_DeleteItem(itemNo, f);
    --added;
    if (markerBefore) {
      // A marker before the empty line goes with it. itemNo steps back so the caret lands on the
      // item that now holds the marker's index.
      Do_DeleteItem(itemNo - 1, f);
      --added;
      --itemNo;
    }
    caretItemNo = itemNo;
    caretOffs = GetOffsBeforeItem(itemNo);
  } else if (IsItemParaProtected(nextNo)) {
    return RefuseKey();
  } else if (IsEmptyText(nextNo)) {
    if (IsProtected(nextNo, dvprDeleteProtect)) return RefuseKey();
    // When the next empty line's follower continues it, the follower takes the paragraph start.
    if (nextNo + 1 < ItemCount() && !IsFromNewLine(nextNo + 1)) PassParaStart(nextNo, full);
    Do_DeleteItem(nextNo, f);
    --added;
  } else {
    if (IsProtected(nextNo, dvprParaStartProtect)) return RefuseKey();
    const int joinNo = nextNo;
    // A marker that starts the next paragraph goes first, and its start passes to the following
    // item. That item then holds index nextNo, so joinNo still names it.
    if (GetItemStyle(nextNo) == dvsListMarker && nextNo + 1 < ItemCount()) {
      PassParaStart(nextNo, full);
      Do_DeleteItem(nextNo, f);
      --added;
    }
    JoinParagraph(joinNo, f);
    full = full || f;
    if (DV_CanConcateItems(itemNo, GetItem(itemNo), GetItem(joinNo), false)) {
      Do_Concate(itemNo);
      --added;
    }
    // The joined paragraph takes the paragraph style the caret's paragraph has.
    ApplyParaStyle(itemNo, FCurParaStyleNo);
  }
  FinishKey(full || f, start, end, added, caretItemNo, caretOffs);
}

}  // namespace quillet
