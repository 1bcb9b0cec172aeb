#pragma once
// A printer's page drawn on another canvas: the print preview's, or the
// printer's own for a page laid out at another resolution.
#include <cstdint>

#include "platform/core/geometry.h"

namespace quillet {

class TCanvas;

// For its scope, maps the sheet (in the pixels the page is laid out in)
// onto pageRect of the canvas and sizes fonts at that vertical resolution, as
// the layout's canvas does: the page comes out with its text at the size and
// in the shape it has on paper, whatever the two resolutions. A pageRect without width or height shows
// nothing. The canvas's state (mapping, font, clip) comes back at the end.
class TPreviewMapping {
 public:
  TPreviewMapping(TCanvas& canvas, const TRect& sheet, const TRect& pageRect, int32_t sheetPixelsPerInchY);
  ~TPreviewMapping();
  TPreviewMapping(const TPreviewMapping&) = delete;
  TPreviewMapping& operator=(const TPreviewMapping&) = delete;

 private:
  TCanvas& canvas_;
};

}  // namespace quillet
