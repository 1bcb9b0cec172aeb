// A reviewer's session in the program, driven through the form's items by
// name as a user clicks them: start tracking, type, annotate with the pen,
// end annotation mode, save with Ctrl+S; start again: the reviewer, the
// marked text and the stroke are all there. What is typed after a save is
// the typist's change, and a save that cannot track for them says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/program_window.h"
#include "editing/control/editor.h"
#include "engine/style/style_sheet.h"
#include "host/annotation/postil.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "host/form/table_cells.h"
#include "editing/table/table_item.h"
#include "platform/ui/common_dialogs.h"
#include "host/review/reviewer_table.h"
#include "platform/core/code_page.h"
#include "support/change_tips.h"
#include "support/scoped_env.h"
#include "support/table_clicks.h"
#include "window_support.h"

namespace quillet {
namespace {

TEST(ReviewSession, TrackedTypingAndAStrokeAreThereAfterARestart) {
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  const std::string reviewer = Utf8ToAnsi("审阅乙");
  {
    TProgramWindow window;
    ASSERT_TRUE(test::ShowDefaultStore(window));
    TMainForm& form = window.Form();
    form.DbDm().CurUserName = reviewer;
    form.MenuItem("StartTrace")->trigger();
    TDocViewEdit& editor = form.DVEditor();
    ASSERT_TRUE(editor.TraceOn);
    editor.SetFocus();
    QTest::keyClick(editor.ClientWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor.ClientWidget(), "added");

    QTest::mouseClick(form.Control("BeginCommentButton"), Qt::LeftButton);
    ASSERT_TRUE(form.Annotating());
    QWidget* client = editor.ClientWidget();
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(200, 200));
    for (int i = 1; i <= 6; ++i) QTest::mouseMove(client, QPoint(200 + 20 * i, 200 + 5 * i));
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(320, 230));
    form.MenuItem("EndComment")->trigger();
    EXPECT_FALSE(editor.ReadOnly);

    window.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.Widget()));
    QTest::keyClick(window.Widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editor.Modified) << "Ctrl+S saved";
  }
  TProgramWindow window;
  ASSERT_TRUE(test::ShowDefaultStore(window));
  TMainForm& form = window.Form();
  EXPECT_EQ(form.Reviewers().Slot(0).Name, Utf8ToAnsi("起草人"));
  EXPECT_EQ(form.Reviewers().Slot(1).Name, reviewer);
  EXPECT_EQ(test::Strokes(form.qvPostil().AllPostil()), 1u);
  // The typed word is there, in the reviewer's underlined colour.
  const TCustomDVData& data = form.DVEditor().EditData();
  bool marked = false;
  for (int i = 0; i < data.ItemCount(); ++i) {
    if (data.GetItemTextR(i).find("added") == std::string::npos) continue;
    const TFontInfo& font = form.DVStyle().TextStyles()[data.GetItemStyle(i)];
    marked = (font.Style & fsUnderline) && font.Color == form.Reviewers().Slot(1).Color;
  }
  EXPECT_TRUE(marked);
  window.Widget()->close();
}

// The keyboard hook sees the keys the program's window gets: Ctrl+Shift+S in
// a table cell says which table, row and column the caret is in.
TEST(ReviewSession, CtrlShiftSInACellTellsWhereTheCaretIs) {
  RegisterTableItem();
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  TProgramWindow window;
  ASSERT_TRUE(test::ShowDefaultStore(window));
  TMainForm& form = window.Form();
  TDVTableItemInfo* table = TTableCells::GetTable(form.DVEditor().EditData(), 1);
  ASSERT_NE(table, nullptr) << "the demo has a table";
  table->CreateInplace(table->GetMyItemNo(), 1, 2, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped(dialogs);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(std::get<TMessageQuestion>(dialogs.Asked[0].Question).Text, "这是第1个表格的第1行，第2列。");
  window.Widget()->close();
}

// The status bar's word on tracking, in UTF-8.
std::string TraceState(TMainForm& form) {
  QApplication::processEvents();
  return form.Widget()->findChild<QLabel*>("TraceState")->text().toStdString();
}

void TypeAtEnd(TMainForm& form, const char* text) {
  form.DVEditor().SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), text);
}

void CtrlS(TProgramWindow& window) {
  window.Form().DVEditor().SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
}

std::string CreditIn(TMainForm& form, const std::string& text) {
  return test::CreditOf(form.Reviewers(), form.DVStyle(), form.DVEditor().EditData(), text);
}

// Plain quillet saves and types on: on the demo record, or on one another
// reviewer tracked in before. What follows the save is tracked as the
// person at the keyboard's, in a place and colour of their own: the status
// bar names them, the tool tip over it too, and so does the record.
TEST(ReviewSession, WhatIsTypedAfterASaveIsTheTypists) {
  const std::string typist = TDbDm::GetUserName();
  ASSERT_FALSE(typist.empty());
  const std::string typistUtf8 = AnsiToUtf8(typist);
  for (const bool reviewedBefore : {false, true}) {
    SCOPED_TRACE(reviewedBefore ? "a record with a reviewer" : "the demo record");
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
    if (reviewedBefore) {
      TProgramWindow window;
      ASSERT_TRUE(test::ShowDefaultStore(window));
      window.Form().DbDm().CurUserName = Utf8ToAnsi("孙七");
      window.Form().MenuItem("StartTrace")->trigger();
      TypeAtEnd(window.Form(), "seven");
      CtrlS(window);
      window.Widget()->close();
    }
    {
      TProgramWindow window;
      ASSERT_TRUE(test::ShowDefaultStore(window));
      TMainForm& form = window.Form();
      EXPECT_EQ(TraceState(form), "审阅人：" + typistUtf8 + "　修订：关闭");
      TypeAtEnd(form, "draft");
      CtrlS(window);
      EXPECT_EQ(TraceState(form), "审阅人：" + typistUtf8 + "　修订：开启");
      TypeAtEnd(form, "typed");
      TDocViewEdit& editor = form.DVEditor();
      const std::string tip =
          test::ToolTipAt(editor.ClientWidget(), test::PointOfText(editor, editor.EditData(), "typed"));
      EXPECT_EQ(tip.rfind(typistUtf8 + "  插入的内容\n时间:", 0), 0u) << tip;
      EXPECT_EQ(CreditIn(form, "draft"), "") << "typed before the save, untracked";
      CtrlS(window);
      window.Widget()->close();
    }
    TProgramWindow window;
    ASSERT_TRUE(test::ShowDefaultStore(window));
    TMainForm& form = window.Form();
    const int slot = reviewedBefore ? 2 : 1;
    EXPECT_EQ(form.Reviewers().Slot(slot).Name, typist);
    for (int other = 1; other < slot; ++other)
      EXPECT_NE(form.Reviewers().Slot(slot).Color, form.Reviewers().Slot(other).Color) << "a colour of their own";
    EXPECT_EQ(CreditIn(form, "typed"), typistUtf8);
    EXPECT_EQ(CreditIn(form, "draft"), "");
    if (reviewedBefore) {
      EXPECT_EQ(CreditIn(form, "seven"), "孙七");
    }
    window.Widget()->close();
  }
}

// Saved while typing in a table cell: the cell opens again where it was,
// and what is typed on in it is the typist's.
TEST(ReviewSession, SavedWhileTypingInACellWhatFollowsThereIsTheTypists) {
  RegisterTableItem();
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  TProgramWindow window;
  ASSERT_TRUE(test::ShowDefaultStore(window));
  TMainForm& form = window.Form();
  TDVTableItemInfo* table = TTableCells::GetTable(form.DVEditor().EditData(), 1);
  ASSERT_NE(table, nullptr) << "the demo has a table";
  test::ClickCell(*table, 2, 1);
  test::TypeKeys("draft");
  test::Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(form.DVEditor().Modified) << "saved";
  test::TypeKeys("typed");
  int row = -1, col = -1;
  const TDVTableInplaceEdit* cell = table->GetEditedCell(row, col);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(std::make_pair(row, col), std::make_pair(2, 1));
  EXPECT_EQ(test::CreditOf(form.Reviewers(), form.DVStyle(), cell->EditData(), "typed"),
            AnsiToUtf8(TDbDm::GetUserName()));
  window.Widget()->close();
}

// With every reviewer place of the record taken by others, a save cannot
// track for the typist: it writes the record, says why tracking is off, and
// what follows is no one's change, least of all the reviewer tracking before.
TEST(ReviewSession, ASaveThatCannotTrackForTheTypistSaysSoAndTracksForNoOne) {
  enum class TSave { Button, Close };
  for (const TSave save : {TSave::Button, TSave::Close}) {
    SCOPED_TRACE(save == TSave::Button ? "保存" : "closing");
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
    {
      TProgramWindow window;
      ASSERT_TRUE(test::ShowDefaultStore(window));
      TMainForm& form = window.Form();
      for (int i = 1; i <= 14; ++i) form.Tracking().StartTrace("R" + std::to_string(i));
      TypeAtEnd(form, "draft");

      TScriptedCommonDialogs dialogs;
      TScopedCommonDialogs scope{dialogs};
      if (save == TSave::Close) {
        EXPECT_TRUE(window.Widget()->close());
      } else {
        QTest::mouseClick(form.Control("FileSaveButton"), Qt::LeftButton);
        EXPECT_FALSE(form.DVEditor().TraceOn);
        TypeAtEnd(form, "after");
        EXPECT_EQ(CreditIn(form, "after"), "");
        CtrlS(window);
      }
      ASSERT_FALSE(dialogs.Asked.empty());
      const std::string told = std::get<TMessageQuestion>(dialogs.Asked[0].Question).Text;
      EXPECT_EQ(told.rfind("The record was written, but tracking is off, and what you type now is not marked as your "
                            "change: All 14 reviewer places", 0), 0u) << told;
    }
    TProgramWindow window;
    ASSERT_TRUE(test::ShowDefaultStore(window));
    TMainForm& form = window.Form();
    EXPECT_EQ(CreditIn(form, "draft"), "R14") << "saved, as tracked before the save";
    if (save == TSave::Button) {
      EXPECT_EQ(CreditIn(form, "after"), "");
    }
    EXPECT_EQ(form.Reviewers().Slot(14).Name, "R14");
    window.Widget()->close();
  }
}

}  // namespace
}  // namespace quillet
