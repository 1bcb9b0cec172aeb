// The smaller services of the editable data: the selection seen from the
// caret, protection tests, the Shift-selection bracket, list-marker caret
// rules, section edges, style bookkeeping, search and the save wrappers.
#include "editing/control/editor.h"
#include "editing/edit/edit_data.h"
#include "engine/style/style_sheet.h"

namespace quillet {

// Editing overrides of the document data that fall back to the caret when nothing is selected:
// selection bounds, the extend start and the search start are then taken from CaretDrawItemNo and
// the CharEnds stop at CaretOffs. StartShiftMoving anchors a Shift selection at the caret, and
// EndShiftMoving, called after the caret has moved, sets the selection end to the new caret
// position, then selects and repaints. Protection and list-marker rules read the style sheet and
// keep the caret out of marker items. Style deletion renumbers the current style numbers, and the
// save wrappers keep hyperlink areas in place for the length of one write through a scoped helper.
void TDVEditDVData::GetSelectionBoundsEx(int& startItemNo, int32_t& startItemOffs, int& endItemNo,
                                         int32_t& endItemOffs, bool normalize) {
  // With no chosen item, no selection and a placed caret, start and end collapse onto the caret in
  // item coordinates; in every other case the base class answers.
  if (!GetChosenDVData() && !SelectionExists(false, false) && CaretDrawItemNo >= 0) {
    startItemNo = endItemNo = GetCurItemNo();
    startItemOffs = endItemOffs = GetOffsetInCurItem();
    return;
  }
  TDocViewDVData::GetSelectionBoundsEx(startItemNo, startItemOffs, endItemNo, endItemOffs, normalize);
}

void TDVEditDVData::GetSelStart(int& drawItemNo, int32_t& drawItemOffs) {
  TDocViewDVData::GetSelStart(drawItemNo, drawItemOffs);
  // The caret fills the start only when the base class found no draw item and CaretOffs is a valid
  // index into CharEnds.
  if (drawItemNo >= 0 || CaretOffs < 0 || CaretOffs >= static_cast<int32_t>(CharEnds.size())) return;
  drawItemNo = CaretDrawItemNo;
  drawItemOffs = CharEnds[static_cast<size_t>(CaretOffs)].Offset;
}

void TDVEditDVData::GetIMEWinCoord(TPoint& point) const {
  if (CaretOffs < 0 || CaretOffs >= static_cast<int32_t>(CharEnds.size())) return;
  const TDVCharPos& stop = CharEnds[static_cast<size_t>(CaretOffs)];
  // The IME point sits one pixel left of the caret stop, shifted by MoveRightTo, and one pixel
  // above the caret draw item's top, both converted to the visible area by subtracting the scroll
  // offsets.
  point.X = stop.X - 1 + stop.MoveRightTo - GetHOffs();
  point.Y = DrawItems[CaretDrawItemNo]->Top - 1 - GetVOffs();
}

// ---- protection ----

bool TDVEditDVData::IsProtected(int itemNo, TDVProtectOption option) const {
  // Non-text items have negative style numbers and never count as protected; an index outside the
  // text styles also gives false.
  const int32_t styleNo = GetItemStyle(itemNo);
  const TDVStyle* sheet = GetDVStyle();
  return styleNo >= 0 && sheet && sheet->TextStyles().IsValidIndex(styleNo) &&
         (sheet->TextStyles()[styleNo].Protection & option) != 0;
}

bool TDVEditDVData::IsParaProtected(int32_t paraNo, TDVParaOption option) const {
  const TDVStyle* sheet = GetDVStyle();
  return sheet && sheet->ParaStyles().IsValidIndex(paraNo) && (sheet->ParaStyles()[paraNo].Options & option) != 0;
}

bool TDVEditDVData::IsItemParaProtected(int itemNo) const {
  return IsParaProtected(GetItemPara(itemNo), dvpaoReadOnly);
}

bool TDVEditDVData::IsSticking(int firstItemNo) {
  const int count = ItemCount();
  // Nothing to read in a document without items.
  if (count == 0) return false;
  // Before the first item only item 0 is tested, at or past the last item only the last one, and
  // otherwise both neighbours must stick; for example, with 5 items and firstItemNo 2, items 2 and
  // 3 are tested.
  bool sticking;
  if (firstItemNo < 0)
    sticking = IsProtected(0, dvprSticking);
  else if (firstItemNo >= count - 1)
    sticking = IsProtected(count - 1, dvprSticking);
  else
    sticking = IsProtected(firstItemNo, dvprSticking) && IsProtected(firstItemNo + 1, dvprSticking);
  // The beep is a side effect for every caller that gets true.
  if (sticking) Beep();
  return sticking;
}

// ---- Shift selection and the caret ----

void TDVEditDVData::GetExtendStart(int& drawItemNo, int32_t& drawItemOffs) {
  TCustomDVFormattedData::GetExtendStart(drawItemNo, drawItemOffs);
  // The caret is used only when the base class gave no draw item and both the caret stop and its
  // draw item index are in range.
  if (drawItemNo >= 0 || CaretOffs < 0 || CaretOffs >= static_cast<int32_t>(CharEnds.size()) ||
      CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count())
    return;
  drawItemNo = CaretDrawItemNo;
  drawItemOffs = CharEnds[static_cast<size_t>(CaretOffs)].Offset;
}

void TDVEditDVData::StartShiftMoving() {
  // An existing selection keeps its anchor; only a caret with no selection becomes the anchor, so
  // this must run before the caret moves.
  if (SelectionExists(false, false) || CaretOffs < 0 || CaretOffs >= static_cast<int32_t>(CharEnds.size())) return;
  FSelStartNo = FSelEndNo = CaretDrawItemNo;
  FSelStartOffs = FSelEndOffs = CharEnds[static_cast<size_t>(CaretOffs)].Offset;
}

void TDVEditDVData::EndShiftMoving() {
  if (CaretOffs < 0 || CaretOffs >= static_cast<int32_t>(CharEnds.size())) return;
  FSelEndNo = CaretDrawItemNo;
  FSelEndOffs = CharEnds[static_cast<size_t>(CaretOffs)].Offset;
  DoSelect();
  Invalidate();
}

void TDVEditDVData::SelectBackWord() {
  const int itemNo = GetCurItemNo();
  const int32_t offs = GetOffsetInCurItem();
  if (itemNo < 0 || offs <= GetOffsBeforeItem(itemNo)) return;
  // Text items step back one character stop from the caret with PrevCharStr; a non-text item is
  // selected from its start.
  const int32_t start =
      GetItemStyle(itemNo) >= 0 ? PrevCharStr(GetItemTextR(itemNo), itemNo, offs) : GetOffsBeforeItem(itemNo);
  RestoreSelBounds(itemNo, itemNo, start, offs);
  Invalidate();
}

void TDVEditDVData::CaretMoveBack() {
  if (CaretOffs < 0 || CaretOffs >= static_cast<int32_t>(CharEnds.size())) return;
  FSelStartNo = FSelEndNo = CaretDrawItemNo;
  FSelStartOffs = FSelEndOffs = CharEnds[static_cast<size_t>(CaretOffs)].Offset;
  Invalidate();
}

void TDVEditDVData::AdjustMarkerPos(int& itemNo, int32_t& offs) const {
  // Only list markers are adjusted; the caret never rests inside one.
  if (itemNo < 0 || itemNo >= ItemCount() || GetItemStyle(itemNo) != dvsListMarker) return;
  // A marker that is the first item, or an offset past its start, sends the position to the start
  // of the next item; otherwise it goes to the end of the previous item, and a lone marker stays
  // unchanged.
  if ((itemNo == 0 || offs >= 1) && itemNo + 1 < ItemCount()) {
    ++itemNo;
    offs = GetOffsBeforeItem(itemNo);
  } else if (itemNo > 0) {
    --itemNo;
    offs = GetOffsAfterItem(itemNo);
  }
}

void TDVEditDVData::AdjustMarkerCaret(bool right, int32_t& offs) {
  if (CaretDrawItemNo < 0 || GetItemStyle(DrawItems[CaretDrawItemNo]->ItemNo) != dvsListMarker) return;
  // The same marker rule on draw items: moving right, or a marker in draw item 0, goes forward
  // when a next draw item exists.
  if ((right || CaretDrawItemNo == 0) && CaretDrawItemNo + 1 < DrawItems.Count()) {
    ++CaretDrawItemNo;
    offs = GetOffsBeforeDrawItem(CaretDrawItemNo);
  } else if (CaretDrawItemNo > 0) {
    --CaretDrawItemNo;
    offs = GetOffsAfterDrawItem(CaretDrawItemNo);
  }
}

bool TDVEditDVData::CaretAtTheBeginningOfParaSection() const {
  // Only the first character stop of the line can start a section.
  if (CaretOffs != 0 || CharEnds.empty()) return false;
  int itemNo;
  int32_t offs;
  DrawItem2Item(CharEnds.front().DrawItemNo, CharEnds.front().Offset, itemNo, offs);
  // The section starts where its item begins a new line, or where it directly follows a list
  // marker.
  return offs <= GetOffsBeforeItem(itemNo) &&
         (IsFromNewLine(itemNo) || (itemNo > 0 && GetItemStyle(itemNo - 1) == dvsListMarker));
}

bool TDVEditDVData::CaretAtTheEndOfParaSection() const {
  if (CharEnds.empty() || CaretOffs != static_cast<int32_t>(CharEnds.size()) - 1) return false;
  int itemNo;
  int32_t offs;
  DrawItem2Item(CharEnds.back().DrawItemNo, CharEnds.back().Offset, itemNo, offs);
  // A following item on the same line means the section continues past the caret.
  if (itemNo + 1 < ItemCount() && !IsFromNewLine(itemNo + 1)) return false;
  // Non-text items end the section at any offset; text items need the offset at or past their end.
  return GetItemStyle(itemNo) < 0 || offs >= GetOffsAfterItem(itemNo);
}

// ---- styles ----

namespace {
// A style number through the deletion map: 0 when its style went.
int32_t Renumbered(int32_t no, const TDVIntegerList& map) {
  // Negative or unmapped numbers pass through unchanged.
  if (no < 0 || no >= map.Count()) return no;
  // A zero entry means the style went and the number becomes 0; otherwise, for example, no 5 with
  // map[5] equal to 3 gives 5 - 2 = 3.
  return map[no] == 0 ? 0 : no - (map[no] - 1);
}
}  // namespace

void TDVEditDVData::MarkStylesInUse(TDVIntegerList& usedText, TDVIntegerList& usedPara) const {
  TDocViewDVData::MarkStylesInUse(usedText, usedPara);
  // The current styles count as used even when no item carries them, so deletion keeps them.
  if (FCurTextStyleNo >= 0 && FCurTextStyleNo < usedText.Count()) usedText.Put(FCurTextStyleNo, 1);
  if (FCurParaStyleNo >= 0 && FCurParaStyleNo < usedPara.Count()) usedPara.Put(FCurParaStyleNo, 1);
}

void TDVEditDVData::AfterDeleteStyles(const TDVIntegerList& textMap, const TDVIntegerList& paraMap) {
  // Undo and redo are emptied before any style number is renumbered.
  UndoList->Clear();
  RedoList->Clear();
  FCurTextStyleNo = Renumbered(FCurTextStyleNo, textMap);
  FPrevTextStyleNo = Renumbered(FPrevTextStyleNo, textMap);
  FCurParaStyleNo = Renumbered(FCurParaStyleNo, paraMap);
  TDocViewDVData::AfterDeleteStyles(textMap, paraMap);
  // The numbers changed under the host: both events fire, once the items
  // are renumbered too.
  if (GetInplaceEditor()) return;
  // The flag is set before each of the two setter calls, so each setter sees it.
  State |= dvstForceStyleChangeEvent;
  SetCurParaStyleNo(FCurParaStyleNo);
  State |= dvstForceStyleChangeEvent;
  SetCurTextStyleNo(FCurTextStyleNo);
}

void TDVEditDVData::DeselectPartiallySelectedItem(TCustomDVItemInfo* newPartiallySelected) {
  const bool had = FPartialSelectedItem != nullptr;
  TDocViewDVData::DeselectPartiallySelectedItem(newPartiallySelected);
  // AfterCaretMove runs only when a partially selected item existed before or is being set, and
  // never while the view is being destroyed.
  if ((had || newPartiallySelected) && !DocView().Destroying()) Editor().AfterCaretMove();
}

void TDVEditDVData::SetPartialSelectedItem(TCustomDVItemInfo* item) {
  const bool changes = item != FPartialSelectedItem;
  TDocViewDVData::SetPartialSelectedItem(item);
  // Setting the same item again notifies nothing.
  if (changes && !DocView().Destroying()) Editor().AfterCaretMove();
}

// ---- search ----

void TDVEditDVData::SrchStart(bool down, int& itemNo, int32_t& offs) {
  // A selection, a chosen item or a missing caret leave the start to the base class.
  if (SelectionExists(false, false) || GetChosenItem() || CaretDrawItemNo < 0) {
    TDocViewDVData::SrchStart(down, itemNo, offs);
    return;
  }
  itemNo = GetCurItemNo();
  offs = GetOffsetInCurItem();
  // Searching down from an item's end starts at the next item's beginning, and searching up from
  // an item's start begins at the previous item's end, so the search never finds a match at the
  // caret edge again.
  if (down && offs >= GetOffsAfterItem(itemNo) && itemNo + 1 < ItemCount()) {
    ++itemNo;
    offs = GetOffsBeforeItem(itemNo);
  } else if (!down && offs <= GetOffsBeforeItem(itemNo) && itemNo > 0) {
    --itemNo;
    offs = GetOffsAfterItem(itemNo);
  }
}

void TDVEditDVData::SrchSelectIt(int startNo, int32_t startOffs, int endNo, int32_t endOffs, bool invert) {
  // The old selection is cleared first so the match replaces it.
  Deselect(nullptr, false);
  TDocViewDVData::SrchSelectIt(startNo, startOffs, endNo, endOffs, invert);
}

// ---- saving with the hyperlink areas in place ----

namespace {

// The root editor keeps no hyperlink areas while editing; the writers get
// them for the length of one save.
class TScopedJumps {
 public:
  // Areas that are there already (a read-only editor) stay.
  explicit TScopedJumps(TDVEditDVData& data)
      : data_(data), built_((data.GetFlags() & (dvflRootEditor | dvflUseJumps)) == dvflRootEditor) {
    // built_ is true only for a root editor without dvflUseJumps; otherwise the constructor and
    // destructor do nothing.
    if (!built_) return;
    // The pass numbers every link: the caret's hot one gives its own number
    // back first and is made hot again afterwards.
    hotDrawItemNo_ = data_.HotItem() ? data_.LastDIMovedAbove : -1;
    data_.MakeCold();
    data_.ClearJumps();
    int32_t jumpNo = 0;
    // Link numbering starts at 0 for each save.
    data_.BuildJumpsCoords(jumpNo, data_.Jumps);
  }
  ~TScopedJumps() {
    if (!built_) return;
    data_.ClearJumps();
    // The hot link comes back only if its draw item index still exists.
    if (hotDrawItemNo_ >= 0 && hotDrawItemNo_ < data_.DrawItems.Count()) data_.MakeHot(hotDrawItemNo_);
  }
  TScopedJumps(const TScopedJumps&) = delete;
  TScopedJumps& operator=(const TScopedJumps&) = delete;

