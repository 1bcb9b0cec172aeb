// Which family draws a text with glyphs of its own, on the pinned fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/font_glyphs.h"

namespace quillet {
namespace {

TEST(FamilyWithGlyphs, TextNoFaceCoversKeepsTheFamily) {
  const std::vector<std::string> candidates = {"Arial", "Times New Roman"};
  struct Case {
    const char* what;
    std::u16string text;
  } cases[] = {
      // The pasted bytes that crashed the lookup: Devanagari, Georgian and
      // Tifinagh letters and a tab, none in any pinned face.
      {"uncovered letters", u"\u092d\u2d2d\u2d4e\u2d09\t"},
      {"lone high surrogate", std::u16string(1, char16_t(0xD800)) + u"a"},
      {"lone low surrogate", std::u16string(1, char16_t(0xDC00))},
  };
  for (const Case& c : cases) EXPECT_EQ(FamilyWithGlyphs("Arial", candidates, c.text), "Arial") << c.what;
}

TEST(FamilyWithGlyphs, ChineseInAWesternFaceTakesAFaceThatHasIt) {
  const std::vector<std::string> candidates = {"Times New Roman", "SimHei"};
  EXPECT_EQ(FamilyWithGlyphs("Arial", candidates, u"中文"), "SimHei");
  EXPECT_EQ(FamilyWithGlyphs("Arial", candidates, u"abc"), "Arial");
}

}  // namespace
}  // namespace quillet
