// The main form's style sheets: the editor's text styles with their fonts by
// role, the fonts chosen from the screen's families at form creation, and
// the XML import's sheet.
#include "host/form/main_style_sheet.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include "commands/controls/font_provider.h"
#include "commands/font_roles.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"
#include "platform/gfx/qt_code_page.h"

namespace quillet::test {
namespace {

// Protection that only the last case, the cell read-only style, expects; every other case expects
// 0.
constexpr TDVProtectOptions kAll = 0xFF;

// The table below is the sheet's order, so adding or moving a style shifts every later index,
// including items 7 and 8 checked at the end and the kMain constants checked here.
TEST(MainStyleSheet, EditorTextStyles) {
  TDVStyle sheet;
  InitMainStyleSheet(sheet);
  struct Case {
    const char* name;
    TFontRole role;
    int32_t size;
    TFontStyles style;
    bool jump, unicode;
    TDVProtectOptions protection;
  } cases[] = {
      {"Normal", frSans, 10, 0, false, false, 0},
      {"Heading", frSans, 14, fsBold, false, false, 0},
      {"Subheading", frSans, 12, fsBold, false, false, 0},
      {"Monospace", frMono, 10, 0, false, false, 0},
      {"Jump Sans", frSans, 10, fsUnderline, true, false, 0},
      {"Colored Jump Serif", frSerif, 10, fsUnderline, true, false, 0},
      {"Symbols", frSans, 10, 0, false, false, 0},
      {"Subscript", frSans, 7, 0, false, false, 0},
      {"Superscript", frSans, 7, 0, false, false, 0},
      {"Vector", frSans, 10, 0, false, false, 0},
      {"Window Caption", frSans, 10, fsBold, false, false, 0},
      {"Unicode", frUnicodeSans, 10, 0, false, true, 0},
      {"Cell ReadOnly Style", frSans, 10, 0, false, false, kAll},
  };
  // This is an ASSERT rather than an EXPECT because the loop indexes cases by the sheet's count,
  // and a longer sheet would read past the table.
  ASSERT_EQ(sheet.TextStyles().Count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < sheet.TextStyles().Count(); ++i) {
    const Case& c = cases[i];
    const TFontInfo& style = sheet.TextStyles().Items(i);
    EXPECT_EQ(style.StyleName, c.name) << i;
    // Styles hold font names in the code page, so the role's family from FontFamily is passed
    // through Utf8ToAnsi before comparing.
    EXPECT_EQ(style.FontName, Utf8ToAnsi(FontFamily(c.role))) << c.name;
    EXPECT_EQ(style.Size, c.size) << c.name;
    EXPECT_EQ(style.Style, c.style) << c.name;
    EXPECT_EQ(style.Jump, c.jump) << c.name;
    EXPECT_EQ(style.Unicode, c.unicode) << c.name;
    EXPECT_EQ(style.Protection, c.protection) << c.name;
  }
  // The Unicode default must point at the Unicode entry; the XML import test below expects -1 once
  // that sheet is replaced.
  EXPECT_EQ(sheet.DefUnicodeStyle, kMainUnicodeStyle);
  EXPECT_EQ(sheet.TextStyles().Items(kMainCellReadOnlyStyle).StyleName, "Cell ReadOnly Style");
  // Scripts sit off the base line on the side their name says.
  EXPECT_LT(sheet.TextStyles().Items(7).VShift, 0);
  EXPECT_GT(sheet.TextStyles().Items(8).VShift, 0);
}

TEST(MainStyleSheet, FontsFittedToTheScreen) {
  struct Case {
    const char* what;
    // A family counts as present in any letter case, and the style then stores the expected
    // spelling, not the screen's, as the lower-case row shows.
    std::vector<std::string> screen;
    const char* unicodeFont;
    // Only this name goes through Utf8ToAnsi before comparing; the Unicode style's name is
    // compared as written.
    const char* normalFont;
  } cases[] = {
      {"no fonts at all", {}, "Arial", "仿宋_GB2312"},
      {"both faces installed", {"Arial Unicode MS", "公文小标宋简"}, "Arial Unicode MS", "公文小标宋简"},
      {"names compared without case", {"arial unicode ms", "DejaVu Sans"}, "Arial Unicode MS", "仿宋_GB2312"},
      {"the pinned stand-in counts", {"WenQuanYi Micro Hei"}, "Arial Unicode MS", "仿宋_GB2312"},
      {"only Latin faces", {"DejaVu Sans", "DejaVu Serif"}, "Arial", "仿宋_GB2312"},
      {"title face without Unicode face", {"公文小标宋简"}, "Arial", "公文小标宋简"},
  };
  for (const Case& c : cases) {
    // A fresh sheet for each case, so one screen's choice cannot carry into the next case's
    // expectations.
    TDVStyle sheet;
    InitMainStyleSheet(sheet);
    AdaptMainStyleSheet(sheet, c.screen);
    const TFontInfos& styles = sheet.TextStyles();
    EXPECT_EQ(styles.Items(kMainUnicodeStyle).FontName, c.unicodeFont) << c.what;
    // Styles name their fonts in the code page, as documents do.
    EXPECT_EQ(styles.Items(kMainNormalStyle).FontName, Utf8ToAnsi(c.normalFont)) << c.what;
    EXPECT_EQ(styles.Items(kMainSymbolStyle).Charset, SYMBOL_CHARSET) << c.what;
    // Nothing else moves.
    EXPECT_EQ(styles.Items(3).FontName, Utf8ToAnsi(FontFamily(frMono))) << c.what;
    EXPECT_EQ(styles.Items(kMainNormalStyle).Charset, DEFAULT_CHARSET) << c.what;
    EXPECT_TRUE(styles.Items(kMainUnicodeStyle).Unicode) << c.what;
  }
}

// On this machine's fonts the chosen families show in the pinned faces.
TEST(MainStyleSheet, ScreenFontsOfThisMachine) {
  // Depends on the fonts installed where it runs: it passes only if Qt matches the chosen families
  // to the two faces listed.
  TDVStyle sheet;
  InitMainStyleSheet(sheet);
  AdaptMainStyleSheet(sheet, SystemFontProvider().Families());
  const struct {
    int32_t no;
    const char* family;
  } rows[] = {{kMainNormalStyle, "AR PL UMing CN"}, {kMainUnicodeStyle, "WenQuanYi Micro Hei"}};
  for (const auto& row : rows) {
    // QFontInfo reports the face Qt actually matched for the requested family, so this checks what
    // is drawn, not the stored name.
    const QFont font(FontNameToQString(sheet.TextStyles().Items(row.no).FontName));
    EXPECT_EQ(QFontInfo(font).family(), row.family) << row.no;
  }
}

TEST(MainStyleSheet, AdaptingAShortSheetTouchesOnlyWhatItHas) {
  // Adapting must keep the count at six and still set the normal style's font, which with no
  // families falls back to the same name as the empty-screen case above.
  TDVStyle sheet;  // the class's six styles
  AdaptMainStyleSheet(sheet, std::vector<std::string>{});
  ASSERT_EQ(sheet.TextStyles().Count(), 6);
  EXPECT_EQ(sheet.TextStyles().Items(kMainNormalStyle).FontName, Utf8ToAnsi("仿宋_GB2312"));
}

TEST(MainStyleSheet, XMLImportSheetIsTheClassDefault) {
  const TDVStyle fresh;
  TDVStyle sheet;
  InitMainStyleSheet(sheet);
  // The import sheet replaces everything the main sheet set: each text style must match a fresh
  // sheet's by IsSimpleEqual, and the paragraph style counts must agree.
  InitXMLImportStyleSheet(sheet);
  ASSERT_EQ(sheet.TextStyles().Count(), fresh.TextStyles().Count());
  for (int i = 0; i < fresh.TextStyles().Count(); ++i)
    EXPECT_TRUE(sheet.TextStyles().Items(i).IsSimpleEqual(fresh.TextStyles().Items(i))) << i;
  EXPECT_EQ(sheet.ParaStyles().Count(), fresh.ParaStyles().Count());
  EXPECT_EQ(sheet.DefUnicodeStyle, -1);
}

// ResolveFontRole follows a role's fallback order against the screen families; with an empty list,
// frOfficialTitle ends on frOfficialBody and frUnicodeSans on frSans.
TEST(FontRoleFallback, OrderEndsInAFamilyEvenWhenNothingIsInstalled) {
  const std::vector<std::string> none;
  const std::vector<std::string> sansOnly{"Arial"};
  struct Case {
    TFontRole role;
    // A reference, so none and sansOnly must outlive the cases array.
    const std::vector<std::string>& screen;
    TFontRole resolved;
  } cases[] = {
      {frUnicodeSans, none, frSans},      {frUnicodeSans, sansOnly, frSans},
      {frOfficialTitle, none, frOfficialBody}, {frOfficialBody, none, frOfficialBody},
      {frSerif, none, frSerif},           {frSans, sansOnly, frSans},
  };
  // Failures are labelled with the role's family bytes.
  for (const Case& c : cases) EXPECT_EQ(ResolveFontRole(c.role, c.screen), c.resolved) << FontFamily(c.role).Bytes();
}

}  // namespace
}  // namespace quillet::test
