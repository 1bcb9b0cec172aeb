#pragma once
// The main form's editor. It shows the printed page centred in the window:
// its side margins hold a gutter on either side of the page, and what the
// ruler adds to them. To the print component it gives the page's own
// margins, the gutters taken off, so that printing and the print preview
// never touch the margins the window is painted with.
#include <algorithm>
#include <cstdint>

#include "editing/control/editor.h"

namespace quillet {

class TPageEditor final : public TDocViewEdit {
 public:
  using TDocViewEdit::TDocViewEdit;

  // Screen pixels: the gutter left of the page and the page's width; the
  // right gutter is what the client area leaves beside them.
  int32_t Gutter = 0, PageWidth = 0;

  int32_t PrintSourceLeftMargin() const override { return std::max(0, LeftMargin - Gutter); }
  int32_t PrintSourceRightMargin() const override {
    const int32_t rightGutter = std::max(0, ClientWidth() - Gutter - PageWidth);
    return std::max(0, RightMargin - rightGutter);
  }
};

}  // namespace quillet
