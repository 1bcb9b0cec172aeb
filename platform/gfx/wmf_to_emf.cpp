/*
 * Converts a placeable Windows metafile into an enhanced metafile. Run checks the placeable
 * header, sizes a device canvas from the bounds and units per inch, and writes an anisotropic
 * mapping from those bounds onto that canvas. It then walks the records after the Windows header,
 * and Record translates each one through TEmfWriter. TParams reads one record's parameters: a
 * record too short for its kind is dropped, while a malformed file throws EInvalidGraphic. An
 * object table mirrors the metafile's slot numbering so that selections and deletions reach the
 * right enhanced objects, and the selected font's code page decides how text bytes become UTF-16.
 */
#include "platform/gfx/wmf_to_emf.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/byte_order.h"
#include "platform/core/code_page.h"
#include "platform/gfx/emf_writer.h"
#include "platform/gfx/graphic.h"

namespace quillet {

namespace {

constexpr size_t kPlaceableSize = 22, kWindowsHeaderSize = 18;
constexpr uint32_t kMapModeAnisotropic = 8;
constexpr uint16_t kEtoOpaque = 2, kEtoClipped = 4;
constexpr uint32_t kBrushNull = 1;
// Slot numbers in the records are 16-bit, so the table needs no more slots than this.
constexpr size_t kMaxObjects = 65535;
// The longer device side is raised to at least this many pixels.
constexpr int64_t kMinDeviceSide = 2048;

enum TWmfFunction : uint16_t {
  META_EOF = 0x0000, META_SETBKCOLOR = 0x0201, META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104, META_SETPOLYFILLMODE = 0x0106, META_SETSTRETCHBLTMODE = 0x0107,
  META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C, META_LINETO = 0x0213,
  META_MOVETO = 0x0214, META_EXCLUDECLIPRECT = 0x0415, META_INTERSECTCLIPRECT = 0x0416, META_ARC = 0x0817,
  META_ELLIPSE = 0x0418, META_PIE = 0x081A, META_RECTANGLE = 0x041B, META_ROUNDRECT = 0x061C, META_SAVEDC = 0x001E,
  META_TEXTOUT = 0x0521, META_POLYGON = 0x0324, META_POLYLINE = 0x0325, META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E, META_CHORD = 0x0830, META_EXTTEXTOUT = 0x0A32,
  META_POLYPOLYGON = 0x0538, META_DIBBITBLT = 0x0940, META_DIBSTRETCHBLT = 0x0B41, META_STRETCHDIB = 0x0F43,
  META_DELETEOBJECT = 0x01F0, META_CREATEPALETTE = 0x00F7, META_CREATEPATTERNBRUSH = 0x01F9,
  META_CREATEPENINDIRECT = 0x02FA, META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC,
  META_CREATEREGION = 0x06FF, META_DIBCREATEPATTERNBRUSH = 0x0142
};

// Fails the whole conversion, unlike a short record, which is only left out.
[[noreturn]] void BadWindowsMetafile(const char* why) { throw EInvalidGraphic(std::string("Metafile is not valid: ") + why); }

// The parameters of one record; a read beyond them ends the record's
// translation (the record is left out).
class TParams {
 public:
  // Thrown by any read past the record's end; Run catches it and moves on to the next record.
  struct TShort {};
  explicit TParams(std::span<const uint8_t> p) : p_(p) {}
  size_t Left() const { return p_.size() - pos_; }
  bool Has(size_t n) const { return Left() >= n; }
  int16_t I16() {
    Need(2);
    const auto v = static_cast<int16_t>(LoadU16LE(&p_[pos_]));
    pos_ += 2;
    return v;
  }
  uint16_t U16() { return static_cast<uint16_t>(I16()); }
  uint32_t U32() {
    Need(4);
    const uint32_t v = LoadU32LE(&p_[pos_]);
    pos_ += 4;
    return v;
  }
  uint8_t U8() {
    Need(1);
    return p_[pos_++];
  }
  std::span<const uint8_t> Take(size_t n) {
    Need(n);
    const auto s = p_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::span<const uint8_t> Rest() { return Take(Left()); }

 private:
  void Need(size_t n) const {
    if (!Has(n)) throw TShort{};
  }
  std::span<const uint8_t> p_;
  size_t pos_ = 0;
};

// A device-independent bitmap's info part (header and colours) and bits, or
// none when the header does not hold together.
struct TDibParts {
  std::span<const uint8_t> info, bits;
};
bool SplitDib(std::span<const uint8_t> dib, TDibParts& parts) {
  // Fields are read at BITMAPINFOHEADER offsets: the header size at 0, the bit count at 14, the
  // compression at 16 and the colours used at 32.
  if (dib.size() < 40) return false;
  const uint32_t headerSize = LoadU32LE(dib.data());
  if (headerSize < 40 || headerSize > dib.size()) return false;
  const uint16_t bitCount = LoadU16LE(dib.data() + 14);
  const uint32_t compression = LoadU32LE(dib.data() + 16);
  uint64_t colors = LoadU32LE(dib.data() + 32);
  // An 8-bit bitmap that states no colour count has 256 palette entries, so its info is 40 + 256 ×
  // 4 = 1064 bytes; above 8 bits, a zero count means no palette.
  if (colors == 0 && bitCount <= 8) colors = uint64_t{1} << bitCount;
  uint64_t infoSize = headerSize + colors * 4;
  if (compression == 3 && headerSize == 40) infoSize += 12;  // the three bit-field masks
  // A colour table that runs past the data rejects the bitmap instead of splitting it.
  if (infoSize > dib.size()) return false;
  parts.info = dib.first(static_cast<size_t>(infoSize));
  parts.bits = dib.subspan(static_cast<size_t>(infoSize));
  return true;
}

class TTranslator {
 public:
  explicit TTranslator(int32_t scale) : scale_(scale) {}

