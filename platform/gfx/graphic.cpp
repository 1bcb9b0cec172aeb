/*
 * Implements TBitmap over a QImage held in TBitmapImage, along with its BMP reading and writing,
 * the class-name registry that creates graphics, and the Qt-side accessors. Methods that read or
 * replace pixels call Settle first so a painting canvas finishes, and drawing paths call
 * MakeDrawable so paletted images become RGB32. Loading goes through ReadBmp, which checks
 * headers, palette and offsets before decoding rows into Indexed8 or 32-bit images. Saving goes
 * through WriteBmp with a 40-byte header. Transparent drawing masks the key colour into an ARGB32
 * copy, cached by image key and colour.
 */
#include "platform/gfx/graphic.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <vector>

#include "platform/core/byte_order.h"
#include "platform/gfx/icon.h"
#include "platform/gfx/jpeg_image.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/qt_bitmap.h"
#include "platform/gfx/qt_canvas.h"

namespace quillet {

// The pixels behind a TBitmap, with the canvas that draws into them.
class TBitmapImage {
 public:
  // A null image means the bitmap is Empty, and its width and height then read as 0.
  QImage image;  // null when empty
  // The depth reported and written on save. Paletted depths are held as Indexed8 and the others in
  // 32-bit QImage formats, and SaveToStream converts when the two disagree.
  TPixelFormat format = pf24bit;
  // Created lazily by TBitmap::Canvas over the image; its before-begin hook runs MakeDrawable.
  std::unique_ptr<TQtCanvas> canvas;
  // The last picture prepared for transparent drawing.
  QImage masked;
  // The cacheKey of the image the masked copy was built from; when the image changes its key
  // changes, so the cache is rebuilt.
  qint64 maskedKey = 0;
  TColor maskedColor = clNone;

