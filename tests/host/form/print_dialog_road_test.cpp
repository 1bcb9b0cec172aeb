// 打印 on the main form, as its user prints, on the fake printer: the print
// dialog shows the page that page setup chose and the job prints on the page
// chosen there, which the editor's page then follows; the window's own
// margins are never touched meanwhile; a job that does not reach its printer
// is reported, in Chinese, and the document stays as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "engine/print/print_component.h"
#include "engine/view/base_form.h"
#include "host/form/main_form.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/ui/common_dialogs.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

// Scripted answers; what the test looks at while the print dialog is open.
class TWatchedDialogs final : public TScriptedCommonDialogs {
 public:
  std::function<void()> WhilePrintIsAsked;
  bool Print(TPrintQuestion& question) override {
    if (WhilePrintIsAsked) WhilePrintIsAsked();
    return TScriptedCommonDialogs::Print(question);
  }
};

class PrintDialogRoad : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.isValid());
    dialogs.Printers = {"Q", "PDF"};
    form = std::make_unique<TMainForm>(nullptr, &printer);
    form->Widget()->resize(1000, 700);
    ASSERT_TRUE(ShowActive(form->Widget()));
    LoadDoc(Editor().EditData(), R"(P0 0"printed text")");
    form->DVEditorResize();
  }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  // 页面设置 with its fields set as given and OK.
  void PageSetup(const std::function<void(TfrmDVBase&)>& set) {
    TScopedModalRunner runner([&](TfrmDVBase& shown) {
      shown.Dialog()->show();
      set(shown);
      shown.Dialog()->findChild<QPushButton*>("OKBut")->click();
      return shown.ModalResult();
    });
    form->MenuItem("FilePageSetup")->trigger();
  }
  // The last message box asked, empty when none.
  std::string LastMessage() const {
    for (auto it = dialogs.Asked.rbegin(); it != dialogs.Asked.rend(); ++it)
      if (const auto* message = std::get_if<TMessageQuestion>(&it->Question)) return message->Text;
    return {};
  }

  QTemporaryDir settings;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  TFakePrinterDevice printer;
  TWatchedDialogs dialogs;
  TScopedCommonDialogs scoped{dialogs};
  std::unique_ptr<TMainForm> form;
};

// Page setup turns the page and sets a 30 mm margin: the print dialog shows
// that page. A5 upright with 15 mm margins chosen there is what the job
// prints on and what the editor then shows. The editor's margins, which
// hold the gutters around its page, stay as they are while the dialog is
// open.
TEST_F(PrintDialogRoad, TheJobAndTheEditorTakeThePageChosenInTheDialog) {
  PageSetup([](TfrmDVBase& shown) {
    shown.Dialog()->findChild<QRadioButton*>("LandBut")->click();
    shown.Dialog()->findChild<QLineEdit*>("LeftEdit")->setText("30");
  });
  ASSERT_TRUE(printer.Landscape());
  const int32_t left = Editor().LeftMargin, right = Editor().RightMargin;
  dialogs.WhilePrintIsAsked = [&] {
    EXPECT_EQ(Editor().LeftMargin, left);
    EXPECT_EQ(Editor().RightMargin, right);
  };
  TPrintQuestion chosen;
  chosen.Page = TPrintPage{{148, 210}, false, 15, 15, 15, 15};
  dialogs.Answers = {{true, chosen}};
  form->MenuItem("FilePrint")->trigger();

  ASSERT_EQ(dialogs.Asked.size(), 1u);
  const auto& asked = std::get<TPrintQuestion>(dialogs.Asked[0].Question);
  EXPECT_EQ(asked.Page, (TPrintPage{{210, 297}, true, 30, 20, 20, 20}));
  EXPECT_EQ(printer.Paper(), (TPaperSize{148, 210}));
  EXPECT_FALSE(printer.Landscape());
  const TDVPrint& print = form->DVPrint();
  EXPECT_EQ(print.LeftMarginMM(), 15);
  EXPECT_EQ(print.BottomMarginMM(), 15);
  ASSERT_EQ(printer.Pages().size(), 1u);
  // 148 - 30 mm across at the editor's 96 pixels per inch.
  EXPECT_NEAR(form->PageTextSize().cx, 118 / 25.4 * 96, 2);
  EXPECT_NEAR(form->PageTextSize().cy, 180 / 25.4 * 96, 2);
}

// The print system's answer reaches the user: the job is not printed, the
// message names the printer, and the document is as it was.
TEST_F(PrintDialogRoad, AJobThePrintSystemRefusesIsReportedAndTheDocumentKept) {
  const std::string described = DescribeDoc(Editor().EditData());
  printer.Refusal = "Scheduler Not Running";
  TPrintQuestion toQueue;
  toQueue.Destination.PrinterName = "Q";
  dialogs.Answers = {{true, toQueue}};
  form->MenuItem("FilePrint")->trigger();
  EXPECT_TRUE(printer.Pages().empty());
  EXPECT_EQ(LastMessage(), "打印机“Q”没有接受打印任务，文档没有打印。打印系统的回答：Scheduler Not Running");
  EXPECT_EQ(DescribeDoc(Editor().EditData()), described);
  EXPECT_FALSE(Editor().Modified);
}

}  // namespace
}  // namespace quillet::test