  std::vector<uint8_t> Run(std::span<const uint8_t> file) {
    if (file.size() < kPlaceableSize + kWindowsHeaderSize) BadWindowsMetafile("too short");
    const int16_t left = static_cast<int16_t>(LoadU16LE(&file[6])), top = static_cast<int16_t>(LoadU16LE(&file[8]));
    const int16_t right = static_cast<int16_t>(LoadU16LE(&file[10])),
                  bottom = static_cast<int16_t>(LoadU16LE(&file[12]));
    const uint16_t inch = LoadU16LE(&file[14]);
    if (inch == 0) BadWindowsMetafile("no units per inch");
    const int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
    if (w <= 0 || h <= 0) BadWindowsMetafile("empty bounds");
    // With bounds 0,0 to 1440,720 at 1440 units per inch and scale 1, this gives 96 × 48, which
    // the next step multiplies by (2048 + 95) / 96 = 22 to reach 2112 × 1056.
    int64_t pixelW = std::max<int64_t>(1, w * 96 * scale_ / inch), pixelH = std::max<int64_t>(1, h * 96 * scale_ / inch);
    // Pens are at least a device pixel wide: a picture whose header states a
    // tiny size (as writers of RTF do) is mapped onto enough device pixels
    // that thin lines stay thin when it is shown larger.
    if (const int64_t side = std::max(pixelW, pixelH); side < kMinDeviceSide) {
      const int64_t factor = (kMinDeviceSide + side - 1) / side;
      pixelW *= factor;
      pixelH *= factor;
    }
    // Sides above half the int32 range throw, so the casts to int32 below keep their values.
    if (pixelW > INT32_MAX / 2 || pixelH > INT32_MAX / 2) BadWindowsMetafile("size out of range");

    // The window is the header's bounds and the viewport is the device size, so records keep their
    // own coordinates and the mapping scales them. Because a metafile's own map-mode record is not
    // translated, this mode stays in force.
    out_.Begin(EMR_SETMAPMODE);
    out_.U32(kMapModeAnisotropic);
    Point(EMR_SETWINDOWORGEX, left, top);
    Point(EMR_SETWINDOWEXTEX, static_cast<int32_t>(w), static_cast<int32_t>(h));
    Point(EMR_SETVIEWPORTORGEX, 0, 0);
    Point(EMR_SETVIEWPORTEXTEX, static_cast<int32_t>(pixelW), static_cast<int32_t>(pixelH));

    // The Windows header stores its own size in 16-bit words at its offset 2, so the records begin
    // that many words after the placeable header.
    size_t pos = kPlaceableSize + LoadU16LE(&file[kPlaceableSize + 2]) * size_t{2};
    uint32_t records = 0;
    while (pos + 6 <= file.size()) {
      if (++records > kMaxMetafileRecords) BadWindowsMetafile("too many records");
      // Record sizes are in 16-bit words and include the 6-byte size and function prefix. A size
      // under 6, or one past the end of the data, makes the whole file invalid rather than
      // dropping the record.
      const uint64_t size = uint64_t{LoadU32LE(&file[pos])} * 2;
      const uint16_t function = LoadU16LE(&file[pos + 4]);
      if (size < 6 || size > file.size() - pos) BadWindowsMetafile("a record beyond the data");
      // The walk also ends when fewer than 6 bytes remain.
      if (function == META_EOF) break;
      try {
        Record(function, TParams(file.subspan(pos + 6, static_cast<size_t>(size - 6))));
      } catch (const TParams::TShort&) {
        // A record shorter than its kind: left out.
      }
      pos += static_cast<size_t>(size);
    }
    // Bounds are inclusive device pixels. The frame converts w and h by kHundredthMMPerInchValue
    // per inch and is also inclusive, hence the - 1.
    const TRect bounds{0, 0, static_cast<int32_t>(pixelW - 1), static_cast<int32_t>(pixelH - 1)};
    const TRect frame{0, 0, static_cast<int32_t>(w * kHundredthMMPerInchValue / inch - 1),
                      static_cast<int32_t>(h * kHundredthMMPerInchValue / inch - 1)};
    return out_.Finish(bounds, frame);
  }

