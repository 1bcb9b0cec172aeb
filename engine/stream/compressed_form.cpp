#include "engine/stream/compressed_form.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quillet {

namespace {

// Deflate never shrinks data by more than about 1032:1 (258-byte matches in
// about two bits each); a length that would need more than this of the bytes
// left cannot be honest.
constexpr int64_t kMaxRatio = 1040;
constexpr int64_t kRatioSlack = 1024;
constexpr size_t kReadBlock = 64 * 1024;
constexpr size_t kWriteBlock = 1024 * 1024;

int ZlibLevel(TCompressionLevel level) {
  switch (level) {
    case TCompressionLevel::clNone: return Z_NO_COMPRESSION;
    case TCompressionLevel::clFastest: return Z_BEST_SPEED;
    case TCompressionLevel::clMax: return Z_BEST_COMPRESSION;
    case TCompressionLevel::clDefault: break;
  }
  return Z_DEFAULT_COMPRESSION;
}

[[noreturn]] void Corrupt(const char* what, TDocumentFault fault = TDocumentFault::dfDamaged) {
  throw EDecompressionError(std::string("Invalid compressed document: ") + what, fault);
}

// Whether two bytes begin a zlib stream: deflate with a window zlib can
// take, and the header's check.
bool IsZlibHeader(uint8_t cmf, uint8_t flg) {
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

// Ends the inflater on every way out.
struct InflateGuard {
  z_stream* z;
  ~InflateGuard() { inflateEnd(z); }
};

}  // namespace

void CompressDVF(TMemoryStream& stream, TCompressionLevel level) {
  const std::vector<uint8_t>& source = stream.Bytes();
  if (static_cast<int64_t>(source.size()) > kMaxCompressedDocumentSize)
    throw ECompressionError("Document too large to compress");

  z_stream z{};
  if (deflateInit(&z, ZlibLevel(level)) != Z_OK) throw ECompressionError("Compression error");
  const uLong bound = deflateBound(&z, static_cast<uLong>(source.size()));
  // Length field and zlib stream are built aside; the stream changes only at the end.
  std::vector<uint8_t> out;
  try {
    out.resize(4 + bound);
  } catch (const std::bad_alloc&) {
    deflateEnd(&z);
    throw ECompressionError("Compression error");
  }
  z.next_in = const_cast<Bytef*>(source.data());
  z.avail_in = static_cast<uInt>(source.size());
  z.next_out = out.data() + 4;
  z.avail_out = static_cast<uInt>(bound);
  const int rc = deflate(&z, Z_FINISH);
  const uLong written = z.total_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw ECompressionError("Compression error");
  out.resize(4 + written);
  const auto length = static_cast<uint32_t>(source.size());
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));

  stream = TMemoryStream(std::move(out));
  stream.Seek(0, TSeekOrigin::soEnd);
}

TMemoryStream UnCompressDVF(TStream& source) {
  const int32_t length = ReadI32(source);
  const int64_t left = source.Remaining();
  // left is bounded before it is multiplied; beyond the limit the ratio cannot bite.
  if (length < 0 || (left < kMaxCompressedDocumentSize && length > left * kMaxRatio + kRatioSlack))
    Corrupt("length out of range", TDocumentFault::dfNotADocument);
  if (length > kMaxCompressedDocumentSize)
    Corrupt("the document is larger than the largest taken", TDocumentFault::dfTooLarge);

  // Room for the whole document is taken at once but filled a block at a
  // time: the pages of a length that the stream does not live up to are
  // never touched.
  const auto size = static_cast<size_t>(length);
  std::vector<uint8_t> document;
  document.reserve(size);
  std::vector<uint8_t> input(kReadBlock);
  // Output beyond the recorded length lands here and is refused.
  uint8_t overflow = 0;

  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EDecompressionError("Decompression error");
  InflateGuard guard{&z};
  for (;;) {
    if (z.avail_in == 0) {
      const int64_t n = source.Read(input.data(), static_cast<int64_t>(input.size()));
      if (n <= 0) Corrupt("truncated", TDocumentFault::dfTruncated);
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(n);
      // Random bytes are told from a damaged document by the header.
      if (z.total_in == 0 && n >= 2 && !IsZlibHeader(input[0], input[1]))
        Corrupt("not a zlib stream", TDocumentFault::dfNotADocument);
    }
    if (z.avail_out == 0) {
      const size_t filled = document.size();
      if (filled < size) {
        // Within the reserved room: the block's address stays put.
        const size_t block = std::min(kWriteBlock, size - filled);
        document.resize(filled + block);
        z.next_out = document.data() + filled;
        z.avail_out = static_cast<uInt>(block);
      } else {
        z.next_out = &overflow;
        z.avail_out = 1;
      }
    }
    const int rc = inflate(&z, Z_NO_FLUSH);
    if (z.total_out > size) Corrupt("longer than its recorded length");
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) Corrupt(z.msg != nullptr ? z.msg : "zlib error");
  }
  if (z.total_out != size) Corrupt("shorter than its recorded length");
  uint8_t extra = 0;
  if (z.avail_in != 0 || source.Read(&extra, 1) != 0) Corrupt("data after the end");

  return TMemoryStream(std::move(document));
}

void UnCompressDVF(TStream& source, TStream& dest) {
  const TMemoryStream document = UnCompressDVF(source);
  dest.WriteBuffer(document.Bytes().data(), static_cast<int64_t>(document.Bytes().size()));
}

}  // namespace quillet
