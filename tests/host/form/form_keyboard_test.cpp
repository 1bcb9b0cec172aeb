// The main form from the keyboard alone: every menu, the popup included,
// has each access key once and after its word, so a key acts at once;
// Shift+F10 opens the popup at the caret as the Menu key does; the tool
// bar's font name and size boxes are reached by their keys and give the
// keys back to the editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "engine/style/style_sheet.h"
#include "host/form/main_form.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/core/code_page.h"
#include "support/access_keys.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

class FormKeyboard : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.isValid());
    RegisterTableItem();
    form = std::make_unique<TMainForm>(nullptr, &printer);
    form->Widget()->resize(1200, 700);
    ASSERT_TRUE(ShowActive(form->Widget()));
    Editor().SetFocus();
  }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  QComboBox* Box(const char* name) const { return qobject_cast<QComboBox*>(form->Control(name)); }
  std::string CaretFont() const {
    const TCustomDocViewEdit& at = *Editor().GetTopLevelEditor();
    return AnsiToUtf8(at.Style()->TextStyles()[at.CurTextStyleNo()].FontName);
  }
  int CaretSize() const {
    const TCustomDocViewEdit& at = *Editor().GetTopLevelEditor();
    return at.Style()->TextStyles()[at.CurTextStyleNo()].Size;
  }

  QTemporaryDir settings;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
};

TEST_F(FormKeyboard, EveryMenuHasEachAccessKeyOnceAfterItsWord) {
  // The popup as it opens, its tracking and annotation items shown.
  QMenu* popup = form->PopupMenu();
  popup->popup(form->Widget()->mapToGlobal(QPoint(300, 300)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  popup->hide();
  const QMenuBar* bar = form->Widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<TCaption> titles;
  std::vector<std::string> faults;
  for (const QAction* top : bar->actions()) {
    titles.push_back({QStringLiteral("menu bar"), top->text()});
    ASSERT_NE(top->menu(), nullptr);
    const std::vector<std::string> own = MenuAccessKeyFaults(*top->menu());
    faults.insert(faults.end(), own.begin(), own.end());
  }
  const std::vector<std::string> barFaults = AccessKeyFaults(titles);
  faults.insert(faults.end(), barFaults.begin(), barFaults.end());
  const std::vector<std::string> popupFaults = MenuAccessKeyFaults(*popup);
  faults.insert(faults.end(), popupFaults.begin(), popupFaults.end());
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  // Every item can be chosen by a key.
  for (QMenu* menu : form->Widget()->findChildren<QMenu*>()) {
    for (const QAction* item : menu->actions()) {
      if (item->isSeparator() || !item->isVisible()) continue;
      EXPECT_TRUE(AccessKey(item->text()).has_value()) << item->text().toStdString();
    }
  }
}

// Alt+A opens 表格; in a cell, its key runs 垂直居中 at once and closes it.
TEST_F(FormKeyboard, ATableMenuKeyRunsItsItem) {
  Editor().Clear();
  auto table = std::make_unique<TDVTableItemInfo>(2, 2, &Editor().EditData());
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) AddCellText(*table->GetCells(r, c), "cell");
  table->ParaNo = 0;
  TDVTableItemInfo& placed = *table;
  Editor().EditData().AddItem("", std::move(table));
  Editor().Format();
  ClickCell(placed, 1, 1);
  QMenu* menu = form->Menu("TableMenu");
  QSignalSpy middle(form->MenuItem("TableAlignMiddle"), &QAction::triggered);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
  QTest::keyClick(menu, Qt::Key_I);
  EXPECT_EQ(middle.count(), 1);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_TRUE(form->MenuItem("TableAlignMiddle")->isChecked());
}

TEST_F(FormKeyboard, ShiftF10OpensThePopupAtTheCaret) {
  LoadDoc(Editor().EditData(), R"(P0 0"some text")");
  Editor().Format();
  Editor().SetSelectionBounds(0, 5, 0, 5);
  QWidget* client = Editor().ClientWidget();
  const QRect caret = client->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  QMenu* popup = form->PopupMenu();
  QSignalSpy asked(client, &QWidget::customContextMenuRequested);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
  // Asked for under the caret; the screen may then move it up to fit.
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked.front().front().toPoint(), caret.bottomLeft());
  EXPECT_NEAR(popup->pos().x(), client->mapToGlobal(caret.bottomLeft()).x(), 2);
  popup->hide();
}

// Ctrl+Shift+F and Ctrl+Shift+P take the keys to the boxes, whose text is
// selected to type over; Enter applies and gives the keys back, Escape
// gives them back without a change.
TEST_F(FormKeyboard, TheFontBoxesAreReachedByTheirKeys) {
  LoadDoc(Editor().EditData(), R"(P0 0"some text")");
  Editor().Format();
  Editor().SelectAll();
  QComboBox* name = Box("cbFontName");
  QComboBox* size = Box("cbFontSize");
  ASSERT_TRUE(name && size);
  const std::string before = CaretFont();

  QTest::keyClick(Editor().ClientWidget(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(name->hasFocus());
  QTest::keyClicks(QApplication::focusWidget(), "Nothing");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(Editor().ClientWidget()->hasFocus());
  EXPECT_EQ(CaretFont(), before);
  EXPECT_EQ(name->currentText().toStdString(), before);

  QTest::keyClick(Editor().ClientWidget(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(size->hasFocus());
  QTest::keyClicks(QApplication::focusWidget(), "20");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(Editor().ClientWidget()->hasFocus());
  EXPECT_EQ(CaretSize(), 20);
}

}  // namespace
}  // namespace quillet::test
