/*
 * Sizes, draws, prints, streams and converts to text a list marker, whose look comes wholly from
 * one level of a list style that each method looks up again through GetLevelInfo. CalcSize
 * measures the content with MeasureContent, splits it around the marker indent with Parts, widens
 * the right part to reach the text start and stores Width, Height, Descent and Overhang, which the
 * getters report. GetMinWidth repeats that measurement without storing anything. Paint chooses
 * what to draw by the level's list type, and Print and PrintToBitmap both draw through Paint. The
 * undo hooks run the base class's handling first, then take the marker out of the document's
 * marker list or put it back.
 */
#include "engine/model/marker_item.h"

#include <algorithm>
#include <limits>

#include "engine/model/dv_data.h"
#include "engine/model/list_numbering.h"
#include "engine/base/dvf_tokens.h"
#include "engine/style/style_sheet.h"
#include "engine/text/charsets.h"
#include "engine/text/item_text.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/gfx/graphic.h"

namespace quillet {

namespace {

// A screen length in device pixels.
int32_t ToDevice(int32_t length, const TDVScreenAndDevice& sad) {
  // Without a screen resolution the length is returned unscaled, so a zero ppixScreen never
  // reaches the division. Example: 20 screen pixels at 96 screen and 600 device ppi become 20 *
  // 600 / 96 = 125.
  return sad.ppixScreen == 0 ? length : MulDiv(length, sad.ppixDevice, sad.ppixScreen);
}

// Every list type from dvlstDecimal to dvlstUpperRoman inclusive counts as a number; the
// actual-print-size answer and GetMinWidth's device measurement both depend on this test.
bool IsNumbering(TDVListType type) { return type >= dvlstDecimal && type <= dvlstUpperRoman; }

bool UsesImageList(TDVListType type) { return type == dvlstImageList || type == dvlstImageListCounter; }

// Lets callers pass a null document: the level lookup then gets a null style and answers null.
const TDVStyle* StyleOf(const TCustomDVData* dvData) { return dvData ? dvData->GetDVStyle() : nullptr; }

}  // namespace

void DVSelectMarkerFont(TCanvas& canvas, TDVListLevel& level) {
  // A level without a font of its own uses the default one; asking the
  // level for it would create one, which its list style would then store.
  static const TDVMarkerFont kDefaultFont;
  const TDVMarkerFont& font = level.HasFont() ? level.Font() : kDefaultFont;
  TFont& target = canvas.Font();
  target = font;
  // The level keeps its size in points; on a printer it stays that size.
  if (font.PixelsPerInch != canvas.PixelsPerInchY()) {
    // The resolution is changed before SetSize, so the size is applied again at the canvas's
    // pixels per inch.
    target.PixelsPerInch = canvas.PixelsPerInchY();
    target.SetSize(font.GetSize());
  }
  // Resets settings that earlier text output may have left on the canvas, so MeasureContent and
  // Paint see the same state; left/top alignment puts the text's top-left corner at (x, y).
  canvas.SetTextCharacterExtra(0);
  canvas.SetTextAlign(TA_LEFT | TA_TOP);
  canvas.Brush().Style = bsClear;
}

TDVMarkerItemInfo::TDVMarkerItemInfo(TCustomDVData* dvData) : TDVRectItemInfo(dvData) {
  StyleNo = dvsListMarker;
  SetSameAsPrev(false);
}

// The basic constructor runs first, so the style number and paragraph start are set before the
// list fields; Counter keeps its default of 1.
TDVMarkerItemInfo::TDVMarkerItemInfo(TCustomDVData* dvData, int32_t listNo, int32_t level, int32_t startFrom,
                                     bool reset)
    : TDVMarkerItemInfo(dvData) {
  ListNo = listNo;
  Level = level;
  StartFrom = startFrom;
  Reset = reset;
}

// Example: levelNo 5 in a list with three levels (0 to 2) yields level 2. A negative levelNo also
// answers null, which the Level field alone never causes through GetLevelInfo once ReadDVFHeader
// has checked it.
TDVListLevel* TDVMarkerItemInfo::GetLevelInfoEx(const TDVStyle* dvStyle, int32_t levelNo) const {
  if (!dvStyle || !dvStyle->ListStyles().IsValidIndex(ListNo)) return nullptr;
  const TDVListLevelCollection& levels = dvStyle->ListStyles()[ListNo].Levels();
  if (levels.Count() == 0 || levelNo < 0) return nullptr;
  return &levels[std::min(levelNo, levels.Count() - 1)];
}

bool TDVMarkerItemInfo::GetBoolValue(TDVItemBoolProperty prop) const {
  // These three flags hold for every marker whatever its level; other properties fall back to the
  // rect item.
  return prop == dvbpDrawingChangesFont || prop == dvbpAlwaysInText || prop == dvbpCanSaveUnicode ||
         TDVRectItemInfo::GetBoolValue(prop);
}

std::string TDVMarkerItemInfo::AsText(int, TCustomDVData* dvData, const std::string&, const std::string&, bool,
                                      bool unicode) const {
  TDVListLevel* level = dvData ? GetLevelInfo(dvData->GetDVStyle()) : nullptr;
  if (!level) return {};
  std::u16string text;
  // Picture and image-list levels have no text of their own, so a bullet character is written;
  // text and number levels convert DisplayString from the code page of the level font's charset,
  // or of the default charset when the level has no font.
  if (level->ListType == dvlstPicture || UsesImageList(level->ListType))
    text = u"\u2022";
  else
    text = DVMarkerTextToUnicode(DisplayString,
                                 CharsetToCodePage(level->HasFont() ? level->Font().Charset : DEFAULT_CHARSET));
  // An empty DisplayString gives an empty result rather than a lone blank.
  if (text.empty()) return {};
  text += u' ';
  // dvData is not null here, because a null dvData already returned at the level lookup.
  return unicode ? DVU_UnitBytes(text) : DVU_UnicodeToPlainText(dvData->GetDefaultCodePage(), text);
}

bool TDVMarkerItemInfo::GetBoolValueEx(TDVItemBoolPropertyEx prop, TDVStyle* dvStyle) const {
  TDVListLevel* level = GetLevelInfo(dvStyle);
  switch (prop) {
    case dvbpPrintToBMP:
      if (!level) return false;
      // Image-list levels always print through a bitmap; a picture level does too unless its
      // graphic is a metafile.
      if (UsesImageList(level->ListType)) return true;
      return level->ListType == dvlstPicture && level->HasPicture() &&
             level->Picture().Graphic()->ClassName() != "TMetafile";
    case dvbpActualPrintSize:
      return level && IsNumbering(level->ListType);
    default:
      return TDVRectItemInfo::GetBoolValueEx(prop, dvStyle);
  }
}

int32_t TDVMarkerItemInfo::GetImageWidth(TDVStyle* dvStyle) const {
  TDVListLevel* level = GetLevelInfo(dvStyle);
  if (!level) return 0;
  // Answers the whole measured Width from CalcSize, gap included, rather than the graphic's own
  // width; the height below comes from the graphic itself.
  if ((level->ListType == dvlstPicture && level->HasPicture()) || (UsesImageList(level->ListType) && level->ImageList))
    return Width;
  return 0;
}

int32_t TDVMarkerItemInfo::GetImageHeight(TDVStyle* dvStyle) const {
  TDVListLevel* level = GetLevelInfo(dvStyle);
  if (!level) return 0;
  if (level->ListType == dvlstPicture && level->HasPicture()) return level->Picture().Graphic()->Height();
  if (UsesImageList(level->ListType) && level->ImageList) return level->ImageList->Height();
  return 0;
}

TDVMarkerItemInfo::Extent TDVMarkerItemInfo::MeasureContent(TCanvas& canvas, const TDVStyle* dvStyle) const {
  TDVListLevel* level = GetLevelInfo(dvStyle);
  Extent extent;
  // Picture and image-list levels without a picture or image list give an empty extent; only text
  // levels select a font and so report a descent.
  if (!level) return extent;
  switch (level->ListType) {
    case dvlstPicture:
      if (level->HasPicture()) {
        extent.width = level->Picture().Graphic()->Width();
        extent.height = level->Picture().Graphic()->Height();
      }
      break;
    case dvlstImageList:
    case dvlstImageListCounter:
      if (level->ImageList) {
        extent.width = level->ImageList->Width();
        extent.height = level->ImageList->Height();
      }
      break;
    default: {
      // Selecting the level font changes the canvas font, and the charset for the conversion below
      // is then read back from it.
      DVSelectMarkerFont(canvas, *level);
      const TSize size =
          canvas.TextExtentW(DVMarkerTextToUnicode(DisplayString, CharsetToCodePage(canvas.Font().Charset)));
      extent.width = size.cx;
      extent.height = size.cy;
      extent.descent = canvas.GetTextMetrics().tmDescent;
      break;
    }
  }
  return extent;
}

void TDVMarkerItemInfo::Parts(const TDVListLevel* level, int32_t width, int32_t& left, int32_t& right) const {
  // Example: a 31-pixel content centered gives right = 15 and left = 16, the odd pixel going left.
  // Right alignment puts all of it before the marker indent, left alignment all after it; a null
  // level counts as left aligned.
  switch (level ? level->MarkerAlignment : dvmaLeft) {
    case dvmaRight:
      left = width;
      right = 0;
      break;
    case dvmaCenter:
      right = width / 2;
      left = width - right;
      break;
    default:
      left = 0;
      right = width;
      break;
  }
}

// Example: a left-aligned 12-pixel bullet with FirstIndent 24 and MarkerIndent 0 gives left 0,
// right max(12, 24) = 24 and Width 24, so text begins at the first indent. Right-aligned, it gives
// left 12, right 24 and Width 36, with 12 of them before the marker position.
void TDVMarkerItemInfo::CalcSize(TCanvas& canvas, TCustomDVData* dvData, const TDVScreenAndDevice* sad) {
  const TDVStyle* dvStyle = StyleOf(dvData);
  const TDVListLevel* level = GetLevelInfo(dvStyle);
  const Extent extent = MeasureContent(canvas, dvStyle);
  int32_t left = 0, right = 0;
  Parts(level, extent.width, left, right);
  // The room from the marker's position to where the text starts.
  int32_t gap = level ? Clamp32(int64_t{level->FirstIndent} - level->MarkerIndent) : 0;
  // Only the gap is converted to device pixels; the content was already measured on the canvas
  // itself.
  if (sad) gap = ToDevice(gap, *sad);
  right = std::max(right, gap);
  // The sum is formed in 64 bits before Clamp32, like the gap above.
  Width = Clamp32(int64_t{left} + right);
  Height = extent.height;
  Descent = extent.descent;
  const bool rightToLeft = dvData && dvData->GetParaBiDiMode(ParaNo) == dvbdRightToLeft;
  // The part before the marker position is reported as the left overhang, with its sign flipped in
  // right-to-left paragraphs.
  Overhang = rightToLeft ? left : -left;
}

bool TDVMarkerItemInfo::OnDocWidthChange(int32_t, TDVDrawLineInfo*, bool, TCanvas& canvas, TCustomDVData* dvData,
                                         const TDVScreenAndDevice* sad, int32_t&) {
  CalcSize(canvas, dvData, sad);
  return false;
}

// Unlike CalcSize, the left part is left out, and for levels that are not numbers the final width,
// not only the gap, is scaled to the device. Without a canvas the content counts as zero wide, so
// only the gap remains: e.g. a bullet level with a 24-pixel gap at 96 screen and 600 device ppi
// gives 150.
int32_t TDVMarkerItemInfo::GetMinWidth(const TDVScreenAndDevice* sad, TCanvas* canvas, TCustomDVData* dvData) const {
  const TDVStyle* dvStyle = StyleOf(dvData);
  const TDVListLevel* level = GetLevelInfo(dvStyle);
  const Extent extent = canvas ? MeasureContent(*canvas, dvStyle) : Extent{};
  int32_t left = 0, right = 0;
  Parts(level, extent.width, left, right);
  // Numbers are measured on the device itself; everything else is scaled.
  const bool actualSize = level && IsNumbering(level->ListType);
  int32_t gap = level ? Clamp32(int64_t{level->FirstIndent} - level->MarkerIndent) : 0;
  if (sad && actualSize) gap = ToDevice(gap, *sad);
  const int32_t width = std::max(right, gap);
  return sad && !actualSize ? ToDevice(width, *sad) : width;
}

void TDVMarkerItemInfo::Paint(int32_t x, int32_t y, TCanvas& canvas, TDVItemDrawStates, const TDVStyle* dvStyle,
                              const TDVDrawLineInfo*) const {
  TDVListLevel* level = GetLevelInfo(dvStyle);
  if (!level) return;
  switch (level->ListType) {
    case dvlstPicture:
      if (level->HasPicture()) canvas.Draw(x, y, *level->Picture().Graphic());
      break;
    case dvlstImageList:
    case dvlstImageListCounter: {
      if (!level->ImageList) break;
      int64_t index = level->ImageIndex;
      // The counter picks the image: ImageIndex 2 with Counter 3 draws image 4. The sum is formed
      // in 64 bits, and an index outside the image list draws nothing.
      if (level->ListType == dvlstImageListCounter) index += int64_t{Counter} - 1;
      if (index >= 0 && index < level->ImageList->Count())
        level->ImageList->Draw(canvas, x, y, static_cast<int>(index));
      break;
    }
    default:
      DVSelectMarkerFont(canvas, *level);
      canvas.TextOutW(x, y, DVMarkerTextToUnicode(DisplayString, CharsetToCodePage(canvas.Font().Charset)));
      break;
  }
}

void TDVMarkerItemInfo::Print(TCanvas& canvas, int32_t x, int32_t y, int32_t, bool, bool, const TDVScreenAndDevice&,
                              TCustomDVData* dvData, const TDVDrawLineInfo* dli, int) const {
  Paint(x, y, canvas, dvidsPrinting, StyleOf(dvData), dli);
}

bool TDVMarkerItemInfo::PrintToBitmap(TBitmap& bitmap, bool, TCustomDVData* dvData, const TDVDrawLineInfo* dli,
                                      int) const {
  Paint(0, 0, bitmap.Canvas(), dvidsPrinting, StyleOf(dvData), dli);
  return true;
}

void TDVMarkerItemInfo::Assign(const TCustomDVItemInfo& source) {
  // dynamic_cast lets any item be the source; a source that is not a marker still reaches the base
  // Assign.
  if (const auto* marker = dynamic_cast<const TDVMarkerItemInfo*>(&source)) {
    ListNo = marker->ListNo;
    Level = marker->Level;
    StartFrom = marker->StartFrom;
    Reset = marker->Reset;
  }
  TDVRectItemInfo::Assign(source);
}

std::string TDVMarkerItemInfo::SaveDVFHeaderTail(TCustomDVData*) const {
  // Example: ListNo 2, Level 1, StartFrom 5 and Reset true give "2 1 5 1", which ReadDVFHeader
  // reads back in the same order.
  return std::to_string(ListNo) + ' ' + std::to_string(Level) + ' ' + std::to_string(StartFrom) + ' ' +
         (Reset ? '1' : '0');
}

bool TDVMarkerItemInfo::ReadDVFHeader(std::string_view& p, TCustomDVData*) {
  int32_t listNo = 0, level = 0, startFrom = 0, reset = 0;
  if (!DVFReadInteger(p, listNo) || !DVFReadInteger(p, level) || !DVFReadInteger(p, startFrom) ||
      !DVFReadInteger(p, reset))
    return false;
  // The fields are assigned only after all four numbers have been read and checked, so a failed
  // read leaves the marker unchanged.
  if (listNo < 0 || level < 0 || level > DVMaxListLevel) return false;
  ListNo = listNo;
  Level = level;
  StartFrom = startFrom;
  // Any nonzero number sets Reset.
  Reset = reset != 0;
  return true;
}

bool TDVMarkerItemInfo::ReadDVFLine(std::string_view, TCustomDVData*, int, int, int, std::string&, TDVFReadMode&,
                                    TDVFReadState&) {
  return false;
}

void TDVMarkerItemInfo::MovingToUndoList(int itemNo, TCustomDVData* dvData) {
  // Both undo hooks run the base class's hook before changing the marker list.
  TDVRectItemInfo::MovingToUndoList(itemNo, dvData);
  if (dvData) dvData->DeleteMarkerFromList(this, false);
}

void TDVMarkerItemInfo::MovingFromUndoList(int itemNo, TCustomDVData* dvData) {
  TDVRectItemInfo::MovingFromUndoList(itemNo, dvData);
  // The item number is passed so the document can find the marker again at its place.
  if (dvData) dvData->AddMarkerInList(itemNo);
}

}  // namespace quillet
