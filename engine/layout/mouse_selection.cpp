// The mouse over a laid-out document: hit-testing, selecting by dragging, by
// Shift-click and by double-clicking words, hyperlink hover and jumps, the
// items' own mouse hooks; and the selection queries built on them.
#include <algorithm>
#include <climits>
#include <vector>

#include "engine/layout/formatted_data.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "platform/core/arith.h"
#include "platform/core/stream.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/control.h"

namespace quillet {

namespace {

// Half-open: right and bottom edges are outside.
bool Contains(const TDVDrawLineInfo& d, int64_t x, int64_t y) {
  // The right and bottom edges are summed in 64 bits so a large Left or Top plus its extent cannot
  // overflow.
  return d.Left <= x && x < int64_t{d.Left} + d.Width && d.Top <= y && y < int64_t{d.Top} + d.Height;
}

// Both edges inside, as a click on a link is tested.
bool ContainsInclusive(const TDVJumpInfo& j, int64_t x, int64_t y) {
  // HighlightJump tests the same rectangle half-open, so a point exactly on a link's right or
  // bottom edge counts for a click but not for hover.
  return j.Left <= x && x <= int64_t{j.Left} + j.Width && j.Top <= y && y <= int64_t{j.Top} + j.Height;
}

}  // namespace

// Jump ids are stored relative to this base. Ids handed to events have it added, and ids asked for
// have it subtracted. With a formatted root the root's base is used, else this data's own
// FirstJumpNo.
int32_t TCustomDVFormattedData::GetFirstJumpNo() const {
  const TCustomDVFormattedData* root = FormattedRoot(*this);
  return root ? root->GetFirstJumpNo() : FirstJumpNo;
}

// Turns zoomed window coordinates into unzoomed ones. Example: at 200 percent, 50 becomes 25; a
// zoom of 0 or less, or exactly 100, leaves the value as it is.
int32_t TCustomDVFormattedData::ZoomInt(int32_t v) const {
  return FZoomPercent > 0 && FZoomPercent != 100 ? MulDiv(v, 100, FZoomPercent) : v;
}

// ---- hit-testing ----

int TCustomDVFormattedData::FindDrawItemAtPos(int32_t x, int32_t y) const {
  // Drawing items are in line order, top to bottom. Item 0 is tested on its own. A bisection over
  // items 1 to count-1 finds a, the last item whose top is not below y. The scan then runs from
  // the first item of a's line through that line and the next one, returning the first item whose
  // rectangle holds the point, or -1.
  const int count = DrawItems.Count();
  if (count == 0) return -1;
  if (Contains(*DrawItems[0], x, y)) return 0;
  if (count == 1) return -1;
  int a = 1, b = count - 1;
  // Invariant: a's top is at or above y (or a is still 1) and b's top is below y; the loop ends
  // once they are adjacent.
  while (b - a >= 2) {
    const int mid = a + (b - a) / 2;
    if (y < DrawItems[mid]->Top)
      b = mid;
    else
      a = mid;
  }
  // Back to the first item of a's line: those whose bottom reaches below a's top.
  while (a > 0 && int64_t{DrawItems[a - 1]->Top} + DrawItems[a - 1]->Height > DrawItems[a]->Top) --a;
  // This line, then the next one.
  int i = a;
  for (int line = 0; line < 2 && i < count; ++line) {
    // A line ends at the first item whose top lies below the bottom pixel of the item that opens
    // it.
    const int64_t lineBottom = int64_t{DrawItems[i]->Top} + DrawItems[i]->Height - 1;
    for (; i < count && DrawItems[i]->Top <= lineBottom; ++i)
      if (Contains(*DrawItems[i], x, y)) return i;
  }
  return -1;
}

// Sets LastDIMovedAbove to the drawing item under the window point shifted by the scroll offsets,
// or -1. The cached item is kept without a search while it still holds the point.
void TCustomDVFormattedData::SearchHotItem(int32_t x, int32_t y, int32_t vOffs, int32_t hOffs) {
  if (FCaptureMouseItem) {
    // The item holding the mouse keeps it; a layout meanwhile (a cell
    // editor closed by the drag) renumbered the drawing items, so its own
    // is looked up again.
    if (LastDIMovedAbove < 0 || LastDIMovedAbove >= DrawItems.Count() ||
        GetItem(DrawItems[LastDIMovedAbove]->ItemNo) != FCaptureMouseItem) {
      const int itemNo = GetItemNo(FCaptureMouseItem);
      LastDIMovedAbove = itemNo < 0 ? -1 : FindDrawItemByItem(itemNo);
    }
    return;
  }
  // 64-bit sums, clamped only for the search, so extreme offsets cannot wrap.
  const int64_t dx = int64_t{x} + hOffs, dy = int64_t{y} + vOffs;
  if (LastDIMovedAbove >= 0 && LastDIMovedAbove < DrawItems.Count() && Contains(*DrawItems[LastDIMovedAbove], dx, dy))
    return;
  LastDIMovedAbove = FindDrawItemAtPos(Clamp32(dx), Clamp32(dy));
}

// Returns false only when no drawing item is under the point. A non-text item reports its whole
// text at offset 0, unless it holds sub-data at the point; then the search continues there. For
// text, offs is the word's 1-based start; an empty word means the point is on a delimiter.
bool TCustomDVFormattedData::FindWordAt(std::string& word, int32_t x, int32_t y, int32_t& styleNo, int& itemNo,
                                        int32_t& offs, TCustomDVFormattedData*& dvData) {
  dvData = this;
  itemNo = -1;
  const int d = FindDrawItemAtPos(x, y);
  if (d < 0) return false;
  const TDVDrawLineInfo* info = DrawItems[d];
  itemNo = info->ItemNo;
  TCustomDVItemInfo* item = GetItem(itemNo);
  const std::string& text = GetItemTextR(itemNo);
  word = text;
  styleNo = item->StyleNo;
  offs = 0;
  if (styleNo < 0) {
    // The item is asked with the point relative to its drawing item; the recursion gets the point
    // relative to the sub-data's origin.
    if (auto* sub = dynamic_cast<TCustomDVFormattedData*>(item->GetSubDVDataAt(x - info->Left, y - info->Top))) {
      int32_t left = 0, top = 0;
      sub->GetOrigin(left, top);
      return sub->FindWordAt(word, Clamp32(int64_t{x} - left), Clamp32(int64_t{y} - top), styleNo, itemNo, offs,
                             dvData);
    }
    return true;
  }

  const TDVItemOptions options = item->ItemOptions;
  const int length = DVU_Length(text, options);
  // An empty line has no character to look at.
  if (length == 0) {
    word.clear();
    offs = 1;
    return true;
  }
  int fit = 0;
  // Measured from where the drawing item's text begins, after its SpaceBefore; a point at or
  // before that leaves fit at 0, the piece's first character.
  const int64_t target = int64_t{x} - info->Left - info->SpaceBefore;
  TCanvas* canvas = GetCanvas();
  TDVStyle* sheet = GetDVStyle();
  if (canvas && sheet && info->Length > 0 && target > 0) {
    sheet->ApplyStyle(*canvas, styleNo, GetParaBiDiMode(item->ParaNo));
    // Only this drawing item's slice of the text is measured, in its all-caps form when the style
    // draws it so, so widths match what is on screen.
    std::string piece = DrawItems.GetString(d, *this);
    const TFontInfo& font = sheet->TextStyles()[styleNo];
    if (font.StyleEx & dvfsAllCaps) piece = DV_ReturnCapitalized(piece, font);
    std::vector<int32_t> caret;
    // Right-to-left: the nearest caret stop wins, the final stop excluded. Example: stops 0, 8,
    // 16, 24 and target 10 give fit 1.
    if (GetItemBiDiMode(itemNo) == dvbdRightToLeft && DVU_GetTextCaretPos(*canvas, piece, caret, options)) {
      // The character whose caret x is nearest.
      int64_t best = INT64_MAX;
      for (int k = 0; k + 1 < static_cast<int>(caret.size()); ++k) {
        const int64_t distance = std::abs(int64_t{caret[static_cast<size_t>(k)]} - target);
        if (distance < best) {
          best = distance;
          fit = k;
        }
      }
    } else {
      fit = DVU_GetTextExtentExPoint(*canvas, piece, Clamp32(target), options, nullptr);
    }
  }
  // The character under the point, at its start: the piece starts at a
  // character, and a point past the end is on the last character, never on
  // the trail byte of a double-byte one.
  const int position = static_cast<int>(std::min<int64_t>(int64_t{fit} + info->Offs, length));
  // Walking by whole characters from the piece's start keeps at on a character's first unit.
  // Example: Offs 5, fit 3, single-byte text: at steps 5, 6, 7, 8 and stops, as the next start, 9,
  // is past position 8.
  int at = std::clamp(info->Offs, 1, length);
  for (;;) {
    const int next = NextCharStr(text, itemNo, at);
    // Also stops if NextCharStr fails to advance, so the loop cannot spin.
    if (next <= at || next > position || next > length) break;
    at = next;
  }
  if (IsDelimiter(text, at, options)) {
    word.clear();
    offs = at;
    return true;
  }
  int first = at;
  // Extends back while the preceding character is not a delimiter; first stays at 1 or later.
  while (first > 1) {
    const int prev = PrevCharStr(text, itemNo, first);
    if (prev >= first || IsDelimiter(text, prev, options)) break;
    first = prev;
  }
  // end is exclusive: the first delimiter after at, or one past the text, capped at length + 1.
  // Example: "ab cd" with at on 'd' (5): first walks back to 4, end is 6, and the word is "cd" at
  // offs 4.
  int end = NextCharStr(text, itemNo, at);
  while (end <= length && !IsDelimiter(text, end, options)) {
    const int next = NextCharStr(text, itemNo, end);
    if (next <= end) break;
    end = next;
  }
  end = std::min(end, length + 1);
  word = DVU_Copy(text, first, end - first, options, GetStyleCodePage(styleNo));
  offs = first;
  return true;
}

void TCustomDVFormattedData::GetWordAtExt(int32_t x, int32_t y, TCustomDVFormattedData*& dvData, int& itemNo,
                                          std::string& word) {
  int32_t styleNo = 0, offs = 0;
  // Window coordinates, unzoomed and scrolled into document coordinates before the search; itemNo
  // is -1 when nothing is hit.
  const int32_t dx = Clamp32(int64_t{ZoomInt(x)} + GetZHOffs()), dy = Clamp32(int64_t{ZoomInt(y)} + GetZVOffs());
  if (!FindWordAt(word, dx, dy, styleNo, itemNo, offs, dvData)) itemNo = -1;
}

// ---- selection queries ----

void TCustomDVFormattedData::GetSelStart(int& drawItemNo, int32_t& drawItemOffs) {
  SelectionExists(true, false);
  drawItemNo = FSelStartNo;
  drawItemOffs = FSelStartOffs;
}

void TCustomDVFormattedData::GetSelectionBounds(int& startItemNo, int32_t& startItemOffs, int& endItemNo,
                                                int32_t& endItemOffs, bool normalize) {
  // The offsets start at zero in case StoreSelBounds leaves them unset.
  startItemOffs = endItemOffs = 0;
  StoreSelBounds(startItemNo, endItemNo, startItemOffs, endItemOffs, normalize);
}

void TCustomDVFormattedData::GetSelectionBoundsEx(int& startItemNo, int32_t& startItemOffs, int& endItemNo,
                                                  int32_t& endItemOffs, bool normalize) {
  // When another data is chosen (an item's own data, for example), its selection is reported
  // instead of this one's.
  if (auto* chosen = dynamic_cast<TCustomDVFormattedData*>(GetChosenDVData()); chosen && chosen != this)
    chosen->GetSelectionBoundsEx(startItemNo, startItemOffs, endItemNo, endItemOffs, normalize);
  else
    GetSelectionBounds(startItemNo, startItemOffs, endItemNo, endItemOffs, normalize);
}

void TCustomDVFormattedData::SetSelectionBounds(int startItemNo, int32_t startItemOffs, int endItemNo,
                                                int32_t endItemOffs) {
  DeselectPartiallySelectedItem(nullptr);
  DestroyInplaceEditor();
  // An end placed on a list marker moves to the item after it, at its offset before; only when
  // such an item exists.
  if (endItemNo >= 0 && endItemNo + 1 < ItemCount() && GetItemStyle(endItemNo) == dvsListMarker) {
    ++endItemNo;
    endItemOffs = GetOffsBeforeItem(endItemNo);
  }
  RestoreSelBounds(startItemNo, endItemNo, startItemOffs, endItemOffs);
  DoOnSelection();
  DoSelect();
}

// The chosen data is asked first; if it finds nothing, this data's jumps are searched with the id
// made relative. Entries whose data or drawing item index is invalid are skipped; dvData is null
// and itemNo -1 when none matches.
void TCustomDVFormattedData::GetJumpPointLocation(int32_t id, TCustomDVFormattedData*& dvData, int& itemNo) {
  if (auto* chosen = dynamic_cast<TCustomDVFormattedData*>(GetChosenDVData()); chosen && chosen != this) {
    chosen->GetJumpPointLocation(id, dvData, itemNo);
    if (itemNo >= 0) return;
  }
  dvData = nullptr;
  itemNo = -1;
  const int64_t stored = int64_t{id} - GetFirstJumpNo();
  for (const auto& jump : Jumps) {
    if (jump->Id != stored) continue;
    auto* data = dynamic_cast<TCustomDVFormattedData*>(jump->DVData);
    if (!data || jump->DrawItemNo < 0 || jump->DrawItemNo >= data->DrawItems.Count()) continue;
    dvData = data;
    itemNo = data->DrawItems[jump->DrawItemNo]->ItemNo;
    return;
  }
}

void TCustomDVFormattedData::DeleteItems(int firstItemNo, int count) {
  // The selection is dropped before items go, so none of its bounds are left on removed items.
  Deselect(nullptr, true);
  TCustomDVData::DeleteItems(firstItemNo, count);
}

TPoint TCustomDVFormattedData::ClientToScreen(TPoint p) const {
  const TCustomControl* window = GetParentWindow();
  // Without a parent window the point is returned unchanged.
  return window ? window->ClientToScreen(p) : p;
}

TPoint TCustomDVFormattedData::ScreenToClient(TPoint p) const {
  const TCustomControl* window = GetParentWindow();
  return window ? window->ScreenToClient(p) : p;
}

void TCustomDVFormattedData::SetCursor(TCursor cursor) {
  // Set only on a change.
  if (TCustomControl* window = GetParentWindow(); window && window->Cursor() != cursor) window->SetCursor(cursor);
}

TCursor TCustomDVFormattedData::GetNormalCursor() const {
  const TCustomDVFormattedData* root = FormattedRoot(*this);
  // crDefault without a formatted root.
  return root ? root->GetNormalCursor() : crDefault;
}

// ---- the mouse ----

void TCustomDVFormattedData::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  x = ZoomInt(x);
  y = ZoomInt(y);
  const int32_t hOffs = GetZHOffs(), vOffs = GetZVOffs();
  const int32_t docX = Clamp32(int64_t{x} + hOffs), docY = Clamp32(int64_t{y} + vOffs);
  auto focusWindow = [this] {
    if (TCustomControl* window = GetParentWindow()) window->SetFocus();
  };
  // Window coordinates go in with the offsets; docX and docY above are the same point in document
  // coordinates.
  SearchHotItem(x, y, vOffs, hOffs);
  int clickedItemNo = -1;
  if (LastDIMovedAbove >= 0 && LastDIMovedAbove < DrawItems.Count()) {
    clickedItemNo = DrawItems[LastDIMovedAbove]->ItemNo;
    TCustomDVItemInfo* item = GetItem(clickedItemNo);
    bool closed = false;
    // A press on an item other than the partially selected or chosen one ends that selection and
    // returns focus to the window.
    if (item != FPartialSelectedItem && item != GetChosenItem()) {
      DeselectPartiallySelectedItem(nullptr);
      focusWindow();
      closed = true;
    }
    // An open inplace editor survives only a press on the item that owns it.
    if (TCustomControl* editor = GetInplaceEditor(); editor && !item->OwnsInplaceEditor(editor)) {
      DestroyInplaceEditor();
      focusWindow();
      closed = true;
    }
    // Closing a cell lays its table's paragraph out again, which renews the
    // drawing items of the lines beside it: the press goes to the one under
    // it now, when that is still the pressed item's.
    if (closed) LastDIMovedAbove = FindDrawItemAtPos(docX, docY);
    // The item's hook gets the point relative to its drawing item, only when the item under the
    // point is still the one pressed.
    if (LastDIMovedAbove >= 0 && DrawItems[LastDIMovedAbove]->ItemNo == clickedItemNo) {
      const TDVDrawLineInfo& d = *DrawItems[LastDIMovedAbove];
      item->MouseDown(button, shift, Clamp32(int64_t{docX} - d.Left), Clamp32(int64_t{docY} - d.Top),
                      clickedItemNo, this);
    }
  } else {
    // A press beside every item (past a line's end, below the last one)
    // ends a selection inside an item as a press on another item does:
    // the caret goes where the press was.
    DeselectPartiallySelectedItem(nullptr);
    DestroyInplaceEditor();
    focusWindow();
  }
  // The mouse-down event and the link press below are skipped while an inplace editor is open.
  if (!GetInplaceEditor() && IsAssignedDVMouseDown()) DoDVMouseDown(button, shift, clickedItemNo, x, y);
  // Remembers the pressed link by its stored id, so MouseUp can follow it only when released over
  // the same one.
  if (button == mbLeft && !GetInplaceEditor()) {
    LastJumpDowned = -1;
    for (const auto& jump : Jumps)
      if (ContainsInclusive(*jump, docX, docY)) {
        LastJumpDowned = jump->Id;
        break;
      }
  }
  // While an item holds the mouse or an editor is open, the selection collapses onto that drawing
  // item at offset 1 and no drag selection starts.
  if (FCaptureMouseItem || GetInplaceEditor()) {
    if (LastDIMovedAbove >= 0 && LastDIMovedAbove < DrawItems.Count()) {
      FSelStartNo = FSelEndNo = LastDIMovedAbove;
      FSelStartOffs = FSelEndOffs = 1;
    }
    DoOnSelection();
    return;
  }
  // The flag is set by DblClick, so the press that comes with a double click does not replace the
  // word just selected.
  if (button != mbLeft || (State & dvstIgnoreNextMouseDown)) return;
  const TDVOptions options = GetOptions();
  // In single-click mode the double-click event fires on the press instead.
  if ((options & dvoSingleClick) && IsAssignedDVDblClick()) {
    std::string word;
    int32_t styleNo = 0, offs = 0;
    int itemNo = -1;
    TCustomDVFormattedData* data = nullptr;
    if (FindWordAt(word, docX, docY, styleNo, itemNo, offs, data)) DoDVDblClick(word, styleNo);
  }
  if (!(options & dvoAllowSelection)) return;
  int startNo = -1;
  int32_t startOffs = 0;
  // With Shift the anchor comes from GetExtendStart; if that gives no drawing item, the press acts
  // as a plain click.
  if (shift & ssShift) {
    DeselectPartiallySelectedItem(nullptr);
    GetExtendStart(startNo, startOffs);
  }
  FindDrawItemForSel(docX, docY, FSelEndNo, FSelEndOffs, false);
  if (!(shift & ssShift) || startNo < 0) {
    FSelStartNo = FSelEndNo;
    FSelStartOffs = FSelEndOffs;
  } else {
    FSelStartNo = startNo;
    FSelStartOffs = startOffs;
  }
  // Dragging is armed only when the press found a drawing item to anchor on.
  if (FSelEndNo != -1)
    State |= dvstMakingSelection;
  else
    State &= ~dvstMakingSelection;
  DoOnSelection();
  Invalidate();
}

