#pragma once
// Windows metafiles played as enhanced ones: the records of a placeable
// Windows metafile turned one by one into the enhanced records that draw the
// same (coordinates widened, the object table's free-slot numbering made
// explicit, 8-bit text made UTF-16 in its font's character set). Records
// that draw nothing here (palettes, escapes, regions) are left out.
#include <cstdint>
#include <span>
#include <vector>

namespace quillet {

// At most this many records are read; a metafile with more is refused.
constexpr uint32_t kMaxMetafileRecords = 1000000;

// The enhanced form of a placeable Windows metafile, its device pixels
// `scale` per logical pixel at 96 per inch. Bad data (a record that does not
// fit, too many records) raises EInvalidGraphic.
std::vector<uint8_t> WmfToEmf(std::span<const uint8_t> placeable, int32_t scale = 4);

}  // namespace quillet
