// Importing through the main form's menu with the office suite's converters:
// unsaved work is asked about first, files the suite made are read for what
// they are, whichever entry of the dialog was left chosen, and show their
// text as written whatever the document's body style. Each case
// starts the suite, in a process of its own; without soffice the cases are
// skipped, except under CI, where they fail.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editing/control/editor.h"
#include "host/form/form_import_fixture.h"
#include "interchange/convert/text_converter.h"
#include "platform/core/process.h"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

class FormImportPeer : public ShownMainForm {
 protected:
  void SetUp() override {
    if (FindProgramOnPath("soffice").empty()) {
      if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice is not installed";
      GTEST_SKIP() << "soffice is not installed";
    }
    ShownMainForm::SetUp();
    ASSERT_TRUE(tempDir.isValid());
  }

  // A file of the suite's making, in the format of that extension, from RTF.
  std::string Made(const std::string& name, const std::string& rtf) {
    TDVTextConverter converter;
    TDVTextConverterList& list = converter.ExportConverters();
    const std::string extension = fs::path(name).extension().string();
    for (int i = 0; i < list.Count(); ++i) {
      if (list[i].Filter != "*" + extension) continue;
      converter.Stream.WriteString(rtf);
      converter.Stream.SetPosition(0);
      const std::string file = (folder / name).string();
      EXPECT_TRUE(converter.ExportRTF(file, i));
      return file;
    }
    ADD_FAILURE() << "no converter writes " << extension;
    return {};
  }

  QTemporaryDir tempDir;
  const fs::path folder{tempDir.path().toStdString()};
};

TEST_F(FormImportPeer, UnsavedWorkIsAskedAboutAndFilesAreReadForWhatTheyAre) {
  const std::string docx = Made("made.docx", "{\\rtf1\\ansi from docx\\par}");
  const std::string odt = Made("made.odt", "{\\rtf1\\ansi from odt\\par}");
  QTest::keyClicks(QApplication::focusWidget(), "unsaved");

  // The close question comes first; Cancel keeps the work and asks no file.
  Import({Cancel()});
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(dialogs.Asked[0].Kind, TScriptedCommonDialogs::dkMessage);
  EXPECT_EQ(Text(), "unsaved");

  // The .docx with RTF still chosen in the dialog.
  Import({Button(IDNO), File(docx, 1)});
  ASSERT_EQ(dialogs.Asked.size(), 2u);
  EXPECT_EQ(dialogs.Asked[1].Kind, TScriptedCommonDialogs::dkOpen);
  EXPECT_EQ(Text(), "from docx");

  // The .odt with XML chosen (after RTF and the suite's three formats);
  // nothing unsaved, nothing asked first.
  Import({File(odt, 5)});
  EXPECT_NE(std::get<TFileQuestion>(dialogs.Asked[0].Question).Filter.find("|XML文件(*.xml)|*.xml"), std::string::npos);
  EXPECT_EQ(Text(), "from odt");
  const std::string last = Text();

  // Bytes that are nothing the import reads stay unread, and the user is
  // told in Chinese.
  const std::string picture = (folder / "picture.rtf").string();
  std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  Import({File(picture, 1)});
  ASSERT_EQ(dialogs.Asked.back().Kind, TScriptedCommonDialogs::dkMessage);
  const auto& told = std::get<TMessageQuestion>(dialogs.Asked.back().Question);
  EXPECT_NE(told.Text.find("不是 RTF 文档"), std::string::npos) << told.Text;
  EXPECT_EQ(Text(), last);
}

// LibreOffice's .docx and .odt of a page of Chinese, accented Latin, a
// bulleted list and a table ruled with hairlines, into a document whose body
// style is ANSI: the form draws the text as written, bullets and rules.
TEST_F(FormImportPeer, ChineseAndAccentedTextShowAsWritten) {
  for (const char* extension : {"docx", "odt"}) {
    SCOPED_TRACE(extension);
    MakeBodyStyleAnsi(form->DVEditor());
    Import({File(ImportFixture(extension), 1)});
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    ExpectImportedPage(form->DVEditor());
  }
}

}  // namespace
}  // namespace quillet::test
