/*
 * Keeps the raw bytes of an enhanced or placeable Windows metafile. SetData parses the header into
 * a size in screen pixels and in 0.01 mm. Playback converts the records to SVG (Windows metafiles
 * are converted to EMF first) on first use and caches the result; SetData and SetInch clear it.
 * Paint draws the playback when there is one, otherwise a grey box with diagonals. SetInch
 * rewrites a placeable header's units and checksum and recomputes the sizes.
 */
#include "platform/gfx/metafile.h"

#include <algorithm>
#include <string>

#include "platform/core/arith.h"
#include "platform/core/byte_order.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/metafile_player.h"
#include "platform/gfx/wmf_to_emf.h"

namespace quillet {

namespace {

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kEmfHeaderSize = 88;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr int32_t kHundredthMMPerInch = 2540;

[[noreturn]] void InvalidMetafile(const char* why) { throw EInvalidGraphic(std::string("Metafile is not valid: ") + why); }

int16_t I16(const uint8_t* p) { return static_cast<int16_t>(LoadU16LE(p)); }
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(LoadU32LE(p)); }

struct Header {
  bool enhanced = false;
  uint16_t inch = 0;
  int32_t width = 0, height = 0, mmWidth = 0, mmHeight = 0;
};

// A length in units at unitsPerInch as screen pixels, refused beyond what a
// bitmap may hold.
int32_t ToPixels(int64_t units, int32_t unitsPerInch) {
  // The bound makes the scaled result no more than kMaxSide. The int64 product avoids overflow
  // before the division.
  if (units < 0 || units > int64_t{TBitmap::kMaxSide} * unitsPerInch / TMetafile::kScreenPixelsPerInch)
    InvalidMetafile("size out of range");
  return MulDiv(static_cast<int32_t>(units), TMetafile::kScreenPixelsPerInch, unitsPerInch);
}

// The size of a placeable Windows metafile from its bounding box and units per inch.
void SizeWmf(const uint8_t* p, uint16_t inch, Header& h) {
  // The bounding box's left, top, right and bottom are signed 16-bit values at offsets 6 to 12.
  // The differences are taken in 64 bits.
  const int64_t w = int64_t{I16(p + 10)} - I16(p + 6), ht = int64_t{I16(p + 12)} - I16(p + 8);
  h.width = ToPixels(w, inch);
  h.height = ToPixels(ht, inch);
  // In 0.01 mm: 1440 units at 1440 per inch gives 2540.
  h.mmWidth = MulDiv(static_cast<int32_t>(w), kHundredthMMPerInch, inch);
  h.mmHeight = MulDiv(static_cast<int32_t>(ht), kHundredthMMPerInch, inch);
}

Header ReadHeader(const std::vector<uint8_t>& data) {
  const uint8_t* p = data.data();
  const size_t size = data.size();
  Header h;
  // An EMF begins with a header record of type 1, and the signature sits at offset 40.
  if (size >= kEmfHeaderSize && LoadU32LE(p) == kEmrHeader && LoadU32LE(p + 40) == kEmfSignature) {
    const uint32_t headerSize = LoadU32LE(p + 4), totalSize = LoadU32LE(p + 48);
    // Both sizes must lie within the bytes actually held.
    if (headerSize < kEmfHeaderSize || headerSize > size || totalSize < headerSize || totalSize > size)
      InvalidMetafile("sizes beyond the data");
    h.enhanced = true;
    // Frame in 0.01 mm, bounds in device pixels; both inclusive rectangles.
    const int64_t fw = int64_t{I32(p + 32)} - I32(p + 24), fh = int64_t{I32(p + 36)} - I32(p + 28);
    if (fw < 0 || fh < 0) InvalidMetafile("frame reversed");
    if (fw > 0 && fh > 0) {
      h.width = ToPixels(fw, kHundredthMMPerInch);
      h.height = ToPixels(fh, kHundredthMMPerInch);
      h.mmWidth = static_cast<int32_t>(fw);
      h.mmHeight = static_cast<int32_t>(fh);
    } else {
      // Inclusive bounds need + 1: left 0 and right 99 are 100 pixels.
      h.width = ToPixels(int64_t{I32(p + 16)} - I32(p + 8) + 1, TMetafile::kScreenPixelsPerInch);
      h.height = ToPixels(int64_t{I32(p + 20)} - I32(p + 12) + 1, TMetafile::kScreenPixelsPerInch);
      // Without a frame, the 0.01 mm size is derived from the pixel size.
      h.mmWidth = MulDiv(h.width, kHundredthMMPerInch, TMetafile::kScreenPixelsPerInch);
      h.mmHeight = MulDiv(h.height, kHundredthMMPerInch, TMetafile::kScreenPixelsPerInch);
    }
    return h;
  }
  if (size >= kPlaceableHeaderSize + kWmfHeaderSize && LoadU32LE(p) == kPlaceableKey) {
    h.inch = LoadU16LE(p + 14);
    // A value of 0 would divide by zero when the size is scaled.
    if (h.inch == 0) InvalidMetafile("no units per inch");
    const uint8_t* wmf = p + kPlaceableHeaderSize;
    const uint16_t type = LoadU16LE(wmf), words = LoadU16LE(wmf + 2);
    // The Windows metafile header's size field counts 16-bit words, so it must be 9.
    if ((type != 1 && type != 2) || words != kWmfHeaderSize / 2) InvalidMetafile("bad Windows metafile header");
    // The file size field is in 16-bit words and must fit in the bytes after the placeable header.
    if (int64_t{LoadU32LE(wmf + 6)} * 2 > static_cast<int64_t>(size - kPlaceableHeaderSize)) InvalidMetafile("truncated records");
    SizeWmf(p, h.inch, h);
    return h;
  }
  InvalidMetafile("neither an enhanced nor a placeable metafile");
}

}  // namespace