void TCustomDVFormattedData::DragSelectionTo(int32_t x, int32_t y) {
  if (!(GetFlags() & dvflMouseXYAlwaysCorrect)) {
    // Past the window's edge the end stays on the document's edge.
    x = std::clamp(x, 0, std::max(ZoomInt(GetWidth()), 0));
    y = std::clamp(y, 0, std::max(ZoomInt(GetHeight()), 0));
  }
  int no;
  int32_t offs;
  FindDrawItemForSel(Clamp32(int64_t{x} + GetZHOffs()), Clamp32(int64_t{y} + GetZVOffs()), no, offs, false);
  // An unchanged end raises no events and no repaint.
  if (no == FSelEndNo && offs == FSelEndOffs) return;
  FSelEndNo = no;
  FSelEndOffs = offs;
  DoOnSelection();
  Invalidate();
}

// Hover over links, tested half-open; a link may belong to nested data. Returns false when no
// link, or no valid drawing item, is under the point. Otherwise it sets the link's cursor and, on
// a change of link, fires the move event with the absolute id and clears the previous hover
// drawing. Hover drawing is switched on only for items that ask for hot-cold jumps.
bool TCustomDVFormattedData::HighlightJump(int32_t x, int32_t y) {
  const int64_t docX = int64_t{x} + GetZHOffs(), docY = int64_t{y} + GetZVOffs();
  const TDVJumpInfo* jump = nullptr;
  for (const auto& j : Jumps)
    if (j->Left <= docX && docX < int64_t{j->Left} + j->Width && j->Top <= docY && docY < int64_t{j->Top} + j->Height) {
      jump = j.get();
      break;
    }
  if (!jump) return false;
  auto* data = dynamic_cast<TCustomDVFormattedData*>(jump->DVData);
  if (!data || jump->DrawItemNo < 0 || jump->DrawItemNo >= data->DrawItems.Count()) return false;
  SetCursor(jump->Cursor);
  // The link hovered before is read from whichever data was last recorded, which may be another
  // than this or the new one.
  const int32_t hovered = LastDVDataMovedAbove ? LastDVDataMovedAbove->LastJumpMovedAbove : -1;
  if (hovered != jump->Id) {
    DoDVMouseMove(Clamp32(int64_t{jump->Id} + GetFirstJumpNo()));
    if (TCustomDVFormattedData* old = LastDVDataMovedAbove; old && (old->State & dvstDrawHover)) {
      old->State &= ~dvstDrawHover;
      InvalidateJumpRect(hovered);
    }
  }
  LastDVDataMovedAbove = data;
  data->LastJumpMovedAbove = jump->Id;
  data->LastDIMovedAbove = jump->DrawItemNo;
  if (!(data->State & dvstDrawHover) &&
      data->GetItem(data->DrawItems[jump->DrawItemNo]->ItemNo)->GetBoolValueEx(dvbpHotColdJump, GetDVStyle())) {
    data->State |= dvstDrawHover;
    InvalidateJumpRect(jump->Id);
  }
  return true;
}

