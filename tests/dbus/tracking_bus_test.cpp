// Who what is typed is credited to when a host switches tracking through
// the bus: after UpdateToDB, LoadFromDB, PutAsciiData and a new UserName,
// the control's UserName in a place and colour of their own, in the record
// too, or no one when the document has no place for them (and the host is
// told); StartTrace, StopTrace and IsStartTrace with a table cell open hold
// for the next keys in that cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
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
  void TypeAtEnd(const char* text) {
    QTest::keyClick(Keys(), Qt::Key_End, Qt::ControlModifier);
    Type(text);
  }
  // The status bar's word on tracking, in UTF-8.
  std::string TraceState() {
    QApplication::processEvents();
    return Form().Widget()->findChild<QLabel*>("TraceState")->text().toStdString();
  }
  std::string Get(const char* property) { return Run({"get", property}).out.trimmed().toStdString(); }
  // The reviewer of the document's last item, where text was just typed:
  // an item of its own when tracked, joined to the plain text before it
  // when not.
  std::string CreditOfTyped(const std::string& text) {
    const TCustomDVData& data = Form().DVEditor().EditData();
    const std::string last = data.GetItemTextR(data.ItemCount() - 1);
    EXPECT_TRUE(last.ends_with(text)) << last;
    return CreditOf(data, last);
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
  EXPECT_NE(Run({"set", "UserName", QStringLiteral("钱十")}).exitCode, 0) << "no place: tracking off at once";
  Type("q");
  const test::RunResult saved = Run({"UpdateToDB"});
  EXPECT_NE(saved.exitCode, 0);
  EXPECT_TRUE(saved.err.contains(u"The record was written, but tracking is off, and what you type now is not marked as your change: "
                                 u"All 14 reviewer places"))
      << saved.err.toStdString();
  EXPECT_EQ(Run({"get", "IsStartTrace"}).out.trimmed().toStdString(), "false");
  EXPECT_FALSE(Form().DVEditor().Modified);
  // In process the same failure is the control's own error, as every member's.
  EXPECT_THROW(control_.UpdateToDB(), EHostError);
}

// The host hands the control, which holds the record 甲 reviewed last, to
// 乙 and takes a road, with tracking on and off before it (甲's): what 乙
// types next is 乙's when tracking is on, and no one's when it is off. The
// status bar, the tool tip and UserName name 乙; so does the record after
// a save and a reload.
TEST_F(TrackingOnTheBus, WhatIsTypedAfterEachRoadIsTheUserNames) {
  UseRecord();
  Call({"set", "UserName", QStringLiteral("甲")});
  Call({"StartTrace"});
  Type("jia");
  Call({"UpdateToDB"});
  const QString reviewed = Run({"GetAsciiData"}).out.trimmed();
  ASSERT_FALSE(reviewed.isEmpty());

  struct Road {
    const char* name;
    QStringList call;  // none: the new UserName is the road
    bool onAfterOn, onAfterOff;
  };
  const Road roads[] = {
      {"UpdateToDB", {"UpdateToDB"}, true, true},
      {"LoadFromDB", {"LoadFromDB"}, true, false},
      {"PutAsciiData", {"PutAsciiData", reviewed}, true, false},
      {"set UserName", {}, true, false},
      {"StartTrace", {"StartTrace"}, true, true},
      {"StopTrace", {"StopTrace"}, false, false},
  };
  TDocViewEdit& editor = Form().DVEditor();
  for (const Road& road : roads) {
    for (const bool onBefore : {true, false}) {
      SCOPED_TRACE(std::string(road.name) + (onBefore ? ", tracking on" : ", tracking off"));
      // The control and the record as 甲 left them.
      control_.SetUserName(QStringLiteral("甲"));
      control_.PutAsciiData(reviewed);
      control_.UpdateToDB();
      if (!onBefore) control_.StopTrace();
      Call({"set", "UserName", QStringLiteral("乙")});
      if (!road.call.isEmpty()) Call(road.call);
      TypeAtEnd("k");

      const bool on = onBefore ? road.onAfterOn : road.onAfterOff;
      EXPECT_EQ(Get("IsStartTrace"), on ? "true" : "false");
      EXPECT_EQ(Get("UserName"), "乙");
      EXPECT_EQ(TraceState(), on ? "审阅人：乙　修订：开启" : "审阅人：乙　修订：关闭");
      // Tracked, "k" is an item of its own; untracked, it joins the plain
      // text before it.
      const TDVEditDVData& data = editor.EditData();
      const std::string typed = data.GetItemTextR(data.ItemCount() - 1);
      ASSERT_TRUE(on ? typed == "k" : typed.ends_with("k")) << typed;
      test::ToolTipAt(editor.ClientWidget(), QPoint(1, 1));  // the mouse comes from elsewhere
      const std::string tip = test::ToolTipAt(editor.ClientWidget(), test::PointOfText(editor, data, typed));
      if (on) {
        EXPECT_EQ(tip.rfind("乙  插入的内容\n时间:", 0), 0u) << tip;
      } else {
        EXPECT_EQ(tip, "");
      }
      EXPECT_EQ(CreditOfTyped("k"), on ? "乙" : "");
      Call({"UpdateToDB"});
      Call({"LoadFromDB"});
      EXPECT_EQ(CreditOf(editor.EditData(), typed), on ? "乙" : "") << "saved so";
      EXPECT_EQ(CreditOf(editor.EditData(), "jia"), "甲");
    }
  }
}

