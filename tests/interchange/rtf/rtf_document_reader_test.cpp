// Reading RTF into documents: text items and their styles in each mode,
// paragraphs, hyperlinks, page breaks, headers and footers, failures that
// leave the document as it was, and the viewer's reader made on first use.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/dv_data.h"
#include "engine/model/picture_item.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"

namespace quillet {
namespace {

// Test document that keeps its own style sheet and records every hyperlink the reader reports, so
// tests can check both the targets and the extra field switches.
class LinkData : public TCustomDVData {
 public:
  // Binds the member style sheet before any read, because item styles are looked up in it by
  // index.
  LinkData() { SetDVStyle(&style); }
  void ReadHyperlink(const std::string& target, const std::string& extras, TDVLoadFormat, int32_t&,
                     TDVTag& itemTag, std::string&) override {
    // Each link is appended as "[target|extras]" in reading order, so one string shows both links
    // and their order.
    links += "[" + target + "|" + extras + "]";
    // Copying the target into the item's tag lets tests read it back with GetItemTag.
    itemTag.Str = target;
  }
  TDVStyle style;
  std::string links;
};

// Wraps the RTF text's bytes in a memory stream and returns the reader's error code unchanged.
TDVRTFErrorCode Read(TDVRTFDocumentReader& reader, TCustomDVData& data, const std::string& rtf) {
  TMemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  return reader.ReadFromStream(stream, data);
}

// Items as "text/style/para" with "|" before a paragraph start, "/" before
// a line start, "^" before a page break; Unicode text as UTF-8 with "u".
std::string Describe(const TCustomDVData& data) {
  std::string out;
  for (int i = 0; i < data.ItemCount(); ++i) {
    const TCustomDVItemInfo& item = *data.GetItem(i);
    // The marks are tried in order: a page break wins over everything, a continuation of the line
    // gets no mark, then a line start gets "/" and a paragraph start gets "|".
    out += item.PageBreakBefore() ? "^" : item.SameAsPrev() ? "" : item.BR() ? "/" : "|";
    std::string text = data.GetItemTextR(i);
    if (item.IsUnicode()) {
      std::u16string units;
      // Unicode items hold UTF-16 code units as byte pairs, low byte first; the k + 1 < size bound
      // drops a trailing odd byte.
      for (size_t k = 0; k + 1 < text.size(); k += 2) units += char16_t(uint8_t(text[k]) | uint8_t(text[k + 1]) << 8);
      text = "u" + Utf16ToUtf8(units);
    }
    out += "[" + text + "/" + std::to_string(item.StyleNo) + "/" + std::to_string(item.ParaNo) + "]";
  }
  return out;
}

TEST(RTFDocumentReaderTest, UnicodeModes) {
  const std::string rtf = "{\\rtf1\\ansicpg936{\\fonttbl{\\f0\\fcharset134 Song;}}\\f0 a\\u20013?b}";
  struct Case {
    TDVReaderUnicode mode;
    const char* items;
  };
  const Case cases[] = {
      // Without Unicode items \u still reads into the code page, not "?".
      {dvruNoUnicode, "|[a/0/0][\xD6\xD0/0/0][b/0/0]"},
      {dvruMixed, "|[a/0/0][u中/1/0][b/0/0]"},
      {dvruOnlyUnicode, "|[ua/1/0][u中/1/0][ub/1/0]"},
  };
  for (const Case& c : cases) {
    LinkData data;
    data.style.TextStyles()[1].Unicode = true;
    TDVRTFDocumentReader reader;
    reader.UnicodeMode = c.mode;
    ASSERT_EQ(Read(reader, data, rtf), rtf_ec_OK);
    EXPECT_EQ(Describe(data), c.items) << c.mode;
  }
}

// The two escaped bytes are converted with the font's charset 134, not the document's code page
// 1252, and they arrive as one Unicode item in the specified style 0.
TEST(RTFDocumentReaderTest, OnlyUnicodeConvertsThroughTheFontCharset) {
  LinkData data;
  data.style.TextStyles()[0].Unicode = true;
  TDVRTFDocumentReader reader;
  reader.UnicodeMode = dvruOnlyUnicode;
  reader.TextStyleMode = dvrsUseSpecified;
  ASSERT_EQ(Read(reader, data, "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0\\fcharset134 Song;}}\\f0 \\'d6\\'d0}"), rtf_ec_OK);
  EXPECT_EQ(Describe(data), "|[u中/0/0]");
}

TEST(RTFDocumentReaderTest, HiddenText) {
  // The same {\v h} group is read with skipping on and then off; the hidden run either vanishes or
  // stays as its own item.
  for (bool skip : {true, false}) {
    LinkData data;
    TDVRTFDocumentReader reader;
    reader.SkipHiddenText = skip;
    ASSERT_EQ(Read(reader, data, "{\\rtf1 a{\\v h}b}"), rtf_ec_OK);
    EXPECT_EQ(Describe(data), skip ? "|[a/0/0][b/0/0]" : "|[a/0/0][h/0/0][b/0/0]");
  }
}

// Items are "plain " (0), "bold" (1), "red" (2), "centred" (3) and "again" (4), because the space
// after each keyword only ends the keyword.
TEST(RTFDocumentReaderTest, AddIfNeededAddsEachFormatOnce) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs20 plain \\b bold\\b0 \\f1\\cf1 red\\par\\qc\\li300\\brdrb\\brdrs\\brdrw15 centred\\par\\pard again}";
  LinkData data;
  TDVRTFDocumentReader reader;
  // The chained assignment sets both modes to add styles that are missing.
  reader.TextStyleMode = reader.ParaStyleMode = dvrsAddIfNeeded;
  ASSERT_EQ(Read(reader, data, rtf), rtf_ec_OK);
  // The counts are saved so a second read of the same RTF can prove that no style is added twice.
  const int textCount = data.style.TextStyles().Count(), paraCount = data.style.ParaStyles().Count();
  const TFontInfo& red = data.style.TextStyles()[data.GetItemStyle(2)];
  EXPECT_EQ(red.FontName, "Courier New");
  // \red255\green0\blue0 gives 0x0000FF, because this colour type keeps red in the low byte.
  EXPECT_EQ(red.Color, 0x0000FF);
  EXPECT_EQ(data.style.TextStyles()[data.GetItemStyle(1)].Style, fsBold);
  const TParaInfo& centred = data.style.ParaStyles()[data.GetItemPara(3)];
  EXPECT_EQ(centred.Alignment, dvaCenter);
  EXPECT_EQ(centred.Border().Style, dvbSingle);
  EXPECT_FALSE(centred.Border().VisibleBorders.Top);
  EXPECT_TRUE(centred.Border().VisibleBorders.Bottom);
  // The border's width widens the distances (20 + 1 pixels).
  EXPECT_EQ(centred.LeftIndent, 21);
  // \pard resets the paragraph properties, so the last paragraph finds the first paragraph's style
  // again.
  EXPECT_EQ(data.GetItemPara(4), data.GetItemPara(0));

