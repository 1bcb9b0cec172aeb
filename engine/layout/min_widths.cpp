// The width a document needs at least: per paragraph section (a run of
// items from one that starts a line to the next such item), the indent plus
// the widest item, or, for a paragraph that does not wrap, all its items.
#include <algorithm>
#include <climits>

#include "engine/layout/formatted_data.h"
#include "engine/model/marker_item.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "platform/core/arith.h"

namespace quillet {

namespace {

// Converts a horizontal length from screen pixels to device pixels by the ratio of their
// horizontal resolutions; a null sad leaves the value in screen pixels, which is how the Ex entry
// points below measure. Example: 100 at 96 screen and 192 device pixels per inch gives 200.
int32_t ToDevice(int32_t v, const TDVScreenAndDevice* sad) {
  return sad ? MulDiv(v, sad->ppixDevice, sad->ppixScreen) : v;
}

}  // namespace

// Only the indents that frame the section's items, without any item width. A list marker as the
// section's first item swaps the paragraph's left and first indents for the level's smaller of its
// two indents. The paragraph's own indent on the trailing side is kept: left in right-to-left
// paragraphs, right otherwise. The sum is taken in 64 bits and clamped before conversion.
int32_t TCustomDVFormattedData::PureParaSectionWidth(int itemNo, const TDVScreenAndDevice* sad) const {
  const TParaInfo& para = ParaOf(itemNo);
  const int first = GetFirstParaItem(itemNo);
  int64_t width;
  // A marker style on an item that is not a TDVMarkerItemInfo yields a null marker and falls
  // through to the paragraph's own indents.
  const auto* marker = GetItemStyle(first) == dvsListMarker ? dynamic_cast<const TDVMarkerItemInfo*>(GetItem(first))
                                                             : nullptr;
  const TDVListLevel* level = marker ? marker->GetLevelInfo(GetDVStyle()) : nullptr;
  if (level) {
    const bool rtl = GetParaBiDiMode(GetItemPara(itemNo)) == dvbdRightToLeft;
    width = int64_t{std::min(level->LeftIndent, level->FirstIndent)} + (rtl ? para.LeftIndent : para.RightIndent);
  } else {
    width = int64_t{para.LeftIndent} + para.RightIndent;
    // Only a positive first indent adds room; a hanging (negative) one never narrows the result.
    // Example: left 20, right 10, first 15 gives 45; first -15 gives 30.
    if (para.FirstIndent > 0 && !GetItem(itemNo)->GetBoolValue(dvbpFullWidth)) width += para.FirstIndent;
  }
  return ToDevice(Clamp32(width), sad);
}

// The narrowest room one item needs: its section's indents plus its own minimum width, summed in
// 64 bits and clamped.
int32_t TCustomDVFormattedData::MinItemWidthPlus(int itemNo, const TDVScreenAndDevice* sad, TCanvas& canvas) {
  const TCustomDVItemInfo* item = GetItem(itemNo);
  int64_t width = int64_t{PureParaSectionWidth(itemNo, sad)} + item->GetMinWidth(sad, &canvas, this);
  // An item on the marker's line needs the marker's room too.
  if (itemNo > 0 && item->SameAsPrev() && GetItemStyle(itemNo - 1) == dvsListMarker)
    width += GetItem(itemNo - 1)->GetMinWidth(sad, &canvas, this);
  return Clamp32(width);
}

// With dvpaoNoWrap the whole section is summed, since it cannot break. Otherwise the result is the
// widest single item, each counted with its indents. That scan runs from firstItemNo (or the
// section's start when wholeSection) to lastItemNo, or to the next item that opens a line.
int32_t TCustomDVFormattedData::ParaSectionMinWidth(int firstItemNo, int lastItemNo, const TDVScreenAndDevice* sad,
                                                    TCanvas& canvas, bool wholeSection) {
  const int sectionStart = GetFirstParaSectionItem(firstItemNo);
  if (ParaOf(sectionStart).Options & dvpaoNoWrap) {
    // The section stays on one line: all of it counts.
    int64_t width = PureParaSectionWidth(sectionStart, sad);
    TDVStyle& sheet = *GetDVStyle();
    // The section's first item opens a line itself, so it is let through; the next item that does
    // ends the section.
    for (int i = sectionStart; i < ItemCount() && (i == sectionStart || !IsFromNewLine(i)); ++i) {
      const TCustomDVItemInfo* item = GetItem(i);
      // Items with a negative StyleNo measure themselves; text is measured with its own style
      // applied to the canvas first, as neighbouring items may differ in font.
      if (item->StyleNo < 0) {
        width += item->GetMinWidth(sad, &canvas, this);
      } else {
        sheet.ApplyStyle(canvas, item->StyleNo, GetParaBiDiMode(item->ParaNo));
        width += DVU_TextWidth(GetItemTextR(i), canvas, item->ItemOptions);
      }
    }
    return Clamp32(width);
  }
  int32_t width = 0;
  const int from = wholeSection ? sectionStart : firstItemNo;
  for (int i = from; i <= lastItemNo && i < ItemCount() && (i == sectionStart || !IsFromNewLine(i)); ++i)
    width = std::max(width, MinItemWidthPlus(i, sad, canvas));
  return width;
}

// Each section that starts at or before lastItemNo counts whole, from the one holding firstItemNo
// on. Example: sections start at items 0, 4 and 7, range 5..8: the walk starts at 4 and measures
// the sections at 4 and 7 entirely.
int32_t TCustomDVFormattedData::CalculateParaSectionsMinWidth(int firstItemNo, int lastItemNo,
                                                              const TDVScreenAndDevice* sad, TCanvas& canvas) {
  // Without this, ItemCount() - 1 would be -1 and the clamps below would get an inverted range.
  if (ItemCount() == 0) return 0;
  firstItemNo = std::clamp(firstItemNo, 0, ItemCount() - 1);
  lastItemNo = std::clamp(lastItemNo, firstItemNo, ItemCount() - 1);
  int32_t width = 0;
  for (int i = GetFirstParaSectionItem(firstItemNo); i <= lastItemNo; ++i)
    if (i == 0 || IsFromNewLine(i)) width = std::max(width, ParaSectionMinWidth(i, ItemCount() - 1, sad, canvas, true));
  return width;
}

int32_t TCustomDVFormattedData::CalculateMinDocWidthPlus(const TDVScreenAndDevice* sad, TCanvas& canvas) {
  return CalculateParaSectionsMinWidth(0, ItemCount() - 1, sad, canvas);
}

// Screen pixels, and only this item inside its section (or the whole section if it does not wrap);
// 0 when there is no canvas or the index is out of range.
int32_t TCustomDVFormattedData::CalculateMinItemWidthPlusEx(int itemNo) {
  TCanvas* canvas = GetCanvas();
  if (!canvas || itemNo < 0 || itemNo >= ItemCount()) return 0;
  return ParaSectionMinWidth(itemNo, itemNo, nullptr, *canvas, false);
}

// The first section counts from firstItemNo, the last one from its start up to lastItemNo, and
// each section between them whole. A reversed range gives 0 rather than being swapped.
int32_t TCustomDVFormattedData::CalculateMinItemsWidthPlusEx(int firstItemNo, int lastItemNo) {
  TCanvas* canvas = GetCanvas();
  if (!canvas || lastItemNo < firstItemNo || ItemCount() == 0) return 0;
  firstItemNo = std::clamp(firstItemNo, 0, ItemCount() - 1);
  lastItemNo = std::clamp(lastItemNo, firstItemNo, ItemCount() - 1);
  const int firstSection = GetFirstParaSectionItem(firstItemNo);
  const int lastSection = GetFirstParaSectionItem(lastItemNo);
  int32_t width = ParaSectionMinWidth(firstItemNo, lastItemNo, nullptr, *canvas, false);
  if (lastSection != firstSection) {
    width = std::max(width, ParaSectionMinWidth(lastSection, lastItemNo, nullptr, *canvas, false));
    for (int i = firstSection + 1; i < lastSection; ++i)
      if (IsFromNewLine(i)) width = std::max(width, ParaSectionMinWidth(i, ItemCount() - 1, nullptr, *canvas, true));
  }
  return width;
}

}  // namespace quillet
