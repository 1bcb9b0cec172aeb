// The style text goes in at the caret: the caret's own when it holds the
// text, else one Unicode twin of it that looks the same.
#include <gtest/gtest.h>

#include "engine/style/style_for_text.h"
#include "engine/style/style_sheet.h"

namespace quillet {
namespace {

// The fixture builds three styles with different charsets. Style 0 also gets a size, colour and
// font style, so a twin made from it can be checked to carry them.
class StyleForText : public testing::Test {
 protected:
  void SetUp() override {
    TFontInfos& styles = sheet.TextStyles();
    // The sheet is cleared first so that indices 0 to 2 are exactly the styles added below.
    styles.Clear();
    Add("Times New Roman", ANSI_CHARSET, false);  // 0: Latin, code page 1252
    Add("SimSun", GB2312_CHARSET, false);          // 1: Chinese, code page 936
    Add("Arial Unicode MS", DEFAULT_CHARSET, true);  // 2: Unicode
    styles[0].Size = 16;
    styles[0].Color = clNavy;
    styles[0].Style = fsBold | fsUnderline;
  }
  int Add(const char* family, uint8_t charset, bool unicode) {
    TFontInfo& style = sheet.TextStyles().Add();
    style.FontName = family;
    style.Charset = charset;
    style.Unicode = unicode;
    // Returns the index of the style just added.
    return sheet.TextStyles().Count() - 1;
  }
  TDVStyle sheet;
};

// When a style holds the text, its own index comes back and no style is added: the count stays at
// 3.
TEST_F(StyleForText, AStyleThatHoldsTheTextKeepsIt) {
  struct Case {
    int styleNo;
    const char16_t* text;
  } cases[] = {
      {0, u"Latin, café"},
      {1, u"汉字 and ASCII"},
      {1, u"é"},  // GBK has the pinyin letters
      {2, u"汉😀Ä"},
      // Line ends, separators and tabs never reach an item.
      {0, u"a\r\nb\u2028c\u2029d\te\f"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(DV_StyleHoldsText(sheet.TextStyles()[c.styleNo], c.text)) << c.styleNo;
    EXPECT_EQ(FindOrAddStyleForText(sheet.TextStyles(), c.styleNo, c.text), c.styleNo);
  }
  EXPECT_EQ(sheet.TextStyles().Count(), 3);
}

TEST_F(StyleForText, ElseOneUnicodeTwinThatLooksTheSame) {
  TFontInfos& styles = sheet.TextStyles();
  for (const char16_t* text : {u"汉字", u"海风木", u"Ä汉", u"😀"}) {
    EXPECT_FALSE(DV_StyleHoldsText(styles[0], text));
    const int twin = FindOrAddStyleForText(styles, 0, text);
    // Every text style 0 cannot hold yields the same twin at index 3, so no second copy is ever
    // made.
    ASSERT_EQ(twin, 3) << "one twin for every text";
    EXPECT_TRUE(styles[twin].Unicode);
    EXPECT_FALSE(styles[twin].Standard);
    TFontInfo expected;
    expected.Assign(styles[0]);
    expected.Unicode = true;
    // The twin equals style 0 apart from its charset, with Unicode set.
    EXPECT_TRUE(styles[twin].IsEqual(expected, DVFontInfoProp(dvfiCharset))) << "size, colour, bold, underline kept";
  }
  // A Chinese style lacks what GBK lacks.
  EXPECT_EQ(FindOrAddStyleForText(styles, 1, u"😀"), 4);
  EXPECT_EQ(styles[4].FontName, "SimSun");
  EXPECT_EQ(styles.Count(), 5);
}

// An existing Unicode style that matches apart from its charset is reused, so the count does not
// grow.
TEST_F(StyleForText, AnEqualUnicodeStyleOfAnyCharsetIsTaken) {
  TFontInfos& styles = sheet.TextStyles();
  const int unicode = Add("SimSun", ANSI_CHARSET, true);
  EXPECT_EQ(FindOrAddStyleForText(styles, 1, u"😀"), unicode);
  EXPECT_EQ(styles.Count(), unicode + 1);
}

TEST_F(StyleForText, TheTwinNamesTheFamilyChosenForTheText) {
  TFontInfos& styles = sheet.TextStyles();
  int asked = 0;
  // familyFor is called only when a twin is needed. It receives the style being copied and the
  // text, and its answer becomes the twin's family.
  const auto familyFor = [&](const TFontInfo& like, std::u16string_view text) {
    ++asked;
    EXPECT_EQ(like.FontName, "Times New Roman");
    EXPECT_EQ(text, u"汉");
    return std::string("SimSun");
  };
  EXPECT_EQ(FindOrAddStyleForText(styles, 0, u"a", familyFor), 0);
  EXPECT_EQ(asked, 0) << "a style that holds the text keeps its family";
  const int twin = FindOrAddStyleForText(styles, 0, u"汉", familyFor);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(styles[twin].FontName, "SimSun");
  // Only the family changes: the size of 16 carries over from style 0.
  EXPECT_EQ(styles[twin].Size, 16);
}

}  // namespace
}  // namespace quillet
