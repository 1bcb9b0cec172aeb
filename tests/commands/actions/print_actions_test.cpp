// The print commands on a real editor, printing on the fake printer (and
// once into a PDF file read back with pdftotext): when they are offered,
// the pages and copies they print, the preview and its print button, and
// where they find their print component.
#include "commands/actions/print_actions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <tuple>

#include "../../editing/edit_test_util.h"
#include "../../engine/print/pdf_pages.h"
#include "commands/actions/file_actions.h"
#include "engine/print/preview_dialog.h"
#include "engine/print/print_component.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/gfx/qt_printer_device.h"
#include "platform/ui/common_dialogs.h"

namespace quillet::test {
namespace {

// Three pages, one word each.
constexpr const char* kThreePages = R"(P0 0"first" P0 ^ 0"second" P0 ^ 0"third")";

// Every test prints through the fake printer via one shared component, with the printer dialog
// answered by a script.
class PrintActions : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    // One printer name is enough for the commands to be offered; the first test also empties the
    // list.
    dialogs.Printers = {"Fake"};
    for (TdvCustomPrintAction* action : std::initializer_list<TdvCustomPrintAction*>{&print, &quick, &preview}) {
      action->SetControl(editor.get());
      action->DVPrint = &component;
    }
    Load(kThreePages);
  }
  void TearDown() override {
    // The component lets go of its source before the base fixture tears down the editor.
    component.AssignSource(nullptr);
    EditTest::TearDown();
  }
  // The words printed on each page of the last job.
  std::vector<std::string> PrintedPages() const {
    // Each page yields the words found in any of its records, concatenated; a page holding two
    // words would read "firstsecond".
    std::vector<std::string> pages;
    for (const auto& page : printer.PageStrings()) {
      std::string words;
      for (const std::string& record : page)
        for (const char* word : {"first", "second", "third"})
          if (record.find(word) != std::string::npos) words += word;
      pages.push_back(words);
    }
    return pages;
  }
  // An accepted answer with the given range; 0 for both pages is used for "all".
  TScriptedCommonDialogs::TAnswer PrintAnswer(int from, int to, int copies, bool collate) {
    TPrintQuestion q;
    q.FromPage = from;
    q.ToPage = to;
    q.Copies = copies;
    q.Collate = collate;
    return {true, q};
  }

  // Declaration order matters: the printer is built before the component that refers to it, and
  // the scripted dialogs before the scope that installs them.
  TFakePrinterDevice printer;
  TDVPrint component{printer};
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scope{dialogs};
  TdvActionPrint print;
  TdvActionQuickPrint quick;
  TdvActionPrintPreview preview;
};

TEST_F(PrintActions, OfferedWithADocumentAndAPrinter) {
  const struct {
    bool items, printers, enabled;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    // A cleared editor has no items, which alone disables all three commands.
    if (c.items) Load(kThreePages);
    else editor->Clear();
    dialogs.Printers = c.printers ? std::vector<std::string>{"Fake"} : std::vector<std::string>{};
    for (TdvCustomPrintAction* action : std::initializer_list<TdvCustomPrintAction*>{&print, &quick, &preview}) {
      action->UpdateNow();
      EXPECT_EQ(action->isEnabled(), c.enabled) << c.items << c.printers;
    }
  }
}