// Order matters: XOR drawing is cleared first and redrawn last, around any repaint the drag, the
// link hover or an item's hook may cause.
void TCustomDVFormattedData::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  x = ZoomInt(x);
  y = ZoomInt(y);
  ClearXorDrawing();
  bool jumpHighlighted = false;
  if (!FCaptureMouseItem) {
    if (State & dvstMakingSelection) DragSelectionTo(x, y);
    if (GetFlags() & dvflUseJumps) {
      jumpHighlighted = HighlightJump(x, y);
      // Leaving every link resets the hover state kept in the last hovered data and fires the move
      // event with -1.
      if (!jumpHighlighted && LastDVDataMovedAbove) {
        TCustomDVFormattedData* data = LastDVDataMovedAbove;
        const int32_t id = data->LastJumpMovedAbove;
        const bool drawn = (data->State & dvstDrawHover) != 0;
        data->State &= ~dvstDrawHover;
        data->LastJumpMovedAbove = -1;
        data->LastDIMovedAbove = -1;
        LastDVDataMovedAbove = nullptr;
        if (drawn && id != -1) InvalidateJumpRect(id);
        DoDVMouseMove(-1);
      }
    }
  }
  // Item hooks see the move only when no link took it; if the item does not take it, the normal
  // cursor is restored.
  if (!jumpHighlighted) {
    const int32_t hOffs = GetZHOffs(), vOffs = GetZVOffs();
    SearchHotItem(x, y, vOffs, hOffs);
    bool taken = false;
    if (LastDIMovedAbove >= 0 && LastDIMovedAbove < DrawItems.Count()) {
      const TDVDrawLineInfo* d = DrawItems[LastDIMovedAbove];
      taken = GetItem(d->ItemNo)->MouseMove(shift, Clamp32(int64_t{x} + hOffs - d->Left),
                                            Clamp32(int64_t{y} + vOffs - d->Top), d->ItemNo, this);
    }
    if (!taken) SetCursor(GetNormalCursor());
  }
  XorDrawingEx(x, y);
}

