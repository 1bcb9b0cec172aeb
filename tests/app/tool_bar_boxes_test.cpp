// The format tool bar's font boxes in the program's window, keys pressed as
// a user presses them (through the window, seen by the keyboard hook too):
// the keys that edit a box's text stay in the box while it has the focus,
// and leaving one box for the other chooses nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/program_window.h"
#include "editing/control/editor.h"
#include "host/form/main_form.h"
#include "support/scoped_env.h"
#include "window_support.h"

namespace quillet {
namespace {

TEST(ToolBarBoxes, EditingKeysStayInTheBoxThatHasTheFocus) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  test::TScopedEnv data("XDG_DATA_HOME", home.filePath("data").toStdString());
  test::TScopedEnv config("XDG_CONFIG_HOME", home.filePath("config").toStdString());
  TProgramWindow window;
  ASSERT_TRUE(test::ShowDefaultStore(window));
  TMainForm& form = window.Form();
  TDocViewEdit& editor = form.DVEditor();
  editor.SetSelectionBounds(0, 2, 0, 2);

  for (const char* name : {"cbFontSize", "cbFontName"}) {
    SCOPED_TRACE(name);
    auto* box = qobject_cast<QComboBox*>(form.Control(name));
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(box->hasFocus()) << "the focus stays where the user put it";
    QTest::keyClick(QApplication::focusWindow(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(editor.SelectionExists()) << "the whole document selected";
    EXPECT_EQ(box->lineEdit()->selectedText(), box->currentText());
  }
  // In the document the hook's select all is the editor's still.
  editor.SetFocus();
  QTest::keyClick(QApplication::focusWindow(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(editor.SelectionExists());
}

}  // namespace
}  // namespace quillet
