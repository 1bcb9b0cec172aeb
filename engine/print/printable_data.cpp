// The printed copy's geometry: resolutions, margins, pages and their places.
#include "engine/print/printable_data.h"

#include <algorithm>

#include "engine/base/doc_view_error.h"
#include "engine/layout/multi_draw_item.h"
#include "engine/print/print_component.h"
#include "platform/core/arith.h"
#include "platform/core/scoped_value.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/printer_device.h"

namespace quillet {

namespace {

constexpr const char* kInvalidPageNo = "Invalid page number is specified for printing";

// Millimetres in pixels at ppi: 127/5 = 25.4 mm per inch.
int32_t MMToPixels(int32_t mm, int32_t ppi) { return MulDiv(std::max(mm, 0), ppi * 5, 127); }

}  // namespace

// The base range treats the whole laid-out document as one page: every drawing item from 0 to the
// last, with no split part at the top, whatever pageNo is given.
void TCustomPrintableDVData::GetDrawItemsRange(int, int& startNo, int& endNo, int& part) const {
  startNo = 0;
  endNo = DrawItems.Count() - 1;
  part = -1;
}

// The cell content uses the source's items rather than copies of them, so that source must stay
// alive as long as this object does.
TRectPtblDVData::TRectPtblDVData(TCustomDVData& source, TCustomPrintableDVData& parent) : parent_(parent) {
  ShareItemsFrom(source);
  // The table under the content has drawn the cell's background.
  ParentDrawsBack = true;
}

TRectPtblDVData::~TRectPtblDVData() { Clear(); }

// Each call copies the parent's current resolutions into sad_, so resolution changes in the parent
// are seen. Horizontal margins are zeroed because a cell's content starts at its own left edge.
// The reference points into this object and the next call overwrites it.
const TDVScreenAndDevice& TRectPtblDVData::PrintSaD() const {
  sad_ = parent_.PrintSaD();
  sad_.LeftMargin = sad_.RightMargin = 0;
  return sad_;
}

// A negative width is laid out as 0. The height is whatever the formatting pass produced, so the
// content's vertical size is never given from outside.
void TRectPtblDVData::FormatAt(int32_t width, TCanvas& canvas) {
  ClientWidth = std::max(width, 0);
  Format_(false, true, false, 0, canvas, false);
  ClientHeight = DocumentHeight;
}

TCustomMainPtblDVData::TCustomMainPtblDVData(TCustomPrintableDV& control) : control_(control) {}

TCustomMainPtblDVData::~TCustomMainPtblDVData() { Clear(); }

TPrinterDevice& TCustomMainPtblDVData::Printer() const { return control_.DVPrint().Printer(); }

int32_t TCustomMainPtblDVData::GetLeftMargin() const { return control_.LeftMargin; }
int32_t TCustomMainPtblDVData::GetRightMargin() const { return control_.RightMargin; }

// Converts the body width from layout pixels to screen pixels: 600 layout pixels at 300 ppi gives
// MulDiv(600, 96, 300) = 192. Before Prepare the device ppi is 0, and the answer is 0 so nothing
// is divided by zero.
int32_t TCustomMainPtblDVData::GetMaxTextWidth() const {
  return PrnSaD.ppixDevice == 0 ? 0 : MulDiv(ClientWidth, PrnSaD.ppixScreen, PrnSaD.ppixDevice);
}

// clNone leaves the page unfilled, so the paper shows through.
TColor TCustomMainPtblDVData::GetColor() const { return TransparentBackground ? clNone : control_.Color; }

const TDVBackground* TCustomMainPtblDVData::GetBack() const { return &control_.Background; }

// Without a handler, or when the handler leaves the bitmap empty, the result is null.
std::unique_ptr<TGraphic> TCustomMainPtblDVData::DoPrintComponent(TControl* printMe) {
  TCustomDVPrint& print = control_.DVPrint();
  if (!print.OnPrintComponent) return nullptr;
  std::unique_ptr<TBitmap> image;
  print.OnPrintComponent(print, printMe, image);
  return image;
}

int32_t TCustomMainPtblDVData::GetPageWidth() const { return Printer().PageWidth(); }
int32_t TCustomMainPtblDVData::GetPageHeight() const { return Printer().PageHeight(); }

// The order matters: the printer's sheet first, then the layout resolution, then every length is
// converted through LayoutX/LayoutY, which read both device_ and PrnSaD. Each ppi is at least 1,
// so those conversions never divide by zero.
void TCustomMainPtblDVData::Prepare() {
  TPrinterDevice& printer = Printer();
  device_.PpiX = std::max(printer.PixelsPerInchX(), 1);
  device_.PpiY = std::max(printer.PixelsPerInchY(), 1);
  device_.OffsetX = printer.PhysicalOffsetX();
  device_.OffsetY = printer.PhysicalOffsetY();
  device_.Width = printer.PhysicalWidth();
  device_.Height = printer.PhysicalHeight();
  // Laid out at the resolution of the canvas it is measured on: the
  // printer's, or the source's.
  const TCanvas* layout = control_.LayoutCanvas();
  PrnSaD.ppixScreen = PrnSaD.ppiyScreen = 96;
  PrnSaD.ppixDevice = layout ? std::max(layout->PixelsPerInchX(), 1) : device_.PpiX;
  PrnSaD.ppiyDevice = layout ? std::max(layout->PixelsPerInchY(), 1) : device_.PpiY;
  // The font's ppi follows the layout's vertical resolution, so point sizes come out in layout
  // pixels.
  if (printerCanvas_) printerCanvas_->Font().PixelsPerInch = PrnSaD.ppiyDevice;
  // The document margins go from screen pixels to layout pixels: 20 screen pixels at 600 ppi gives
  // MulDiv(20, 600, 96) = 125.
  PrnSaD.LeftMargin = MulDiv(GetLeftMargin(), PrnSaD.ppixDevice, PrnSaD.ppixScreen);
  PrnSaD.RightMargin = MulDiv(GetRightMargin(), PrnSaD.ppixDevice, PrnSaD.ppixScreen);
  TmpTMPix = MulDiv(FTopMarginPix, PrnSaD.ppiyDevice, PrnSaD.ppiyScreen);
  TmpBMPix = MulDiv(FBottomMarginPix, PrnSaD.ppiyDevice, PrnSaD.ppiyScreen);

  const int32_t pageWidth = GetPageWidth(), pageHeight = GetPageHeight();
  // Only a TPrintableDV carries millimetre margins. Any other control gets 0 mm, which
  // DeviceMargin clamps to 0, so its body fills the printable area.
  const auto* control = dynamic_cast<const TPrintableDV*>(&control_);
  const int32_t lm = control ? control->LeftMarginMM : 0, rm = control ? control->RightMarginMM : 0;
  const int32_t tm = control ? control->TopMarginMM : 0, bm = control ? control->BottomMarginMM : 0;
  // Margins count from the sheet's edges; the canvas begins at the
  // printable area, so the unprintable border is taken off (never below 0).
  // Worked out in device pixels, then brought to the layout's, each length
  // as a whole so that the body is as wide as the page a viewer shows.
  const int32_t left = DeviceMargin(lm, device_.PpiX, device_.OffsetX);
  const int32_t top = DeviceMargin(tm, device_.PpiY, device_.OffsetY);
  // The unprintable strip on the right is the sheet's width minus the page width and the left
  // offset; the bottom strip is worked out the same way.
  const int32_t right = DeviceMargin(rm, device_.PpiX, device_.Width - (pageWidth + device_.OffsetX));
  const int32_t bottom = DeviceMargin(bm, device_.PpiY, device_.Height - (pageHeight + device_.OffsetY));
  // These are 64-bit, so margins wider than the page give a negative body instead of wrapping
  // around.
  const int64_t bodyWidth = int64_t{pageWidth} - left - right;
  const int64_t bodyHeight = int64_t{pageHeight} - top - bottom;
  TmpLM = LayoutX(left);
  TmpTM = LayoutY(top);
  TmpRM = LayoutX(right);
  TmpBM = LayoutY(bottom);
  SheetWidth = LayoutX(device_.Width);
  SheetHeight = LayoutY(device_.Height);
  SheetOffsetX = LayoutX(device_.OffsetX);
  SheetOffsetY = LayoutY(device_.OffsetY);
  // A body without room would paginate forever or draw upside down.
  ClientWidth = bodyWidth > 0 ? LayoutX(static_cast<int32_t>(bodyWidth)) : 0;
  ClientHeight = bodyHeight > 0 ? LayoutY(static_cast<int32_t>(bodyHeight)) : 0;
  // The height check also takes off the document's own top and bottom margins. A 100-pixel body
  // with 60 + 50 pixels of document margins is refused.
  if (ClientWidth <= 0 || int64_t{ClientHeight} - TmpTMPix - TmpBMPix <= 0)
    throw EDocViewError("Page margins leave no room for the text");
}

int32_t TCustomMainPtblDVData::DeviceMargin(int32_t mm, int32_t ppi, int32_t unprintable) {
  return std::max(MMToPixels(mm, ppi) - unprintable, 0);
}

// Identity when the layout is the printer's. At a 96 ppi layout, 472 device pixels at 600 ppi
// become about 76.
int32_t TCustomMainPtblDVData::LayoutX(int32_t devicePixels) const {
  return MulDiv(devicePixels, PrnSaD.ppixDevice, device_.PpiX);
}

int32_t TCustomMainPtblDVData::LayoutY(int32_t devicePixels) const {
  return MulDiv(devicePixels, PrnSaD.ppiyDevice, device_.PpiY);
}

// The origin is the printable area's top-left, so the sheet starts at negative offsets.
TRect TCustomMainPtblDVData::SheetRect() const { return Bounds(-SheetOffsetX, -SheetOffsetY, SheetWidth, SheetHeight); }


void TCustomMainPtblDVData::DoFormatting(int pageCompleted, TDVPrintingStep step) {
  control_.DVPrint().DoFormatting(pageCompleted, step);
}

// Page numbers count from 1 up to PagesCount.
void TCustomMainPtblDVData::CheckPageNo(int pageNo) const {
  if (pageNo < 1 || pageNo > PagesCount()) throw EDocViewError(kInvalidPageNo);
}

// Out-of-range pages answer false instead of throwing.
bool TCustomMainPtblDVData::PageClipsBody(int pageNo) const {
  return pageNo >= 1 && pageNo <= PagesCount() && pages_[static_cast<size_t>(pageNo - 1)].ClipBody;
}

// at() throws for a page outside pages_. StartPart 0 gives part -1, meaning none.
void TCustomMainPtblDVData::GetDrawItemsRange(int pageNo, int& startNo, int& endNo, int& part) const {
  const TDVPageInfo& page = pages_.at(static_cast<size_t>(pageNo - 1));
  startNo = page.StartDrawItemNo;
  part = page.StartPart - 1;
  if (pageNo < PagesCount()) {
    const TDVPageInfo& next = pages_[static_cast<size_t>(pageNo)];
    endNo = next.StartDrawItemNo - 1;
    // If the next page begins inside a split item (part 2 or later), that item also ends this
    // page. Example: the next page starts at item 12, part 2, so endNo is 12 rather than 11.
    if (next.StartPart > 1) ++endNo;
  } else {
    endNo = DrawItems.Count() - 1;
  }
}

// With this value, document y StartY lands just below the page margin and the document's top
// margin, at TmpTM + TmpTMPix on the canvas.
int32_t TCustomMainPtblDVData::GetTopCoord(int pageNo) const {
  return pages_.at(static_cast<size_t>(pageNo - 1)).StartY - TmpTM - TmpTMPix;
}

int32_t TCustomMainPtblDVData::GetTopCoord2(int pageNo) const {
  return pages_.at(static_cast<size_t>(pageNo - 1)).StartY2 - TmpTM - TmpTMPix;
}

TDVFLimits TCustomMainPtblDVData::DVFGetLimits(TDVFSaveScope scope) const {
  if (scope != dvfss_Page) return TCustomPrintableDVData::DVFGetLimits(scope);
  TDVFLimits limits;
  // A page outside the pagination, or a bad item range, gives limits left at their defaults.
  if (dvfPageNo_ < 1 || dvfPageNo_ > PagesCount()) return limits;
  int startNo = 0, endNo = 0, part = -1;
  GetDrawItemsRange(dvfPageNo_, startNo, endNo, part);
  if (startNo < 0 || endNo < startNo || endNo >= DrawItems.Count()) return limits;
  // Answers a part only for a drawing item split into two or more parts, with a valid index;
  // otherwise null.
  const auto partOf = [&](int drawItemNo, int index) -> const TDVMultiDrawItemPart* {
    const auto* multi = dynamic_cast<const TDVMultiDrawItemInfo*>(DrawItems[drawItemNo]);
    if (!multi || multi->PartCount() < 2 || index < 0 || index >= multi->PartCount()) return nullptr;
    return multi->PartsList[static_cast<size_t>(index)].get();
  };
  const TDVDrawLineInfo& first = *DrawItems[startNo];
  const TDVDrawLineInfo& last = *DrawItems[endNo];
  limits.StartItemNo = first.ItemNo;
  limits.EndItemNo = last.ItemNo;
  const bool firstIsText = GetItemStyle(first.ItemNo) >= 0, lastIsText = GetItemStyle(last.ItemNo) >= 0;
  // Items whose style is not negative take the drawing item's own offsets. The others span the
  // whole item.
  limits.StartOffs = firstIsText ? first.Offs : GetOffsBeforeItem(first.ItemNo);
  limits.EndOffs = lastIsText ? last.Offs + last.Length : GetOffsAfterItem(last.ItemNo);
  limits.StartPart = part >= 0 ? partOf(startNo, part) : nullptr;
  // The next page begins inside the page's last drawing item: this page
  // holds the part before that one.
  if (dvfPageNo_ < PagesCount()) {
    const TDVPageInfo& next = pages_[static_cast<size_t>(dvfPageNo_)];
    // The next page begins with part number StartPart, which is index StartPart - 1, so this page
    // ends with index StartPart - 2. Example: StartPart 3 gives index 1.
    if (next.StartPart > 1 && next.StartDrawItemNo == endNo) limits.EndPart = partOf(endNo, next.StartPart - 2);
  }
  return limits;
}

bool TCustomMainPtblDVData::SavePageDVFToStream(TStream& stream, int pageNo) {
  CheckPageNo(pageNo);
  // dvfPageNo_ is set only for the length of the save and is restored even if the save throws.
  // DVFGetLimits reads it to pick the page.
  TScopedValue<int> page(dvfPageNo_, pageNo);
  return SaveDVFToStreamEx(stream, dvfss_Page, GetColor(), nullptr, nullptr);
}

// The base uses the same left margin on every page.
int32_t TCustomMainPtblDVData::PageLeftMargin(int) const { return TmpLM; }

int32_t TCustomMainPtblDVData::GetPrintableAreaLeft(int pageNo) const { return PageLeftMargin(pageNo); }

void TCustomMainPtblDVData::DoPagePrepaint(TCanvas& canvas, int pageNo, bool preview, bool) {
  // The print area is the page body in layout pixels. SheetRect is the whole sheet around it.
  const TRect printArea = Bounds(GetPrintableAreaLeft(pageNo), GetPrintableAreaTop(), ClientWidth, ClientHeight);
  control_.DVPrint().DoPagePrepaint(canvas, pageNo, preview, SheetRect(), printArea);
}

void TCustomMainPtblDVData::DoPagePostpaint(TCanvas& canvas, int pageNo, bool preview) {
  const TRect printArea = Bounds(GetPrintableAreaLeft(pageNo), GetPrintableAreaTop(), ClientWidth, ClientHeight);
  control_.DVPrint().DoPagePostpaint(canvas, pageNo, preview, SheetRect(), printArea);
}

TPrintableDVData::TPrintableDVData(TPrintableDV& control) : TCustomMainPtblDVData(control) {}

void TPrintableDVData::Prepare() {
  TCustomMainPtblDVData::Prepare();
  const auto& control = static_cast<const TPrintableDV&>(Control());
  // For mirroring, the right margin in millimetres is used as the left margin of even pages,
  // measured from the left unprintable offset.
  TmpLMMir = LayoutX(DeviceMargin(control.RightMarginMM, Device().PpiX, Device().OffsetX));
}

void TPrintableDVData::AssignSettings(const TCustomMainPtblDVData& source) {
  TCustomMainPtblDVData::AssignSettings(source);
  // Header and footer positions are copied only from another TPrintableDVData; other sources keep
  // the current values.
  if (const auto* printable = dynamic_cast<const TPrintableDVData*>(&source)) {
    HeaderY = printable->HeaderY;
    FooterY = printable->FooterY;
  }
}

int32_t TPrintableDVData::PageLeftMargin(int pageNo) const {
  const auto& control = static_cast<const TPrintableDV&>(Control());
  // Even pages (2, 4, …) take the mirrored margin only when MirrorMargins is set; odd pages always
  // use TmpLM.
  return control.MirrorMargins && pageNo % 2 == 0 ? TmpLMMir : TmpLM;
}

}  // namespace quillet
