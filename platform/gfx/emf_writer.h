#pragma once
// Writing enhanced metafile records. The writer keeps the record count and
// the largest object index, and Finish puts the header in front and the end
// record after them.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"

namespace quillet {

// Record types written here.
enum TEmrType : uint32_t {
  EMR_HEADER = 1, EMR_EOF = 14, EMR_SETWINDOWEXTEX = 9, EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21, EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30, EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44,
  EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47, EMR_LINETO = 54, EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87,
  EMR_POLYPOLYGON16 = 91
};

constexpr uint32_t kEmfSignatureValue = 0x464D4520;  // " EMF"
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr int32_t kHundredthMMPerInchValue = 2540;

class TEmfWriter {
 public:
  // A record: its type, then the values; the size is filled in when the
  // next record begins or the file is finished.
  void Begin(uint32_t type);
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Rect(const TRect& r);
  void Bytes(std::span<const uint8_t> bytes);
  // Pads the record to a multiple of four bytes.
  void Align();
  // Offset of the next byte from the start of the open record.
  uint32_t RecordOffset() const;
  void NoteObject(uint32_t index);

  // Header (bounds in device pixels, frame in 0.01 mm, both inclusive), the
  // records, the end record.
  std::vector<uint8_t> Finish(const TRect& bounds, const TRect& frame);

 private:
  void CloseRecord();
  std::vector<uint8_t> body_;
  size_t recordStart_ = SIZE_MAX;
  uint32_t records_ = 0;
  uint32_t maxObject_ = 0;
};

}  // namespace quillet