// With every reviewer place of the document taken, a user who has none is
// told, at a new UserName, at StartTrace and when a document comes in while
// they track elsewhere, that what they type now is not marked as theirs
// and what they can do; tracking is off and their keys are no one's, least
// of all the last reviewer's.
TEST_F(TrackingOnTheBus, AUserWithoutAPlaceIsToldAndTheirKeysAreNoOnes) {
  UseRecord();
  for (int i = 1; i <= 13; ++i) Form().Tracking().StartTrace(Utf8ToAnsi(TUtf8View("审" + std::to_string(i))));
  Call({"set", "UserName", QStringLiteral("审14")});
  Call({"StartTrace"});
  Type("full");
  Call({"UpdateToDB"});
  ASSERT_EQ(Get("IsStartTrace"), "true");
  const QString full = Run({"GetAsciiData"}).out.trimmed();
  const auto refused = [&](const QStringList& call) {
    const test::RunResult run = Run(call);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(u"what you type now is not marked as your change: All 14 reviewer places"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"handwritten annotations")) << "what they can do: " << run.err.toStdString();
    EXPECT_EQ(Get("IsStartTrace"), "false");
  };
  TDocViewEdit& editor = Form().DVEditor();
  {
    SCOPED_TRACE("set UserName, then StartTrace");
    refused({"set", "UserName", "r15"});
    EXPECT_EQ(Get("UserName"), "r15");
    TypeAtEnd(" r15");
    EXPECT_EQ(CreditOfTyped(" r15"), "");
    refused({"StartTrace"});
    TypeAtEnd("s");
    EXPECT_EQ(CreditOfTyped("s"), "");
    EXPECT_EQ(TraceState(), "审阅人：r15　修订：关闭");
  }
  for (const QStringList& load : {QStringList{"LoadFromDB"}, QStringList{"PutAsciiData", full}}) {
    SCOPED_TRACE(load.front().toStdString());
    // r15 tracks in a new document, which has places.
    editor.Modified = false;
    Form().MenuItem("FileNew")->trigger();
    Call({"StartTrace"});
    refused(load);
    EXPECT_EQ(Form().Reviewers().Slot(14).Name, Utf8ToAnsi("审14")) << "the document came in";
    TypeAtEnd("n");
    EXPECT_EQ(CreditOfTyped("n"), "");
    EXPECT_EQ(CreditOf(editor.EditData(), "full"), "审14");
  }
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