 private:
  void Point(uint32_t type, int32_t x, int32_t y) {
    out_.Begin(type);
    out_.I32(x);
    out_.I32(y);
  }
  void Value(uint32_t type, uint32_t v) {
    out_.Begin(type);
    out_.U32(v);
  }
  // A rectangle stored bottom, right, top, left.
  static TRect ReversedRect(TParams& p) {
    const int16_t bottom = p.I16(), right = p.I16(), top = p.I16(), left = p.I16();
    return {left, top, right, bottom};
  }

  // The object table: a new object takes the lowest free slot; enhanced
  // records name slot + 1.
  uint32_t NewObject() {
    // With slots {used, free, used}, slot 1 is reused and index 2 is returned; when no slot is
    // free, the table grows by one.
    const auto free = std::find(slots_.begin(), slots_.end(), false);
    const size_t slot = static_cast<size_t>(free - slots_.begin());
    if (slot >= kMaxObjects) BadWindowsMetafile("too many objects");
    if (free == slots_.end()) slots_.push_back(true); else *free = true;
    out_.NoteObject(static_cast<uint32_t>(slot + 1));
    return static_cast<uint32_t>(slot + 1);
  }

  void Points16(uint32_t type, TParams& p, size_t count) {
    // Each point is a 16-bit x, y pair. Take throws before Begin when fewer than count × 4 bytes
    // remain, so a short record writes nothing.
    const std::span<const uint8_t> points = p.Take(count * 4);
    out_.Begin(type);
    out_.Rect(PointBounds(points));
    out_.U32(static_cast<uint32_t>(count));
    out_.Bytes(points);
  }
  static TRect PointBounds(std::span<const uint8_t> points) {
    // The rectangle starts inverted so that the first point sets every side; since points are
    // 16-bit, these start values are always replaced.
    TRect r{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    for (size_t k = 0; k + 4 <= points.size(); k += 4) {
      const int16_t x = static_cast<int16_t>(LoadU16LE(&points[k])), y = static_cast<int16_t>(LoadU16LE(&points[k + 2]));
      r.Left = std::min<int32_t>(r.Left, x), r.Right = std::max<int32_t>(r.Right, x);
      r.Top = std::min<int32_t>(r.Top, y), r.Bottom = std::max<int32_t>(r.Bottom, y);
    }
    // With no points, a default TRect is written instead of the inverted start.
    return points.empty() ? TRect{} : r;
  }

  void StretchDib(int32_t xDest, int32_t yDest, int32_t cxDest, int32_t cyDest, int32_t xSrc, int32_t ySrc,
                  int32_t cxSrc, int32_t cySrc, uint32_t usage, uint32_t rop, std::span<const uint8_t> dib) {
    TDibParts parts;
    // A bitmap whose header does not split is left out without writing a record.
    if (!SplitDib(dib, parts)) return;
    // The fixed part holds the record's type and size, its bounds and the fourteen fields before
    // the bitmap, so the info starts at offset 80 and the bits follow it directly.
    constexpr uint32_t kFixed = 80;
    out_.Begin(EMR_STRETCHDIBITS);
    out_.Rect({xDest, yDest, xDest + cxDest, yDest + cyDest});
    for (int32_t v : {xDest, yDest, xSrc, ySrc, cxSrc, cySrc}) out_.I32(v);
    out_.U32(kFixed);
    out_.U32(static_cast<uint32_t>(parts.info.size()));
    out_.U32(static_cast<uint32_t>(kFixed + parts.info.size()));
    out_.U32(static_cast<uint32_t>(parts.bits.size()));
    out_.U32(usage);
    out_.U32(rop);
    out_.I32(cxDest);
    out_.I32(cyDest);
    out_.Bytes(parts.info);
    out_.Bytes(parts.bits);
  }

  void Text(int32_t x, int32_t y, uint16_t options, const TRect& clip, std::string_view bytes,
            const std::vector<int16_t>& byteDx) {
    // The bytes are converted in the code page of the last selected font, which is 0 before any
    // font is selected.
    const std::u16string text = MultiByteToWideChar(codePage_, bytes);
    // The advances are per byte: a double-byte character takes the sum of its two.
    std::vector<uint32_t> dx;
    if (!byteDx.empty()) {
      for (size_t b = 0; b < bytes.size() && b < byteDx.size();) {
        const size_t next = CharNextEx(codePage_, bytes, b);
        int32_t sum = 0;
        for (size_t k = b; k < next && k < byteDx.size(); ++k) sum += byteDx[k];
        dx.push_back(static_cast<uint32_t>(sum));
        b = next;
      }
      // Advances are kept only when there is one per UTF-16 unit; a character that converts to a
      // pair, or to nothing, drops them all.
      if (dx.size() != text.size()) dx.clear();
    }
    // The 76 bytes are the type and size, bounds, graphics mode, two scales, reference point,
    // count, string offset, options, rectangle and advance offset; the string comes next.
    constexpr uint32_t kFixed = 76;
    // The UTF-16 string is padded to a multiple of four bytes: 3 characters take 6 bytes, stored
    // as 8, so the advances start at 84.
    const uint32_t textBytes = static_cast<uint32_t>((text.size() * 2 + 3) / 4 * 4);
    out_.Begin(EMR_EXTTEXTOUTW);
    out_.Rect({0, 0, -1, -1});
    out_.U32(1);  // compatible graphics mode
    out_.U32(0);  // no scaling
    out_.U32(0);
    out_.I32(x);
    out_.I32(y);
    out_.U32(static_cast<uint32_t>(text.size()));
    out_.U32(kFixed);
    out_.U32(options);
    out_.Rect(clip);
    out_.U32(dx.empty() ? 0 : kFixed + textBytes);
    for (char16_t c : text) out_.U16(c);
    out_.Align();
    for (uint32_t d : dx) out_.U32(d);
  }

  void Record(uint16_t function, TParams p) {
    switch (function) {
      case META_SETBKCOLOR: return Value(EMR_SETBKCOLOR, p.U32());
      case META_SETBKMODE: return Value(EMR_SETBKMODE, p.U16());
      case META_SETROP2: return Value(EMR_SETROP2, p.U16());
      case META_SETPOLYFILLMODE: return Value(EMR_SETPOLYFILLMODE, p.U16());
      case META_SETSTRETCHBLTMODE: return Value(EMR_SETSTRETCHBLTMODE, p.U16());
      case META_SETTEXTCOLOR: return Value(EMR_SETTEXTCOLOR, p.U32());
      case META_SETTEXTALIGN: return Value(EMR_SETTEXTALIGN, p.U16());
      case META_SETWINDOWORG:
      case META_SETWINDOWEXT:
      case META_LINETO:
      case META_MOVETO: {
        // Metafile parameters are stored last first, so y is read before x.
        const int16_t y = p.I16(), x = p.I16();
        const uint32_t type = function == META_SETWINDOWORG   ? EMR_SETWINDOWORGEX
                              : function == META_SETWINDOWEXT ? EMR_SETWINDOWEXTEX
                              : function == META_LINETO       ? EMR_LINETO
                                                              : EMR_MOVETOEX;
        return Point(type, x, y);
      }
      case META_EXCLUDECLIPRECT:
      case META_INTERSECTCLIPRECT:
      case META_ELLIPSE:
      case META_RECTANGLE: {
        const TRect r = ReversedRect(p);
        out_.Begin(function == META_EXCLUDECLIPRECT     ? EMR_EXCLUDECLIPRECT
                   : function == META_INTERSECTCLIPRECT ? EMR_INTERSECTCLIPRECT
                   : function == META_ELLIPSE           ? EMR_ELLIPSE
                                                        : EMR_RECTANGLE);
        return out_.Rect(r);
      }
      case META_ROUNDRECT: {
        const int16_t height = p.I16(), width = p.I16();
        const TRect r = ReversedRect(p);
        out_.Begin(EMR_ROUNDRECT);
        out_.Rect(r);
        out_.I32(width);
        return out_.I32(height);
      }
      case META_ARC:
      case META_PIE:
      case META_CHORD: {
        const int16_t yEnd = p.I16(), xEnd = p.I16(), yStart = p.I16(), xStart = p.I16();
        const TRect r = ReversedRect(p);
        out_.Begin(function == META_ARC ? EMR_ARC : function == META_PIE ? EMR_PIE : EMR_CHORD);
        out_.Rect(r);
        for (int32_t v : {int32_t{xStart}, int32_t{yStart}, int32_t{xEnd}, int32_t{yEnd}}) out_.I32(v);
        return;
      }
      case META_SAVEDC: return out_.Begin(EMR_SAVEDC);
      // The value is sign-extended, so a relative level of -1 is written as 0xFFFFFFFF.
      case META_RESTOREDC: return Value(EMR_RESTOREDC, static_cast<uint32_t>(int32_t{p.I16()}));
      case META_POLYGON:
      case META_POLYLINE: {
        const int16_t count = p.I16();
        // A negative point count leaves the record out.
        if (count < 0) return;
        return Points16(function == META_POLYGON ? EMR_POLYGON16 : EMR_POLYLINE16, p, static_cast<size_t>(count));
      }
      case META_POLYPOLYGON: {
        const uint16_t polygons = p.U16();
        std::vector<uint32_t> counts;
        uint64_t total = 0;
        for (uint16_t k = 0; k < polygons; ++k) total += counts.emplace_back(p.U16());
        // When the stated points do not fit in the record, it is left out without writing
        // anything.
        if (total * 4 > p.Left()) return;
        const std::span<const uint8_t> points = p.Take(static_cast<size_t>(total * 4));
        out_.Begin(EMR_POLYPOLYGON16);
        out_.Rect(PointBounds(points));
        out_.U32(polygons);
        out_.U32(static_cast<uint32_t>(total));
        for (uint32_t c : counts) out_.U32(c);
        return out_.Bytes(points);
      }
      case META_TEXTOUT: {
        const int16_t length = p.I16();
        if (length < 0) return;
        // The string is padded to an even length, so 3 bytes occupy 4, and y and x follow after
        // the padding.
        const std::span<const uint8_t> s = p.Take(static_cast<size_t>((length + 1) / 2 * 2));
        const int16_t y = p.I16(), x = p.I16();
        return Text(x, y, 0, {0, 0, -1, -1}, std::string_view(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(length)), {});
      }
      case META_EXTTEXTOUT: {
        const int16_t y = p.I16(), x = p.I16(), length = p.I16();
        const uint16_t options = p.U16();
        TRect clip{0, 0, -1, -1};
        // The rectangle is present only with the opaque or clipped option; otherwise the clip
        // stays empty.
        if (options & (kEtoOpaque | kEtoClipped)) {
          clip.Left = p.I16(), clip.Top = p.I16(), clip.Right = p.I16(), clip.Bottom = p.I16();
        }
        if (length < 0) return;
        const std::span<const uint8_t> s = p.Take(static_cast<size_t>((length + 1) / 2 * 2));
        std::vector<int16_t> dx;
        // Advances are read only when the record has room for one per byte; otherwise the text is
        // written without them.
        if (p.Has(size_t(length) * 2))
          for (int16_t k = 0; k < length; ++k) dx.push_back(p.I16());
        return Text(x, y, options, clip, std::string_view(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(length)), dx);
      }
      case META_SELECTOBJECT: {
        const uint16_t slot = p.U16();
        // Unknown or deleted slots, and palettes and regions, select nothing. Selecting a font
        // also switches the code page used for later text.
        if (slot >= slots_.size() || !slots_[slot] || !drawable_[slot]) return;
        if (fontCodePage_[slot] >= 0) codePage_ = fontCodePage_[slot];
        return Value(EMR_SELECTOBJECT, slot + 1u);
      }
      case META_DELETEOBJECT: {
        const uint16_t slot = p.U16();
        // Deleting frees the slot for the next created object, and a delete is written only for
        // objects that were themselves written.
        if (slot >= slots_.size() || !slots_[slot]) return;
        slots_[slot] = false;
        if (drawable_[slot]) Value(EMR_DELETEOBJECT, slot + 1u);
        return;
      }
      case META_CREATEPENINDIRECT: {
        const uint16_t style = p.U16();
        const int16_t width = p.I16();
        // The pen width is stored as a point; its y is skipped here and written as 0.
        p.I16();
        const uint32_t color = p.U32();
        const uint32_t index = Made(true);
        out_.Begin(EMR_CREATEPEN);
        out_.U32(index);
        out_.U32(style);
        out_.I32(width);
        out_.I32(0);
        return out_.U32(color);
      }
      case META_CREATEBRUSHINDIRECT: {
        const uint16_t style = p.U16();
        const uint32_t color = p.U32();
        const uint16_t hatch = p.U16();
        return Brush(style, color, hatch);
      }
      case META_DIBCREATEPATTERNBRUSH:
      case META_CREATEPATTERNBRUSH:
        // Pattern fills are not drawn: the brush paints nothing.
        return Brush(kBrushNull, 0, 0);
      case META_CREATEFONTINDIRECT: return Font(p);
      case META_CREATEPALETTE:
      case META_CREATEREGION:
        // Palettes and regions take a slot so that later numbers match, but nothing is written and
        // they can never be selected.
        Made(false);
        return;
      case META_STRETCHDIB: {
        const uint32_t rop = p.U32();
        const uint16_t usage = p.U16();
        const int16_t srcH = p.I16(), srcW = p.I16(), ySrc = p.I16(), xSrc = p.I16();
        const int16_t destH = p.I16(), destW = p.I16(), yDest = p.I16(), xDest = p.I16();
        return StretchDib(xDest, yDest, destW, destH, xSrc, ySrc, srcW, srcH, usage, rop, p.Rest());
      }
      case META_DIBSTRETCHBLT:
      case META_DIBBITBLT: {
        const bool stretch = function == META_DIBSTRETCHBLT;
        // Without a bitmap the record is a pattern fill, not drawn here.
        if (p.Left() <= (stretch ? 22u : 18u)) return;
        const uint32_t rop = p.U32();
        int16_t srcH = 0, srcW = 0;
        if (stretch) srcH = p.I16(), srcW = p.I16();
        const int16_t ySrc = p.I16(), xSrc = p.I16(), destH = p.I16(), destW = p.I16(), yDest = p.I16(),
                      xDest = p.I16();
        // A plain blit copies at the same size: the source takes the destination's size, and usage
        // 0 is written.
        if (!stretch) srcH = destH, srcW = destW;
        return StretchDib(xDest, yDest, destW, destH, xSrc, ySrc, srcW, srcH, 0, rop, p.Rest());
      }
      default:
        // Palettes, escapes, regions, mapping mode and viewport (the player
        // maps the whole picture into its rectangle) draw nothing here.
        return;
    }
  }

  uint32_t Made(bool drawable, int fontCodePage = -1) {
    const uint32_t index = NewObject();
    // drawable_ and fontCodePage_ are kept the same length as slots_ and are indexed by slot,
    // which is index - 1.
    drawable_.resize(slots_.size());
    fontCodePage_.resize(slots_.size());
    drawable_[index - 1] = drawable;
    fontCodePage_[index - 1] = fontCodePage;
    return index;
  }

  void Brush(uint32_t style, uint32_t color, uint32_t hatch) {
    const uint32_t index = Made(true);
    out_.Begin(EMR_CREATEBRUSHINDIRECT);
    out_.U32(index);
    out_.U32(style);
    out_.U32(color);
    out_.U32(hatch);
  }

  void Font(TParams& p) {
    const int16_t height = p.I16(), width = p.I16(), escapement = p.I16(), orientation = p.I16(), weight = p.I16();
    uint8_t flags[8];
    for (uint8_t& b : flags) b = p.U8();
    // The face name is at most 32 bytes, fewer if the record ends sooner, and it stops at its
    // first NUL.
    const std::span<const uint8_t> name = p.Take(std::min<size_t>(p.Left(), 32));
    // flags[3] is the character set among the eight byte fields.
    const int codePage = CharsetToCodePage(flags[3]);
    std::string face(reinterpret_cast<const char*>(name.data()), name.size());
    face.erase(std::find(face.begin(), face.end(), '\0'), face.end());
    std::u16string wide = MultiByteToWideChar(codePage, face);
    // The name is capped at 31 units and padded with zeros to 32, so the written name always ends
    // in a NUL.
    wide.resize(std::min<size_t>(wide.size(), 31));
    // The font's code page is stored with its slot, so selecting this font later switches how text
    // is converted.
    const uint32_t index = Made(true, codePage);
    out_.Begin(EMR_EXTCREATEFONTINDIRECTW);
    out_.U32(index);
    for (int32_t v : {int32_t{height}, int32_t{width}, int32_t{escapement}, int32_t{orientation}, int32_t{weight}})
      out_.I32(v);
    out_.Bytes(flags);
    for (size_t k = 0; k < 32; ++k) out_.U16(k < wide.size() ? wide[k] : 0);
  }

  int32_t scale_;
  TEmfWriter out_;
  std::vector<bool> slots_, drawable_;
  std::vector<int> fontCodePage_;  // a font's code page, -1 for other objects
  int codePage_ = 0;               // of the selected font
};

}  // namespace

std::vector<uint8_t> WmfToEmf(std::span<const uint8_t> placeable, int32_t scale) {
  // A scale below 1 is treated as 1.
  return TTranslator(std::max(scale, 1)).Run(placeable);
}

}  // namespace quillet
