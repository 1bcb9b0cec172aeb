// Text through the Qt canvas with the project's pinned fonts.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "gfx_test_util.h"
#include "platform/core/code_page.h"
#include "platform/gfx/font_setup.h"
#include "platform/gfx/qt_canvas.h"

namespace quillet {
namespace {


// Text is drawn and measured through TQtCanvas onto a 200 by 60 white RGB32 image, with a 16-pixel
// GB2312 font named 宋体 set up by the fixture. The tests check that family names resolve to the
// pinned fonts, that 8-bit and UTF-16 strings measure alike, how extents and metrics relate, and
// where ink lands. Ink() ends painting before it scans, so each drawing test reads ink only after
// drawing and fills the image white again before drawing anew. The FontSetup tests query
// fontconfig directly through MatchedFamily, outside any canvas.
class QtText : public testing::Test {
 protected:
  QtText() : image_(200, 60, QImage::Format_RGB32), canvas_(image_) {
    image_.fill(Qt::white);
    canvas_.Font().Name = "宋体";
    // A negative height asks for the character height without internal leading, so the cell comes
    // out taller than 16, as MetricsAreConsistent checks with -20.
    canvas_.Font().Height = -16;
    // With this charset, 8-bit strings such as kGbkZhongWen are read in the Chinese code page;
    // EightBitAndUtf16MeasureAlike switches it to ANSI_CHARSET to compare.
    canvas_.Font().Charset = GB2312_CHARSET;
  }
  // The bounding box of everything not white.
  QRect Ink() {
    // Ending the paint first puts all drawing into the image before its pixels are read.
    canvas_.EndPaint();
    QRect box;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if ((image_.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
  }
  // image_ must stay declared before canvas_, because members are built in declaration order and
  // canvas_ is built on image_.
  QImage image_;
  TQtCanvas canvas_;
};

TEST_F(QtText, DocumentFamiliesResolveToThePinnedFonts) {
  const struct {
    const char* name;
    const char* family;
  } cases[] = {
      {"宋体", "AR PL UMing CN"},
      {"SimSun", "AR PL UMing CN"},
      {"新宋体", "AR PL UMing CN"},
      {"NSimSun", "AR PL UMing CN"},
      {"仿宋", "AR PL UMing CN"},
      {"FangSong", "AR PL UMing CN"},
      {"楷体", "AR PL UMing CN"},
      {"KaiTi", "AR PL UMing CN"},
      {"黑体", "WenQuanYi Micro Hei"},
      {"SimHei", "WenQuanYi Micro Hei"},
      {"微软雅黑", "WenQuanYi Micro Hei"},
      {"Microsoft YaHei", "WenQuanYi Micro Hei"},
      {"Arial", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},
      {"MS Sans Serif", "DejaVu Sans"},
      {"Times New Roman", "DejaVu Serif"},
      {"Courier New", "DejaVu Sans Mono"},
      // A name read from a document arrives in the system code page.
      {"\xCB\xCE\xCC\xE5", "AR PL UMing CN"},
  };
  for (const auto& c : cases) {
    canvas_.Font().Name = c.name;
    EXPECT_EQ(canvas_.ResolvedFamily(), c.family) << c.name;
  }
}

TEST_F(QtText, EightBitAndUtf16MeasureAlike) {
  const std::vector<int32_t> a = canvas_.TextExtentExA(kGbkZhongWen);
  const std::vector<int32_t> w = canvas_.TextExtentExW(u"中文");
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(w.size(), 2u);
  // Each Chinese character takes two bytes here, so the 8-bit extents have four entries and both
  // bytes of a character share its end position.
  EXPECT_EQ(a, (std::vector<int32_t>{w[0], w[0], w[1], w[1]}));
  EXPECT_GT(w[0], 0);
  EXPECT_EQ(canvas_.TextExtentA(kGbkZhongWen), canvas_.TextExtentW(u"中文"));
  // The same bytes in a western code page are four other characters.
  canvas_.Font().Charset = ANSI_CHARSET;
  EXPECT_EQ(canvas_.TextExtentExA(kGbkZhongWen).size(), 4u);
  // Under ANSI_CHARSET each byte is a character of its own, so four extents come back and the
  // width matches that of the four-character string.
  EXPECT_EQ(canvas_.TextExtentA(kGbkZhongWen), canvas_.TextExtentW(u"\u00D6\u00D0\u00CE\u00C4"));
}

TEST_F(QtText, PositionsRiseToTheExtentAndCharacterExtraAddsPerCharacter) {
  for (const char* face : {"宋体", "Arial", "Times New Roman"}) {
    canvas_.Font().Name = face;
    // 13 UTF-16 units: ten for "Hello, 世界 ", two for the surrogate pair at indices 10 and 11, and
    // "!" at 12.
    const std::u16string text = u"Hello, 世界 \U00020000!";
    canvas_.SetTextCharacterExtra(0);
    const std::vector<int32_t> plain = canvas_.TextExtentExW(text);
    ASSERT_EQ(plain.size(), text.size()) << face;
    // Positions never fall.
    for (size_t i = 1; i < plain.size(); ++i) EXPECT_GE(plain[i], plain[i - 1]) << face << " " << i;
    EXPECT_EQ(plain[10], plain[11]) << face;  // the two units of a surrogate pair share its end
    EXPECT_EQ(plain.back(), canvas_.TextExtentW(text).cx) << face;

    canvas_.SetTextCharacterExtra(3);
    const std::vector<int32_t> spaced = canvas_.TextExtentExW(text);
    // The surrogate pair counts once, so 12 characters each add 3: the total is plain.back() + 36,
    // index 0 gains 3, and index 8 (界, the ninth character) gains 27.
    const int32_t characters = static_cast<int32_t>(text.size()) - 1;
    EXPECT_EQ(canvas_.TextExtentW(text).cx, plain.back() + 3 * characters) << face;
    EXPECT_EQ(spaced[0], plain[0] + 3) << face;
    EXPECT_EQ(spaced[8], plain[8] + 3 * 9) << face;
  }
}

TEST_F(QtText, MetricsAreConsistent) {
  for (const char* face : {"宋体", "Arial"}) {
    canvas_.Font().Name = face;
    canvas_.Font().Height = -20;
    const TTextMetric tm = canvas_.GetTextMetrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << face;
    // With a height of -20 the character height is 20, and internal leading is what the cell adds
    // to it.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20) << face;
    EXPECT_GE(tm.tmInternalLeading, 0) << face;
    EXPECT_LT(tm.otmsUnderscorePosition, 0) << face;
    EXPECT_GT(tm.otmsStrikeoutPosition, 0) << face;
    EXPECT_LT(tm.otmsStrikeoutPosition, tm.tmAscent) << face;
    EXPECT_GE(tm.otmsUnderscoreSize, 1) << face;
    EXPECT_EQ(canvas_.TextExtentA("x").cy, tm.tmHeight) << face;
    // A positive height is the cell: ascent + descent.
    canvas_.Font().Height = tm.tmHeight;
    EXPECT_NEAR(canvas_.GetTextMetrics().tmHeight, tm.tmHeight, 1) << face;
    EXPECT_NEAR(canvas_.GetTextMetrics().tmInternalLeading, tm.tmInternalLeading, 1) << face;
  }
}

TEST_F(QtText, LogicalWidthStretchesTheFace) {
  canvas_.Font().Name = "Arial";
  const int32_t natural = canvas_.GetTextMetrics().tmAveCharWidth;
  const int32_t plain = canvas_.TextExtentA("abcdefghij").cx;
  canvas_.Font().Width = natural * 2;
  EXPECT_EQ(canvas_.GetTextMetrics().tmAveCharWidth, natural * 2);
  // Doubling the logical width stretches the text by about two, within 10 percent.
  EXPECT_NEAR(canvas_.TextExtentA("abcdefghij").cx, plain * 2, plain * 0.1);
  canvas_.Font().Width = natural / 2;
  EXPECT_NEAR(canvas_.TextExtentA("abcdefghij").cx, plain / 2, plain * 0.1);
}

TEST_F(QtText, TextLandsInItsCellAndAnOpaqueBrushFillsIt) {
  canvas_.Brush().Style = bsClear;
  canvas_.TextOutW(10, 5, u"中文ab");
  const TSize size = canvas_.TextExtentW(u"中文ab");
  const QRect cell(10, 5, size.cx, size.cy);
  QRect ink = Ink();
  EXPECT_FALSE(ink.isEmpty());
  // Drawn at (10,5) with no fill, every inked pixel must lie inside the measured cell placed
  // there.
  EXPECT_TRUE(cell.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

  image_.fill(Qt::white);
  canvas_.Brush().Style = bsSolid;
  canvas_.Brush().Color = clRed;
  // (150,40) is now the right end of the baseline, so the cell spans from 150 - width to 150 and
  // from 40 - ascent down by tmHeight; the red fill makes the ink exactly that cell.
  canvas_.SetTextAlign(TA_RIGHT | TA_BASELINE);
  canvas_.TextOutA(150, 40, kGbkZhongWen);
  const TTextMetric tm = canvas_.GetTextMetrics();
  const int32_t width = canvas_.TextExtentA(kGbkZhongWen).cx;
  ink = Ink();
  EXPECT_EQ(ink, QRect(150 - width, 40 - tm.tmAscent, width, tm.tmHeight));
  EXPECT_EQ(image_.pixel(150 - width, 40 - tm.tmAscent) & 0xFFFFFF, 0xFF0000u);

  image_.fill(Qt::white);
  // The same corner then stays white.
  canvas_.SetBkMode(bkTransparent);  // a solid brush no longer fills
  canvas_.TextOutA(150, 40, kGbkZhongWen);
  EXPECT_EQ(image_.pixel(150 - width, 40 - tm.tmAscent) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(QtText, ExplicitAdvancesPlaceEachCharacter) {
  canvas_.Brush().Style = bsClear;
  canvas_.Font().Name = "Arial";
  // The first i is placed at x 0 and the second at x 100; its advance of 10 keeps the ink's right
  // edge below 110.
  canvas_.TextOutWithAdvancesA(0, 0, "ii", {100, 10});
  const QRect ink = Ink();
  EXPECT_LT(ink.left(), 10);
  EXPECT_GE(ink.right(), 100);
  EXPECT_LT(ink.right(), 110);
}

// The family fontconfig gives for a name, as Qt asks it.
std::string MatchedFamily(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  // The same substitutions Qt applies are made before matching, against the current configuration.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* name = nullptr;
  std::string matched;
  // name points into match, so it is copied into the string before match is destroyed; no match
  // leaves the result empty, which fails the comparison.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) matched = reinterpret_cast<char*>(name);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return matched;
}

// The test program installed the project's configuration, built in: the
// names documents use land on the pinned fonts, whatever the system maps
// them to.
TEST(FontSetup, TheProjectsConfigurationMapsTheDocumentsFamilies) {
  const struct {
    const char* family;
    const char* font;
  } rows[] = {
      {"宋体", "AR PL UMing CN"},
      {"仿宋_GB2312", "AR PL UMing CN"},
      {"黑体", "WenQuanYi Micro Hei"},
      {"Arial", "DejaVu Sans"},
      {"Times New Roman", "DejaVu Serif"},
      {"Courier New", "DejaVu Sans Mono"},
  };
  for (const auto& row : rows) EXPECT_EQ(MatchedFamily(row.family), row.font) << row.family;
}

TEST(FontSetup, AConfigurationAlreadyChosenIsKept) {
  FcConfig* current = FcConfigGetCurrent();
  // Installing again with FONTCONFIG_FILE pointing elsewhere must succeed without replacing the
  // configuration already current.
  setenv("FONTCONFIG_FILE", "/somewhere/else.conf", 1);
  EXPECT_TRUE(InstallProjectFontConfig());
  // Unset at once, so that later tests in this process do not see it.
  unsetenv("FONTCONFIG_FILE");
  EXPECT_EQ(FcConfigGetCurrent(), current);
  EXPECT_EQ(MatchedFamily("Times New Roman"), "DejaVu Serif");
}

}  // namespace
}  // namespace quillet
