// Two controls in one host window: each one's print and page-setup dialogs
// are its own, asked over its own window, and one control's open print
// dialog (which holds the focus) leaves the other's 打印 working.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "engine/view/base_form.h"
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/action_dm.h"
#include "host/form/main_form.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

// Cancels every print dialog, noting whose it was.
class TOwnedDialogs final : public TScriptedCommonDialogs {
 public:
  std::vector<QWidget*> Owners;
  std::function<void()> WhileOpen;
  bool Print(TPrintQuestion& question) override {
    Owners.push_back(ScopedDialogOwner());
    if (auto during = std::exchange(WhileOpen, nullptr)) during();
    return TScriptedCommonDialogs::Print(question);
  }
};

class ControlsDialogs : public testing::Test {
 protected:
  void SetUp() override {
    dialogs.Printers = {"PDF"};
    auto* row = new QHBoxLayout(&window);
    for (TafxForm* control : {&a, &b}) {
      row->addWidget(control->Widget());
      TMainForm& form = MainFormOf(*control);
      LoadDoc(form.DVEditor().EditData(), R"(P0 0"printed text")");
      form.DVEditorResize();
    }
    window.resize(1400, 600);
    ASSERT_TRUE(ShowActive(&window));
    MainFormOf(a).DVEditor().Widget()->setFocus();
  }
  static QAction* Command(TafxForm& control, const char* name) { return MainFormOf(control).Commands().Action(name); }

  TOwnedDialogs dialogs;
  TScopedCommonDialogs scoped{dialogs};
  QWidget window;
  TafxForm a{&window};
  TafxForm b{&window};
};

TEST_F(ControlsDialogs, WhileOnePrintDialogIsOpenTheOtherControlPrintsOverItsOwnWindow) {
  dialogs.WhileOpen = [&] {
    // The open dialog has the focus, as Qt's does.
    QDialog open(&window);
    auto* edit = new QLineEdit(&open);
    ASSERT_TRUE(ShowActive(&open));
    edit->setFocus();
    QTest::qWait(20);
    ASSERT_FALSE(MainFormOf(b).DVEditor().Widget()->hasFocus());
    EXPECT_TRUE(Command(b, "dvActionPrint1")->isEnabled());
    Command(b, "dvActionPrint1")->trigger();
    // As a host prints: the window's item, found by its name.
    b.Widget()->findChild<QAction*>(QStringLiteral("FilePrint"))->trigger();
  };
  Command(a, "dvActionPrint1")->trigger();
  ASSERT_EQ(dialogs.Owners.size(), 3u) << "the second control's 打印 did nothing";
  for (auto [owner, control] : {std::pair{dialogs.Owners[0], &a}, {dialogs.Owners[1], &b}, {dialogs.Owners[2], &b}}) {
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(control->Widget()->isAncestorOf(owner)) << "asked over " << owner->objectName().toStdString();
  }
}

TEST_F(ControlsDialogs, TheCommandsPageSetupOpensTheControlsPageSetup) {
  std::vector<QWidget*> owners;
  TScopedModalRunner runner([&](TfrmDVBase&) {
    owners.push_back(ScopedDialogOwner());
    return static_cast<int>(mrCancel);
  });
  Command(b, "dvActionPageSetup")->trigger();
  a.Widget()->findChild<QAction*>(QStringLiteral("FilePageSetup"))->trigger();
  ASSERT_EQ(owners.size(), 2u) << "页面设置 of the commands did nothing";
  EXPECT_TRUE(b.Widget()->isAncestorOf(owners[0]));
  EXPECT_TRUE(a.Widget()->isAncestorOf(owners[1]));
}

}  // namespace
}  // namespace quillet::test
