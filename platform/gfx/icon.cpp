/*
 * Loads an icon file by reading all of its bytes, choosing one directory entry and decoding it. A
 * PNG entry goes to Qt's decoder; any other entry is treated as a DIB, which gets a BMP file
 * header and goes through TBitmap's BMP reader, after which alpha or the AND mask is applied. The
 * decoded picture is placed in the owned bitmap_, which Width, Height and Paint use. The original
 * bytes are kept in data_ and written back unchanged by SaveToStream.
 */
#include "platform/gfx/icon.h"

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/byte_order.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/qt_bitmap.h"

namespace quillet {

namespace {

[[noreturn]] void InvalidIcon(const char* why) { throw EInvalidGraphic(std::string("Icon image is not valid: ") + why); }

// PNG headers store their numbers big-endian, unlike the little-endian icon and DIB fields.
uint32_t BigU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Writes little-endian over bytes already in the vector, which must hold at least at + 4 bytes.
void PutU32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int k = 0; k < 4; ++k) v[at + k] = static_cast<uint8_t>(x >> (8 * k));
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

QImage DecodePng(const uint8_t* p, size_t size) {
  // The size is checked from the header before the decoder allocates anything.
  if (size < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) InvalidIcon("truncated PNG header");
  // IHDR's width and height sit at bytes 16 and 20: the 8-byte signature, then the chunk's 4-byte
  // length and 4-byte type.
  const uint32_t w = BigU32(p + 16), h = BigU32(p + 20);
  if (w == 0 || h == 0 || w > TIcon::kMaxSide || h > TIcon::kMaxSide) InvalidIcon("dimensions out of range");
  QImage image;
  // A decoded size that differs from the header's is refused too, so the earlier size check cannot
  // be bypassed.
  if (!image.loadFromData(p, static_cast<int>(size), "PNG") || image.width() != static_cast<int>(w) ||
      image.height() != static_cast<int>(h))
    InvalidIcon("bad PNG image");
  return image.convertToFormat(QImage::Format_ARGB32);
}

// A device-independent bitmap whose height counts its colour rows and then
// its AND mask rows. The colour part is read by the BMP reader behind a file
// header made for it.
QImage DecodeDib(const uint8_t* p, size_t size) {
  if (size < 40) InvalidIcon("truncated bitmap header");
  const uint32_t headerSize = LoadU32LE(p);
  // The header must fit inside the entry's bytes, because the palette and pixels are located after
  // it.
  if (headerSize < 40 || headerSize > size) InvalidIcon("bad bitmap header size");
  const int32_t width = static_cast<int32_t>(LoadU32LE(p + 4));
  // This counts colour rows plus mask rows, so a 32 x 32 icon stores 64. A negative (top-down)
  // value is refused by the check below.
  const int32_t doubleHeight = static_cast<int32_t>(LoadU32LE(p + 8));
  const uint16_t bitCount = LoadU16LE(p + 14);
  const uint32_t compression = LoadU32LE(p + 16);
  const uint32_t colorsUsed = LoadU32LE(p + 32);
  if (width <= 0 || doubleHeight < 2 || width > TIcon::kMaxSide || doubleHeight / 2 > TIcon::kMaxSide)
    InvalidIcon("dimensions out of range");
  const int32_t height = doubleHeight / 2;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    InvalidIcon("unsupported bits per pixel");
  // Run-length rows would leave the mask's place unknown.
  if (compression != 0 && compression != 3) InvalidIcon("unsupported compression");
  uint32_t extra = 0;  // palette or colour masks between the header and the pixels
  if (bitCount <= 8) {
    // A count of 0, or one above 2^bitCount, means a full palette: 4 bits with colorsUsed 0 gives
    // 16 entries, or 64 bytes.
    const uint32_t colors = colorsUsed == 0 || colorsUsed > (1u << bitCount) ? 1u << bitCount : colorsUsed;
    extra = colors * 4;
  } else if (compression == 3 && headerSize == 40) {
    // With a 40-byte header, the three 32-bit bit-field masks follow the header. Larger headers
    // hold them inside.
    extra = 12;
  }
  // Rows are padded to 4 bytes: a width of 10 at 4 bits is 40 bits, giving (40+31)/32 = 2 words,
  // or 8 bytes.
  const int64_t stride = ((int64_t{width} * bitCount + 31) / 32) * 4;
  const int64_t pixelsAt = int64_t{headerSize} + extra;
  const int64_t maskAt = pixelsAt + stride * height;
  // Only the colour part must be complete; a missing mask is allowed and checked later.
  if (maskAt > static_cast<int64_t>(size)) InvalidIcon("truncated pixel data");

  std::vector<uint8_t> file(14 + static_cast<size_t>(maskAt));
  file[0] = 'B';
  file[1] = 'M';
  // File size goes at offset 2 and the pixel offset at 10, which is 14 plus the header and palette
  // or masks.
  PutU32(file, 2, static_cast<uint32_t>(file.size()));
  PutU32(file, 10, static_cast<uint32_t>(14 + pixelsAt));
  std::memcpy(file.data() + 14, p, static_cast<size_t>(maskAt));
  // Overwrites the copied header's height with the colour rows alone, so the BMP reader does not
  // read mask rows as colour.
  PutU32(file, 14 + 8, static_cast<uint32_t>(height));
  TMemoryStream stream(std::move(file));
  TBitmap colour;
  try {
    colour.LoadFromStream(stream);
  } catch (const EInvalidGraphic& e) {
    // BMP reader errors are raised again under the icon prefix.
    throw EInvalidGraphic(std::string("Icon image is not valid: ") + e.what());
  }
  // Converted to ARGB32 so that each pixel's alpha can be set below.
  QImage image = BitmapImage(colour).convertToFormat(QImage::Format_ARGB32);

  // Rows are stored bottom-up. 32-bit images carry their own alpha unless
  // every alpha byte is 0; otherwise the mask's set bits are transparent.
  bool alpha = false;
  if (bitCount == 32) {
    // Stops at the first non-zero alpha byte. If every byte is 0, the mask decides transparency
    // instead.
    for (int32_t y = 0; y < height && !alpha; ++y)
      for (int32_t x = 0; x < width && !alpha; ++x) alpha = p[pixelsAt + stride * y + 4 * x + 3] != 0;
  }
  // The mask uses one bit per pixel, padded to 4 bytes: width 32 needs 4 bytes and width 33 needs
  // 8.
  const int64_t maskStride = ((int64_t{width} + 31) / 32) * 4;
  const bool hasMask = maskAt + maskStride * height <= static_cast<int64_t>(size);
  if (!alpha && !hasMask) return image;
  for (int32_t y = 0; y < height; ++y) {
    // Stored row y is bottom-up, so it maps to image row height - 1 - y.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - y));
    for (int32_t x = 0; x < width; ++x) {
      if (alpha) {
        line[x] = (line[x] & 0x00FFFFFF) | (QRgb{p[pixelsAt + stride * y + 4 * x + 3]} << 24);
      } else if ((p[maskAt + maskStride * y + x / 8] >> (7 - x % 8)) & 1) {
        line[x] = 0;
      }
    }
  }
  return image;
}

QImage ReadIco(const std::vector<uint8_t>& data) {
  const size_t size = data.size();
  const uint8_t* p = data.data();
  if (size < 6) InvalidIcon("truncated header");
  // Reserved field 0 and type 1, as the ICO format has for icons.
  if (LoadU16LE(p) != 0 || LoadU16LE(p + 2) != 1) InvalidIcon("not an icon file");
  const uint16_t count = LoadU16LE(p + 4);
  if (count == 0) InvalidIcon("no images");
  // The 6-byte header is followed by one 16-byte directory entry per image.
  if (6 + size_t{count} * 16 > size) InvalidIcon("truncated directory");

  // The entry nearest 32 x 32, then the deepest; the first among equals.
  int best = -1, bestDistance = 0, bestDepth = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = p + 6 + 16 * i;
    const int w = e[0] == 0 ? 256 : e[0], h = e[1] == 0 ? 256 : e[1];
    // For example, 48 x 48 and 16 x 16 both give 32, so the deeper of the two wins.
    const int distance = std::abs(w - 32) + std::abs(h - 32);
    // Falls back to byte 2 when the bit-count field is 0.
    const int depth = LoadU16LE(e + 6) != 0 ? LoadU16LE(e + 6) : e[2];
    if (best < 0 || distance < bestDistance || (distance == bestDistance && depth > bestDepth))
      best = i, bestDistance = distance, bestDepth = depth;
  }
  const uint8_t* e = p + 6 + 16 * best;
  const uint32_t bytes = LoadU32LE(e + 8), offset = LoadU32LE(e + 12);
  // Written as a subtraction so that offset + bytes cannot overflow.
  if (offset > size || bytes > size - offset) InvalidIcon("image outside the file");
  const uint8_t* image = p + offset;
  // PNG entries are recognised by their signature, not by any directory field.
  if (bytes >= 8 && std::memcmp(image, kPngSignature, 8) == 0) return DecodePng(image, bytes);
  return DecodeDib(image, bytes);
}

}  // namespace