void TMetafile::SetInch(uint16_t inch) {
  // Applies only to a loaded placeable metafile. An enhanced one, an empty one, 0, or an unchanged
  // value is ignored.
  if (enhanced_ || data_.empty() || inch == 0 || inch == inch_) return;
  Header h;
  h.inch = inch;
  SizeWmf(data_.data(), inch, h);  // may refuse the new size before anything changes
  // Units per inch are stored little-endian at bytes 14 and 15 of the placeable header.
  data_[14] = static_cast<uint8_t>(inch);
  data_[15] = static_cast<uint8_t>(inch >> 8);
  // The checksum is the XOR of the ten 16-bit words before it.
  uint16_t sum = 0;
  for (size_t k = 0; k < 20; k += 2) sum ^= LoadU16LE(data_.data() + k);
  data_[20] = static_cast<uint8_t>(sum);
  data_[21] = static_cast<uint8_t>(sum >> 8);
  inch_ = inch;
  width_ = h.width, height_ = h.height, mmWidth_ = h.mmWidth, mmHeight_ = h.mmHeight;
  // The cached playback is dropped so that the next Playback call rebuilds it.
  playback_.reset();
  playbackTried_ = false;
}

void TMetafile::LoadFromStream(TStream& stream) { SetData(ReadPictureBytes(stream, kMaxFileSize, "Metafile")); }

void TMetafile::SetData(std::vector<uint8_t> bytes) {
  // The header is parsed before data_ changes, so a refusal leaves the metafile as it was. Empty
  // bytes reset every field.
  const Header h = bytes.empty() ? Header() : ReadHeader(bytes);
  data_ = std::move(bytes);
  enhanced_ = h.enhanced;
  inch_ = h.inch;
  width_ = h.width, height_ = h.height, mmWidth_ = h.mmWidth, mmHeight_ = h.mmHeight;
  playback_.reset();
  playbackTried_ = false;
}

const TMetafilePlayback* TMetafile::Playback() const {
  // playbackTried_ keeps a failed conversion from being retried on every paint until the data or
  // units change.
  if (!playbackTried_ && !data_.empty()) {
    playbackTried_ = true;
    try {
      const std::string svg = EmfToSvg(enhanced_ ? std::vector<uint8_t>(data_) : WmfToEmf(data_));
      auto playback = std::make_shared<TMetafilePlayback>(svg);
      // A result that is not Valid leaves playback_ null, so Playable answers false.
      if (playback->Valid()) playback_ = std::move(playback);
    } catch (const EInvalidGraphic&) {
      // Records that do not hold together are not played.
    }
  }
  return playback_.get();
}

bool TMetafile::Playable() const { return Playback() != nullptr; }

void TMetafile::SaveToStream(TStream& stream) const {
  stream.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }

void TMetafile::Paint(TCanvas& canvas, const TRect& rect) const {
  // Reversed rectangles are normalised for the fallback drawing only; the playback receives rect
  // as given.
  const int32_t left = std::min(rect.Left, rect.Right), right = std::max(rect.Left, rect.Right);
  const int32_t top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
  // A rectangle of zero width or height draws nothing.
  if (left == right || top == bottom) return;
  if (const TMetafilePlayback* playback = Playback(); playback && playback->Draw(canvas, rect)) return;
  // The saved state keeps the pen and brush set here from reaching later drawing.
  canvas.SaveState();
  canvas.Pen() = TPen{clGray, 1, psSolid, pmCopy};
  canvas.Brush().Style = bsClear;
  canvas.Rectangle({left, top, right, bottom});
  canvas.MoveTo(left, top);
  canvas.LineTo(right, bottom);
  canvas.MoveTo(left, bottom - 1);
  canvas.LineTo(right, top - 1);
  canvas.RestoreState();
}

}  // namespace quillet