  // Read again: every style is found, bordered paragraphs included.
  ASSERT_EQ(Read(reader, data, rtf), rtf_ec_OK);
  EXPECT_EQ(data.style.TextStyles().Count(), textCount);
  EXPECT_EQ(data.style.ParaStyles().Count(), paraCount);
}

// Each border kind is read with \brdrw5, which rounds below one pixel; the check is that the rule
// keeps a style and a width of at least 1.
TEST(RTFDocumentReaderTest, HairlineParagraphRulesShow) {
  // 5 twips is a third of a pixel: each kind of rule still gets one.
  for (const char* type : {"brdrs", "brdrth", "brdrdb", "brdrtriple", "brdrthtnsg"}) {
    LinkData data;
    TDVRTFDocumentReader reader;
    reader.ParaStyleMode = dvrsAddIfNeeded;
    ASSERT_EQ(Read(reader, data, std::string("{\\rtf1\\brdrb\\") + type + "\\brdrw5 ruled\\par}"), rtf_ec_OK);
    const TDVBorder& border = data.style.ParaStyles()[data.GetItemPara(0)].Border();
    EXPECT_NE(border.Style, dvbNone) << type;
    EXPECT_GE(border.Width, 1) << type;
  }
}

TEST(RTFDocumentReaderTest, ClosestStyles) {
  LinkData data;
  while (data.style.TextStyles().Count() > 1) data.style.TextStyles().Delete(1);
  TDVRTFDocumentReader reader;
  ASSERT_EQ(Read(reader, data, "{\\rtf1{\\fonttbl{\\f0 Symbol;}}\\b\\fs40 big\\plain\\i small}"), rtf_ec_OK);
  EXPECT_EQ(Describe(data), "|[big/0/0][small/0/0]");

  // Without a font table, the closest style is still found.
  LinkData styled;
  // Style 3 is the only bold style here, and the RTF has no font table, so the bold run must match
  // by style alone.
  styled.style.TextStyles()[3].Style = fsBold;
  ASSERT_EQ(Read(reader, styled, "{\\rtf1 \\b x}"), rtf_ec_OK);
  EXPECT_EQ(styled.style.TextStyles()[styled.GetItemStyle(0)].Style & fsBold, fsBold);
}

