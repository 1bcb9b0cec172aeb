// Who what is typed is credited to when a host switches tracking through
// the bus: after UpdateToDB, the control's UserName in a place and colour
// of their own, in the record too; StartTrace, StopTrace and IsStartTrace
// with a table cell open hold for the next keys in that cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "control_on_test_bus.h"
#include "host/control/control_parts.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"
#include "host/db/db_module.h"
#include "host/review/reviewer_table.h"
#include "host/review/revision_tracking.h"
#include "platform/core/code_page.h"
#include "support/change_tips.h"
#include "support/table_clicks.h"

namespace quillet {
namespace {

class TrackingOnTheBus : public test::ControlOnTestBus {
 protected:
  TMainForm& Form() { return MainFormOf(control_); }
  // The reviewer whose change the text typed into data is.
  std::string CreditOf(const TCustomDVData& data, const std::string& text) {
    return test::CreditOf(Form().Reviewers(), Form().DVStyle(), data, text);
  }
  void Call(const QStringList& args) {
    const test::RunResult run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
  }
  // The widget with the user's keys: the open cell's, else the editor's
  // once the window is theirs again (a load or save holds it still).
  QWidget* Keys() {
    if (!Form().DVEditor().InplaceTarget()) Form().DVEditor().SetFocus();
    return QApplication::focusWidget();
  }
  void Type(const char* text) {
    QTest::keyClicks(Keys(), text);
    QApplication::processEvents();
  }
  // The control's record: row 1 of DOCS in a store file of the test's.
  void UseRecord() {
    TDbDm& db = Form().DbDm();
    db.ServerName = store_.filePath("documents.db").toStdString();
    db.TableName = "DOCS";
    db.FieldName = "BODY";
    db.IDName = "ID";
    db.IDValue = "1";
    ASSERT_TRUE(db.EnsureRecord());
  }

  QTemporaryDir store_;
};

// After UpdateToDB tracking is on for UserName, whoever tracked last: on a
// record 孙七 reviewed, for a user who never started tracking, and for one
// who started and stopped it in 审阅 > 修订. What they type is theirs, and
// what they take back again of it is gone, as their own insertion.
TEST_F(TrackingOnTheBus, AfterUpdateToDBWhatIsTypedIsTheUserNames) {
  UseRecord();
  Call({"set", "UserName", QStringLiteral("孙七")});
  Call({"StartTrace"});
  Type("s");
  Call({"StopTrace"});
  Call({"UpdateToDB"});
  Call({"StopTrace"});
  Call({"LoadFromDB"});
  const TCustomDVData& data = Form().DVEditor().EditData();
  ASSERT_EQ(CreditOf(data, "s"), "孙七");

  Call({"set", "UserName", QStringLiteral("钱十")});
  for (const bool startedAndStopped : {false, true}) {
    SCOPED_TRACE(startedAndStopped ? "started and stopped" : "never started");
    if (startedAndStopped) {
      Form().MenuItem("StartTrace")->trigger();
      Form().MenuItem("StopTrace")->trigger();
    }
    Call({"UpdateToDB"});
    EXPECT_EQ(Run({"get", "IsStartTrace"}).out.trimmed().toStdString(), "true");
    // One before 孙七's text, one after it.
    const char* typed = startedAndStopped ? "x" : "q";
    QTest::keyClick(Keys(), startedAndStopped ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
    Type(typed);
    Type("!");
    QTest::keyClick(Keys(), Qt::Key_Backspace);
    EXPECT_EQ(CreditOf(data, typed), "钱十");
    EXPECT_FALSE(Run({"ExportToText"}).out.contains(u'!')) << "their own insertion taken back";
  }
  Call({"UpdateToDB"});
  Call({"LoadFromDB"});
  EXPECT_EQ(Form().Reviewers().Slot(2).Name, Utf8ToAnsi("钱十")) << "the record names them";
  EXPECT_EQ(CreditOf(data, "q"), "钱十");
  EXPECT_EQ(CreditOf(data, "x"), "钱十");
}

// A save that finds no reviewer place for the user writes the record, and
// answers that tracking is off.
TEST_F(TrackingOnTheBus, UpdateToDBWithoutAPlaceForTheUserSaysTrackingIsOff) {
  UseRecord();
  for (int i = 1; i <= 14; ++i) Form().Tracking().StartTrace("R" + std::to_string(i));
  Call({"set", "UserName", QStringLiteral("钱十")});
  Type("q");
  const test::RunResult saved = Run({"UpdateToDB"});
  EXPECT_NE(saved.exitCode, 0);
  EXPECT_TRUE(saved.err.contains(u"The record was written, but tracking is off: All 14 reviewer places"))
      << saved.err.toStdString();
  EXPECT_EQ(Run({"get", "IsStartTrace"}).out.trimmed().toStdString(), "false");
  EXPECT_FALSE(Form().DVEditor().Modified);
  // In process the same failure is the control's own error, as every member's.
  EXPECT_THROW(control_.UpdateToDB(), EHostError);
}

// The host switches tracking while the user types in a table cell: each
// switch holds for the next keys there, the cell staying open.
TEST_F(TrackingOnTheBus, SwitchesWithACellOpenHoldInTheCell) {
  RegisterTableItem();
  TDVEditDVData& document = Form().DVEditor().EditData();
  document.AddNL("before", 0, 0);
  auto made = std::make_unique<TDVTableItemInfo>(1, 2, &document);
  made->GetCells(0, 0)->AddNL("cell", 0, 0);
  made->GetCells(0, 1)->AddNL("other", 0, 0);
  made->ParaNo = 0;
  TDVTableItemInfo& table = *made;
  document.AddItem("", std::move(made));
  Form().DVEditor().Format();
  Call({"set", "UserName", QStringLiteral("钱十")});
  test::ClickCell(table, 0, 0);
  int row = -1, col = -1;
  TDVTableInplaceEdit* cell = table.GetEditedCell(row, col);
  ASSERT_NE(cell, nullptr);

  const struct {
    QStringList call;
    const char* typed;
    const char* credit;
  } steps[] = {
      {{"StartTrace"}, "a", "钱十"},
      {{"set", "IsStartTrace", "false"}, "b", ""},
      {{"set", "IsStartTrace", "true"}, "c", "钱十"},
      {{"StopTrace"}, "d", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.call.join(' ').toStdString());
    Call(step.call);
    ASSERT_EQ(table.GetEditedCell(row, col), cell);
    Type(step.typed);
    EXPECT_EQ(CreditOf(cell->EditData(), step.typed), step.credit);
  }
}

}  // namespace
}  // namespace quillet
