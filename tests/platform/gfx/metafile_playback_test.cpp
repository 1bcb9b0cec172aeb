// Metafiles played back: files LibreOffice Draw wrote look as LibreOffice
// renders them, pictures recorded into new metafiles play back as their
// pixels in both forms, an enhanced metafile made a Windows one draws the
// same, and records that do not hold together (sizes, counts, object indexes,
// too many records) are refused and drawn as the placeholder.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "platform/core/byte_order.h"
#include "platform/core/stream.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/metafile_player.h"
#include "platform/gfx/wmf_to_emf.h"
#include "tests/platform/gfx/picture_test_util.h"
#include "tests/support/peer_pictures.h"

namespace quillet::test {
namespace {

TMetafile LoadBytes(const std::vector<uint8_t>& bytes) {
  TMetafile metafile;
  TMemoryStream stream(bytes);
  metafile.LoadFromStream(stream);
  return metafile;
}

TEST(MetafilePlayback, PeerMetafilesLookAsThePeerRendersThem) {
  for (const char* kind : {"emf", "wmf"}) {
    SCOPED_TRACE(kind);
    const TMetafile metafile =
        LoadBytes(FileBytes(QString(QUILLET_FIXTURES_DIR "/metafile/shapes.") + kind));
    EXPECT_EQ(metafile.Enhanced(), std::string(kind) == "emf");
    ASSERT_TRUE(metafile.Playable());
    const QImage peer(QString(QUILLET_FIXTURES_DIR "/metafile/shapes-") + kind + ".png");
    ASSERT_FALSE(peer.isNull());
    EXPECT_TRUE(LooksLike(Drawn(metafile, 1), peer));
    // A picture of another drawing does not pass.
    EXPECT_FALSE(LooksLike(Drawn(RedBlueBitmap(120, 90)), peer)) << LooksLike(Drawn(RedBlueBitmap(120, 90)), peer).message();
  }
}

TEST(MetafilePlayback, RecordedPicturesPlayBackAsTheirPixels) {
  const TBitmap picture = RedBlueBitmap(40, 30);
  for (const bool enhanced : {true, false}) {
    SCOPED_TRACE(enhanced ? "enhanced" : "Windows");
    const TMetafile recorded = TMetafile::Record(picture, enhanced);
    const TMetafile read = LoadBytes(SavedBytes(recorded));
    EXPECT_EQ(read.Enhanced(), enhanced);
    EXPECT_EQ(read.Width(), 40);
    EXPECT_EQ(read.Height(), 30);
    const QImage drawn = Drawn(read, 1);
    EXPECT_EQ(drawn.pixel(5, 15), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(34, 15), qRgb(0, 0, 255));
  }
  // An enhanced metafile made a Windows one draws the same.
  const TMetafile peer = LoadBytes(FileBytes(QUILLET_FIXTURES_DIR "/metafile/shapes.emf"));
  const TMetafile windows = peer.AsWindowsMetafile();
  EXPECT_FALSE(windows.Enhanced());
  EXPECT_EQ(windows.Width(), peer.Width());
  EXPECT_EQ(windows.Height(), peer.Height());
  EXPECT_TRUE(LooksLike(Drawn(windows), Drawn(peer)));
  EXPECT_TRUE(TMetafile::Record(TBitmap(), true).Empty());
}

// An enhanced metafile of the records given (each a type and its values),
// with room for `handles` objects.
std::vector<uint8_t> Emf(const std::vector<std::vector<uint32_t>>& records, uint16_t handles = 2) {
  std::vector<uint8_t> b = EmfFile(2540, 2540);
  b.resize(88);  // the header; the end record comes after the others
  b[56] = static_cast<uint8_t>(handles);
  for (const auto& r : records) {
    Put32(b, r[0]);
    Put32(b, static_cast<uint32_t>(4 * (r.size() + 1)));
    for (size_t k = 1; k < r.size(); ++k) Put32(b, r[k]);
  }
  Put32(b, 14), Put32(b, 20), Put32(b, 0), Put32(b, 16), Put32(b, 20);
  const uint32_t total = static_cast<uint32_t>(b.size());
  for (int k = 0; k < 4; ++k) b[48 + k] = static_cast<uint8_t>(total >> (8 * k));
  return b;
}

TEST(MetafilePlayback, RecordsThatDoNotHoldTogetherAreRefused) {
  constexpr uint32_t kRect = 43, kSelect = 37, kPen = 38, kPolygon16 = 86;
  EXPECT_NO_THROW(EmfToSvg(Emf({{kPen, 1, 0, 1, 0, 0xFF}, {kSelect, 1}, {kRect, 10, 10, 50, 50}})));
  EXPECT_NO_THROW(EmfToSvg(Emf({{kSelect, 0x80000007}})));  // a stock object
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"an object beyond the handles", Emf({{kPen, 5, 0, 1, 0, 0}})},
      {"a selection beyond the handles", Emf({{kSelect, 9}})},
      {"more points than the record holds", Emf({{kPolygon16, 0, 0, 10, 10, 1000, 0x00050005}})},
      {"a record size not a multiple of four",
       [] {
         auto b = Emf({{kRect, 1, 1, 5, 5}});
         b[92] = 23;
         return b;
       }()},
      {"a record beyond the data",
       [] {
         auto b = Emf({{kRect, 1, 1, 5, 5}});
         b[93] = 1;
         return b;
       }()},
      {"no end record",
       [] {
         auto b = Emf({{kRect, 1, 1, 5, 5}});
         b.resize(b.size() - 20);
         return b;
       }()},
      {"too many records",
       [] {
         auto b = Emf({});
         std::vector<uint8_t> saves;
         for (uint32_t k = 0; k < kMaxMetafileRecords; ++k) Put32(saves, 33), Put32(saves, 8);  // save state
         b.insert(b.begin() + 88, saves.begin(), saves.end());
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(EmfToSvg(c.bytes), EInvalidGraphic);
    // The header itself is good (its total size within the data).
    std::vector<uint8_t> bytes = c.bytes;
    const uint32_t total = std::min<uint32_t>(LoadU32LE(&bytes[48]), static_cast<uint32_t>(bytes.size()));
    for (int k = 0; k < 4; ++k) bytes[48 + k] = static_cast<uint8_t>(total >> (8 * k));
    const TMetafile metafile = LoadBytes(bytes);
    EXPECT_FALSE(metafile.Playable());
    // The placeholder: a grey frame.
    const QImage drawn = Drawn(metafile, 1);
    EXPECT_EQ(drawn.pixel(0, 50), qRgb(128, 128, 128));
  }
}

TEST(MetafilePlayback, WindowsRecordsThatDoNotFitAreRefused) {
  const auto wmf = [](const std::function<void(std::vector<uint8_t>&)>& records) {
    std::vector<uint8_t> b = WmfFile(1440, 1440, 1440);
    b.resize(b.size() - 6);  // without its end record
    records(b);
    Put32(b, 3), Put16(b, 0);
    const uint32_t words = static_cast<uint32_t>((b.size() - 22) / 2);
    for (int k = 0; k < 4; ++k) b[22 + 6 + k] = static_cast<uint8_t>(words >> (8 * k));
    return b;
  };
  // A rectangle record, and one whose size runs past the end.
  EXPECT_NO_THROW(WmfToEmf(wmf([](auto& b) { Put32(b, 7), Put16(b, 0x041B), Put16(b, 50), Put16(b, 50), Put16(b, 0), Put16(b, 0); })));
  EXPECT_THROW(WmfToEmf(wmf([](auto& b) { Put32(b, 700), Put16(b, 0x041B), Put16(b, 50); })), EInvalidGraphic);
  EXPECT_THROW(WmfToEmf(wmf([](auto& b) {
                 for (uint32_t k = 0; k <= kMaxMetafileRecords; ++k) Put32(b, 3), Put16(b, 0x001E);
               })),
               EInvalidGraphic);
  // A polygon that claims more points than its record holds is left out.
  const std::vector<uint8_t> emf =
      WmfToEmf(wmf([](auto& b) { Put32(b, 6), Put16(b, 0x0324), Put16(b, 500), Put16(b, 1), Put16(b, 1); }));
  EXPECT_NO_THROW(EmfToSvg(emf));
}

}  // namespace
}  // namespace quillet::test