TEST(RTFDocumentReaderTest, Hyperlinks) {
  LinkData data;
  TDVRTFDocumentReader reader;
  reader.TextStyleMode = dvrsAddIfNeeded;
  // In the C++ source "\\\\l" becomes \\l in the RTF, which the reader reports as the extras "\l";
  // the second target shows that a quoted name keeps its space.
  ASSERT_EQ(Read(reader, data,
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 see {\\field{\\*\\fldinst HYPERLINK \"a.htm\" \\\\l}"
                 "{\\fldrslt link}} and {\\field{\\*\\fldinst HYPERLINK \"my file.htm\"}{\\fldrslt two}}}"),
            rtf_ec_OK);
  EXPECT_EQ(data.links, "[a.htm|\\l][my file.htm|]");
  // The four items are "see ", "link", " and " and "two"; only the link results are jumps, and
  // item 2 between them is not.
  ASSERT_EQ(data.ItemCount(), 4);
  EXPECT_TRUE(data.style.TextStyles()[data.GetItemStyle(1)].Jump);
  EXPECT_FALSE(data.style.TextStyles()[data.GetItemStyle(2)].Jump);
  EXPECT_EQ(data.GetItemTag(1).Str, "a.htm");
}

TEST(RTFDocumentReaderTest, PageBreakMarksTheNextParagraph) {
  LinkData data;
  TDVRTFDocumentReader reader;
  // \page after a paragraph and \pagebb before one both put the break mark on the paragraph that
  // follows.
  ASSERT_EQ(Read(reader, data, "{\\rtf1 a\\par\\page b\\par\\pagebb c}"), rtf_ec_OK);
  EXPECT_EQ(Describe(data), "|[a/0/0]^[b/0/0]^[c/0/0]");
}

TEST(RTFDocumentReaderTest, HeaderAndFooter) {
  // \headery1440 is 1440 twips, one inch or 25.4 mm, which is kept as 25.
  const std::string rtf = "{\\rtf1\\headery1440\\footery720{\\header head}{\\footer foot}body}";
  {
    LinkData data, header;
    // The header document already holds "old"; reading replaces it with the RTF's header.
    header.AddNL("old", 0, 0);
    TDVRTFDocumentReader reader;
    reader.SetHeader(&header);
    ASSERT_EQ(Read(reader, data, rtf), rtf_ec_OK);
    EXPECT_EQ(Describe(header), "|[head/0/0]");
    // No footer document: the footer's text is dropped, not read as body.
    EXPECT_EQ(Describe(data), "|[body/0/0]");
    EXPECT_EQ(reader.HeaderYMM, 25);
    // No footer document was given, so the footer distance stays at -1.
    EXPECT_EQ(reader.FooterYMM, -1);
  }
  // With neither a header nor a footer document, both groups are dropped and only the body text is
  // read.
  LinkData data;
  TDVRTFDocumentReader reader;
  ASSERT_EQ(Read(reader, data, rtf), rtf_ec_OK);
  EXPECT_EQ(Describe(data), "|[body/0/0]");
}

TEST(RTFDocumentReaderTest, FailedReadLeavesTheDocument) {
  // Each input matches the code at the same index: \red outside a colour table, a missing closing
  // brace, picture data that is not hex, and a SYMBOL field with no result group.
  const char* bad[] = {"{\\rtf1 a\\par b\\red5 c}", "{\\rtf1 a\\par b", "{\\rtf1 a{\\pict\\pngblip 0z}}",
                       "{\\rtf1 a{\\field{\\*\\fldinst SYMBOL x \\\\f \"Symbol\" \\\\s 10}}}"};
  const TDVRTFErrorCode codes[] = {rtf_ec_BadTable, rtf_ec_UnmatchedBrace, rtf_ec_InvalidPicture,
                                   rtf_ec_Exception};
  for (int i = 0; i < 4; ++i) {
    LinkData data;
    data.AddNL("kept", 0, 0);
    TDVRTFDocumentReader reader;
    EXPECT_EQ(Read(reader, data, bad[i]), codes[i]) << bad[i];
    // Whatever the failure, the document keeps its single earlier item.
    EXPECT_EQ(Describe(data), "|[kept/0/0]") << bad[i];
  }
}

TEST(RTFDocumentReaderTest, SpecifiedStylesMustExist) {
  TDVRTFDocumentReader reader;
  // A negative style number is rejected when it is set.
  EXPECT_THROW(reader.SetTextStyleNo(-1), EDocViewError);
  reader.TextStyleMode = dvrsUseSpecified;
  // Style 99 is accepted when set; the read fails because the document has no such style, and the
  // number set stays in the reader.
  reader.SetTextStyleNo(99);
  LinkData data;
  data.AddNL("kept", 0, 0);
  EXPECT_EQ(Read(reader, data, "{\\rtf1 x}"), rtf_ec_Exception);
  EXPECT_EQ(Describe(data), "|[kept/0/0]");
  EXPECT_EQ(reader.TextStyleNo(), 99);
}

TEST(RTFDocumentReaderTest, SymbolFieldIsARunOfItsOwn) {
  LinkData data;
  TDVRTFDocumentReader reader;
  reader.TextStyleMode = dvrsAddIfNeeded;
  // SYMBOL 183 with \f "Symbol" and \s 10 becomes one item holding byte 183 (0xB7), in the Symbol
  // font at size 10. The "b" after it goes back to Arial.
  ASSERT_EQ(Read(reader, data,
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}"
                 "{\\fldrslt}}b}"),
            rtf_ec_OK);
  ASSERT_EQ(data.ItemCount(), 3);
  EXPECT_EQ(data.GetItemTextR(1), "\xB7");
  const TFontInfo& symbol = data.style.TextStyles()[data.GetItemStyle(1)];
  EXPECT_EQ(symbol.FontName, "Symbol");
  EXPECT_EQ(symbol.Size, 10);
  EXPECT_EQ(data.style.TextStyles()[data.GetItemStyle(2)].FontName, "Arial");
}

TEST(RTFDocumentReaderTest, EditorInsertion) {
  LinkData data;
  data.AddNL("one", 0, 0);
  data.AddNL("two", 0, 0);
  TDVRTFDocumentReader reader;
  const std::string rtf = "{\\rtf1 a\\par b}";
  TMemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  int index = 1;
  // Two paragraphs are inserted before item 1. The index comes back as 2, the position of the last
  // inserted item "b", and "two" moves to the end.
  ASSERT_EQ(reader.InsertFromStreamEd(stream, data, index), rtf_ec_OK);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Describe(data), "|[one/0/0]|[a/0/0]|[b/0/0]|[two/0/0]");
}

