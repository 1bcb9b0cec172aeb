// The program's window on a 1366 x 768 screen as a user first sees it: both
// rows of tool bars whole, every menu, button and popup text Chinese, and
// the status bar saying who reviews and whether tracking is on, after
// starting, accepting, rejecting and stopping through the menus. After the
// print dialog the screen shows the page as before.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QStyleHints>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/program_window.h"
#include "app/window_place.h"
#include "editing/control/editor.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "platform/core/code_page.h"
#include "platform/ui/common_dialogs.h"
#include "screen_checks.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

class MainWindowScreen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    TMessageQuestion failure;
    ASSERT_TRUE(window.OpenDefaultStore(failure)) << failure.Text;
  }
  void Show() {
    // The reviewer the status bar names.
    Form().DbDm().CurUserName = Utf8ToAnsi("审阅甲");
    RestoreWindowPlace(*window.Widget());
    ASSERT_TRUE(ShowActive(window.Widget()));
    Idle();
  }
  TMainForm& Form() const { return window.Form(); }
  QString TraceState() const { return Form().Widget()->findChild<QLabel*>("TraceState")->text(); }
  void Choose(const char* item) {
    QAction* action = Form().MenuItem(item);
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    Idle();
  }
  // The window follows tracking once the event loop waits.
  static void Idle() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }

  QTemporaryDir home;
  TScopedEnv data{"XDG_DATA_HOME", home.filePath("data").toStdString()};
  TScopedEnv config{"XDG_CONFIG_HOME", home.filePath("config").toStdString()};
  TProgramWindow window;
};

TEST_F(MainWindowScreen, FirstStartShowsBothRowsOfToolBarsWholeOnTheScreen) {
  Show();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(1366, 768)) << "xvfb-run's screen";
  EXPECT_TRUE(screen.contains(window.Widget()->geometry()));
  for (QToolBar* bar : window.Widget()->findChildren<QToolBar*>()) {
    SCOPED_TRACE(bar->objectName().toStdString());
    const auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(!more || !more->isVisible()) << "items hidden behind the bar's extension button";
    for (QAction* action : bar->actions()) {
      const QWidget* shown = bar->widgetForAction(action);
      EXPECT_TRUE(!shown || shown->isVisible()) << action->objectName().toStdString();
    }
  }
  SaveShot(window.Widget()->grab().toImage(), "main-window");

  std::vector<TShownText> texts = ShownTexts(*window.Widget());
  for (QAction* menu : window.Widget()->findChild<QMenuBar*>()->actions()) {
    const std::vector<TShownText> items = MenuTexts(*menu->menu());
    texts.insert(texts.end(), items.begin(), items.end());
  }
  const std::vector<TShownText> popup = MenuTexts(*Form().PopupMenu());
  texts.insert(texts.end(), popup.begin(), popup.end());
  for (const std::string& text : ForeignTexts(texts)) ADD_FAILURE() << "not Chinese: " << text;
  for (const std::string& text : CutTexts(*window.Widget())) ADD_FAILURE() << "cut short: " << text;
  // The keypad's 5 without NumLock, not a word that reads as "delete".
  EXPECT_FALSE(Form().MenuItem("SelectTable")->shortcut().toString(QKeySequence::NativeText).contains(u"清除"));
}

TEST_F(MainWindowScreen, TheStatusBarFollowsTrackingThroughTheMenus) {
  Show();
  const QString off = QString::fromUtf8("审阅人：审阅甲　修订：关闭");
  const QString on = QString::fromUtf8("审阅人：审阅甲　修订：开启");
  EXPECT_EQ(TraceState(), off);
  const auto items = [this] {
    std::string states;
    for (const char* item : {"StartTrace", "StopTrace", "popStartTrace", "popStopTrace"})
      states += Form().MenuItem(item)->isEnabled() ? '1' : '0';
    return states;
  };
  const auto openPopup = [this] {
    QMenu* popup = Form().PopupMenu();
    popup->popup(window.Widget()->mapToGlobal(QPoint(400, 300)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    popup->hide();
  };
  struct Step {
    const char* item;
    QString state;
    const char* items;  // start, stop, popup start, popup stop enabled
  };
  for (const Step& step :
       {Step{"StartTrace", on, "0101"}, Step{"AcceptChange", off, "1010"}, Step{"StartTrace", on, "0101"},
        Step{"RejectChange", off, "1010"}, Step{"StartTrace", on, "0101"}, Step{"StopTrace", off, "1010"}}) {
    SCOPED_TRACE(step.item);
    Choose(step.item);
    EXPECT_EQ(TraceState(), step.state);
    openPopup();
    EXPECT_EQ(items(), step.items);
  }
  SaveShot(window.Widget()->grab().toImage(), "main-window-tracking-stopped");
}

// The print dialog's answers, with the window painted while the dialog is
// open, as the event loop of the modal dialog paints it, and what it shows
// then.
class TPaintingDialogs final : public TScriptedCommonDialogs {
 public:
  QWidget* Page = nullptr;
  std::function<QImage()> Shown;
  QImage WhileOpen;
  bool Print(TPrintQuestion& question) override {
    Page->repaint();
    WhileOpen = Shown();
    return TScriptedCommonDialogs::Print(question);
  }
};

// Printing leaves the margins the window is painted with alone: while the
// print dialog is open, and afterwards, whether the dialog printed or was
// cancelled, the window shows the page as before (the rule under the
// demo's title within the page, not out to the window's edge).
TEST_F(MainWindowScreen, WhileAndAfterThePrintDialogTheScreenShowsThePageAsBefore) {
  // A steady caret: on a busy machine the pictures are taken further apart
  // than its blink.
  struct TSteadyCaret {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flash = hints->cursorFlashTime();
    TSteadyCaret() { hints->setCursorFlashTime(0); }
    ~TSteadyCaret() { hints->setCursorFlashTime(flash); }
  } steady;
  TPaintingDialogs dialogs;
  dialogs.Printers = {"PDF"};
  TScopedCommonDialogs scope{dialogs};
  // A blinking caret would make two pictures of the same page differ.
  QStyleHints* hints = QGuiApplication::styleHints();
  const int flash = hints->cursorFlashTime();
  hints->setCursorFlashTime(0);
  const std::shared_ptr<void> restore(nullptr, [hints, flash](void*) { hints->setCursorFlashTime(flash); });
  Show();
  dialogs.Page = Form().DVEditor().ClientWidget();
  // What the X server shows of the window, not a new paint of it.
  const auto shown = [this] {
    Idle();
    return QGuiApplication::primaryScreen()->grabWindow(window.Widget()->winId()).toImage();
  };
  dialogs.Shown = shown;
  const QImage before = shown();
  TPrintQuestion toFile;
  toFile.Destination.OutputFileName = home.filePath("demo.pdf").toStdString();
  for (const TScriptedCommonDialogs::TAnswer& answer : {TScriptedCommonDialogs::TAnswer{false, {}, IDCANCEL},
                                                         TScriptedCommonDialogs::TAnswer{true, toFile}}) {
    SCOPED_TRACE(answer.Ok ? "printed" : "cancelled");
    dialogs.Answers = {answer};
    Choose("FilePrint");
    EXPECT_EQ(dialogs.WhileOpen, before);
    // The window paints when the event loop gets to it: a busy machine may
    // take a while.
    QImage after = shown();
    for (int wait = 0; wait < 250 && after != before; ++wait) after = shown();
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace quillet::test