// bitmap_ exists from construction, so the members can dereference it without a check.
TIcon::TIcon() : bitmap_(std::make_unique<TBitmap>()) {}

TIcon::~TIcon() = default;

TIcon::TIcon(const TIcon& other)
    : TGraphic(other), data_(other.data_), bitmap_(std::make_unique<TBitmap>(*other.bitmap_)) {}

TIcon& TIcon::operator=(const TIcon& other) {
  if (this == &other) return *this;
  TGraphic::operator=(other);
  data_ = other.data_;
  *bitmap_ = *other.bitmap_;
  return *this;
}

int32_t TIcon::Width() const { return bitmap_->Width(); }
int32_t TIcon::Height() const { return bitmap_->Height(); }

void TIcon::LoadFromStream(TStream& stream) {
  // An empty stream leaves bytes empty, and the resulting null QImage empties the bitmap. The
  // decode runs before either member changes, so a throw keeps the old icon.
  std::vector<uint8_t> bytes = ReadPictureBytes(stream, kMaxFileSize, "Icon image");
  const QImage image = bytes.empty() ? QImage() : ReadIco(bytes);
  SetBitmapImage(*bitmap_, image);
  data_ = std::move(bytes);
}

void TIcon::SaveToStream(TStream& stream) const {
  // Saves the original file bytes, not a re-encoding of the decoded bitmap.
  stream.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

std::unique_ptr<TGraphic> TIcon::Clone() const { return std::make_unique<TIcon>(*this); }

// Drawn as the decoded bitmap, which every canvas draws itself.
void TIcon::Paint(TCanvas& canvas, const TRect& rect) const { canvas.StretchDraw(rect, *bitmap_); }

}  // namespace quillet