 private:
  TDVEditDVData& data_;
  bool built_;
  int hotDrawItemNo_ = -1;
};

}  // namespace

bool TDVEditDVData::SaveRTFToStream(TStream& stream, bool selectionOnly, int level, TColor color,
                                    const TDVBackground* background, TDVColorList* colorList,
                                    TDVIntegerList* styleToFont, TDVIntegerList* fontTable, double twipsPerPixel) {
  // The helper lives across the base call, so the areas exist while writing and are cleared on
  // return.
  TScopedJumps jumps(*this);
  return TDocViewDVData::SaveRTFToStream(stream, selectionOnly, level, color, background, colorList, styleToFont,
                                         fontTable, twipsPerPixel);
}

bool TDVEditDVData::SaveHTMLToStream(TStream& stream, const std::string& path, const std::string& title,
                                     const std::string& imagesPrefix, TDVSaveOptions options, TColor color,
                                     const TDVBackground* background, const TDVHTMLMargins& margins) {
  // The same scoped areas wrap the HTML writer.
  TScopedJumps jumps(*this);
  return TDocViewDVData::SaveHTMLToStream(stream, path, title, imagesPrefix, options, color, background, margins);
}

bool TDVEditDVData::SaveHTMLToStreamEx(TStream& stream, const std::string& path, const std::string& title,
                                       const std::string& imagesPrefix, const std::string& extraStyles,
                                       const std::string& externalCSS, TDVSaveOptions options, TColor color,
                                       const TDVBackground* background, const TDVHTMLMargins& margins) {
  // The same scoped areas wrap the extended HTML writer with its extra styles and external CSS.
  TScopedJumps jumps(*this);
  return TDocViewDVData::SaveHTMLToStreamEx(stream, path, title, imagesPrefix, extraStyles, externalCSS, options,
                                            color, background, margins);
}

}  // namespace quillet
