/*
 * Acts as a printer device that records what is drawn on each page instead of printing it. Setup
 * changes are refused while printing and re-size the canvas. BeginDoc clears the log, each NewPage
 * moves the log so far into job_ as one page, and EndDoc adds the last page and hands the job to
 * pages_. calls_ records the order of these calls.
 */
#include "platform/gfx/fake_printer_device.h"

#include <cmath>

namespace quillet {

// The canvas is sized at construction, so it matches the setup before the first page is drawn.
TFakePrinterDevice::TFakePrinterDevice(const TFakePrinterSetup& setup) : setup_(setup) { Resurface(); }

void TFakePrinterDevice::Resurface() {
  canvas_.SetPixelsPerInch(PixelsPerInchX(), PixelsPerInchY());
  canvas_.SetSurface({0, 0, PageWidth(), PageHeight()});
}

void TFakePrinterDevice::SetLandscape(bool landscape) {
  if (Printing()) throw EPrinterError("Printing in progress");
  landscape_ = landscape;
  Resurface();
}

void TFakePrinterDevice::SetPaper(const TPaperSize& paper) {
  if (Printing()) throw EPrinterError("Printing in progress");
  paper_ = paper;
  // Example: 210 mm at 300 ppi is 210*300/25.4 = 2480.3, which rounds to 2480 pixels.
  const auto pixels = [](double mm, int32_t ppi) { return static_cast<int32_t>(std::lround(mm * ppi / 25.4)); };
  setup_.PhysicalWidth = pixels(paper.WidthMM, setup_.PixelsPerInchX);
  setup_.PhysicalHeight = pixels(paper.HeightMM, setup_.PixelsPerInchY);
  // The printable page is the paper less the physical offset on both sides.
  setup_.PageWidth = setup_.PhysicalWidth - 2 * setup_.PhysicalOffsetX;
  setup_.PageHeight = setup_.PhysicalHeight - 2 * setup_.PhysicalOffsetY;
  Resurface();
}

std::vector<std::vector<std::string>> TFakePrinterDevice::PageStrings() const {
  std::vector<std::vector<std::string>> out;
  for (const std::vector<TCanvasRecord>& page : pages_) {
    std::vector<std::string>& strings = out.emplace_back();
    for (const TCanvasRecord& r : page) strings.push_back(r.ToString());
  }
  return out;
}

void TFakePrinterDevice::DoBeginDoc() {
  calls_.push_back("BeginDoc \"" + Title() + "\" copies=" + std::to_string(Copies()) +
                   " collate=" + (Collate() ? "1" : "0"));
  canvas_.ClearLog();
  job_.clear();
}

void TFakePrinterDevice::DoNewPage() {
  calls_.push_back("NewPage");
  job_.push_back(canvas_.TakeLog());
}

void TFakePrinterDevice::DoEndDoc() {
  calls_.push_back("EndDoc");
  // A non-empty Refusal drops the whole job and throws, so pages_ keeps the previous job's pages.
  if (!Refusal.empty()) {
    canvas_.ClearLog();
    job_.clear();
    throw EPrinterError(Refusal, EPrinterError::perRefused, {}, destination_.PrinterName);
  }
  job_.push_back(canvas_.TakeLog());
  // pages_ is replaced only by a job that has finished.
  pages_ = std::move(job_);
  job_.clear();
}

void TFakePrinterDevice::DoAbort() noexcept {
  calls_.push_back("Abort");
  canvas_.ClearLog();
  job_.clear();
}

}  // namespace quillet
