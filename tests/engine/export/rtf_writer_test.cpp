/*
 * Golden-output tests for the RTF writer. Each case builds a small RTFTestData document, saves it
 * and compares the bytes with expected RTF assembled from shared fragments: the header, the
 * default colour table, and the codes of paragraph styles 0/1 and text styles 0/1. The
 * parameterized suite cuts the header line off with Body, so most cases compare only the body.
 * Separate tests cover the whole file, the font, colour and style tables, nested saves that use
 * the caller's tables, scaling from pixels to twips, and failures that must leave an existing file
 * untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/export/rtf_tables.h"
#include "engine/export/rtf_test_doc.h"
#include "engine/export/rtf_text.h"
#include "engine/export/rtf_writer.h"
#include "engine/base/dv_lists.h"
#include "engine/text/text_test_util.h"
#include "platform/core/code_page.h"

namespace quillet {
namespace {

using test::RTFTestData;
using test::RTFTestItem;

// The sixteen entries the writer puts after the empty first entry of every colour table, so colour
// indices in codes such as \cf2 count from that empty entry: \cf2 is the blue of text style 1,
// \cf6 red, \chcbpat7 yellow, and a colour outside this set gets index 17.
const std::string kDefaultColors =
    "\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;";
// Header for the default style: code page 936 gives \ansicpg936 and language 2052, and the only
// font is Arial with charset 134. The CRLF at its end is where Body splits.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\\deflang2052\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 Arial;}}"
    "{\\colortbl;" + kDefaultColors + "}\r\n";
// Paragraph style 0 and 1 (centred), text style 0 and 1 (bold, blue).
const std::string P0 = "\\ql\\fi0\\li0\\ri0\\sb0\\sa0\\itap0 ";
const std::string P1 = "\\qc\\fi0\\li0\\ri0\\sb0\\sa0\\itap0 ";
const std::string R0 = "\\plain \\f0\\fs20 ";
const std::string R1 = "\\plain \\f0\\b\\fs20\\cf2 ";
const std::string kFirstPara = "\\uc1\r\n\\pard" + P0;

// What follows the header line.
std::string Body(const std::string& rtf) {
  // Without a CRLF the whole output is returned, so a missing header shows up in the comparison
  // instead of being cut away.
  const size_t end = rtf.find("\r\n");
  return end == std::string::npos ? rtf : rtf.substr(end + 2);
}

// name becomes the test-name suffix, build fills a fresh document, and body is the exact text
// expected after the header line.
struct BodyCase {
  const char* name;
  std::function<void(RTFTestData&)> build;
  std::string body;
};

// Makes gtest print only the case name in failure messages, because the std::function member
// cannot be printed.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class RTFBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(RTFBodyTest, WritesGoldenBody) {
  RTFTestData data;
  GetParam().build(data);
  // Saves only the selection when the build set one, which lets the selection cases share this
  // test.
  const std::string rtf = data.Save(data.selection.has_value());
  EXPECT_TRUE(data.saved);
  EXPECT_EQ(Body(rtf), GetParam().body);
  // Each save must leave the dvstRTFSkipPar state bit cleared.
  EXPECT_EQ(data.State & dvstRTFSkipPar, 0u);
}

const BodyCase kBodyCases[] = {
    {"OneEmptyParagraph", [](RTFTestData& d) { d.Add(""); }, kFirstPara + R0 + "}"},
    {"ParagraphsLineAndPageBreaks",
     [](RTFTestData& d) {
       d.Add("a");
       // A line-break item writes \line before its run instead of ending the paragraph with \par.
       d.Add("b").SetBR(true);
       // The third argument is the paragraph style, and -1 continues the current paragraph. A page
       // break before a paragraph writes \par\pard\page, followed by style 1's centred codes.
       d.Add("c", 0, 1).SetPageBreakBefore(true);
     },
     kFirstPara + R0 + "a\r\n\\line" + R0 + "b\r\n\\par\\pard\\page" + P1 + R0 + "c}"},
    {"ContinuedParagraphAndEmptyLastParagraph",
     [](RTFTestData& d) {
       d.Add("a");
       d.Add("b", 1, -1);
       // An empty last paragraph still writes \par before the closing brace.
       d.Add("");
     },
     kFirstPara + R0 + "a" + R1 + "b\r\n\\par\\pard" + P0 + R0 + "\\par}"},
    {"EscapedText", [](RTFTestData& d) {
       d.Add("");
       // Braces and backslash are escaped with a backslash, and tab, CR and LF become \'09, \'0d
       // and \'0a, so no raw control byte reaches the file.
       d.SetItemTextR(0, "a{b}\\c\t\r\n");
     },
     kFirstPara + R0 + "a\\{b\\}\\\\c\\'09\\'0d\\'0a}"},
    {"RTFCodeStyleUnescaped",
     [](RTFTestData& d) {
       // Text of a style with dvteoRTFCode is copied as RTF without escaping.
       d.style.TextStyles()[1].Options = dvteoRTFCode;
       d.Add("a{\\b}", 1);
     },
     kFirstPara + R1 + "a{\\b}}"},
    {"DoubleByteTextEveryByteHex", [](RTFTestData& d) { d.Add("\xd6\xd0\x81\\\x81{\x81}x"); },
     kFirstPara + R0 + "\\'d6\\'d0\\'81\\'5c\\'81\\'7b\\'81\\'7dx}"},
    {"EightBitTextOfAnotherCharset",
     [](RTFTestData& d) {
       // A style whose charset differs from the file's gets a font of its own (\f1), \lang1024,
       // and its 8-bit bytes written as hex.
       d.style.TextStyles()[1].Charset = ANSI_CHARSET;
       d.Add("\xe9", 1);
     },
     kFirstPara + "\\plain \\f1\\b\\lang1024\\fs20\\cf2 \\'e9}"},
    {"UnicodeWithFallbacks",
     [](RTFTestData& d) {
       d.style.TextStyles()[1].Unicode = true;
       d.Add(test::U16(u"a{\u4e2d\u00e9\u0e01\ufffd"), 1);
     },
     kFirstPara + R1 + "a\\{\\uc2\\u20013 \\'d6\\'d0\\uc1 \\uc2\\u233 \\'a8\\'a6\\uc1 \\u3585 ?\\u-3 ?}"},
    {"UnicodeWithoutFallbacks",
     [](RTFTestData& d) {
       d.SetRTFOptions(0);
       d.style.TextStyles()[1].Unicode = true;
       d.Add(test::U16(u"\u4e2d\u00e9"), 1);
     },
     "\\uc0\r\n\\pard" + P0 + R1 + "\\u20013 \\u233 }"},
    {"FontSizeBoldAndColours",
     [](RTFTestData& d) {
       TFontInfo& s = d.style.TextStyles().Add();
       // Size 16 becomes \fs32 (half-points), BackColor yellow \chcbpat7, and Color 0x123456 adds
       // colour 17.
       s.Size = 16;
       s.Style = fsBold;
       s.Color = clRed;
       s.BackColor = clYellow;
       TFontInfo& t = d.style.TextStyles().Add();
       t.Color = 0x123456;
       d.Add("x", 6);
       d.Add("y", 7, -1);
     },
     kFirstPara + "\\plain \\f0\\b\\fs32\\chcbpat7\\cf6 x\\plain \\f0\\fs20\\cf17 y}"},
    {"EffectsAndRaisedRunEnded",
     [](RTFTestData& d) {
       TFontInfo& s = d.style.TextStyles().Add();
       s.Style = fsItalic | fsUnderline | fsStrikeOut;
       // A negative VShift writes \sub and a positive one \super; each such run is closed with
       // \nosupersub before the next run's \plain. CharSpacing 2 becomes \expndtw30 at 15 twips
       // per pixel.
       s.VShift = -30;
       s.CharScale = 80;
       s.CharSpacing = 2;
       s.StyleEx = dvfsAllCaps | dvfsOverline;
       d.style.TextStyles().Add().VShift = 40;
       d.Add("x", 6);
       d.Add("y", 7, -1);
       d.Add("z", 0, -1);
     },
     kFirstPara + "\\plain \\f0\\i\\ul\\strike\\sub\\charscalex80\\expndtw30\\caps\\fs20 x\\nosupersub " +
         "\\plain \\f0\\super\\fs20 y\\nosupersub " + R0 + "z}"},
    {"ParagraphFormatting",
     [](RTFTestData& d) {
       TParaInfo& p = d.style.ParaStyles().Add();
       p.Alignment = dvaJustify;
       // LineSpacing 150 becomes \sl360\slmult1 (240 × 1.5) and 200 becomes \sl480. The indents
       // and spacing 2, 4, 1, 3, 5 become 30, 60, 15, 45, 75 twips.
       p.LineSpacing = 150;
       p.FirstIndent = 2;
       p.LeftIndent = 4;
       p.RightIndent = 1;
       p.SpaceBefore = 3;
       p.SpaceAfter = 5;
       p.Background().Color = clYellow;
       p.Border().Style = dvbThickInside;
       p.Border().Color = clRed;
       // With the right side hidden only the left, top and bottom borders are written, each with
       // its \brsp offset at 15 twips per pixel (15, 30, 60). A border of colour clNone, as in q,
       // writes no border codes at all.
       p.Border().VisibleBorders.Right = false;
       p.Border().BorderOffsets = {1, 0, 2, 4};
       TParaInfo& q = d.style.ParaStyles().Add();
       q.Alignment = dvaRight;
       q.LineSpacing = 200;
       q.Border().Style = dvbDouble;
       q.Border().Color = clNone;
       d.Add("a", 0, 2);
       d.Add("b", 0, 3);
     },
     "\\uc1\r\n\\pard\\sl360\\slmult1\\qj\\fi30\\li60\\ri15\\sb45\\sa75\\cbpat7\\brdrbtw"
     "\\brdrl\\brsp15\\brdrthtnmg\\brdrcf6\\brdrw30\\brdrt\\brsp30\\brdrthtnmg\\brdrcf6\\brdrw30"
     "\\brdrb\\brsp60\\brdrtnthmg\\brdrcf6\\brdrw30\\itap0 " +
         R0 + "a\r\n\\par\\pard\\sl480\\slmult1\\qr\\fi0\\li0\\ri0\\sb0\\sa0\\itap0 " + R0 + "b}"},
    {"Hyperlinks",
     [](RTFTestData& d) {
       d.Add("see ");
       d.Add("link", 4, -1).JumpID = 7;
       // A jump with no URL in urls is written as a plain run in its text style. For the other,
       // the quote in the URL becomes %22 and braces and backslash are escaped inside the
       // HYPERLINK field.
       d.Add(" none", 4, -1).JumpID = 8;
       d.urls[7] = "http://h/a\"{}\\";
     },
     kFirstPara + R0 + "see {\\field{\\*\\fldinst HYPERLINK \"http://h/a%22\\{\\}\\\\\"}{\\fldrslt" +
         "\\plain \\f0\\ul\\fs20\\cf11 link}}\\plain \\f0\\ul\\fs20\\cf11  none}"},
    {"BookmarksStayUnique",
     [](RTFTestData& d) {
       // Empty names become DocViewCheckpoint plus the checkpoint's index. Characters not kept in
       // names become "_", so "a b" and "a-b" both give a_b and the second gets the suffix _2.
       // High bytes stay as hex.
       const char* names[] = {"", "a b", "a-b", "\xd6\xd0\xce\xc4", "\xd6\xd0\xce\xc4!", "\xa1\xa3", ""};
       for (const char* name : names) {
         d.AddNamedCheckpointExTag(name, false, {});
         // The first empty item starts the paragraph and each later one continues it, so all the
         // bookmarks share one paragraph.
         d.Add("", 0, d.ItemCount() ? -1 : 0);
       }
       // A checkpoint after the last item is still written, just before the closing brace.
       d.AddNamedCheckpointExTag("end", false, {});
     },
     kFirstPara + "{\\*\\bkmkstart DocViewCheckpoint0}{\\*\\bkmkend DocViewCheckpoint0}" + R0 +
         "{\\*\\bkmkstart a_b}{\\*\\bkmkend a_b}" + R0 + "{\\*\\bkmkstart a_b_2}{\\*\\bkmkend a_b_2}" + R0 +
         "{\\*\\bkmkstart \\'d6\\'d0\\'ce\\'c4}{\\*\\bkmkend \\'d6\\'d0\\'ce\\'c4}" + R0 +
         "{\\*\\bkmkstart \\'d6\\'d0\\'ce\\'c4_}{\\*\\bkmkend \\'d6\\'d0\\'ce\\'c4_}" + R0 +
         "{\\*\\bkmkstart _}{\\*\\bkmkend _}" + R0 +
         "{\\*\\bkmkstart DocViewCheckpoint6}{\\*\\bkmkend DocViewCheckpoint6}" + R0 +
         "{\\*\\bkmkstart end}{\\*\\bkmkend end}}"},
    {"NonTextItemWritesItself",
     [](RTFTestData& d) {
       d.Add("a");
       auto item = std::make_unique<RTFTestItem>(&d);
       // A non-text item writes its own RTF, which is copied into the body as it is.
       item->StyleNo = -3;
       item->ParaNo = -1;
       d.AddItem("pic", std::move(item));
     },
     kFirstPara + R0 + "a{\\*\\testitem pic cf17}}"},
    {"ExtraCodeOfTheOwner",
     [](RTFTestData& d) {
       // The owner's extra text-style code is appended after the style's own codes, before the
       // separating space.
       d.extraTextStyleCode = "\\extra";
       d.Add("a");
     },
     kFirstPara + "\\plain \\f0\\fs20\\extra a}"},
    {"SelectionInsideOneItem",
     [](RTFTestData& d) {
       d.Add("hello");
       // The fields are start item, end item, start offset, end offset. In "hello", offsets 2 to 4
       // lie before "e" and before the second "l", so "el" is written.
       d.selection = TDVFLimits{0, 0, 2, 4};
     },
     kFirstPara + R0 + "el}"},
    {"SelectionInsideDoubleByteText",
     [](RTFTestData& d) {
       d.Add("a\xd6\xd0" "b");
       // Offsets 2 to 4 span exactly the double-byte character, which is written as hex.
       d.selection = TDVFLimits{0, 0, 2, 4};
     },
     kFirstPara + R0 + "\\'d6\\'d0}"},
    {"SelectionInsideUnicodeText",
     [](RTFTestData& d) {
       d.style.TextStyles()[1].Unicode = true;
       d.Add(test::U16(u"a\u4e2d\u00e9b"), 1);
       d.selection = TDVFLimits{0, 0, 2, 3};
     },
     kFirstPara + R1 + "\\uc2\\u20013 \\'d6\\'d0\\uc1 }"},
    {"SelectionFromEndOfFirstItemKeepsParagraphs",
     [](RTFTestData& d) {
       d.Add("ab");
       d.Add("cd", 0, -1);
       d.Add("ef", 0, 1);
       // Starting at offset 3, the end of "ab", takes nothing from item 0. The last paragraph, of
       // style 1, is cut to "e".
       d.selection = TDVFLimits{0, 2, 3, 2};
     },
     kFirstPara + R0 + "cd\r\n\\par\\pard" + P1 + R0 + "e}"},
    {"SelectionStartingInsideParagraphOpensIt",
     [](RTFTestData& d) {
       d.Add("ab", 0, 1);
       d.Add("cd", 1, -1).SetBR(true);
       d.Add("ef");
       // Starting inside item 1 opens the body with item 1's paragraph style 1. Its line break
       // lies before the selection, so no \line is written.
       d.selection = TDVFLimits{1, 2, 2, 3};
     },
     "\\uc1\r\n\\pard" + P1 + R1 + "d\r\n\\par\\pard" + P0 + R0 + "ef}"},
    {"SelectionAcrossParagraphEndSkipsEmptyParts",
     [](RTFTestData& d) {
       d.Add("ab");
       d.Add("cd");
       d.Add("ef");
       // From the end of "ab" to the start of "ef" only "cd" remains, and the empty ends write no
       // \par.
       d.selection = TDVFLimits{0, 2, 3, 1};
     },
     kFirstPara + R0 + "cd}"},
};

INSTANTIATE_TEST_SUITE_P(Golden, RTFBodyTest, testing::ValuesIn(kBodyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RTFWriterTest, WholeFileOfDefaultStyles) {
  RTFTestData data;
  data.Add("x");
  // Whole output equals header plus body when every style is the default.
  EXPECT_EQ(data.Save(), kHeader + kFirstPara + R0 + "x}");
}

TEST(RTFWriterTest, EmptyDocumentOrRangeIsAValidEmptyFile) {
  RTFTestData data;
  // An empty document is still a complete file, and saving still counts as success.
  EXPECT_EQ(data.Save(), kHeader + "\\uc1}");
  EXPECT_TRUE(data.saved);
  data.Add("ab");
  data.Add("cd");
  // No selection ({-1,-1,...}) and an end before the start both save as an empty file.
  for (TDVFLimits limits : {TDVFLimits{-1, -1, 0, 0}, TDVFLimits{1, 0, 1, 1}}) {
    data.selection = limits;
    EXPECT_EQ(data.Save(true), kHeader + "\\uc1}");
    EXPECT_TRUE(data.saved);
  }
}

TEST(RTFWriterTest, FontTableByNameAndCharsetWithEscapedNames) {
  RTFTestData data;
  // Code page 1252 gives \ansicpg1252, charset 0 and \deflang1024.
  data.style.DefCodePage = 1252;
  TFontInfos& fonts = data.style.TextStyles();
  fonts[1].FontName = "Arial";
  fonts[1].Charset = GB2312_CHARSET;                // other charset: a font of its own
  fonts[2].FontName = "arial";                      // other name (case counts)
  fonts[3].FontName = "A;b{c}";                     // would end its entry or the table
  fonts[4].FontName = "\xcb\xce\xcc\xe5";           // 宋体 in the document code page
  // Style 5 keeps style 0's font and charset, so its run uses \f0 but keeps its own underline and
  // \cf11. A ";" in a font name is written as \'3b.
  fonts[5].Charset = ANSI_CHARSET;                  // the file's own charset: shares font 0
  fonts[4].Charset = GB2312_CHARSET;
  data.Add("x", 5);
  EXPECT_EQ(data.Save(),
            "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1024\\deflangfe1024{\\fonttbl"
            "{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset134 Arial;}{\\f2\\fnil\\fcharset0 arial;}"
            "{\\f3\\fnil\\fcharset0 A\\'3bb\\{c\\};}{\\f4\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
            "{\\colortbl;" + kDefaultColors + "}\r\n" + "\\uc1\r\n\\pard" + P0 +
            "\\plain \\f0\\ul\\fs20\\cf11 x}");
}

TEST(RTFWriterTest, BackgroundColourAndItemColoursJoinTheColourTable) {
  RTFTestData data;
  data.Add("a");
  TMemoryStream stream;
  // The colour passed to the save is added after the defaults, with its low byte as red: 0x010203
  // gives \red3\green2\blue1.
  ASSERT_TRUE(data.SaveRTFToStream(stream, false, 0x010203, nullptr));
  EXPECT_NE(stream.AsString().find(kDefaultColors + "\\red3\\green2\\blue1;}"), std::string::npos);
}

TEST(RTFWriterTest, StyleSheetWithCharacterStylesOnRuns) {
  RTFTestData data;
  data.SetRTFOptions(dvrtfSaveStyleSheet | dvrtfDuplicateUnicode);
  TFontInfos& fonts = data.style.TextStyles();
  while (fonts.Count() > 2) fonts.Delete(fonts.Count() - 1);
  // Braces, ";" and backslash become "_" in a text style name, so this one is written as A_b__c_,
  // while the paragraph style's name bytes are written as hex.
  fonts[1].StyleName = "A{b};c\\";
  data.style.ParaStyles()[1].StyleName = "\xd6\xd0\x81}";  // a trail byte that is "}"
  data.Add("x");
  data.Add("y", 1, 1);
  EXPECT_EQ(data.Save(),
            "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\\deflang2052\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 "
            "Arial;}}{\\colortbl;" + kDefaultColors + "}{\\stylesheet"
            "{\\s0\\ql\\fi0\\li0\\ri0\\sb0\\sa0 Paragraph Style;}{\\s1\\qc\\fi0\\li0\\ri0\\sb0\\sa0 "
            "\\'d6\\'d0\\'81\\'7d;}{\\*\\cs2\\f0\\fs20 Normal text;}{\\*\\cs3\\f0\\b\\fs20\\cf2 A_b__c_;}}\r\n"
            "\\uc1\r\n\\pard\\s0" + P0 + "\\plain \\cs2\\f0\\fs20 x\r\n\\par\\pard\\s1" + P1 +
            "\\plain \\cs3\\f0\\b\\fs20\\cf2 y}");
}

TEST(RTFWriterTest, NestedLevelUsesTheCallersTables) {
  RTFTestData cell;
  cell.Add("a");
  cell.Add("b", 0, 1);
  TDVColorList colors;
  TDVIntegerList styleToFont, fontTable;
  MakeFontTable(cell.style.TextStyles(), 936, fontTable, styleToFont);
  MakeRTFColorTable(cell, cell.style, colors, true);
  TMemoryStream stream;
  // At level 1 with the caller's colour, font and style-to-font tables, no header or final brace
  // is written, \pard is followed directly by the alignment, and paragraphs carry \itap1\intbl.
  // Without the tables the save fails.
  ASSERT_TRUE(cell.SaveRTFToStream(stream, false, 1, clNone, nullptr, &colors, &styleToFont, &fontTable, 15.0));
  const std::string in = "\\fi0\\li0\\ri0\\sb0\\sa0\\itap1\\intbl ";
  EXPECT_EQ(stream.AsString(), "\r\n\\pard\\ql" + in + R0 + "a\r\n\\par\\pard\\qc" + in + R0 + "b");
  TMemoryStream none;
  EXPECT_FALSE(cell.SaveRTFToStream(none, false, 1, clNone, nullptr, nullptr, nullptr, nullptr, 15.0));
}

TEST(RTFWriterTest, LengthsFollowThePixelsPerInchSetting) {
  RTFTestData data;
  data.style.ParaStyles()[0].LeftIndent = 10;
  data.Add("a");
  EXPECT_NE(data.Save().find("\\li150"), std::string::npos);
  // At the default setting (0) a pixel is 15 twips, so LeftIndent 10 gives \li150; at 120 pixels
  // per inch it gives 120. The setting is reset to 0 so later tests see the default.
  DocViewPixelsPerInch = 120;
  const std::string at120 = data.Save();
  DocViewPixelsPerInch = 0;
  EXPECT_NE(at120.find("\\li120"), std::string::npos);
  // 2.5 and 7.5 twips round to the even neighbours 2 and 8.
  EXPECT_EQ(RTFTwips(1, 2.5), 2);  // halves to even
  EXPECT_EQ(RTFTwips(3, 2.5), 8);
}

TEST(RTFWriterTest, FailureIsReportedAndKeepsTheOldFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillet_rtf_writer_test";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "doc.rtf").string();
  RTFTestData data;
  data.Add("old");
  ASSERT_TRUE(data.SaveRTF(file, false, clWindow, nullptr));
  // Style 99 does not exist, so the second save fails and must leave the first file's bytes in
  // place.
  data.Add("bad", 99);  // a text style that does not exist
  EXPECT_FALSE(data.SaveRTF(file, false, clWindow, nullptr));
  EXPECT_EQ(data.State & dvstRTFSkipPar, 0u);
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), kHeader + kFirstPara + R0 + "old}");
  EXPECT_FALSE(data.SaveRTF((dir / "missing" / "doc.rtf").string(), false, clWindow, nullptr));
  RTFTestData noStyles;
  // A document without a style fails to save instead of writing output.
  noStyles.SetDVStyle(nullptr);
  noStyles.Add("a");
  TMemoryStream stream;
  EXPECT_FALSE(noStyles.SaveRTFToStream(stream, false, clWindow, nullptr));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillet
