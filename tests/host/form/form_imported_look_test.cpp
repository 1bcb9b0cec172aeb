// A document brought into the main form through 导入, 打开 and 粘帖 keeps
// its own look, whatever the editor showed before: LibreOffice's review page
// (navy 16 pt bold headings mixing Chinese and Latin, Arial body text, red,
// green and blue words and a marked one, a Chinese paragraph, a table) and
// a hand-written RTF that colours its text through its colour table.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/form/form_import_fixture.h"
#include "host/form/imported_runs.h"
#include "platform/core/process.h"
#include "platform/ui/clipboard.h"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

constexpr TColor kNavy = 0x800000, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF,
                 kGrey = 0xC0C0C0;

std::string ReviewFixture(const std::string& extension) {
  return QUILLET_FIXTURES_DIR "/import/review." + extension;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class FormImportedLook : public ShownMainForm {
 protected:
  void SetUp() override {
    ShownMainForm::SetUp();
    ASSERT_TRUE(tempDir.isValid());
  }

  // Unsaved work is given up when the form asks.
  void Answer(std::initializer_list<TAnswer> answers) {
    dialogs.Answers.clear();
    if (form->DVEditor().Modified) dialogs.Answers.push_back(Button(IDNO));
    dialogs.Answers.insert(dialogs.Answers.end(), answers);
    dialogs.Asked.clear();
  }
  // 文件 → 导入 with RTF chosen, as the dialog opens.
  void ImportFile(const std::string& path) {
    Answer({File(path, 1)});
    form->MenuItem("FileImport")->trigger();
  }
  // 文件 → 打开 with the RTF entry (after DVF).
  void OpenFile(const std::string& path) {
    Answer({File(path, 2)});
    form->MenuItem("FileOpen")->trigger();
  }
  void NewDocument() {
    Answer({});
    form->MenuItem("FileNew")->trigger();
  }
  // A document of red bold text, read as the form reads any RTF.
  void RedBoldDocument() {
    const std::string red = (folder / "red.rtf").string();
    std::ofstream(red, std::ios::binary)
        << "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
           "\\f0\\fs24\\cf1\\b red bold words\\par}";
    ImportFile(red);
    const std::vector<TImportedRun> runs = ImportedRuns(form->DVEditor().DVData());
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].Color, kRed);
  }
  std::vector<TImportedRun> Runs() const { return ImportedRuns(form->DVEditor().DVData()); }

  QTemporaryDir tempDir;
  const fs::path folder{tempDir.path().toStdString()};
};

// The review page as LibreOffice shows it.
void ExpectReviewLook(const std::vector<TImportedRun>& runs) {
  for (const char* heading : {"第一章", "Overview", "概述", "第二章", "Review", "审阅"}) {
    SCOPED_TRACE(heading);
    const TImportedRun* run = RunWith(runs, heading);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Color, kNavy);
    EXPECT_EQ(run->Size, 16);
    EXPECT_TRUE(run->Style & fsBold);
  }
  const TImportedRun* body = RunWith(runs, "The zephyrwood grows by the sea");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->FontName, "Arial");
  EXPECT_EQ(body->Size, 12);
  EXPECT_EQ(body->Style, 0);
  EXPECT_EQ(body->Color, clWindowText);
  const struct {
    const char* text;
    TColor color, backColor;
  } coloured[] = {
      {"red text", kRed, clNone}, {"green text", kGreen, clNone}, {"blue text", kBlue, clNone},
      {"marked text", clWindowText, kYellow}, {"Colours:", clWindowText, clNone},
  };
  for (const auto& c : coloured) {
    SCOPED_TRACE(c.text);
    const TImportedRun* run = RunWith(runs, c.text);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Color, c.color);
    EXPECT_EQ(run->BackColor, c.backColor);
    EXPECT_EQ(run->Size, 12);
  }
  const TImportedRun* chinese = RunWith(runs, "审阅人在这里写下意见。");
  ASSERT_NE(chinese, nullptr);
  EXPECT_EQ(chinese->Size, 12);
  EXPECT_FALSE(chinese->InCell);
  for (const char* cell : {"cell text", "单元格"}) {
    const TImportedRun* run = RunWith(runs, cell);
    ASSERT_NE(run, nullptr) << cell;
    EXPECT_TRUE(run->InCell) << cell;
  }
  for (const TImportedRun& run : runs) EXPECT_TRUE(run.Whole) << run.Text;
}