TEST_F(PrintActions, PrintAsksForPagesOneToTheCountAndPrintsTheChoice) {
  const struct {
    const char* what;
    std::optional<TScriptedCommonDialogs::TAnswer> answer;
    std::vector<std::string> pages;
  } cases[] = {
      {"all", PrintAnswer(0, 0, 1, false), {"first", "second", "third"}},
      {"a range", PrintAnswer(2, 3, 1, false), {"second", "third"}},
      {"two collated copies", PrintAnswer(2, 3, 2, true), {"second", "third", "second", "third"}},
      {"two copies apart", PrintAnswer(1, 2, 2, false), {"first", "first", "second", "second"}},
      {"beyond the pages", PrintAnswer(3, 9, 1, false), {"third"}},
      {"cancelled", TScriptedCommonDialogs::TAnswer{false, {}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    printer.ClearCalls();
    dialogs.Asked.clear();
    // Every case sets an answer, the cancelled one included, so the dereference always succeeds.
    dialogs.Answers = {*c.answer};
    print.Title = "doc";
    print.ExecuteNow();
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    const auto& asked = std::get<TPrintQuestion>(dialogs.Asked[0].Question);
    // Whatever is answered, the question offers pages 1 to 3 with all of them preset.
    EXPECT_EQ(std::tie(asked.MinPage, asked.MaxPage, asked.FromPage, asked.ToPage), std::make_tuple(1, 3, 1, 3));
    if (c.pages.empty()) {
      EXPECT_TRUE(printer.Calls().empty());
      continue;
    }
    ASSERT_FALSE(printer.Calls().empty());
    // rfind at position 0 is a starts-with check: the job begins with the command's title.
    EXPECT_EQ(printer.Calls()[0].rfind("BeginDoc \"doc\"", 0), 0u) << printer.Calls()[0];
    EXPECT_EQ(PrintedPages(), c.pages);
  }
}

// A job of more than a second shows how far it is, and 取消 drops it; a
// short one shows nothing.
TEST_F(PrintActions, ALongJobShowsItsProgressAndCancelDropsIt) {
  // The prepaint hook sleeps this long on every page; it is zero for the first job.
  std::chrono::milliseconds perPage{0};
  component.OnPagePrepaint = [&](TDVPrint&, int, TCanvas&, bool, const TRect&, const TRect&) {
    std::this_thread::sleep_for(perPage);
  };
  QString label;
  bool shown = false;
  QTimer watch;
  // Every 10 ms the timer looks for a visible progress dialog, records its label and clicks the
  // button labelled 取消.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(window); progress && progress->isVisible()) {
        shown = true;
        label = progress->labelText();
        if (auto* cancel = progress->findChild<QPushButton*>(); cancel && cancel->text() == QStringLiteral("取消"))
          cancel->click();
      }
  });
  watch.start(10);

  // Three pages in no time.
  dialogs.Answers = {PrintAnswer(0, 0, 1, false)};
  print.trigger();
  EXPECT_FALSE(shown);
  EXPECT_EQ(PrintedPages(), (std::vector<std::string>{"first", "second", "third"}));

  // Twenty copies of them, a fifth of a second a page.
  perPage = std::chrono::milliseconds(200);
  printer.ClearCalls();
  dialogs.Answers = {PrintAnswer(0, 0, 20, true)};
  print.trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(label.startsWith(QStringLiteral("正在打印第 "))) << label.toStdString();
  ASSERT_FALSE(printer.Calls().empty());
  EXPECT_EQ(printer.Calls().back(), "Abort");
  // Fewer than 40 calls shows the job stopped soon after the cancel, ending with Abort and never
  // EndDoc.
  EXPECT_LT(printer.Calls().size(), 40u) << "the job went on after the cancel";
  EXPECT_EQ(std::count(printer.Calls().begin(), printer.Calls().end(), "EndDoc"), 0);
}

TEST_F(PrintActions, QuickPrintPrintsEveryPageOnceWithoutAsking) {
  quick.Title = "quick";
  quick.ExecuteNow();
  // Quick print asks no question and prints all three pages once.
  EXPECT_TRUE(dialogs.Asked.empty());
  EXPECT_EQ(PrintedPages(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(printer.Calls()[0].rfind("BeginDoc \"quick\"", 0), 0u);
}

TEST_F(PrintActions, PreviewShowsThePagesAndItsPrintButtonRunsThePrintCommand) {
  QObject owner;
  // The owner's print command, found only when the preview is created with that owner and given no
  // ActionPrint.
  auto* ownPrint = new TdvActionPrint(&owner);
  ownPrint->SetControl(editor.get());
  ownPrint->DVPrint = &component;
  const struct {
    const char* what;
    TdvActionPrint* given;
    bool ownedAlongside;
    bool buttonEnabled;
  } cases[] = {
      {"the given print command", &print, false, true},
      {"the owner's print command", nullptr, true, true},
      {"no print command", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TdvActionPrintPreview command(c.ownedAlongside ? &owner : nullptr);
    command.SetControl(editor.get());
    command.DVPrint = &component;
    command.ActionPrint = c.given;
    printer.ClearCalls();
    dialogs.Asked.clear();
    dialogs.Answers = {PrintAnswer(0, 0, 1, false)};
    bool enabled = false;
    int pages = 0, page = 0;
    TScopedModalRunner runner([&](TfrmDVBase& form) {
      auto& shown = static_cast<TfrmDVPreview&>(form);
      enabled = shown.PrintAction()->isEnabled();
      pages = shown.dvpp().PageCount();
      page = shown.dvpp().PageNo();
      // The print button closes the preview with OK.
      shown.PrintAction()->trigger();
      return shown.ModalResult();
    });
    command.ExecuteNow();
    EXPECT_EQ(enabled, c.buttonEnabled);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(page, 1);
    // Without a print command the button is disabled, nothing is asked and nothing reaches the
    // printer.
    EXPECT_EQ(dialogs.Asked.size(), c.buttonEnabled ? 1u : 0u);
    EXPECT_EQ(printer.Calls().empty(), !c.buttonEnabled);
    if (c.buttonEnabled) {
      EXPECT_EQ(PrintedPages().size(), 3u);
    }
  }
}

TEST_F(PrintActions, TheEditorOwnersPrintComponentIsUsedWhenNoneIsGiven) {
  TFakePrinterDevice formPrinter;
  QWidget form;
  editor->SetParentWidget(&form);
  // The form owns this component and its printer; with DVPrint cleared, quick print must find it
  // through the editor's parent.
  auto* found = new TDVPrintComponent(&form, &formPrinter);
  quick.DVPrint = nullptr;
  quick.ExecuteNow();
  EXPECT_TRUE(printer.Calls().empty());
  EXPECT_EQ(formPrinter.Pages().size(), 3u);
  found->Print().AssignSource(nullptr);
  editor->SetParentWidget(nullptr);
}

TEST_F(PrintActions, WithoutAComponentOneIsMadeForTheExecutionAndFreed) {
  QWidget form;
  editor->SetParentWidget(&form);
  preview.DVPrint = nullptr;
  int pages = 0;
  bool madeInForm = false;
  TScopedModalRunner runner([&](TfrmDVBase& shown) {
    pages = static_cast<TfrmDVPreview&>(shown).dvpp().PageCount();
    // During the preview a component exists in the form; after the execution it is gone.
    madeInForm = FindComponentByClass<TDVPrintComponent>(&form) != nullptr;
    return int(mrCancel);
  });
  preview.ExecuteNow();
  EXPECT_EQ(pages, 3);
  EXPECT_TRUE(madeInForm);
  EXPECT_EQ(FindComponentByClass<TDVPrintComponent>(&form), nullptr);
  editor->SetParentWidget(nullptr);
}

TEST_F(PrintActions, PrintToPdfHoldsTheChosenPagesAndTheirText) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdftotext");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.path() + "/doc.pdf";
  TQtPrinterDevice pdf;
  pdf.SetOutputFileName(file.toStdString());
  QWidget form;
  editor->SetParentWidget(&form);
  auto* found = new TDVPrintComponent(&form, &pdf);
  print.DVPrint = nullptr;
  // Pages 2 to 3 go into the PDF file, which is read back page by page.
  dialogs.Answers = {PrintAnswer(2, 3, 1, false)};
  print.ExecuteNow();
  found->Print().AssignSource(nullptr);
  editor->SetParentWidget(nullptr);
  EXPECT_EQ(PdfPages(file), (std::vector<std::vector<std::string>>{{"second"}, {"third"}}));
}

// A printer chosen in the dialog that the print system does not know (gone,
// or the system not answering) is reported by its name; the job goes
// nowhere else, not into the PDF file the device printed to before.
TEST_F(PrintActions, APrinterThatIsNotThereIsReportedNotReplacedByAFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = (dir.path() + "/before.pdf").toStdString();
  TQtPrinterDevice pdf;
  pdf.SetOutputFileName(file);
  TDVPrint toPdf{pdf};
  print.DVPrint = &toPdf;
  TPrintQuestion toQueue;
  // A printer name the print system does not know.
  toQueue.Destination.PrinterName = "NoSuchQueue";
  dialogs.Answers = {{true, toQueue}};
  try {
    print.ExecuteNow();
    ADD_FAILURE() << "no error";
  } catch (const EActionError& e) {
    // The exact message names the queue and says the document was not printed.
    EXPECT_STREQ(e.what(), "无法打印到打印机“NoSuchQueue”：找不到该打印机，或打印系统没有响应。文档没有打印。");
  }
  toPdf.AssignSource(nullptr);
  // The directory stays empty: no file was written in place of the printer.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  // The device's own destination is unchanged, with no printer name and the earlier file.
  EXPECT_EQ(pdf.Destination("doc"), (TPrintDestination{"", file}));
}

}  // namespace
}  // namespace quillet::test