void TCustomDVFormattedData::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  x = ZoomInt(x);
  y = ZoomInt(y);
  const int32_t hOffs = GetZHOffs(), vOffs = GetZVOffs();
  const int32_t docX = Clamp32(int64_t{x} + hOffs), docY = Clamp32(int64_t{y} + vOffs);
  // Read before the release finishes a drag, so a selection made by this drag does not count. One
  // made earlier blocks the focus change and the link jump below.
  const bool hadSelection = SelectionExists(true, true);
  if (!FCaptureMouseItem) {
    State &= ~dvstIgnoreNextMouseDown;
    if (button == mbLeft && (State & dvstMakingSelection)) {
      DragSelectionTo(x, y);
      State &= ~dvstMakingSelection;
      DoOnSelection();
      Invalidate();
      DoSelect();
    } else if (button == mbRight && (GetOptions() & dvoRClickDeselects)) {
      int no;
      int32_t offs;
      FindDrawItemForSel(docX, docY, no, offs, false);
      if (no != -1) {
        int startNo, endNo;
        int32_t startOffs, endOffs;
        GetSelBounds(startNo, endNo, startOffs, endOffs, true);
        const bool before = no < startNo || (no == startNo && offs < startOffs);
        const bool after = no > endNo || (no == endNo && offs > endOffs);
        if (startNo < 0 || before || after) {
          FSelStartNo = FSelEndNo = no;
          FSelStartOffs = FSelEndOffs = offs;
          DoOnSelection();
          Refresh();
          DoSelect();
        }
      }
    }
  }
  SearchHotItem(x, y, vOffs, hOffs);
  int clickedItemNo = -1;
  if (LastDIMovedAbove >= 0 && LastDIMovedAbove < DrawItems.Count()) {
    const TDVDrawLineInfo* d = DrawItems[LastDIMovedAbove];
    clickedItemNo = d->ItemNo;
    GetItem(clickedItemNo)->MouseUp(button, shift, Clamp32(int64_t{docX} - d->Left), Clamp32(int64_t{docY} - d->Top),
                                    clickedItemNo, this);
  }
  if (FCaptureMouseItem) return;
  // A click on an item that allows focus gives it the focus, only under the root's tab navigation
  // and when no selection existed before the release.
  if (!hadSelection && (button == mbLeft || button == mbRight) && clickedItemNo >= 0 &&
      clickedItemNo < ItemCount() && GetItem(clickedItemNo)->GetBoolValueEx(dvbpAllowsFocus, GetDVStyle())) {
    auto* root = dynamic_cast<TCustomDVFormattedData*>(GetRootData());
    if (root && root->GetTabNavigation() != dvtnNone) {
      root->ClearFocus();
      AdjustFocus(clickedItemNo, this, clickedItemNo);
    }
  }
  if (IsAssignedDVMouseUp()) DoDVMouseUp(button, shift, clickedItemNo, x, y);
  if (button == mbRight && IsAssignedDVRightClick()) {
    std::string word;
    int32_t styleNo = 0, offs = 0;
    int itemNo = -1;
    TCustomDVFormattedData* data = nullptr;
    if (FindWordAt(word, docX, docY, styleNo, itemNo, offs, data)) {
      // The right-click event gets the word under the point and the point in screen coordinates.
      const TPoint p = ClientToScreen(TPoint{x, y});
      DoDVRightClick(word, styleNo, p.X, p.Y);
    }
  }
  // The pressed link is forgotten on every release. It is followed only on a left release over the
  // same link, with an event assigned and no prior selection.
  const int32_t downed = LastJumpDowned;
  LastJumpDowned = -1;
  if (button == mbLeft && downed != -1 && IsAssignedJump() && !hadSelection) {
    for (const auto& jump : Jumps)
      if (jump->Id == downed && ContainsInclusive(*jump, docX, docY)) {
        DoJump(Clamp32(int64_t{downed} + GetFirstJumpNo()));
        break;
      }
  }
}

