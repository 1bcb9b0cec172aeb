// RTF text lands in the code page of the style it goes into, whatever code
// page the file wrote it in: an 8-bit item is drawn through its style's
// character set, so its bytes must be in that code page, and text no 8-bit
// style holds goes into a Unicode style rather than become "?". Checked on
// hand-written runs in every style mode and on LibreOffice's page of Chinese,
// accented Latin, a bulleted list and a ruled table, read by LoadRTF and
// pasted as "Rich Text Format", into a sheet whose style 0 is ANSI.
#include <gtest/gtest.h>

#include <string>

#include "editing/control/editor.h"
#include "editing/table/table_test_util.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"
#include "interchange/item_text_util.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "interchange/rtf/rtf_table_text.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/ui/clipboard.h"

namespace quillet {
namespace {

constexpr int32_t kAnsiStyle = 0, kChineseStyle = 1, kUnicodeStyle = 2;

// Style 0 ANSI, style 1 GB2312, style 2 the sheet's Unicode style.
void MakeCodePageSheet(TDVStyle& sheet) {
  TFontInfos& styles = sheet.TextStyles();
  styles.Clear();
  TFontInfo& ansi = styles.Add();
  ansi.FontName = "Arial";
  ansi.Charset = ANSI_CHARSET;
  TFontInfo& chinese = styles.Add();
  chinese.Assign(styles[0]);
  chinese.FontName = "SimSun";
  chinese.Charset = GB2312_CHARSET;
  TFontInfo& unicode = styles.Add();
  unicode.Assign(styles[0]);
  unicode.Unicode = true;
  sheet.DefUnicodeStyle = kUnicodeStyle;
}

// Items as "text/style", the text read through the item's style.
std::string ItemsAndStyles(const TCustomDVData& data) {
  std::string out;
  for (int i = 0; i < data.ItemCount(); ++i)
    out += "[" + test::ItemUtf8(data, i) + "/" + std::to_string(data.GetItemStyle(i)) + "]";
  return out;
}

TEST(RTFCodePage, TextGoesIntoTheCodePageOfItsStyle) {
  struct Case {
    const char* what;
    std::string rtf;
    const char* text;     // in every mode
    const char* closest;  // the items with the default settings
  };
  const Case cases[] = {
      {"Chinese in a GB2312 font under a Western code page",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\u20013?\\u25991?}", "中文", "[中文/1]"},
      {"accented Latin in an ANSI font under the Chinese code page",
       "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 caf\\u233?}", "café", "[caf/0][é/0]"},
      {"Chinese in an ANSI font, as LibreOffice writes it",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\u26222\\'3f\\u36890\\'3f}", "普通", "[普通/1]"},
      {"8-bit Western text", "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 na\\'efve}", "naïve",
       "[naïve/0]"},
      {"8-bit Chinese in a font that names no character set",
       "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0 \\'d6\\'d0}", "中", "[中/1]"},
      {"one run no code page holds", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\u20013?\\u239?}", "中ï",
       "[中ï/2]"},
      {"a symbol font's bullet written as its private code",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\u61623?}", "•", "[•/0]"},
      {"a symbol font's bullet as its glyph byte",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset2 Symbol;}}\\f1 \\'b7}", "•", "[•/0]"},
  };
  struct Settings {
    TDVReaderUnicode unicode;
    TDVReaderStyleMode mode;
    int32_t specified;
  };
  const Settings settings[] = {{dvruNoUnicode, dvrsUseClosest, 0},
                               {dvruNoUnicode, dvrsUseSpecified, kAnsiStyle},
                               {dvruNoUnicode, dvrsUseSpecified, kChineseStyle},
                               {dvruNoUnicode, dvrsAddIfNeeded, 0},
                               {dvruMixed, dvrsUseClosest, 0},
                               {dvruMixed, dvrsAddIfNeeded, 0}};
  for (const Case& c : cases)
    for (const Settings& s : settings) {
      SCOPED_TRACE(std::string(c.what) + " in mode " + std::to_string(s.unicode) + "/" + std::to_string(s.mode) + "/" +
                   std::to_string(s.specified));
      TDVStyle sheet;
      MakeCodePageSheet(sheet);
      TCustomDVData data;
      data.SetDVStyle(&sheet);
      TDVRTFDocumentReader reader;
      reader.UnicodeMode = s.unicode;
      reader.TextStyleMode = s.mode;
      reader.SetTextStyleNo(s.specified);
      TMemoryStream stream(std::vector<uint8_t>(c.rtf.begin(), c.rtf.end()));
      ASSERT_EQ(reader.ReadFromStream(stream, data), rtf_ec_OK);
      std::string text;
      for (int i = 0; i < data.ItemCount(); ++i) {
        text += test::ItemUtf8(data, i);
        // Every item is in its style's form.
        EXPECT_EQ(data.GetItem(i)->IsUnicode(), sheet.TextStyles()[data.GetItemStyle(i)].Unicode) << i;
      }
      EXPECT_EQ(text, c.text);
      if (s.unicode == dvruNoUnicode && s.mode == dvrsUseClosest) {
        EXPECT_EQ(ItemsAndStyles(data), c.closest);
      }
    }
}

// LibreOffice's page with the program's reading settings: the page's text
// as the style of each item shows it, bullets, and the table's rules.
void ExpectPage(const TCustomDVData& doc) {
  EXPECT_EQ(test::DocText(doc, "\n"),
            "普通中文段落\nCafé crème, naïve façade\n中文 and café\n•        第一项\n•        second item\n[甲|été]\n");
  const TDVTableItemInfo* table = test::FirstTable(doc);
  ASSERT_NE(table, nullptr);
  EXPECT_GE(table->CellBorderWidth, 1);
  // The second cell's left side is the first one's right side.
  const TDVBooleanRect& first = table->GetCells(0, 0)->VisibleBorders;
  const TDVBooleanRect& second = table->GetCells(0, 1)->VisibleBorders;
  EXPECT_TRUE(first.Left && first.Top && first.Right && first.Bottom);
  EXPECT_TRUE(second.Top && second.Right && second.Bottom);
}

TEST(RTFCodePage, LibreOfficePageLoadedAndPasted) {
  InstallRTFReader();
  RegisterTableItem();
  TDVStyle sheet;
  MakeCodePageSheet(sheet);
  TDocView viewer;
  viewer.SetStyle(&sheet);
  ASSERT_TRUE(viewer.LoadRTF(QUILLET_FIXTURES_DIR "/import/page.rtf"));
  ExpectPage(viewer.DVData());

  TMemoryStream file;
  file.LoadFromFile(QUILLET_FIXTURES_DIR "/import/page.rtf");
  TDocViewEdit editor;
  editor.SetStyle(&sheet);
  editor.SetBounds(0, 0, 600, 400);
  editor.Format();
  Clipboard().Clear();
  Clipboard().SetAsHandle(RegisterClipboardFormat("Rich Text Format"), file.AsString());
  editor.Paste();
  ExpectPage(editor.DVData());
}

}  // namespace
}  // namespace quillet
