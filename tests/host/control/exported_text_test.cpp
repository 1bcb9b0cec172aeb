// The control's ExportToText of a document with lists: the bullets that a
// word processor's file brought in (a symbol font's glyph) and the list
// markers of the document's own lists read as a bullet, or as the marker's
// own text; never as a byte of another code page, which the host would see
// as U+FFFD.
#include <gtest/gtest.h>

#include <QAction>
#include <string>

#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/main_form.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/core/code_page.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"

namespace quillet::test {
namespace {

class ExportedText : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallRTFReader();
    RegisterTableItem();
  }
  std::string Exported() { return control.ExportToText().toStdString(); }

  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped{dialogs};
  TafxForm control;
};

TEST_F(ExportedText, ImportedBulletsReadAsBullets) {
  dialogs.Answers = {File(QUILLET_FIXTURES_DIR "/import/page.rtf", 1)};
  MainFormOf(control).MenuItem("FileImport")->trigger();
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  const std::string text = Exported();
  EXPECT_NE(text.find("普通中文段落\r\n"), std::string::npos) << text;
  // The host gets Unicode text: accented Latin that code page 936 lacks
  // comes whole, and the symbol font's bullet as "•". The tab after each
  // bullet came in as the document's eight blanks.
  const std::string tab(8, ' ');
  EXPECT_NE(text.find("\r\nCafé crème, naïve façade\r\n中文 and café\r\n•" + tab + "第一项\r\n•" + tab +
                      "second item\r\n甲"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("\uFFFD"), std::string::npos) << text;
}

TEST_F(ExportedText, ListMarkersReadAsTheirText) {
  TDocViewEdit& editor = MainFormOf(control).DVEditor();
  TDVListInfos& lists = editor.Style()->ListStyles();
  lists.Clear();
  lists.Add().Levels().Add();  // the default bullet
  TDVListLevel& numbered = lists.Add().Levels().Add();
  numbered.ListType = dvlstDecimal;
  numbered.FormatString = "%0:s.";
  editor.Clear();
  for (const char* line : {"要点", "第一步", "第二步"}) editor.AddNL(Utf8ToAnsi(line), 0, 0);
  TCustomDVData& data = editor.DVData();
  data.SetListMarkerInfo(0, 0, 0, 1, 0, false);
  data.SetListMarkerInfo(2, 1, 0, 1, 0, false);
  data.SetListMarkerInfo(4, 1, 0, 1, 0, false);
  editor.Format();
  EXPECT_EQ(Exported(), "· 要点\r\n1. 第一步\r\n2. 第二步");
}

}  // namespace
}  // namespace quillet::test
