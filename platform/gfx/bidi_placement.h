#pragma once
// Where the characters of a text of mixed directions stand when Qt lays it
// out on one line (the Unicode bidirectional algorithm, shaping, ligatures):
// each code unit's box and direction, and from those the placement canvases
// answer (visual order, advances, classes).
#include <string_view>
#include <vector>

#include "platform/gfx/canvas.h"

class QFont;

namespace quillet {

struct TCharBox {
  double Left = 0, Right = 0;
  bool RightToLeft = false;
};

// One box per code unit in logical order; units that share a glyph (a
// ligature, a surrogate pair) share its width. False without a Qt GUI
// application or for an empty text.
bool LayOutCharBoxes(std::u16string_view text, const QFont& font, bool rtlReading, std::vector<TCharBox>& boxes);

// The placement of the boxes: visual order by their left edges, advances
// between the rounded edges (scaled by xScale), right-to-left units in
// class GCPCLASS_HEBREW and the others in GCPCLASS_LATIN.
void PlacementOfBoxes(const std::vector<TCharBox>& boxes, double xScale, TCharacterPlacement& placement);

}  // namespace quillet