  // Drawing on the canvas is finished, so the pixels can be read or replaced.
  void Settle() {
    // Ends any painting the canvas has begun on the image, so reads and replacements see the
    // finished pixels.
    if (canvas) canvas->EndPaint();
  }
  // Paletted images become 24-bit: Qt draws only on full-colour images.
  void MakeDrawable() {
    if (image.isNull()) return;
    // Mono and Indexed8 turn into RGB32 and the reported format becomes pf24bit, so a chosen
    // paletted depth is lost once the bitmap is drawn on.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono) {
      image = image.convertToFormat(QImage::Format_RGB32);
      format = pf24bit;
    } else if (image.format() == QImage::Format_ARGB32) {
      // Straight-alpha ARGB32 becomes premultiplied for painting; the reported format is left as
      // it was.
      image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
  }
};

// Reads the rest of the stream into memory. A remaining size over maxSize, or a stream error,
// becomes EInvalidGraphic with a message prefixed by kind; an empty remainder gives no bytes.
std::vector<uint8_t> ReadPictureBytes(TStream& stream, int64_t maxSize, const char* kind) {
  const std::string prefix = std::string(kind) + " is not valid: ";
  std::vector<uint8_t> bytes;
  try {
    const int64_t size = stream.Remaining();
    if (size > maxSize) throw EInvalidGraphic(prefix + "file too large");
    if (size > 0) {
      bytes.resize(static_cast<size_t>(size));
      stream.ReadBuffer(bytes.data(), size);
    }
  } catch (const EStreamError& e) {
    throw EInvalidGraphic(prefix + e.what());
  }
  return bytes;
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) const {
  // Written beside the target and renamed over it only when complete.
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

// ---------------------------------------------------------------- registry

namespace {

// Maps class names to factories. The four built-in classes are present from first use, and
// RegisterGraphicClass may replace them or add more.
std::map<std::string, TGraphicFactory, std::less<>>& Registry() {
  static std::map<std::string, TGraphicFactory, std::less<>> registry = {
      {"TBitmap", []() -> std::unique_ptr<TGraphic> { return std::make_unique<TBitmap>(); }},
      {"TIcon", []() -> std::unique_ptr<TGraphic> { return std::make_unique<TIcon>(); }},
      {"TMetafile", []() -> std::unique_ptr<TGraphic> { return std::make_unique<TMetafile>(); }},
      {"TJPEGImage", []() -> std::unique_ptr<TGraphic> { return std::make_unique<TJPEGImage>(); }},
  };
  return registry;
}

}  // namespace

void RegisterGraphicClass(std::string_view className, TGraphicFactory factory) {
  // Registering the same name again overwrites the earlier factory.
  Registry()[std::string(className)] = factory;
}

std::unique_ptr<TGraphic> CreateGraphic(std::string_view className) {
  const auto& registry = Registry();
  const auto it = registry.find(className);
  // Unknown names and names registered with an empty factory both yield nullptr.
  return it == registry.end() || !it->second ? nullptr : it->second();
}

// ---------------------------------------------------------------- BMP form

namespace {

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

[[noreturn]] void InvalidBitmap(const char* why) { throw EInvalidGraphic(std::string("Bitmap image is not valid: ") + why); }


// Reports a short read as an invalid bitmap with the given reason instead of returning partial
// data.
void ReadExactly(TStream& s, void* buf, int64_t n, const char* what) {
  if (s.Read(buf, n) != n) InvalidBitmap(what);
}

// One colour component from a bit-field mask, scaled to 0..255.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  // The shift is the position of the lowest set bit, and max is the mask shifted down. For
  // example, mask 0x03E0 gives shift 5 and max 31.
  explicit Field(uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  // Scales linearly to 0..255, truncating: a 5-bit value 16 gives 16*255/31 = 131. An absent mask
  // yields 0.
  int Get(uint32_t v) const { return max == 0 ? 0 : static_cast<int>(((v & mask) >> shift) * 255u / max); }
};

// The header fields ReadBmp gathers. The height is made positive, and topDown records that the
// stored height was negative.
struct BmpHeader {
  int32_t width = 0, height = 0;
  bool topDown = false;
  uint16_t bitCount = 0;
  uint32_t compression = BI_RGB;
  uint32_t sizeImage = 0;
  // Red, green, blue and alpha masks, in that order.
  uint32_t masks[4] = {0, 0, 0, 0};
  // True only for 32-bit pixels with a non-zero alpha mask.
  bool alphaMask = false;
  // Padded with black to 1 << bitCount entries for paletted depths.
  QList<QRgb> palette;
};

// Decodes BI_RLE8 or BI_RLE4 into palette indexes. The image must already be height rows tall and
// filled, since pixels the data skips are left as they are.
void DecodeRle(const std::vector<uint8_t>& data, bool rle4, QImage& img, int32_t height) {
  // RLE rows run bottom-up; pixels that would fall outside the image are dropped.
  const int32_t width = img.width();
  int32_t x = 0, row = 0;  // row counts from the bottom
  size_t i = 0;
  // Writes one index at (x, row) and advances x even when the pixel is clipped, so a run past the
  // right edge uses up its pixels without wrapping to the next row.
  auto put = [&](uint8_t index) {
    if (x < width && row < height) img.scanLine(height - 1 - row)[x] = index;
    ++x;
  };
  // Stops when fewer than two bytes remain or when the rows are used up.
  while (i + 1 < data.size() && row < height) {
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      // In RLE4 a run alternates the high and low nibble of value: count 3 with value 0x12 gives
      // 1, 2, 1.
      for (int n = 0; n < count; ++n) put(rle4 ? ((n & 1) ? (value & 0x0F) : (value >> 4)) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      // A delta missing its two bytes ends decoding quietly instead of failing.
      if (i + 1 >= data.size()) break;
      x += data[i];
      row += data[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
      // RLE4 packs two pixels a byte, so 5 pixels need 3 bytes.
      const size_t bytes = rle4 ? (value + 1u) / 2 : value;
      if (i + bytes > data.size()) InvalidBitmap("truncated RLE data");
      for (int n = 0; n < value; ++n) {
        const uint8_t b = data[i + (rle4 ? n / 2 : n)];
        put(rle4 ? ((n & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      // Rounds the bytes consumed up to an even count: 3 bytes advance 4.
      i += (bytes + 1) & ~size_t{1};
    }
  }
}

// The core header size and the info header size with its longer extensions; any other size is
// refused.
bool IsInfoHeaderSize(uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The width and height the info header gives (ih from its size field on),
// the height made positive.
struct BmpSize {
  int32_t width = 0, height = 0;
  bool topDown = false;
};

// The 12-byte core header stores unsigned 16-bit dimensions at offsets 4 and 6. The others store
// signed 32-bit ones at 4 and 8, where a negative height means rows run top-down.
BmpSize ReadBmpSize(const uint8_t* ih, uint32_t headerSize) {
  BmpSize size;
  if (headerSize == 12) {
    size.width = LoadU16LE(ih + 4);
    size.height = LoadU16LE(ih + 6);
  } else {
    size.width = static_cast<int32_t>(LoadU32LE(ih + 4));
    size.height = static_cast<int32_t>(LoadU32LE(ih + 8));
  }
  // INT32_MIN is rejected because negating it would overflow.
  if (size.height == INT32_MIN || size.width <= 0 || size.height == 0) InvalidBitmap("bad dimensions");
  if (size.height < 0) {
    size.topDown = true;
    size.height = -size.height;
  }
  return size;
}

struct LoadedBitmap {
  QImage image;
  TPixelFormat format;
};

// Reads one BMP from the stream's current position. Offsets in the file are measured from that
// start, and available caps them so no header can point past the stream's end.
LoadedBitmap ReadBmp(TStream& s) {
  const int64_t start = s.GetPosition();
  const int64_t available = s.GetSize() - start;
  uint8_t fh[14];
  if (available < 14) InvalidBitmap("truncated file header");
  ReadExactly(s, fh, 14, "truncated file header");
  if (fh[0] != 'B' || fh[1] != 'M') InvalidBitmap("no BM signature");
  // Where the pixels start, measured from the file header's start; checked against the headers and
  // palette read below.
  const uint32_t offBits = LoadU32LE(fh + 10);

  // Zeroed so that fields beyond a shorter header read as 0.
  uint8_t ih[124] = {};
  ReadExactly(s, ih, 4, "truncated info header");
  const uint32_t headerSize = LoadU32LE(ih);
  if (!IsInfoHeaderSize(headerSize)) InvalidBitmap("unsupported info header size");
  // headerSize was validated first, so headerSize - 4 cannot underflow and the read fits the
  // 124-byte buffer.
  ReadExactly(s, ih + 4, headerSize - 4, "truncated info header");

  BmpHeader h;
  uint16_t planes;
  uint32_t colorsUsed = 0;
  // Core headers carry only planes and bit count; for them compression stays BI_RGB and colorsUsed
  // stays 0.
  if (headerSize == 12) {
    planes = LoadU16LE(ih + 8);
    h.bitCount = LoadU16LE(ih + 10);
  } else {
    planes = LoadU16LE(ih + 12);
    h.bitCount = LoadU16LE(ih + 14);
    h.compression = LoadU32LE(ih + 16);
    h.sizeImage = LoadU32LE(ih + 20);
    colorsUsed = LoadU32LE(ih + 32);
  }
  if (planes != 1) InvalidBitmap("plane count is not 1");
  const BmpSize size = ReadBmpSize(ih, headerSize);
  h.width = size.width;
  h.height = size.height;
  h.topDown = size.topDown;
  // Bounds both sides and the area before anything is allocated.
  if (h.width > TBitmap::kMaxSide || h.height > TBitmap::kMaxSide || int64_t{h.width} * h.height > TBitmap::kMaxPixels)
    InvalidBitmap("dimensions too large");
  switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: InvalidBitmap("unsupported bits per pixel");
  }
  // RLE8 needs 8-bit pixels, RLE4 needs 4-bit, and bit fields need 16 or 32-bit; any other
  // combination fails.
  const bool compressionFits = h.compression == BI_RGB || (h.compression == BI_RLE8 && h.bitCount == 8) ||
                               (h.compression == BI_RLE4 && h.bitCount == 4) ||
                               (h.compression == BI_BITFIELDS && (h.bitCount == 16 || h.bitCount == 32));
  if (!compressionFits) InvalidBitmap("unsupported compression");
  // DecodeRle writes rows bottom-up only, so top-down RLE is refused.
  if (h.topDown && (h.compression == BI_RLE8 || h.compression == BI_RLE4)) InvalidBitmap("top-down RLE bitmap");

  // Counts the bytes used by the headers, masks and palette, so offBits can be checked not to
  // overlap them.
  int64_t offset = 14 + headerSize;
  if (h.compression == BI_BITFIELDS) {
    // A 40-byte header has its three masks stored after it in the file. Larger headers hold them
    // at byte 40 within the header, with alpha at 52 from the 56-byte header on.
    if (headerSize == 40) {
      uint8_t m[12];
      ReadExactly(s, m, 12, "truncated colour masks");
      offset += 12;
      for (int k = 0; k < 3; ++k) h.masks[k] = LoadU32LE(m + 4 * k);
    } else {
      for (int k = 0; k < 3; ++k) h.masks[k] = LoadU32LE(ih + 40 + 4 * k);
      if (headerSize >= 56) h.masks[3] = LoadU32LE(ih + 52);
    }
  } else if (h.bitCount == 16) {
    // Plain 16-bit pixels are 5-5-5: red 0x7C00, green 0x03E0, blue 0x001F.
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (h.bitCount == 32 && headerSize >= 56) {
    h.masks[3] = LoadU32LE(ih + 52);  // an alpha mask may come with plain 32-bit pixels
  }
  h.alphaMask = h.bitCount == 32 && h.masks[3] != 0;

  if (h.bitCount <= 8) {
    const uint32_t maxColors = 1u << h.bitCount;
    // A colorsUsed of 0 means the full palette for the depth, so 8-bit gives 256 entries.
    const uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
    if (count > maxColors) InvalidBitmap("palette larger than the pixel depth allows");
    // Core palettes store 3 bytes per colour and the others 4, with a padding byte; each entry is
    // blue, green, red.
    const uint32_t entry = headerSize == 12 ? 3 : 4;
    // Checked against available before reading, so the palette cannot run past the stream's end.
    if (offset + int64_t{count} * entry > available) InvalidBitmap("truncated palette");
    std::vector<uint8_t> pal(count * entry);
    ReadExactly(s, pal.data(), static_cast<int64_t>(pal.size()), "truncated palette");
    offset += static_cast<int64_t>(pal.size());
    for (uint32_t k = 0; k < count; ++k)
      h.palette.push_back(qRgb(pal[k * entry + 2], pal[k * entry + 1], pal[k * entry]));
    // Indexes past the palette read as black.
    while (h.palette.size() < static_cast<qsizetype>(maxColors)) h.palette.push_back(qRgb(0, 0, 0));
  }
  // offBits must lie after the headers and palette and within the stream. The stream is then moved
  // there, skipping any gap.
  if (offBits < offset || offBits > available) InvalidBitmap("pixel data offset out of range");
  s.SetPosition(start + offBits);

  // Rows are padded to 4 bytes: a width of 5 at 24 bits gives (120+31)/32*4 = 16 bytes.
  const int64_t stride = ((int64_t{h.width} * h.bitCount + 31) / 32) * 4;
  const int64_t remaining = available - offBits;
  LoadedBitmap out;
  out.format = h.bitCount == 1    ? pf1bit
               : h.bitCount == 4  ? pf4bit
               : h.bitCount == 8  ? pf8bit
               : h.bitCount == 32 ? pf32bit
                                  : pf24bit;

  if (h.compression == BI_RLE4 || h.compression == BI_RLE8) {
    // sizeImage is used only when it is non-zero and within the remaining bytes; otherwise the
    // whole remainder is read.
    const int64_t size = h.sizeImage != 0 && h.sizeImage <= remaining ? h.sizeImage : remaining;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    ReadExactly(s, data.data(), size, "truncated pixel data");
    out.image = QImage(h.width, h.height, QImage::Format_Indexed8);
    if (out.image.isNull()) InvalidBitmap("out of memory");
    out.image.setColorTable(h.palette);
    // Pixels the RLE data never writes keep palette index 0.
    out.image.fill(0);
    DecodeRle(data, h.compression == BI_RLE4, out.image, h.height);
    return out;
  }

  // Every row whole, though the last may lack its padding.
  const int64_t rowBytes = (int64_t{h.width} * h.bitCount + 7) / 8;
  // A width of 5 at 24 bits over 3 rows needs 16*2 + 15 = 47 bytes.
  const int64_t needed = stride * (h.height - 1) + rowBytes;
  if (needed > remaining) InvalidBitmap("truncated pixel data");
  std::vector<uint8_t> data(static_cast<size_t>(needed));
  ReadExactly(s, data.data(), needed, "truncated pixel data");
  // When the last row's padding is present it is skipped too, leaving the stream just after the
  // full pixel block.
  if (stride * h.height <= remaining) s.Seek(stride * h.height - needed, TSeekOrigin::soCurrent);

  const bool paletted = h.bitCount <= 8;
  const QImage::Format fmt = paletted      ? QImage::Format_Indexed8
                             : h.alphaMask ? QImage::Format_ARGB32
                                           : QImage::Format_RGB32;
  out.image = QImage(h.width, h.height, fmt);
  if (out.image.isNull()) InvalidBitmap("out of memory");
  if (paletted) out.image.setColorTable(h.palette);
  // The colour masks are used for 16-bit and bit-field pixels. Plain 32-bit pixels use only the
  // alpha mask, and the other depths use none.
  const Field r(h.masks[0]), g(h.masks[1]), b(h.masks[2]), a(h.masks[3]);
  const bool plain32 = h.bitCount == 32 && h.compression == BI_RGB;
  for (int32_t y = 0; y < h.height; ++y) {
    const uint8_t* src = data.data() + stride * y;
    // Bottom-up files fill the image from its last row, so file row 0 lands on row height-1.
    uchar* dst = out.image.scanLine(h.topDown ? y : h.height - 1 - y);
    auto* rgb = reinterpret_cast<QRgb*>(dst);
    for (int32_t x = 0; x < h.width; ++x) {
      switch (h.bitCount) {
        // 1-bit pixels are packed most significant bit first, and 4-bit pixels high nibble first.
        case 1: dst[x] = (src[x / 8] >> (7 - x % 8)) & 1; break;
        case 4: dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4); break;
        case 8: dst[x] = src[x]; break;
        case 16: {
          const uint32_t v = LoadU16LE(src + 2 * x);
          rgb[x] = qRgb(r.Get(v), g.Get(v), b.Get(v));
          break;
        }
        case 24: rgb[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
        default: {
          const uint32_t v = LoadU32LE(src + 4 * x);
          if (plain32)
            rgb[x] = qRgba(src[4 * x + 2], src[4 * x + 1], src[4 * x], h.alphaMask ? a.Get(v) : 255);
          else
            rgb[x] = qRgba(r.Get(v), g.Get(v), b.Get(v), h.alphaMask ? a.Get(v) : 255);
          break;
        }
      }
    }
  }
  if (h.alphaMask) {
    // Writers that fill the alpha bytes with zeros mean an opaque picture.
    bool anyAlpha = false;
    for (int32_t y = 0; y < h.height && !anyAlpha; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(out.image.constScanLine(y));
      for (int32_t x = 0; x < h.width && !anyAlpha; ++x) anyAlpha = qAlpha(line[x]) != 0;
    }
    if (!anyAlpha) {
      for (int32_t y = 0; y < h.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.image.scanLine(y));
        for (int32_t x = 0; x < h.width; ++x) line[x] |= 0xFF000000;
      }
      // With no non-zero alpha anywhere, every pixel is made opaque and the image dropped to
      // RGB32, while the reported format stays pf32bit.
      out.image = out.image.convertToFormat(QImage::Format_RGB32);
    }
  }
  return out;
}

void PutU16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void PutU32(std::vector<uint8_t>& v, uint32_t x) {
  for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(x >> (8 * k)));
}

// Writes a bottom-up BI_RGB bitmap at the given depth. Paletted depths expect an Indexed8 image
// and write 1 << bits palette entries, padding missing ones with black.
void WriteBmp(TStream& s, const QImage& image, TPixelFormat format) {
  const int32_t w = image.width(), h = image.height();
  const uint16_t bits = format == pf1bit    ? 1
                        : format == pf4bit  ? 4
                        : format == pf8bit  ? 8
                        : format == pf32bit ? 32
                                            : 24;
  const bool paletted = bits <= 8;
  const uint32_t colors = paletted ? 1u << bits : 0;
  const uint32_t stride = static_cast<uint32_t>(((int64_t{w} * bits + 31) / 32) * 4);
  // Pixel data starts after the 14-byte file header, the 40-byte info header and the palette:
  // 8-bit gives 14+40+1024 = 1078.
  const uint32_t offBits = 14 + 40 + colors * 4;
  const uint32_t imageSize = stride * static_cast<uint32_t>(h);

  std::vector<uint8_t> head;
  head.reserve(offBits);
  head.push_back('B');
  head.push_back('M');
  PutU32(head, offBits + imageSize);
  PutU32(head, 0);
  PutU32(head, offBits);
  PutU32(head, 40);
  PutU32(head, static_cast<uint32_t>(w));
  PutU32(head, static_cast<uint32_t>(h));
  PutU16(head, 1);
  PutU16(head, bits);
  PutU32(head, BI_RGB);
  PutU32(head, imageSize);
  PutU32(head, 3780);  // 96 pixels per inch
  PutU32(head, 3780);
  PutU32(head, colors);
  PutU32(head, 0);
  if (paletted) {
    const QList<QRgb> table = image.colorTable();
    for (uint32_t k = 0; k < colors; ++k) {
      const QRgb c = k < static_cast<uint32_t>(table.size()) ? table[k] : qRgb(0, 0, 0);
      head.push_back(static_cast<uint8_t>(qBlue(c)));
      head.push_back(static_cast<uint8_t>(qGreen(c)));
      head.push_back(static_cast<uint8_t>(qRed(c)));
      head.push_back(0);
    }
  }
  s.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));

  std::vector<uint8_t> row(stride);
  for (int32_t y = h - 1; y >= 0; --y) {
    // Cleared for each row so the packed depths can OR bits in and the padding stays zero.
    std::fill(row.begin(), row.end(), 0);
    const uchar* src = image.constScanLine(y);
    const auto* rgb = reinterpret_cast<const QRgb*>(src);
    for (int32_t x = 0; x < w; ++x) {
      switch (bits) {
        case 1: row[x / 8] |= static_cast<uint8_t>((src[x] & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= static_cast<uint8_t>((src[x] & 0x0F) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = src[x]; break;
        case 24:
          row[3 * x] = static_cast<uint8_t>(qBlue(rgb[x]));
          row[3 * x + 1] = static_cast<uint8_t>(qGreen(rgb[x]));
          row[3 * x + 2] = static_cast<uint8_t>(qRed(rgb[x]));
          break;
        // 32-bit rows keep the alpha byte in the fourth position of each pixel.
        default:
          row[4 * x] = static_cast<uint8_t>(qBlue(rgb[x]));
          row[4 * x + 1] = static_cast<uint8_t>(qGreen(rgb[x]));
          row[4 * x + 2] = static_cast<uint8_t>(qRed(rgb[x]));
          row[4 * x + 3] = static_cast<uint8_t>(qAlpha(rgb[x]));
          break;
      }
    }
    s.WriteBuffer(row.data(), stride);
  }
}

// The palette used when reducing to a paletted depth: black and white for 1 bit, the 16 colours in
// vga for 4 bits, and for 8 bits a 216-colour cube filled to 256 entries with greys.
QList<QRgb> StandardPalette(TPixelFormat format) {
  QList<QRgb> table;
  if (format == pf1bit) {
    table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  } else if (format == pf4bit) {
    static constexpr std::array<QRgb, 16> vga = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                                 0xFF008080, 0xFF808080, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                                 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    for (QRgb c : vga) table.push_back(c);
  } else {
    // 6 × 6 × 6 colour cube and a grey ramp.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) table.push_back(qRgb(r * 51, g * 51, b * 51));
    // The ramp adds 40 greys, k = 0..39, rising from 8 to 242 in steps of 6.
    for (int k = 0; table.size() < 256; ++k) table.push_back(qRgb(k * 6 + 8, k * 6 + 8, k * 6 + 8));
  }
  return table;
}

TColor ToTColor(QRgb c) {
  return RGB(static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)), static_cast<uint8_t>(qBlue(c)));
}

QRgb ToQRgb(TColor c) {
  c = ColorToRGB(c);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Throws on a negative side, a side over kMaxSide or an area over kMaxPixels; zero sides pass.
void CheckSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0 || width > TBitmap::kMaxSide || height > TBitmap::kMaxSide ||
      int64_t{width} * height > TBitmap::kMaxPixels)
    throw EInvalidGraphic("Bitmap dimensions out of range");
}

}  // namespace

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() : image_(std::make_unique<TBitmapImage>()) {}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(other),
      image_(std::make_unique<TBitmapImage>()),
      transparentColor_(other.transparentColor_),
      transparentMode_(other.transparentMode_) {
  // Settles the source first so its pending drawing is in the copied image. The canvas and the
  // masked cache are not copied.
  other.image_->Settle();
  image_->image = other.image_->image;
  image_->format = other.image_->format;
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  // Settles both bitmaps so the source's drawing is included and this bitmap's painting ends
  // before its image is replaced.
  other.image_->Settle();
  image_->Settle();
  TGraphic::operator=(other);
  image_->image = other.image_->image;
  image_->format = other.image_->format;
  transparentColor_ = other.transparentColor_;
  transparentMode_ = other.transparentMode_;
  return *this;
}

int32_t TBitmap::Width() const { return image_->image.width(); }
int32_t TBitmap::Height() const { return image_->image.height(); }
bool TBitmap::Empty() const { return image_->image.isNull(); }

// Keeps the pixels that still fit, copying row by row, and fills new areas with white or with the
// palette entry nearest white. A zero width or height empties the bitmap.
void TBitmap::SetSize(int32_t width, int32_t height) {
  CheckSize(width, height);
  image_->Settle();
  QImage& old = image_->image;
  if (width == old.width() && height == old.height()) return;
  if (width == 0 || height == 0) {
    old = QImage();
    return;
  }
  QImage next;
  // A null image starts as RGB32; an Indexed8 image keeps its format and its palette.
  if (old.isNull() || old.format() == QImage::Format_Indexed8) {
    next = QImage(width, height, old.isNull() ? QImage::Format_RGB32 : old.format());
    if (!old.isNull()) next.setColorTable(old.colorTable());
  } else {
    next = QImage(width, height, old.format());
  }
  if (next.isNull()) throw EInvalidGraphic("Bitmap dimensions out of range");
  if (next.format() == QImage::Format_Indexed8) {
    // New pixels take the palette entry nearest to white.
    const QList<QRgb> table = next.colorTable();
    int best = 0, bestDistance = INT32_MAX;
    for (int k = 0; k < table.size(); ++k) {
      // Distance from white is the summed shortfall of the three channels; the first entry with
      // the least distance wins.
      const int d = (255 - qRed(table[k])) + (255 - qGreen(table[k])) + (255 - qBlue(table[k]));
      if (d < bestDistance) best = k, bestDistance = d;
    }
    next.fill(static_cast<uint>(best));
  } else {
    next.fill(Qt::white);
  }
  if (!old.isNull()) {
    const int w = std::min(width, old.width()), h = std::min(height, old.height());
    // Indexed8 rows copy one byte a pixel, and other formats are copied as four bytes a pixel.
    const int bytes = next.format() == QImage::Format_Indexed8 ? w : w * 4;
    for (int y = 0; y < h; ++y) std::copy_n(old.constScanLine(y), bytes, next.scanLine(y));
  }
  old = std::move(next);
}

TPixelFormat TBitmap::PixelFormat() const { return image_->format; }

// Records the new depth even on an empty bitmap, so it applies to what is loaded into or saved
// from it later. Truecolour targets keep 32-bit pixels; paletted targets convert to Indexed8 with
// the standard palette, avoiding dithering.
void TBitmap::SetPixelFormat(TPixelFormat format) {
  image_->Settle();
  QImage& img = image_->image;
  const TPixelFormat was = image_->format;
  image_->format = format;
  if (img.isNull() || format == was) return;
  if (format == pf24bit || format == pf32bit) {
    // An image already in RGB32 or ARGB32 is left untouched; anything else, such as Indexed8,
    // becomes RGB32.
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
      img = img.convertToFormat(QImage::Format_RGB32);
    return;
  }
  img = img.convertToFormat(QImage::Format_Indexed8, StandardPalette(format), Qt::ThresholdDither | Qt::AvoidDither);
}

TColor TBitmap::GetPixel(int32_t x, int32_t y) const {
  image_->Settle();
  const QImage& img = image_->image;
  // Outside the image, or on an empty bitmap, the answer is clNone.
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return clNone;
  return ToTColor(img.pixel(x, y));
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor color) {
  image_->Settle();
  QImage& img = image_->image;
  // Coordinates outside the image are ignored. The image is made drawable first, so a paletted
  // bitmap becomes 24-bit here.
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
  image_->MakeDrawable();
  img.setPixel(x, y, ToQRgb(color));
}

TCanvas& TBitmap::Canvas() {
  // Created on first use. The hook makes the pixels drawable before each painting begins,
  // converting a paletted image to RGB32.
  if (!image_->canvas) {
    image_->canvas = std::make_unique<TQtCanvas>(image_->image);
    TBitmapImage* image = image_.get();
    image_->canvas->SetBeforeBegin([image] { image->MakeDrawable(); });
  }
  return *image_->canvas;
}

TColor TBitmap::TransparentColor() const {
  // tmFixed returns the stored colour. Otherwise the bottom-left pixel is the key, and an empty
  // bitmap has none.
  if (transparentMode_ == tmFixed) return transparentColor_;
  return Empty() ? clNone : GetPixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
  transparentColor_ = color;
  transparentMode_ = tmFixed;
}

TSize TBitmap::FileSize(TStream& stream) {
  const int64_t start = stream.GetPosition();
  // The file header, the info header's size and its two dimensions.
  uint8_t head[kFileSizeBytes];
  const int64_t got = stream.Read(head, kFileSizeBytes);
  stream.SetPosition(start);
  // The position is restored before validation, so even a failure leaves the stream where it was.
  if (got != kFileSizeBytes) InvalidBitmap("truncated header");
  if (head[0] != 'B' || head[1] != 'M') InvalidBitmap("no BM signature");
  const uint8_t* ih = head + 14;
  const uint32_t headerSize = LoadU32LE(ih);
  if (!IsInfoHeaderSize(headerSize)) InvalidBitmap("unsupported info header size");
  const BmpSize size = ReadBmpSize(ih, headerSize);
  return {size.width, size.height};
}

void TBitmap::LoadFromStream(TStream& stream) {
  LoadedBitmap loaded{QImage(), pf24bit};
  try {
    // An empty remainder loads an empty bitmap. The current image is replaced only after reading
    // succeeds, and stream errors become EInvalidGraphic.
    if (stream.Remaining() > 0) loaded = ReadBmp(stream);
  } catch (const EStreamError& e) {
    throw EInvalidGraphic(std::string("Bitmap image is not valid: ") + e.what());
  }
  image_->Settle();
  image_->image = std::move(loaded.image);
  image_->format = loaded.format;
}

void TBitmap::SaveToStream(TStream& stream) const {
  image_->Settle();
  const QImage& img = image_->image;
  if (img.isNull()) return;  // an empty bitmap is no bytes at all, and reads back from none
  const bool paletted = image_->format <= pf8bit;
  // A paletted depth held in 32-bit pixels, for example after drawing, is reduced to the standard
  // palette on save; truecolour is written from ARGB32.
  if (paletted && img.format() != QImage::Format_Indexed8)
    WriteBmp(stream, img.convertToFormat(QImage::Format_Indexed8, StandardPalette(image_->format)), image_->format);
  else
    WriteBmp(stream, paletted ? img : img.convertToFormat(QImage::Format_ARGB32), image_->format);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

void TBitmap::Paint(TCanvas& canvas, const TRect& rect) const { canvas.StretchDraw(rect, *this); }

// ---------------------------------------------------------------- Qt side

const QImage& BitmapImage(const TBitmap& bitmap) {
  // Settles first so the returned image includes any drawing done on the canvas.
  bitmap.Image().Settle();
  return bitmap.Image().image;
}

// Returns the bitmap's image. When the bitmap is transparent and has a key colour, it returns an
// ARGB32 copy whose key-coloured pixels are fully transparent, cached until the image or the
// colour changes.
QImage BitmapImageForDrawing(const TBitmap& bitmap) {
  TBitmapImage& d = bitmap.Image();
  d.Settle();
  if (!bitmap.Transparent() || d.image.isNull()) return d.image;
  const TColor color = bitmap.TransparentColor();
  if (color == clNone) return d.image;
  if (!d.masked.isNull() && d.maskedKey == d.image.cacheKey() && d.maskedColor == color) return d.masked;
  QImage masked = d.image.convertToFormat(QImage::Format_ARGB32);
  // Only the RGB bits are compared, so a pixel's alpha does not stop it matching the key.
  const QRgb key = ToQRgb(color) & 0xFFFFFF;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
  }
  d.masked = masked;
  d.maskedKey = d.image.cacheKey();
  d.maskedColor = color;
  return masked;
}

void SetBitmapImage(TBitmap& bitmap, const QImage& image) {
  // Replaces the bitmap's pixels from a Qt image, and a null image empties it. Sizes outside the
  // limits throw before anything changes. Monochrome and indexed images become Indexed8; others
  // become RGB32, or ARGB32 when they have alpha.
  TBitmapImage& d = bitmap.Image();
  d.Settle();
  if (image.isNull()) {
    d.image = QImage();
    return;
  }
  CheckSize(image.width(), image.height());
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
      d.image = image.convertToFormat(QImage::Format_Indexed8);
      // The depth follows the source's colour count: up to 2 colours gives pf1bit, up to 16 gives
      // pf4bit, and more gives pf8bit.
      d.format = image.colorCount() <= 2 ? pf1bit : image.colorCount() <= 16 ? pf4bit : pf8bit;
      break;
    default:
      d.image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      d.format = image.hasAlphaChannel() ? pf32bit : pf24bit;
      break;
  }
}

}  // namespace quillet
