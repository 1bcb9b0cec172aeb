// Recording metafiles: a picture drawn into a new metafile becomes one
// stretch-bits record holding its pixels, in the enhanced or the placeable
// Windows form.
#include <algorithm>

#include "platform/core/arith.h"
#include "platform/core/byte_order.h"
#include "platform/core/stream.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/emf_writer.h"
#include "platform/gfx/metafile.h"

namespace quillet {

namespace {

// The file header that a saved bitmap starts with; Dib drops it so the bytes begin with the info
// header that both record forms embed.
constexpr size_t kBitmapFileHeader = 14;
constexpr uint16_t kMetaSetWindowOrg = 0x020B, kMetaSetWindowExt = 0x020C, kMetaStretchDib = 0x0F43;
constexpr uint32_t kPlaceableSignature = 0x9AC6CDD7;

// The picture's pixels as a 24-bit device-independent bitmap (a bitmap file
// without its file header), on white where the picture is transparent.
std::vector<uint8_t> Dib(const TGraphic& picture, int32_t width, int32_t height) {
  TBitmap bitmap(width, height);
  bitmap.Canvas().Draw(0, 0, picture);
  bitmap.SetPixelFormat(pf24bit);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  std::vector<uint8_t> bytes = stream.Bytes();
  bytes.erase(bytes.begin(), bytes.begin() + kBitmapFileHeader);
  return bytes;
}

// Offsets count from the record's start: the 80-byte fixed part, the 40-byte info header at 80,
// and the pixels at 120, whose size is the DIB less its info header.
std::vector<uint8_t> EnhancedFile(const std::vector<uint8_t>& dib, int32_t width, int32_t height) {
  constexpr uint32_t kFixed = 80, kInfoSize = 40;
  TEmfWriter out;
  out.Begin(EMR_STRETCHDIBITS);
  out.Rect({0, 0, width - 1, height - 1});
  // Destination and source origins are 0, then the source size; the destination size after the
  // raster operation is the same, so nothing is stretched.
  for (int32_t v : {0, 0, 0, 0, width, height}) out.I32(v);
  out.U32(kFixed);
  out.U32(kInfoSize);
  out.U32(kFixed + kInfoSize);
  out.U32(static_cast<uint32_t>(dib.size() - kInfoSize));
  out.U32(0);  // colours are RGB values
  out.U32(kSrcCopy);
  out.I32(width);
  out.I32(height);
  out.Bytes(dib);
  // The frame is the pixel size at 96 per inch in 0.01 mm; a width of 96 gives exactly
  // kHundredthMMPerInchValue.
  return out.Finish({0, 0, width - 1, height - 1},
                    {0, 0, MulDiv(width, kHundredthMMPerInchValue, TMetafile::kScreenPixelsPerInch),
                     MulDiv(height, kHundredthMMPerInchValue, TMetafile::kScreenPixelsPerInch)});
}

std::vector<uint8_t> PlaceableFile(const std::vector<uint8_t>& dib, int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  AppendU32LE(out, kPlaceableSignature);
  AppendU16LE(out, 0);
  for (int32_t v : {0, 0, width, height}) AppendU16LE(out, static_cast<uint16_t>(v));
  AppendU16LE(out, static_cast<uint16_t>(TMetafile::kScreenPixelsPerInch));
  AppendU32LE(out, 0);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten 16-bit words written so far, so k stays even and k + 1 is
  // always in range.
  for (size_t k = 0; k < out.size(); k += 2) sum ^= static_cast<uint16_t>(out[k] | out[k + 1] << 8);
  AppendU16LE(out, sum);

  std::vector<uint8_t> records;
  // Each record starts with its size in 16-bit words, counting this 3-word start, then its
  // function.
  const auto begin = [&records](uint32_t words, uint16_t function) {
    AppendU32LE(records, words);
    AppendU16LE(records, function);
  };
  begin(5, kMetaSetWindowOrg);
  AppendU16LE(records, 0);
  AppendU16LE(records, 0);
  begin(5, kMetaSetWindowExt);
  // The parameters are stored in reverse, so height comes before width.
  AppendU16LE(records, static_cast<uint16_t>(height));
  AppendU16LE(records, static_cast<uint16_t>(width));
  const uint32_t dibWords = static_cast<uint32_t>((dib.size() + 1) / 2);
  // 3 header words, 2 for the raster operation, 1 for colour usage, 8 for sizes and origins, then
  // the DIB in words: a 57-byte DIB gives 29 words and 43 in all.
  const uint32_t stretchWords = 3 + 2 + 1 + 8 + dibWords;
  begin(stretchWords, kMetaStretchDib);
  AppendU32LE(records, kSrcCopy);
  AppendU16LE(records, 0);  // colours are RGB values
  for (int32_t v : {height, width, 0, 0, height, width, 0, 0}) AppendU16LE(records, static_cast<uint16_t>(v));
  records.insert(records.end(), dib.begin(), dib.end());
  // Pads an odd DIB so every record, and records.size(), stays a whole number of words.
  if (dib.size() % 2) records.push_back(0);
  begin(3, 0);  // end of file

  const uint32_t totalWords = static_cast<uint32_t>(9 + records.size() / 2);
  AppendU16LE(out, 1);  // in memory
  AppendU16LE(out, 9);  // header words
  AppendU16LE(out, 0x0300);
  AppendU32LE(out, totalWords);
  AppendU16LE(out, 0);  // objects
  // The largest record's size, which is always the stretch record's.
  AppendU32LE(out, stretchWords);
  AppendU16LE(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace

TMetafile TMetafile::Record(const TGraphic& picture, bool enhanced) {
  TMetafile metafile;
  const int32_t width = picture.Width(), height = picture.Height();
  // A Windows metafile's sizes are 16-bit.
  if (picture.Empty() || width <= 0 || height <= 0 || int64_t{width} * height > TBitmap::kMaxPixels ||
      (!enhanced && std::max(width, height) > INT16_MAX))
    return metafile;
  const std::vector<uint8_t> dib = Dib(picture, width, height);
  metafile.SetData(enhanced ? EnhancedFile(dib, width, height) : PlaceableFile(dib, width, height));
  return metafile;
}

TMetafile TMetafile::AsWindowsMetafile() const {
  if (!enhanced_) return *this;
  // Playback through StretchDraw draws the enhanced picture into a bitmap; Record can still return
  // an empty metafile when a side exceeds INT16_MAX.
  if (!Playable() || width_ <= 0 || height_ <= 0) return {};
  TBitmap bitmap(width_, height_);
  bitmap.Canvas().StretchDraw({0, 0, width_, height_}, *this);
  return Record(bitmap, false);
}

}  // namespace quillet