void TCustomDVFormattedData::DblClick(int32_t x, int32_t y) {
  const TDVOptions options = GetOptions();
  const bool selectsWord = (options & dvoDblClickSelectsWord) != 0;
  // Nothing to do when words are not selected and either single-click mode already fired the event
  // on the press or no event is assigned.
  if (!selectsWord && ((options & dvoSingleClick) || !IsAssignedDVDblClick())) return;
  const int32_t docX = Clamp32(int64_t{ZoomInt(x)} + GetZHOffs()), docY = Clamp32(int64_t{ZoomInt(y)} + GetZVOffs());
  std::string word;
  int32_t styleNo = 0, offs = 0;
  int itemNo = -1;
  TCustomDVFormattedData* data = nullptr;
  if (!FindWordAt(word, docX, docY, styleNo, itemNo, offs, data)) return;
  if (selectsWord && (options & dvoAllowSelection)) {
    // A text word is selected from its start over its length; example: "cd" at offs 4 selects
    // 4..6. A non-text item is selected whole, as 0..1.
    int32_t start = offs, end;
    if (data->GetItemStyle(itemNo) >= 0) {
      end = offs + DVU_Length(word, data->GetItemOptions(itemNo));
    } else {
      start = 0;
      end = 1;
    }
    data->SetSelectionBounds(itemNo, start, itemNo, end);
    // The flag is set on the data holding the word and on this one, so the trailing press is
    // ignored whichever data receives it.
    data->State |= dvstIgnoreNextMouseDown;
    data->State &= ~dvstMakingSelection;
    Invalidate();
    State &= ~dvstMakingSelection;
    DoDVDblClick(word, styleNo);
    // The press that comes with the double click leaves the word selected.
    State |= dvstIgnoreNextMouseDown;
    return;
  }
  DoDVDblClick(word, styleNo);
}