TEST(RTFDocumentReaderTest, ViewerMakesItsReaderOnFirstUse) {
  TDVStyle style;
  TDocView view;
  view.SetStyle(&style);
  // With no properties factory, the viewer has no reader, and the first load fails.
  SetRTFReaderPropertiesFactory(nullptr);
  const std::string rtf = "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x.htm\"}{\\fldrslt {\\pict\\dibitmap0 00}}}}";
  TMemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  EXPECT_FALSE(view.LoadRTFFromStream(stream));
  InstallRTFReader();
  std::string target;
  // The handler keeps only targets reported for RTF loads.
  view.OnReadHyperlink = [&target](TCustomDocView&, const std::string& t, const std::string&, TDVLoadFormat format,
                                   int32_t&, TDVTag&, std::string&) {
    if (format == dvlfRTF) target = t;
  };
  // After InstallRTFReader, asking for the read properties makes the viewer's reader.
  ASSERT_NE(view.GetRTFReadProperties(), nullptr);
  // Pictures are read here; the two documents below differ only in their picture data.
  view.GetRTFReadProperties()->IgnorePictures = false;
  stream.SetPosition(0);
  // The picture's data is bad: nothing is read.
  EXPECT_FALSE(view.LoadRTFFromStream(stream));
  EXPECT_EQ(view.GetLineCount(), 0);
  const std::string good = "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x.htm\"}{\\fldrslt {\\pict\\macpict 00}}}}";
  TMemoryStream goodStream(std::vector<uint8_t>(good.begin(), good.end()));
  ASSERT_TRUE(view.LoadRTFFromStream(goodStream));
  EXPECT_EQ(target, "x.htm");
  // The two lines are the text "a" and the picture from the link's result.
  ASSERT_EQ(view.GetLineCount(), 2);
  // A picture in a link is a hot picture; one of a kind nothing reads
  // stands in as a placeholder.
  EXPECT_EQ(view.GetItemStyle(1), dvsHotPicture);
  // A \macpict picture is not read, so it becomes a placeholder image 32 pixels wide.
  EXPECT_EQ(view.DVData().GetItem(1)->AsImage()->Width(), 32);
}

}  // namespace
}  // namespace quillet
