/*
 * Builds an enhanced metafile in memory. Records are appended to body_ one after another, and each
 * record's size is patched in when the next Begin or Finish closes it. Finish then puts the fixed
 * header in front and the end record after. The header's record and handle counts come from
 * records_ and maxObject_, so every record must start with Begin and every object index must pass
 * through NoteObject before Finish.
 */
#include "platform/gfx/emf_writer.h"

#include <stdexcept>

#include "platform/core/byte_order.h"

namespace quillet {

namespace {

// A reference device of 1024 x 768 pixels on 270 x 203 mm: 96 pixels per inch.
constexpr int32_t kDevicePixelsX = 1024, kDevicePixelsY = 768, kDeviceMMX = 270, kDeviceMMY = 203;
// This is the byte count of the header exactly as Finish writes it.
constexpr uint32_t kHeaderSize = 108;
// The end record has five fields: type, size, palette entry count, palette offset and the size
// again.
constexpr uint32_t kEofSize = 20;

void SetU32LE(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  // The value is written in place, low byte first, so at + 4 must not pass the end of the buffer.
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

void TEmfWriter::Begin(uint32_t type) {
  // Closing the open record first means records never nest.
  CloseRecord();
  recordStart_ = body_.size();
  U32(type);
  // This is a size placeholder; CloseRecord fills it in four bytes into the record.
  U32(0);
}

void TEmfWriter::U16(uint16_t v) {
  body_.push_back(static_cast<uint8_t>(v));
  body_.push_back(static_cast<uint8_t>(v >> 8));
}

void TEmfWriter::U32(uint32_t v) { AppendU32LE(body_, v); }

void TEmfWriter::Rect(const TRect& r) {
  I32(r.Left);
  I32(r.Top);
  I32(r.Right);
  I32(r.Bottom);
}

void TEmfWriter::Bytes(std::span<const uint8_t> bytes) { body_.insert(body_.end(), bytes.begin(), bytes.end()); }

void TEmfWriter::Align() {
  while ((body_.size() - recordStart_) % 4 != 0) body_.push_back(0);
}

uint32_t TEmfWriter::RecordOffset() const { return static_cast<uint32_t>(body_.size() - recordStart_); }

void TEmfWriter::NoteObject(uint32_t index) { maxObject_ = std::max(maxObject_, index); }

void TEmfWriter::CloseRecord() {
  // SIZE_MAX marks that no record is open, so Finish without any Begin adds nothing here.
  if (recordStart_ == SIZE_MAX) return;
  Align();
  SetU32LE(body_, recordStart_ + 4, static_cast<uint32_t>(body_.size() - recordStart_));
  ++records_;
  recordStart_ = SIZE_MAX;
}

std::vector<uint8_t> TEmfWriter::Finish(const TRect& bounds, const TRect& frame) {
  CloseRecord();
  // The total is summed in 64 bits so that the check catches a body too large for the header's
  // 32-bit size field.
  const uint64_t total = uint64_t{kHeaderSize} + body_.size() + kEofSize;
  if (total > UINT32_MAX) throw std::length_error("metafile too large");
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(total));
  AppendU32LE(out, EMR_HEADER);
  AppendU32LE(out, kHeaderSize);
  for (int32_t v : {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, frame.Left, frame.Top, frame.Right,
                    frame.Bottom})
    AppendU32LE(out, static_cast<uint32_t>(v));
  AppendU32LE(out, kEmfSignatureValue);
  AppendU32LE(out, 0x10000);  // version
  AppendU32LE(out, static_cast<uint32_t>(total));
  // The count is records_ plus the header and the end record.
  AppendU32LE(out, records_ + 2);
  // Handles: the objects' indexes run from 1; index 0 is the metafile.
  out.push_back(static_cast<uint8_t>(maxObject_ + 1));
  out.push_back(static_cast<uint8_t>((maxObject_ + 1) >> 8));
  out.push_back(0);
  out.push_back(0);
  AppendU32LE(out, 0);  // description: none
  AppendU32LE(out, 0);
  AppendU32LE(out, 0);  // palette entries
  for (int32_t v : {kDevicePixelsX, kDevicePixelsY, kDeviceMMX, kDeviceMMY}) AppendU32LE(out, static_cast<uint32_t>(v));
  AppendU32LE(out, 0);  // pixel format: none
  AppendU32LE(out, 0);
  AppendU32LE(out, 0);  // not OpenGL
  // The reference device's size in micrometres.
  AppendU32LE(out, static_cast<uint32_t>(kDeviceMMX * 1000));
  AppendU32LE(out, static_cast<uint32_t>(kDeviceMMY * 1000));
  out.insert(out.end(), body_.begin(), body_.end());
  AppendU32LE(out, EMR_EOF);
  AppendU32LE(out, kEofSize);
  AppendU32LE(out, 0);   // palette entries
  // The palette would begin right after the first four 4-byte fields; here it is empty.
  AppendU32LE(out, 16);  // their offset
  AppendU32LE(out, kEofSize);
  return out;
}

}  // namespace quillet
