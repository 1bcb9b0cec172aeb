// The print component and its printable control.
#include "engine/print/print_component.h"

#include <algorithm>

#include "engine/base/doc_view_error.h"
#include "engine/print/print_preview.h"
#include "engine/style/style_sheet.h"
#include "platform/core/arith.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/preview_mapping.h"
#include "platform/gfx/printer_device.h"

namespace quillet {

namespace {

// Screen resolution used to size the sheet at 100 percent zoom.
constexpr int32_t kScreenPixelsPerInch = 96;

// Fires the closing event of a run of events whatever happens, once; from an
// exception its own exceptions are dropped so that the first one goes on.
template <class F>
class TFinishEvent {
 public:
  explicit TFinishEvent(F f) : f_(std::move(f)) {}
  ~TFinishEvent() {
    if (done_) return;
    try {
      f_();
    } catch (...) {
    }
  }
  TFinishEvent(const TFinishEvent&) = delete;
  TFinishEvent& operator=(const TFinishEvent&) = delete;
  // done_ is set before f_ runs, so if f_ throws here the destructor does not call it a second
  // time.
  void Fire() {
    done_ = true;
    f_();
  }

 private:
  F f_;
  bool done_ = false;
};

}  // namespace

// ---- the printable control ----

TCustomPrintableDV::TCustomPrintableDV(TCustomDVPrint& dvPrint) : dvPrint_(dvPrint) {}

TCustomPrintableDV::~TCustomPrintableDV() = default;

void TCustomPrintableDV::ResetData() {
  // A new data object rather than unsharing the old one: the items it shared
  // may be gone already.
  std::unique_ptr<TCustomMainPtblDVData> fresh = CreateData();
  // Settings of the old data are carried over to the new object. There is no old data on the first
  // call, which comes from TPrintableDV's constructor.
  if (data_) fresh->AssignSettings(*data_);
  data_ = std::move(fresh);
}

void TCustomPrintableDV::AssignSource(TDVPrintSource* source) {
  // Resetting first drops any items shared with a previous source before new ones are shared.
  ResetData();
  style_ = source ? source->PrintSourceStyle() : nullptr;
  // The source's canvas is taken only if LayOutAsSource is on at this call. That is why a change
  // to LayOutAsSource waits until the next AssignSource.
  layoutCanvas_ = source && dvPrint_.LayOutAsSource ? source->PrintSourceCanvas() : nullptr;
  data_->SetDVStyle(style_);
  // The control's top and bottom margins stay 0. The source's vertical margins go into the data's
  // FTopMarginPix and FBottomMarginPix instead.
  TopMargin = BottomMargin = 0;
  if (!source) {
    LeftMargin = RightMargin = 0;
    data_->FTopMarginPix = data_->FBottomMarginPix = 0;
    return;
  }
  data_->StartFormatting();
  data_->ShareItemsFrom(source->PrintSourceData());
  data_->EndFormatting();
  LeftMargin = source->PrintSourceLeftMargin();
  RightMargin = source->PrintSourceRightMargin();
  data_->FTopMarginPix = source->PrintSourceTopMargin();
  data_->FBottomMarginPix = source->PrintSourceBottomMargin();
  DoInPaletteMode = source->PrintSourceDoInPaletteMode();
  // Without a source background, the style becomes bsNoBitmap and the bitmap is emptied. The
  // control's Background survives ResetData, so the previous source's picture would otherwise
  // remain.
  if (const TDVBackground* back = source->PrintSourceBackground()) {
    Background.Style = back->Style;
    Background.SetBitmap(back->Bitmap());
  } else {
    Background.Style = bsNoBitmap;
    Background.SetBitmap(TBitmap());
  }
  Color = source->PrintSourceColor();
  BiDiMode = source->PrintSourceBiDiMode();
  data_->SetBiDiMode(BiDiMode);
}

int TCustomPrintableDV::Format() { return data_->FormatPages(); }

// The data is created here and not in the base constructor, because CreateData is pure virtual
// there.
TPrintableDV::TPrintableDV(TCustomDVPrint& dvPrint) : TCustomPrintableDV(dvPrint) { ResetData(); }

std::unique_ptr<TCustomMainPtblDVData> TPrintableDV::CreateData() { return std::make_unique<TPrintableDVData>(*this); }

void TPrintableDV::PrintPages(int firstPageNo, int lastPageNo, bool collate, int copies, const std::string& title) {
  // Refused before anything starts: an empty range or a document without
  // pages is not a print job that succeeded.
  if (firstPageNo < 1 || lastPageNo > Data().PagesCount() || lastPageNo < firstPageNo)
    throw EDocViewError("Invalid page number is specified for printing");
  TCustomDVPrint& print = DVPrint();
  print.StartAt = 0;
  // The starting event fires before the job opens. From here on, TFinishEvent guarantees exactly
  // one finished event.
  print.DoSendingToPrinter(0, dvpsStarting);
  TFinishEvent finished([&print] { print.DoSendingToPrinter(0, dvpsFinished); });

  TPrinterDevice& printer = print.Printer();
  // A copies value of 0 or less counts as 1.
  const int count = std::max(copies, 1);
  // A device that makes copies itself gets the count and the collation;
  // otherwise the pages are repeated here.
  const bool deviceCopies = printer.CanCopy();
  const int repeat = deviceCopies ? 1 : count;
  // For example, 3 copies on a device that cannot copy gives a job of 1 copy with each page sent 3
  // times. On a device that can copy, the job gets 3 copies and each page is sent once.
  TPrintJob job(printer, title, deviceCopies ? count : 1, collate);
  const TCustomMainPtblDVData& data = Data();
  const auto send = [&](int pageNo, bool lastSheet) {
    TCanvas& canvas = printer.Canvas();
    if (data.LayoutInch() == data.DeviceInch()) {
      // The printer's vertical resolution is given to the font before drawing, because layout and
      // device resolution are equal here.
      canvas.Font().PixelsPerInch = printer.PixelsPerInchY();
      DrawPage(pageNo, canvas, false, false);
    } else {
      // Laid out at another resolution: the page scaled onto the paper.
      TPreviewMapping paper(canvas, data.LayoutInch(), data.DeviceInch(), data.PrnSaD.ppiyDevice);
      // This draws while paper is alive, so the page is scaled from the layout resolution onto the
      // device.
      DrawPage(pageNo, canvas, false, false);
    }
    print.DoSendingToPrinter(pageNo, dvpsProceeding);
    // A new page is started only between sheets, so no blank sheet follows the last one.
    if (!lastSheet) printer.NewPage();
  };
  if (collate) {
    // Collated output of pages 1..3 with 2 repeats runs 1,2,3,1,2,3, while uncollated output runs
    // 1,1,2,2,3,3. In both orders lastSheet is true only for the final send.
    for (int c = 0; c < repeat; ++c)
      for (int p = firstPageNo; p <= lastPageNo; ++p) send(p, c == repeat - 1 && p == lastPageNo);
  } else {
    for (int p = firstPageNo; p <= lastPageNo; ++p)
      for (int c = 0; c < repeat; ++c) send(p, c == repeat - 1 && p == lastPageNo);
  }
  job.End();
  // Reached only when nothing threw. Here the finished event fires directly, so any exception it
  // raises propagates.
  finished.Fire();
}

// ---- the component ----

TCustomDVPrint::TCustomDVPrint(TPrinterDevice& printer) : printer_(printer) {}

TCustomDVPrint::~TCustomDVPrint() {
  // Previews forget the component before it goes.
  for (TDVPrintPreview* preview : std::vector<TDVPrintPreview*>(previews_)) preview->SetDVPrint(nullptr);
}

// Called from the most derived constructor, because CreateDocView is virtual.
void TCustomDVPrint::CreatePrintableControl() { docView_ = CreateDocView(); }

void TCustomDVPrint::AddPreview(TDVPrintPreview* preview) {
  // Adding a preview that is already listed does nothing.
  if (std::find(previews_.begin(), previews_.end(), preview) == previews_.end()) previews_.push_back(preview);
}

void TCustomDVPrint::RemovePreview(TDVPrintPreview* preview) {
  // Removes every occurrence. A preview that is not listed is ignored.
  previews_.erase(std::remove(previews_.begin(), previews_.end(), preview), previews_.end());
}

void TCustomDVPrint::AssignSource(TDVPrintSource* source) {
  // Ready becomes true again only when FormatPages completes.
  Ready = false;
  docView_->AssignSource(source);
}

int TCustomDVPrint::FormatPages() {
  // The id wraps from 9999 back to 0, so it always stays in 0..9999.
  if (++FormattingID >= 10000) FormattingID = 0;
  Ready = false;
  const int count = docView_->Format();
  // If Format throws, this line is skipped and Ready stays false.
  Ready = true;
  return count;
}

void TCustomDVPrint::DrawPreview(int pageNo, TCanvas& canvas, const TRect& pageRect) {
  const TCustomMainPtblDVData& data = docView_->DVData();
  // The white fill is done inside a saved state, so the canvas's pen and brush return afterwards.
  canvas.SaveState();
  canvas.Pen() = TPen{clWhite, 1, psSolid, pmCopy};
  canvas.Brush() = TBrush{clWhite, bsSolid};
  canvas.Rectangle(pageRect);
  canvas.RestoreState();
  // The whole sheet, with the printable area where the printer puts it, so
  // that what the page event draws from the sheet's edge lands as on paper.
  TPreviewMapping mapping(canvas, data.SheetRect(), pageRect, data.PrnSaD.ppiyDevice);
  docView_->DrawPage(pageNo, canvas, true, PreviewCorrection);
}

void TCustomDVPrint::DrawMarginsRect(TCanvas& canvas, const TRect& pageRect, int pageNo) {
  const TCustomMainPtblDVData& data = docView_->DVData();
  const TRect sheet = data.SheetRect();
  // A sheet with zero size would make the scaling below divide by zero.
  if (sheet.Width() <= 0 || sheet.Height() <= 0) return;
  const auto sx = [&](int64_t v) {
    // For example, with a sheet 4960 wide and a pageRect 496 wide, a point 236 device pixels from
    // the sheet's left edge lands about 24 pixels from pageRect's left.
    return pageRect.Left + MulDiv(static_cast<int32_t>(v - sheet.Left), pageRect.Width(), sheet.Width());
  };
  const auto sy = [&](int64_t v) {
    return pageRect.Top + MulDiv(static_cast<int32_t>(v - sheet.Top), pageRect.Height(), sheet.Height());
  };
  const int32_t left = data.GetPrintableAreaLeft(pageNo), top = data.GetPrintableAreaTop();
  // The right and bottom edges are summed in 64 bits before scaling, so left plus ClientWidth
  // cannot overflow.
  canvas.Rectangle(
      TRect{sx(left), sy(top), sx(int64_t{left} + data.ClientWidth), sy(int64_t{top} + data.ClientHeight)});
}

int32_t TCustomDVPrint::Preview100PercentWidth() const {
  const TCustomMainPtblDVData& data = docView_->DVData();
  // For example, a sheet 4960 device pixels wide at 600 ppi gives 4960 * 96 / 600, about 794
  // screen pixels. The max with 1 guards against a zero resolution.
  return MulDiv(data.SheetWidth, kScreenPixelsPerInch, std::max(data.PrnSaD.ppixDevice, 1));
}

int32_t TCustomDVPrint::Preview100PercentHeight() const {
  const TCustomMainPtblDVData& data = docView_->DVData();
  return MulDiv(data.SheetHeight, kScreenPixelsPerInch, std::max(data.PrnSaD.ppiyDevice, 1));
}

TDVPrint::TDVPrint(TPrinterDevice& printer) : TCustomDVPrint(printer) { CreatePrintableControl(); }

std::unique_ptr<TCustomPrintableDV> TDVPrint::CreateDocView() { return std::make_unique<TPrintableDV>(*this); }

void TDVPrint::Print(const std::string& title, int copies, bool collate) {
  // With no pages this asks for 1..0, which PrintPages refuses with an exception.
  PrintPages(1, PagesCount(), title, copies, collate);
}

void TDVPrint::PrintPages(int firstPageNo, int lastPageNo, const std::string& title, int copies, bool collate) {
  // The parameter order differs between the two overloads: collate and copies swap places here.
  PrintableDV().PrintPages(firstPageNo, lastPageNo, collate, copies, title);
}

void TDVPrint::DoFormatting(int pageCompleted, TDVPrintingStep step) {
  if (OnFormatting) OnFormatting(DocView(), pageCompleted, step);
}

void TDVPrint::DoSendingToPrinter(int pageCompleted, TDVPrintingStep step) {
  if (OnSendingToPrinter) OnSendingToPrinter(DocView(), pageCompleted, step);
}

void TDVPrint::DoPagePrepaint(TCanvas& canvas, int pageNo, bool preview, const TRect& pageRect,
                              const TRect& printAreaRect) {
  if (OnPagePrepaint) OnPagePrepaint(*this, pageNo, canvas, preview, pageRect, printAreaRect);
  // The clip is set after the page event, so the host can still draw into the margins. Only the
  // content drawn afterwards is clipped to the body.
  if (ClipMargins) canvas.IntersectClipRect(printAreaRect);
}

void TDVPrint::DoPagePostpaint(TCanvas& canvas, int pageNo, bool preview, const TRect& pageRect,
                               const TRect& printAreaRect) {
  if (OnPagePostpaint) OnPagePostpaint(*this, pageNo, canvas, preview, pageRect, printAreaRect);
}

}  // namespace quillet
