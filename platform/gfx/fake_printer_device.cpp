#include "platform/gfx/fake_printer_device.h"

namespace quillet {

TFakePrinterDevice::TFakePrinterDevice(const TFakePrinterSetup& setup) : setup_(setup) {
  canvas_.SetPixelsPerInch(setup_.PixelsPerInchX, setup_.PixelsPerInchY);
  canvas_.SetSurface({0, 0, setup_.PageWidth, setup_.PageHeight});
}

void TFakePrinterDevice::SetLandscape(bool landscape) {
  if (Printing()) throw EPrinterError("Printing in progress");
  landscape_ = landscape;
  canvas_.SetPixelsPerInch(PixelsPerInchX(), PixelsPerInchY());
  canvas_.SetSurface({0, 0, PageWidth(), PageHeight()});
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
  job_.push_back(canvas_.TakeLog());
  pages_ = std::move(job_);
  job_.clear();
}

void TFakePrinterDevice::DoAbort() noexcept {
  calls_.push_back("Abort");
  canvas_.ClearLog();
  job_.clear();
}

}  // namespace quillet
