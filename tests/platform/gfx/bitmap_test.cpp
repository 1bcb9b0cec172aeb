/*
 * Tests TBitmap's BMP reading and writing: round trips at each pixel format, the other header
 * forms and compressions, and malformed files refused with EInvalidGraphic while the old picture
 * is kept. It also tests FileSize reading only the headers, empty bitmaps, canvas drawing and
 * copies, drawing with transparency, and the graphic class registry. BmpBuilder writes the bytes
 * field by field so a case can break a single field. PixelRows turns the pixels into one character
 * each for comparison.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "gfx_test_util.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/qt_bitmap.h"
#include "platform/gfx/qt_canvas.h"

namespace quillet {
namespace {

// A BMP file assembled field by field, so that a test can break any of them.
struct BmpBuilder {
  // 40 is the common info header size, 12 gives the old core form and 124 the largest form.
  uint32_t headerSize = 40;
  int32_t width = 2, height = 2;
  uint16_t planes = 1, bitCount = 24;
  uint32_t compression = 0, colorsUsed = 0;
  std::vector<uint8_t> extra;  // masks or palette, right after the info header
  std::vector<uint8_t> pixels;
  int64_t offBitsDelta = 0;  // added to the true offset
  size_t cut = 0;            // bytes dropped from the end

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Pixel offset is the 14-byte file header plus the info header plus extra. With the defaults
    // that is 14 + 40 + 0 = 54, the minimum size checked in the first test.
    const uint32_t off = static_cast<uint32_t>(14 + headerSize + extra.size() + offBitsDelta);
    b.push_back('B');
    b.push_back('M');
    // The size field is counted before cut, so a truncated file still claims its full length.
    u32(static_cast<uint32_t>(off + pixels.size()));
    u32(0);
    u32(off);
    u32(headerSize);
    if (headerSize == 12) {
      // The core header holds width and height as 16 bits each and has no compression or colour
      // count fields.
      u16(static_cast<uint32_t>(width)), u16(static_cast<uint32_t>(height)), u16(planes), u16(bitCount);
    } else {
      u32(static_cast<uint32_t>(width)), u32(static_cast<uint32_t>(height)), u16(planes), u16(bitCount);
      // The image size field is the pixel byte count. The fields are then zero-filled up to
      // headerSize, so a 124-byte header is mostly zeros.
      u32(compression), u32(static_cast<uint32_t>(pixels.size())), u32(0), u32(0), u32(colorsUsed), u32(0);
      while (b.size() < 14 + headerSize) b.push_back(0);
    }
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    // Cut is clamped to the length, so a cut larger than the file leaves it empty.
    b.resize(b.size() - std::min(cut, b.size()));
    return b;
  }
};

std::vector<std::string> PixelRows(const TBitmap& bmp) {
  std::vector<std::string> rows;
  for (int y = 0; y < bmp.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor c = bmp.GetPixel(x, y);
      // Any colour other than these five shows as '?', so an unexpected colour fails the
      // comparison.
      row += c == clWhite ? '.' : c == clBlack ? '#' : c == clRed ? 'r' : c == clBlue ? 'b' : c == clLime ? 'g' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TBitmap Load(const std::vector<uint8_t>& bytes) {
  TMemoryStream s(bytes);
  TBitmap bmp;
  bmp.LoadFromStream(s);
  return bmp;
}

TEST(Bitmap, SavesAndLoadsItsPixelFormats) {
  for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    // At 24 bits a row of 5 pixels is 15 bytes, padded to 16. At 1 bit it is 5 bits, padded to 4
    // bytes.
    TBitmap bmp(5, 3);  // rows of 5 pixels need padding at every depth
    bmp.SetPixel(0, 0, clBlack);
    bmp.SetPixel(4, 2, clBlack);
    // Red is set only from 4 bits up, where the palette has room for a third colour beside black
    // and white.
    if (format >= pf4bit) bmp.SetPixel(2, 1, clRed);
    bmp.SetPixelFormat(format);
    TMemoryStream s;
    bmp.SaveToStream(s);
    const std::vector<uint8_t>& b = s.Bytes();
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // Only the low two bytes of the size field are compared, which is enough for files this small.
    EXPECT_EQ(b[2] | (b[3] << 8), static_cast<int>(b.size())) << format;

    s.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(s);
    // Loading must consume the file exactly, leaving the stream at its end.
    EXPECT_EQ(s.GetPosition(), s.GetSize()) << format;
    EXPECT_EQ(back.PixelFormat(), format);
    EXPECT_EQ(PixelRows(back), (std::vector<std::string>{"#....", format >= pf4bit ? "..r.." : ".....", "....#"}))
        << format;
  }
}

TEST(Bitmap, ReadsTheOtherFormsOfTheFile) {
  struct Case {
    const char* name;
    BmpBuilder bmp;
    std::vector<std::string> rows;
  };
  std::vector<Case> cases;
  {
    BmpBuilder b;  // 1 bit, palette red / blue, rows bottom-up, padded to 4 bytes
    b.bitCount = 1;
    b.colorsUsed = 2;
    // Palette entries are blue, green, red, 0, so entry 0 is red and entry 1 is blue. The bottom
    // row 0x40 gives bits 0 and 1, which is "rb", and the top row 0x80 gives "br".
    b.extra = {0, 0, 255, 0, 255, 0, 0, 0};
    b.pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
    cases.push_back({"1 bit", b, {"br", "rb"}});
  }
  {
    BmpBuilder b;  // top-down 24 bit
    b.height = -2;
    // With rows top-down, the first row is red (0,0,255) then blue (255,0,0) plus two padding
    // bytes. The second row is black then white.
    b.pixels = {0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0};
    cases.push_back({"top-down", b, {"rb", "#."}});
  }
  {
    BmpBuilder b;  // 16 bit with 5-6-5 masks
    b.width = 2, b.height = 1, b.bitCount = 16, b.compression = 3;
    // The masks are 0xF800 for red, 0x07E0 for green and 0x001F for blue. Pixel 0xF800 is pure red
    // and 0x07E0 is pure green.
    b.extra = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    b.pixels = {0x00, 0xF8, 0xE0, 0x07};
    cases.push_back({"bit fields", b, {"rg"}});
  }
  {
    BmpBuilder b;  // RLE8: a run, an end of line, an absolute run, end of bitmap
    b.width = 3, b.height = 2, b.bitCount = 8, b.compression = 1, b.colorsUsed = 2;
    b.extra = {255, 255, 255, 0, 0, 0, 255, 0};
    // The bottom row is 3,1, a run of three of entry 1 (red), followed by 0,0 for end of line.
    // Then 0,3 starts an absolute run 0,1,0 (white, red, white) padded to an even count, and 0,1
    // ends the bitmap.
    b.pixels = {3, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1};
    cases.push_back({"rle8", b, {".r.", "rrr"}});
  }
  {
    BmpBuilder b;  // RLE4: nibbles alternate
    b.width = 4, b.height = 1, b.bitCount = 4, b.compression = 2, b.colorsUsed = 2;
    b.extra = {255, 0, 0, 0, 0, 255, 0, 0};
    // 4,0x01 is a run of 4 pixels that alternates entry 0 (blue) and entry 1 (green), and 0,1 ends
    // the bitmap.
    b.pixels = {4, 0x01, 0, 1};
    cases.push_back({"rle4", b, {"bgbg"}});
  }
  {
    BmpBuilder b;  // the old 12-byte header, 3-byte palette entries
    b.headerSize = 12, b.width = 1, b.height = 1, b.bitCount = 8;
    // The core header has no colour count, so 8 bits means 256 entries of 3 bytes each.
    b.extra.assign(256 * 3, 0);
    b.extra[5] = 255;  // entry 1 = red
    b.pixels = {1, 0, 0, 0};
    cases.push_back({"core header", b, {"r"}});
  }
  {
    BmpBuilder b;  // the last row without its padding
    b.width = 1, b.height = 2;
    // Width 1 at 24 bits is 3 bytes padded to 4. The bottom row is white with its padding, and the
    // top row is black with no padding, for 7 bytes in all.
    b.pixels = {255, 255, 255, 0, 0, 0, 0};
    cases.push_back({"short last row", b, {"#", "."}});
  }
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(PixelRows(Load(c.bmp.Bytes())), c.rows) << c.name;
    } catch (const EInvalidGraphic& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
  }
}

TEST(Bitmap, RejectsBrokenAndHostileFilesAndKeepsItsPicture) {
  BmpBuilder good;
  // 16 bytes is two rows of 2 pixels × 3 bytes, each row padded to 8.
  good.pixels.assign(16, 0);
  struct Case {
    const char* name;
    BmpBuilder bmp;
  };
  std::vector<Case> cases;
  auto with = [&](const char* name, auto change) {
    BmpBuilder b = good;
    change(b);
    cases.push_back({name, b});
  };
  // Leaves 10 bytes, fewer than the 14-byte file header.
  with("truncated file header", [](BmpBuilder& b) { b.cut = b.Bytes().size() - 10; });
  // Leaves 30 bytes, which cuts the 40-byte info header after 16 of its bytes.
  with("truncated info header", [](BmpBuilder& b) { b.cut = b.Bytes().size() - 30; });
  with("unknown header size", [](BmpBuilder& b) { b.headerSize = 41; });
  with("zero width", [](BmpBuilder& b) { b.width = 0; });
  with("negative width", [](BmpBuilder& b) { b.width = -2; });
  with("lowest height", [](BmpBuilder& b) { b.height = INT32_MIN; });
  with("huge width", [](BmpBuilder& b) { b.width = 1 << 30; });
  // 30000 × 30000 is 900 million pixels.
  with("too many pixels", [](BmpBuilder& b) { b.width = 30000, b.height = 30000; });
  with("two planes", [](BmpBuilder& b) { b.planes = 2; });
  with("7 bits", [](BmpBuilder& b) { b.bitCount = 7; });
  with("rle8 on 24 bits", [](BmpBuilder& b) { b.compression = 1; });
  with("unknown compression", [](BmpBuilder& b) { b.compression = 4; });
  with("palette too large", [](BmpBuilder& b) { b.bitCount = 8, b.colorsUsed = 257; });
  // 200 palette entries are declared, but no palette or pixel bytes follow the header.
  with("truncated palette", [](BmpBuilder& b) { b.bitCount = 8, b.colorsUsed = 200, b.pixels.clear(); });
  // Puts the pixel offset at 34, inside the 54 bytes of headers.
  with("pixel offset inside the header", [](BmpBuilder& b) { b.offBitsDelta = -20; });
  with("pixel offset past the end", [](BmpBuilder& b) { b.offBitsDelta = 1000; });
  with("truncated pixels", [](BmpBuilder& b) { b.cut = 3; });  // 2 would only drop the last padding
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.bmp.Bytes();
    TBitmap bmp(1, 1);
    // Each failed load must leave this one red pixel in place.
    bmp.SetPixel(0, 0, clRed);
    TMemoryStream s(bytes);
    EXPECT_THROW(bmp.LoadFromStream(s), EInvalidGraphic) << c.name;
    EXPECT_EQ(PixelRows(bmp), std::vector<std::string>{"r"}) << c.name;
  }
  std::vector<uint8_t> unsigned_ = good.Bytes();
  // The signature no longer starts with 'B'.
  unsigned_[0] = 'X';
  TMemoryStream s(unsigned_);
  TBitmap bmp;
  EXPECT_THROW(bmp.LoadFromStream(s), EInvalidGraphic);
  // The intact file loads, so every failure above is the field that was broken.
  EXPECT_EQ(Load(good.Bytes()).Width(), 2);
}

// The size comes from the headers alone, whatever follows them; what the
// headers cannot give is refused as loading refuses it, and the stream stays
// where it was either way.
TEST(Bitmap, FileSizeReadsTheHeadersAlone) {
  struct Case {
    const char* name;
    BmpBuilder bmp;
    TSize size;  // {0, 0}: refused
  };
  std::vector<Case> cases;
  auto with = [&](const char* name, TSize size, auto change) {
    BmpBuilder b;
    change(b);
    cases.push_back({name, b, size});
  };
  // FileSize reports 6000 × 6000 even though no pixel bytes follow the headers.
  with("no pixels behind the headers", {6000, 6000}, [](BmpBuilder& b) { b.width = 6000, b.height = 6000; });
  with("top-down", {2, 3}, [](BmpBuilder& b) { b.height = -3; });
  with("core header", {300, 200}, [](BmpBuilder& b) { b.headerSize = 12, b.width = 300, b.height = 200; });
  with("largest header", {7, 5}, [](BmpBuilder& b) { b.headerSize = 124, b.width = 7, b.height = 5; });
  with("unknown header size", {}, [](BmpBuilder& b) { b.headerSize = 41; });
  with("zero width", {}, [](BmpBuilder& b) { b.width = 0; });
  with("lowest height", {}, [](BmpBuilder& b) { b.height = INT32_MIN; });
  // Leaves 25 bytes. Width occupies bytes 18 to 21 and height 22 to 25, so the file ends inside
  // the height.
  with("cut inside the dimensions", {}, [](BmpBuilder& b) { b.cut = b.Bytes().size() - 25; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two leading bytes with the position set to 2 check that FileSize reads from the current
    // position and puts the stream back there afterwards.
    std::vector<uint8_t> bytes{'x', 'y'};
    const std::vector<uint8_t> file = c.bmp.Bytes();
    bytes.insert(bytes.end(), file.begin(), file.end());
    TMemoryStream s(bytes);
    s.SetPosition(2);
    if (c.size == TSize{}) {
      EXPECT_THROW(TBitmap::FileSize(s), EInvalidGraphic);
    } else {
      EXPECT_EQ(TBitmap::FileSize(s), c.size);
    }
    EXPECT_EQ(s.GetPosition(), 2);
  }
  // Forty 'x' bytes with the position at 0 carry no BMP signature.
  TMemoryStream notABitmap(std::vector<uint8_t>(40, 'x'));
  EXPECT_THROW(TBitmap::FileSize(notABitmap), EInvalidGraphic);
}

TEST(Bitmap, EmptyBitmapWritesNothingAndReadsBackEmpty) {
  TBitmap bmp;
  EXPECT_TRUE(bmp.Empty());
  TMemoryStream s;
  bmp.SaveToStream(s);
  EXPECT_EQ(s.GetSize(), 0);
  TBitmap other(3, 3);
  s.SetPosition(0);
  other.LoadFromStream(s);
  EXPECT_TRUE(other.Empty());
  bmp.Canvas().FillRect(Rect(0, 0, 5, 5));  // nothing to draw on, and no harm
  EXPECT_TRUE(bmp.Empty());
  // A negative side and a side over kMaxSide are both refused.
  EXPECT_THROW(bmp.SetSize(-1, 5), EInvalidGraphic);
  EXPECT_THROW(bmp.SetSize(TBitmap::kMaxSide + 1, 1), EInvalidGraphic);
}

TEST(Bitmap, CanvasDrawsIntoThePixelsAndCopiesStayApart) {
  TBitmap bmp(4, 3);
  bmp.Canvas().Brush().Color = clBlack;
  bmp.Canvas().FillRect(Rect(0, 0, 2, 3));
  // The copy is taken between the two fills, so the second fill must not reach it.
  const TBitmap before(bmp);  // taken while the canvas is still drawing
  bmp.Canvas().FillRect(Rect(2, 0, 4, 1));
  EXPECT_EQ(PixelRows(bmp), (std::vector<std::string>{"####", "##..", "##.."}));
  EXPECT_EQ(PixelRows(before), (std::vector<std::string>{"##..", "##..", "##.."}));
  const std::unique_ptr<TGraphic> clone = bmp.Clone();
  bmp.SetSize(5, 2);  // keeps what stays inside, new pixels white
  bmp.Canvas().Brush().Color = clRed;
  bmp.Canvas().FillRect(Rect(4, 0, 5, 1));
  EXPECT_EQ(PixelRows(bmp), (std::vector<std::string>{"####r", "##..."}));
  EXPECT_EQ(PixelRows(static_cast<const TBitmap&>(*clone)), (std::vector<std::string>{"####", "##..", "##.."}));
  // Drawing on a paletted bitmap makes it full colour.
  bmp.SetPixelFormat(pf1bit);
  // After the switch to 1 bit, this red fill is expected to bring the format back to 24 bits.
  bmp.Canvas().FillRect(Rect(0, 1, 1, 2));
  EXPECT_EQ(bmp.PixelFormat(), pf24bit);
  EXPECT_EQ(bmp.GetPixel(0, 1), clRed);
  // x = 5 lies past the width of 5, and reading it gives clNone.
  EXPECT_EQ(bmp.GetPixel(5, 0), clNone);
}

TEST(Bitmap, DrawnOntoACanvasPlainStretchedAndTransparent) {
  TBitmap bmp(2, 2);
  bmp.SetPixel(0, 0, clBlack);  // bottom-left stays white: the automatic transparent colour
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  TQtCanvas canvas(image);
  canvas.Draw(0, 0, bmp);
  canvas.StretchDraw(Rect(2, 0, 6, 4), bmp);
  canvas.EndPaint();
  // Draw puts the 2×2 bitmap at columns 0 and 1. StretchDraw doubles each pixel into columns 2 to
  // 5, so the top row "#." becomes "##..". Rows 2 and 3 of columns 0 and 1 keep the background.
  EXPECT_EQ(Art(image, 6, 4), (std::vector<std::string>{"#.##..", "..##..", "oo....", "oo...."}));

  bmp.SetTransparent(true);
  EXPECT_EQ(bmp.TransparentColor(), clWhite);
  image.fill(Qt::blue);
  canvas.Draw(0, 0, bmp);
  bmp.SetTransparentColor(clBlack);
  canvas.Draw(2, 0, bmp);
  canvas.EndPaint();
  // With white transparent, only the black pixel is drawn at x = 0. With black transparent, at x =
  // 2 only the three white pixels are drawn.
  EXPECT_EQ(Art(image, 6, 4), (std::vector<std::string>{"#oo.oo", "oo..oo", "oooooo", "oooooo"}));
}

TEST(GraphicRegistry, CreatesGraphicsByClassName) {
  const std::unique_ptr<TGraphic> bmp = CreateGraphic("TBitmap");
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->ClassName(), "TBitmap");
  EXPECT_TRUE(bmp->Empty());
  EXPECT_EQ(CreateGraphic("TNoSuchGraphic"), nullptr);
  // The registered factory makes a 3×1 bitmap, and CreateGraphic returns one under the new name.
  RegisterGraphicClass("TTestPicture", [] { return std::unique_ptr<TGraphic>(std::make_unique<TBitmap>(3, 1)); });
  const std::unique_ptr<TGraphic> made = CreateGraphic("TTestPicture");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Width(), 3);
}

}  // namespace
}  // namespace quillet
