// XML documents brought into the main form through 导入 in the encodings
// they are written in: UTF-8 with and without a byte order mark, UTF-16
// with one, and GBK come in with every run whole, in a Latin, a Chinese and
// a table-cell paragraph, and their embedded button's Chinese caption as
// written; a document in an encoding the import does not read is refused
// with a message and leaves the document as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <string>

#include "engine/model/control_item.h"
#include "host/form/form_import_fixture.h"
#include "host/form/imported_runs.h"
#include "interchange/convert/text_converter.h"
#include "platform/core/control.h"

namespace quillet::test {
namespace {

std::string XmlFixture(const std::string& name) { return QUILLET_FIXTURES_DIR "/xml/" + name; }

// The dialog's entry "XML文件(*.xml)": after RTF and the machine's converters.
int XmlEntry() {
  TDVTextConverter converters;
  return converters.ImportConverters().Count() + 2;
}

std::string ButtonCaption(const TCustomDVData& data) {
  for (int i = 0; i < data.ItemCount(); ++i)
    if (const auto* item = dynamic_cast<const TDVControlItemInfo*>(data.GetItem(i)))
      if (const auto* button = dynamic_cast<const TCaptionControl*>(item->Control.get()))
        return AnsiToUtf8(button->Caption);
  return "(no button)";
}

using FormXmlEncodings = ShownMainForm;

TEST_F(FormXmlEncodings, EachEncodingComesInWhole) {
  for (const char* name : {"encoding-utf8.xml", "encoding-utf8-bom.xml", "encoding-utf16.xml", "encoding-gbk.xml"}) {
    SCOPED_TRACE(name);
    form->DVEditor().Modified = false;
    Import({File(XmlFixture(name), XmlEntry())});
    ASSERT_EQ(dialogs.Asked.size(), 1u) << "a message after the file";
    const TCustomDVData& data = form->DVEditor().DVData();
    const std::vector<TImportedRun> runs = ImportedRuns(data);
    const struct {
      const char* text;
      bool inCell;
    } expected[] = {
        {"Latin paragraph, 审阅 inside", false}, {"中文段落：请审阅。", false}, {"cell", true}, {"单元格", true}};
    for (const auto& e : expected) {
      const TImportedRun* run = RunWith(runs, e.text);
      ASSERT_NE(run, nullptr) << e.text;
      EXPECT_EQ(run->Text, e.text);
      EXPECT_EQ(run->InCell, e.inCell) << e.text;
    }
    for (const TImportedRun& run : runs) EXPECT_TRUE(run.Whole) << run.Text;
    EXPECT_EQ(ButtonCaption(data), "确定");
  }
}

TEST_F(FormXmlEncodings, AnEncodingItDoesNotReadIsRefused) {
  Import({File(XmlFixture("encoding-gbk.xml"), XmlEntry())});
  const std::string before = Text();
  form->DVEditor().Modified = false;
  Import({File(XmlFixture("encoding-latin2.xml"), XmlEntry())});
  ASSERT_EQ(dialogs.Asked.size(), 2u);
  ASSERT_EQ(dialogs.Asked[1].Kind, TScriptedCommonDialogs::dkMessage);
  const std::string told = std::get<TMessageQuestion>(dialogs.Asked[1].Question).Text;
  EXPECT_NE(told.find("编码“ISO-8859-2”无法读取"), std::string::npos) << told;
  EXPECT_EQ(Text(), before);
}

}  // namespace
}  // namespace quillet::test
