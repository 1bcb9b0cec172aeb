// The XML import reads a document in the encoding it is written in: UTF-8
// and UTF-16 by their byte order mark or declaration, GBK and the format's
// own label in code page 936; an encoding it does not read is refused with
// the editor untouched. Text comes in whole: into its style's code page
// where that holds it, else as UTF-16; names that the system code page
// cannot hold refuse the document rather than become "?".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "interchange/xml/xml_source.h"
#include "interchange/xml/xml_tree.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/graphic.h"
#include "xml_import_util.h"

namespace quillet::test {
namespace {

std::string Utf16LE(std::u16string_view text, bool mark) {
  std::string bytes = mark ? "\xFF\xFE" : "";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::string Utf16BE(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

TEST(XmlSource, TheMarkOrTheDeclarationDecides) {
  const std::string zhongUtf8 = "\xE4\xB8\xAD", zhongGbk = "\xD6\xD0";
  struct Case {
    std::string bytes;
    bool utf8;
    std::string text;  // after the mark
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>" + zhongUtf8 + "</a>", true, ""},
      {" <?xml encoding=\"utf8\"?><a/>", true, ""},
      {"\xEF\xBB\xBF<a>" + zhongUtf8 + "</a>", true, "<a>" + zhongUtf8 + "</a>"},
      // The mark wins over a declaration that says otherwise.
      {"\xEF\xBB\xBF<?xml encoding=\"GBK\"?><a/>", true, "<?xml encoding=\"GBK\"?><a/>"},
      {Utf16LE(u"<?xml encoding=\"UTF-16\"?><a>中</a>", true), true,
       "<?xml encoding=\"UTF-16\"?><a>" + zhongUtf8 + "</a>"},
      {Utf16BE(u"<a>中</a>"), true, "<a>" + zhongUtf8 + "</a>"},
      {"<?xml version=\"1.0\" encoding=\"GBK\"?><a>" + zhongGbk + "</a>", false, ""},
      {"<?xml encoding=\"gb2312\"?><a/>", false, ""},
      {"<?xml encoding=\"CP936\"?><a/>", false, ""},
      // The format's own label and no label: its files hold GBK.
      {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>" + zhongGbk + "</a>", false, ""},
      {"<?xml version=\"1.0\"?><a>" + zhongGbk + "</a>", false, ""},
      {"<a>" + zhongGbk + "</a>", false, ""},
      {"<?xml encoding=\"US-ASCII\"?><a/>", false, ""},
  };
  for (const Case& c : cases) {
    const TXMLSource source = ReadXMLSource(c.bytes, "windows-1250");
    EXPECT_EQ(source.Utf8, c.utf8) << c.bytes;
    EXPECT_EQ(source.Text, c.text.empty() ? c.bytes : c.text) << c.bytes;
  }

  for (const char* label : {"ISO-8859-2", "Shift_JIS", "UTF-16", "GB18030", "x"}) {
    try {
      ReadXMLSource(std::string("<?xml version=\"1.0\" encoding=\"") + label + "\"?><a/>", "windows-1250");
      ADD_FAILURE() << label << " was read";
    } catch (const EXMLEncodingError& e) {
      EXPECT_EQ(e.Encoding, label);
    }
  }
}

TEST(XmlSource, GbkIsReadAsGbkWhateverTheSystemCodePage) {
  SetACP(1252);
  const TXMLSource source = ReadXMLSource("<?xml encoding=\"GBK\"?><a>\xD6\xD0</a>", "windows-1250");
  SetACP(936);
  EXPECT_TRUE(source.Utf8);
  EXPECT_EQ(source.Text, "<?xml encoding=\"GBK\"?><a>\xE4\xB8\xAD</a>");
}

TEST(XmlTree, UTF8TextIsKeptWholeAndInTheSystemCodePage) {
  const std::string xml = "<?xml encoding=\"UTF-8\"?>"
                          "<d name=\"\xE4\xB8\xAD&amp;&#25991;\" other=\"\xED\x95\x9C\">"
                          "<text>\xE4\xB8\xAD&#x6587;\xED\x95\x9C</text>"
                          "<utext>&#20013;\xE6\x96\x87</utext>"
                          "<c><![CDATA[\xE4\xB8\xAD<]]></c></d>";
  TMemoryStream stream(std::vector<uint8_t>(xml.begin(), xml.end()));
  TXMLTree tree("windows-1250");
  tree.AddUnicodeElement("utext");
  tree.LoadFromStream(stream);
  ASSERT_TRUE(tree.Utf8);
  EXPECT_EQ(tree.Encoding, "UTF-8");
  const TXMLTag& d = *tree.Children().Get(0);
  EXPECT_EQ(d.Attributes().Get(0)->Value, "\xD6\xD0&\xCE\xC4");
  EXPECT_TRUE(d.Attributes().Get(0)->InCodePage);
  // Hangul is no character of code page 936.
  EXPECT_EQ(d.Attributes().Get(1)->Value, "?");
  EXPECT_FALSE(d.Attributes().Get(1)->InCodePage);
  EXPECT_EQ(d.Attributes().Get(1)->WValue, u"한");

  const TXMLTag& text = *d.Children().Get(0);
  EXPECT_EQ(text.WValue, u"中文한");
  EXPECT_EQ(text.Value, "\xD6\xD0\xCE\xC4?");
  EXPECT_FALSE(text.ValueInCodePage);
  EXPECT_EQ(d.Children().Get(1)->WValue, u"中文");
  const TXMLTag& cdata = *d.Children().Get(2);
  EXPECT_EQ(cdata.WValue, u"中<");
  EXPECT_EQ(cdata.Value, "\xD6\xD0<");
  EXPECT_TRUE(cdata.ValueInCodePage);
}

class XmlEncoding : public XmlImportTest {
 protected:
  // The document in the encoding given by the declaration's label.
  void LoadUtf8Body(const std::string& body) {
    Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?><book><document>" + body + "</document></book>");
  }
};

TEST_F(XmlEncoding, TextGoesIntoItsStylesCodePageOrStaysUTF16) {
  // 中文 in code page 936 for the body style, 中 and Hangul as UTF-16 where
  // the code page lacks Hangul, UTF-16 for the Unicode style, and the same
  // in a table cell.
  LoadUtf8Body("<text>\xE4\xB8\xAD\xE6\x96\x87</text>"
               "<text>\xE4\xB8\xAD\xED\x95\x9C</text>"
               "<text textstyleno=\"2\">\xE4\xB8\xAD</text>"
               "<table rows=\"1\" cols=\"1\"><row><cell><text>\xED\x95\x9C</text></cell></row></table>");
  EXPECT_EQ(Items(), "|[\xD6\xD0\xCE\xC4/0/0]|[u2D4E5CD5/0/0]|[u2D4E/2/0]|tbl/0{|[u5CD5/0/0]}");
}

TEST_F(XmlEncoding, WhatCannotBeReadLeavesTheEditorAsItWas) {
  LoadBody("<text>kept</text>");
  const std::string before = Items();
  const int fonts = sheet.TextStyles().Count();
  EXPECT_THROW(Load("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><book><document><text>a</text></document></book>"),
               EXMLEncodingError);
  EXPECT_EQ(Items(), before);
  // A style name, a tag and a checkpoint name hold Hangul, which the
  // system code page cannot: refused rather than stored as "?".
  for (const char* body : {"<text textstyle=\"\xED\x95\x9C\">a</text>", "<text tag=\"\xED\x95\x9C\">a</text>",
                           "<text>a</text><check>\xED\x95\x9C</check>"}) {
    try {
      LoadUtf8Body(body);
      ADD_FAILURE() << body << " was read";
    } catch (const EXMLUnheldTextError& e) {
      EXPECT_EQ(e.Text, "\xED\x95\x9C") << body;
    }
    EXPECT_EQ(Items(), before) << body;
    EXPECT_EQ(sheet.TextStyles().Count(), fonts) << body;
  }
}

// A picture file named in Chinese is found from a GBK and from a UTF-8
// document: names are text, the file system's names UTF-8.
TEST_F(XmlEncoding, PictureFilesNamedInChineseAreFound) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quillet_xml_encoding";
  std::filesystem::create_directories(folder);
  TBitmap(4, 3).SaveToFile((folder / "图片.bmp").string());
  for (const std::string& declaration : {std::string("GBK"), std::string("UTF-8")}) {
    SCOPED_TRACE(declaration);
    const std::string name = declaration == "GBK" ? "\xCD\xBC\xC6\xAC.bmp" : "图片.bmp";
    std::ofstream(folder / "doc.xml", std::ios::binary)
        << "<?xml encoding=\"" << declaration << "\"?><book><document><image imgsource=\"" << name
        << "\">p</image></document></book>";
    xml.LoadFromFile((folder / "doc.xml").string());
    EXPECT_EQ(Items(), "|pic/0");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quillet::test