// Before: red bold text in the sheet, or a new document. The headings were
// red 12 pt after the one and black after the other; the Latin runs came in
// at 10 pt and the body in the normal style's serif face.
TEST_F(FormImportedLook, TheReviewPageKeepsItsLookWhateverWasOpenBefore) {
  const std::string review = ReviewFixture("rtf");
  for (bool viaOpen : {false, true})
    for (bool afterNew : {false, true}) {
      SCOPED_TRACE(std::string(viaOpen ? "打开" : "导入") + (afterNew ? " after 新建" : " after red bold text"));
      RedBoldDocument();
      if (afterNew) NewDocument();
      if (viaOpen)
        OpenFile(review);
      else
        ImportFile(review);
      ASSERT_FALSE(dialogs.Asked.empty());
      ASSERT_NE(dialogs.Asked.back().Kind, TScriptedCommonDialogs::dkMessage);
      ExpectReviewLook(Runs());
    }
}

// A file whose colour table is in no word processor's order: \cf, \cb and
// \highlight name its entries, in Latin and Chinese text and in a cell,
// imported and pasted.
TEST_F(FormImportedLook, TheColourTableColoursTheText) {
  const std::string colours = QUILLET_FIXTURES_DIR "/rtf/colours.rtf";
  const auto expect = [](const std::vector<TImportedRun>& runs) {
    const struct {
      const char* text;
      TColor color, backColor;
    } rows[] = {
        {"red words", kRed, clNone},
        {"green words", kGreen, clNone},
        {"blue words", kBlue, clNone},
        {"on yellow", clWindowText, kYellow},
        {"highlighted", clWindowText, kYellow},
        {"blue on grey", kBlue, kGrey},
        {"红色的字", kRed, clNone},
        {"黄底", clWindowText, kYellow},
        {"蓝色单元格", kBlue, clNone},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.text);
      const TImportedRun* run = RunWith(runs, row.text);
      ASSERT_NE(run, nullptr);
      EXPECT_EQ(run->Color, row.color);
      EXPECT_EQ(run->BackColor, row.backColor);
      EXPECT_TRUE(run->Whole);
    }
    EXPECT_TRUE(RunWith(runs, "蓝色单元格")->InCell);
  };
  ImportFile(colours);
  expect(Runs());

  NewDocument();
  Clipboard().Clear();
  Clipboard().SetAsHandle(RegisterClipboardFormat("Rich Text Format"), FileText(colours));
  QAction* paste = form->MenuItem("EditPaste");
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  expect(Runs());
}

// The .docx and .odt of the review page through LibreOffice, after red bold
// text. Skipped without soffice, except under CI, where it fails.
using FormImportedLookPeer = FormImportedLook;
TEST_F(FormImportedLookPeer, TheReviewPageFromWordProcessorFilesKeepsItsLook) {
  if (FindProgramOnPath("soffice").empty()) {
    if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice is not installed";
    GTEST_SKIP() << "soffice is not installed";
  }
  for (const char* extension : {"docx", "odt"}) {
    SCOPED_TRACE(extension);
    RedBoldDocument();
    ImportFile(ReviewFixture(extension));
    ASSERT_NE(dialogs.Asked.back().Kind, TScriptedCommonDialogs::dkMessage);
    ExpectReviewLook(Runs());
  }
}

}  // namespace
}  // namespace quillet::test
