// Who a change is credited to after each road of the program's window, with
// tracking on and off before it: what the user at the keyboard types next
// is theirs when tracking is on (the status bar, the tool tip over it and
// the record read back all name them) and no one's when it is off, never
// the reviewer the document or an earlier start left.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "app/document_store.h"
#include "app/program_window.h"
#include "editing/control/editor.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "host/review/document_record.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/ui/common_dialogs.h"
#include "support/change_tips.h"
#include "support/dialog_answers.h"
#include "support/scoped_env.h"
#include "window_support.h"

namespace quillet {
namespace {

void TypeAtEnd(TMainForm& form, const char* text) {
  form.DVEditor().SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), text);
}

// The status bar follows once the event loop waits again.
std::string TraceState(TMainForm& form) {
  QEventLoop idle;
  QTimer::singleShot(20, &idle, &QEventLoop::quit);
  idle.exec();
  return form.Widget()->findChild<QLabel*>("TraceState")->text().toStdString();
}

std::string CreditIn(TMainForm& form, const std::string& text) {
  return test::CreditOf(form.Reviewers(), form.DVStyle(), form.DVEditor().EditData(), text);
}

// The plain program, its user the login name. The record and a DVF file
// were last reviewed by 甲; the user opens the record, starts or stops
// tracking, takes a road, and types "k".
TEST(TrackingRoads, InTheWindowWhatIsTypedAfterEachRoadIsTheUsers) {
  InstallRTFReader();
  const std::string user = AnsiToUtf8(TDbDm::GetUserName());
  ASSERT_FALSE(user.empty());
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  const std::string dvf = dataHome.filePath("reviewed.esf").toStdString();
  const std::string rtf = dataHome.filePath("imported.doc").toStdString();
  std::ofstream(rtf, std::ios::binary) << "{\\rtf1\\ansi imported\\par}";
  TMemoryStream reviewed;
  {
    TProgramWindow window;
    ASSERT_TRUE(test::ShowDefaultStore(window));
    TMainForm& form = window.Form();
    form.DbDm().CurUserName = Utf8ToAnsi("甲");
    form.MenuItem("StartTrace")->trigger();
    TypeAtEnd(form, "jia");
    form.UpdateToDB();
    form.Record().WriteHostLines();
    ASSERT_TRUE(form.DVEditor().SaveDVF(dvf, false));
    TDbDm db;
    ReadDefaultRecord(db, reviewed);
    window.Widget()->close();
  }

  struct Road {
    const char* name;
    const char* item;  // none: Ctrl+S
    std::vector<test::TAnswer> answers;
    bool onAfterOn, onAfterOff;  // tracking after it
  };
  const Road roads[] = {
      {"保存 (Ctrl+S)", nullptr, {}, true, true},
      {"新建", "FileNew", {}, false, false},
      {"打开", "FileOpen", {test::File(dvf)}, true, false},
      {"导入", "FileImport", {test::File(rtf, 2)}, true, false},
      {"开始修订", "StartTrace", {}, true, true},
      {"停止修订", "StopTrace", {}, false, false},
      {"接受修订", "AcceptChange", {}, false, false},
      {"拒绝修订", "RejectChange", {}, false, false},
  };
  for (const Road& road : roads) {
    for (const bool onBefore : {true, false}) {
      SCOPED_TRACE(std::string(road.name) + (onBefore ? ", tracking on" : ", tracking off"));
      {
        TDbDm db;
        SetDefaultRecord(db);
        TMemoryStream record;
        record.LoadFromStream(reviewed);
        reviewed.SetPosition(0);
        record.SetPosition(0);
        db.UpdateToDB(record);
      }
      TProgramWindow window;
      ASSERT_TRUE(test::ShowDefaultStore(window));
      TMainForm& form = window.Form();
      if (onBefore) form.MenuItem("StartTrace")->trigger();
      ASSERT_EQ(form.DVEditor().TraceOn, onBefore);

      TScriptedCommonDialogs dialogs;
      TScopedCommonDialogs scope{dialogs};
      dialogs.Answers.assign(road.answers.begin(), road.answers.end());
      if (road.item) {
        form.MenuItem(road.item)->trigger();
      } else {
        form.DVEditor().SetFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      }
      for (const auto& asked : dialogs.Asked)
        if (const auto* box = std::get_if<TMessageQuestion>(&asked.Question)) ADD_FAILURE() << box->Text;
      ASSERT_EQ(dialogs.Asked.size(), road.answers.size()) << "only the road's own questions";
      const bool on = onBefore ? road.onAfterOn : road.onAfterOff;
      TypeAtEnd(form, "k");

      TDocViewEdit& editor = form.DVEditor();
      EXPECT_EQ(editor.TraceOn, on);
      EXPECT_EQ(TraceState(form), "审阅人：" + user + (on ? "　修订：开启" : "　修订：关闭"));
      // Tracked, "k" is an item of its own; untracked, it joins the plain
      // text before it.
      const TDVEditDVData& data = editor.EditData();
      const std::string typed = data.GetItemTextR(data.ItemCount() - 1);
      ASSERT_TRUE(on ? typed == "k" : typed.ends_with("k")) << typed;
      const std::string tip = test::ToolTipAt(editor.ClientWidget(), test::PointOfText(editor, data, typed));
      if (on) {
        EXPECT_EQ(tip.rfind(user + "  插入的内容\n时间:", 0), 0u) << tip;
      } else {
        EXPECT_EQ(tip, "");
      }
      EXPECT_EQ(CreditIn(form, typed), on ? user : "");
      // Saved and read back, the record names the same person.
      TMemoryStream saved;
      form.Record().SaveToStream(saved);
      saved.SetPosition(0);
      form.Record().LoadFromStream(saved, "saved");
      EXPECT_EQ(CreditIn(form, typed), on ? user : "");
      form.DVEditor().Modified = false;
      window.Widget()->close();
    }
  }
}

}  // namespace
}  // namespace quillet
