// The caret's steps: along the stops of its line, to the neighbouring
// lines at the same x, by page and to the ends. A step that cannot move
// (the document's start or end) answers true, so that a cell editor can
// hand the caret to its table.
#include <algorithm>

#include "editing/edit/edit_data.h"

namespace quillet {

// Order matters: CaretDrawItemNo must name the new drawing item before OnChangeCaretLine rebuilds
// CharEnds for that line and picks the stop at drawOffs. ChangeCaret then places the caret from
// that stop and scrolls to it.
void TDVEditDVData::MoveCaretTo(int drawItemNo, int32_t drawOffs) {
  CaretDrawItemNo = drawItemNo;
  OnChangeCaretLine(drawOffs);
  ChangeCaret({.Scroll = true});
}

// This stays on the caret's line, so CharEnds is not rebuilt and only the stop index changes. stop
// must lie in 0..CharEnds.size()-1.
void TDVEditDVData::MoveCaretToStop(int32_t stop) {
  CaretOffs = stop;
  ChangeCaret({.Scroll = true});
}

// With no caret line there is nothing to move. Ctrl goes to the start of drawing item 0, the
// document's start, which may be on another line; without Ctrl the caret goes to the first stop of
// its own line.
void TDVEditDVData::OnHomePress(bool ctrl) {
  if (CharEnds.empty()) return;
  if (ctrl)
    MoveCaretTo(0, GetOffsBeforeDrawItem(0));
  else
    MoveCaretToStop(0);
}

void TDVEditDVData::OnEndPress(bool ctrl) {
  if (CharEnds.empty()) return;
  if (ctrl) {
    // This is the document's last drawing item, not the last one of the caret's line.
    const int last = DrawItems.Count() - 1;
    MoveCaretTo(last, GetOffsAfterDrawItem(last));
  } else {
    // This is the last stop of the caret's line.
    MoveCaretToStop(static_cast<int32_t>(CharEnds.size()) - 1);
  }
}

// This checks the character that begins at the 1-based offset offs. A Unicode item keeps two bytes
// per character, low byte first, so its space is ' ' followed by 0. For example, in the 8-bit text
// "ab c", offs 3 reads text[2], which is ' ', and answers true.
bool TDVEditDVData::SpaceAt(int itemNo, int32_t offs) const {
  const std::string& text = GetItemTextR(itemNo);
  const size_t unit = GetItem(itemNo)->IsUnicode() ? 2 : 1;
  const size_t at = static_cast<size_t>(offs - 1) * unit;
  return at + unit <= text.size() && text[at] == ' ' && (unit == 1 || text[at + 1] == 0);
}

bool TDVEditDVData::CharBeforeInLine(int& itemNo, int32_t& offs, bool crossItems) const {
  // At an item's start the character before is the last of the text item
  // the line continues from; a non-text item has none of its own.
  while (GetItemStyle(itemNo) < 0 || offs <= GetOffsBeforeItem(itemNo)) {
    // The caret stands after a non-text item. The object is not a character, so the step ends.
    if (offs > GetOffsBeforeItem(itemNo)) return false;
    // The step stops at item 0, at a paragraph or line start, or before a non-text item. Without
    // crossItems it stops at the item's own start.
    if (!crossItems || itemNo == 0 || IsFromNewLine(itemNo) || GetItemStyle(itemNo - 1) < 0) return false;
    --itemNo;
    // This moves to the previous item's end and loops again. An empty text item has no character,
    // so it is passed over by the same loop.
    offs = GetOffsAfterItem(itemNo);
  }
  // PrevCharStr steps back one whole character in the item's encoding.
  offs = PrevCharStr(GetItemTextR(itemNo), itemNo, offs);
  return true;
}

bool TDVEditDVData::CharAtInLine(int& itemNo, int32_t& offs, bool crossItems) const {
  while (GetItemStyle(itemNo) < 0 || offs >= GetOffsAfterItem(itemNo)) {
    // The caret stands before a non-text item, which is not a character.
    if (offs < GetOffsAfterItem(itemNo)) return false;
    if (!crossItems || itemNo + 1 >= ItemCount() || IsFromNewLine(itemNo + 1) || GetItemStyle(itemNo + 1) < 0)
      return false;
    ++itemNo;
    offs = GetOffsBeforeItem(itemNo);
  }
  return true;
}

void TDVEditDVData::PrevWordStart(int& itemNo, int32_t& offs, bool crossItems) const {
  // Back over the spaces, then over the word; whole characters of each
  // item's own code page.
  for (bool word : {false, true}) {
    for (;;) {
      int i = itemNo;
      int32_t o = offs;
      // The candidate is taken only when the step is accepted. The first character that ends a
      // phase stays after the position. Example with "ab  cd" and the caret at 5: the first phase
      // passes the spaces to 3, the second passes "ab" to 1, and at 1 the item's start ends the
      // step.
      if (!CharBeforeInLine(i, o, crossItems) || SpaceAt(i, o) == word) break;
      itemNo = i;
      offs = o;
    }
  }
}

void TDVEditDVData::NextWordStart(int& itemNo, int32_t& offs, bool crossItems) const {
  // Over the word, then over the spaces.
  for (bool space : {false, true}) {
    for (;;) {
      int i = itemNo;
      int32_t o = offs;
      // The word phase stops at a space and the space phase stops at a non-space. Tracing "ab  cd"
      // from 1: the word phase leaves the position at 3, then the space phase goes to 5, the start
      // of "cd".
      if (!CharAtInLine(i, o, crossItems)) break;
      // A word that begins an item starts there, not at the end of the
      // item before.
      itemNo = i;
      offs = o;
      if (SpaceAt(itemNo, offs) != space) break;
      offs = NextCharStr(GetItemTextR(itemNo), itemNo, offs);
    }
  }
}

bool TDVEditDVData::WordStep(bool forward) {
  int itemNo = GetCurItemNo();
  if (itemNo < 0) return false;
  int32_t offs = GetOffsetInCurItem();
  const int startNo = itemNo;
  const int32_t startOffs = offs;
  if (forward)
    NextWordStart(itemNo, offs, true);
  else
    PrevWordStart(itemNo, offs, true);
  // No movement, or a position that has no drawing item, answers false. The caller then takes a
  // plain one-stop step.
  if (itemNo == startNo && offs == startOffs) return false;
  int drawItemNo;
  int32_t drawOffs;
  Item2DrawItem(itemNo, offs, drawItemNo, drawOffs);
  if (drawItemNo < 0) return false;
  // The caret alone moves: a selection made with Shift keeps its anchor.
  MoveCaretTo(drawItemNo, drawOffs);
  return true;
}

bool TDVEditDVData::OnLeftPress(bool shift, bool ctrl) {
  if (CharEnds.empty()) return true;
  // A successful word step ends the key. When there is no word start on the line, Ctrl+Left falls
  // back to a single stop.
  if (ctrl && WordStep(false)) return false;
  if (CaretOffs > 0) {
    const TDVCharPos& stop = CharEnds[static_cast<size_t>(CaretOffs)];
    TCustomDVItemInfo* item = GetItem(DrawItems[stop.DrawItemNo]->ItemNo);
    // An Offset of 1 means the stop lies just after a non-text item. Without modifiers that item
    // may take the caret itself, entered from its right side.
    if (!shift && !ctrl && item->StyleNo < 0 && stop.Offset == 1 && item->EnterItem(dvedRight, 0)) return false;
    MoveCaretToStop(CaretOffs - 1);
    return false;
  }
  int first, last;
  GetScreenLineBounds(CaretDrawItemNo, first, last);
  // A list marker that is drawing item 0 is no caret place, so a line starting at drawing item 1
  // after it counts as the document's first line. True hands the caret on.
  if (first == 0 || (first == 1 && GetItemStyle(DrawItems[0]->ItemNo) == dvsListMarker)) return true;
  // At the line's first stop the caret goes to the end of the previous line's last drawing item.
  MoveCaretTo(first - 1, GetOffsAfterDrawItem(first - 1));
  return false;
}

bool TDVEditDVData::OnRightPress(bool shift, bool ctrl) {
  if (CharEnds.empty()) return true;
  if (ctrl && WordStep(true)) return false;
  if (CaretOffs + 1 < static_cast<int32_t>(CharEnds.size())) {
    const TDVCharPos& stop = CharEnds[static_cast<size_t>(CaretOffs)];
    TCustomDVItemInfo* item = GetItem(DrawItems[stop.DrawItemNo]->ItemNo);
    // An Offset of 0 means the stop lies just before a non-text item, which may take the caret
    // from its left side.
    if (!shift && !ctrl && item->StyleNo < 0 && stop.Offset == 0 && item->EnterItem(dvedLeft, 0)) return false;
    MoveCaretToStop(CaretOffs + 1);
    return false;
  }
  int first, last;
  GetScreenLineBounds(CaretDrawItemNo, first, last);
  if (last + 1 >= DrawItems.Count()) return true;
  MoveCaretTo(last + 1, GetOffsBeforeDrawItem(last + 1));
  return false;
}

bool TDVEditDVData::MoveToLineAt(int drawItemNo, TDVEnterDirection from) {
  const int32_t x = CharEnds[static_cast<size_t>(CaretOffs)].X;
  // The target drawing item's top plus one pixel falls inside that line, so the search finds a
  // drawing item of the intended line.
  const int32_t y = DrawItems[drawItemNo]->Top + 1;
  int d;
  int32_t offs;
  FindDrawItemForSel(x, y, d, offs, false);
  if (d < 0) return false;
  const TDVDrawLineInfo* info = DrawItems[d];
  TCustomDVItemInfo* item = GetItem(info->ItemNo);
  // When x lies inside a non-text item's box, that item is offered the caret first. If it refuses,
  // the caret goes to the found position.
  if (item->StyleNo < 0 && info->Left <= x && x < info->Left + info->Width && item->EnterItem(from, x)) return true;
  MoveCaretTo(d, offs);
  return true;
}

bool TDVEditDVData::OnUpPress(bool /*shift*/, bool /*ctrl*/) {
  if (CharEnds.empty()) return true;
  int first = CharEnds.front().DrawItemNo;
  // A list marker just before the line's first drawing item belongs to the same line, so the line
  // counts from the marker.
  if (first > 0 && GetItemStyle(DrawItems[first - 1]->ItemNo) == dvsListMarker) --first;
  if (first == 0) {
    // At the first line only the document's top is shown, and true lets an enclosing table take
    // the caret.
    ShowRectangle(0, 0, 1, 1);
    return true;
  }
  MoveToLineAt(first - 1, dvedBottom);
  return false;
}

bool TDVEditDVData::OnDownPress(bool /*shift*/, bool /*ctrl*/) {
  if (CharEnds.empty()) return true;
  const int last = CharEnds.back().DrawItemNo;
  if (last + 1 >= DrawItems.Count()) {
    // At the last line the document's bottom row is shown.
    ShowRectangle(0, DocumentHeight - 1, 1, 1);
    return true;
  }
  MoveToLineAt(last + 1, dvedTop);
  return false;
}

void TDVEditDVData::OnPgUpPress() {
  if (CharEnds.empty()) return;
  const int32_t view = GetHeight();
  // The search starts two thirds of a view above the scroll offset and climbs half a view at a
  // time, by at least one pixel so the loop always ends. For example, with view 600 and VOffs
  // 1000, y tries 600, then 300, and stops at 0.
  for (int64_t y = int64_t{GetVOffs()} - view * 2 / 3; y > 0; y -= std::max(view / 2, 1)) {
    const int d = FindDrawItemAtLine(static_cast<int32_t>(y));
    // Only a line above the caret's line counts. Otherwise Ctrl+Home ends the search.
    if (d >= 0 && d < CaretDrawItemNo) {
      MoveToLineAt(d, dvedBottom);
      return;
    }
  }
  OnHomePress(true);
}

void TDVEditDVData::OnPgDownPress() {
  if (CharEnds.empty()) return;
  const int32_t view = GetHeight();
  for (int64_t y = int64_t{GetVOffs()} + view * 2 / 3; y < DocumentHeight; y += std::max(view / 2, 1)) {
    const int d = FindDrawItemAtLine(static_cast<int32_t>(y));
    // The line found must lie past the caret's line. The view then scrolls so the caret's new line
    // is at its top.
    if (d >= 0 && d > CharEnds.back().DrawItemNo) {
      MoveToLineAt(d, dvedTop);
      ScrollTo(DrawItems[CaretDrawItemNo]->Top, false);
      return;
    }
  }
  OnEndPress(true);
}

int TDVEditDVData::FindDrawItemAtLine(int32_t y) const {
  int d = -1;
  for (int lo = 0, hi = DrawItems.Count() - 1; lo <= hi;) {
    const int mid = lo + (hi - lo) / 2;
    // The binary search relies on drawing items being ordered by Top. For example, with tops 0, 20
    // and 40, y 25 gives 1, and any y above 0 gives -1.
    if (DrawItems[mid]->Top <= y) {
      d = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return d;
}

}  // namespace quillet