// ---- events, asked of the root ----

bool TCustomDVFormattedData::IsAssignedJump() const {
  // Events belong to the formatted root: without one nothing is assigned and nothing fires.
  const TCustomDVFormattedData* root = FormattedRoot(*this);
  return root && root->IsAssignedJump();
}

void TCustomDVFormattedData::DoJump(int32_t id) {
  if (TCustomDVFormattedData* root = FormattedRoot(*this)) root->DoJump(id);
}

bool TCustomDVFormattedData::IsAssignedDVMouseDown() const {
  const TCustomDVFormattedData* root = FormattedRoot(*this);
  return root && root->IsAssignedDVMouseDown();
}

void TCustomDVFormattedData::DoDVMouseDown(TMouseButton button, TShiftState shift, int itemNo, int32_t x, int32_t y) {
  if (TCustomDVFormattedData* root = FormattedRoot(*this)) root->DoDVMouseDown(button, shift, itemNo, x, y);
}

bool TCustomDVFormattedData::IsAssignedDVMouseUp() const {
  const TCustomDVFormattedData* root = FormattedRoot(*this);
  return root && root->IsAssignedDVMouseUp();
}

void TCustomDVFormattedData::DoDVMouseUp(TMouseButton button, TShiftState shift, int itemNo, int32_t x, int32_t y) {
  if (TCustomDVFormattedData* root = FormattedRoot(*this)) root->DoDVMouseUp(button, shift, itemNo, x, y);
}

}  // namespace quillet
