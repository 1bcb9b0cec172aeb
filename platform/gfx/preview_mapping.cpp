/*
 * Applies the layout's mapping and font resolution to the canvas for the object's lifetime and
 * undoes both by restoring the state saved first.
 */
#include "platform/gfx/preview_mapping.h"

#include "platform/gfx/canvas.h"

namespace quillet {

TPreviewMapping::TPreviewMapping(TCanvas& canvas, const TRect& sheet, const TRect& pageRect,
                                 int32_t sheetPixelsPerInchY)
    : canvas_(canvas) {
  canvas_.SaveState();
  // A refused mapping clips everything away, so nothing of the page is drawn.
  if (!canvas_.SetMapping(sheet, pageRect)) canvas_.IntersectClipRect({});
  canvas_.Font().PixelsPerInch = sheetPixelsPerInchY;
}

TPreviewMapping::~TPreviewMapping() { canvas_.RestoreState(); }

}  // namespace quillet
