// Writing the record back when it cannot be done: the store refuses the
// write, or another reviewer saved the record since the program loaded it.
// The document and the window stay, the message says in Chinese that the
// record was not written and that nothing was lost, and the user chooses:
// save elsewhere, reload the record, close without saving, or go back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document_store.h"
#include "app/program_window.h"
#include "editing/control/editor.h"
#include "engine/style/style_sheet.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "platform/core/stream.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/foreign_words.h"
#include "support/scoped_env.h"
#include "tests/host/db/db_test_support.h"
#include "window_support.h"

namespace quillet {
namespace {

// The first paragraph's text of a document.
std::string FirstLine(const TCustomDVData& document) {
  std::string text;
  for (int i = 0; i < document.ItemCount() && (i == 0 || !document.IsFromNewLine(i)); ++i)
    if (document.GetItemStyle(i) >= 0) text += document.GetItemTextR(i);
  return text;
}

// The first paragraph of the stored record, read on a connection of its own.
std::string StoredFirstLine() {
  TDVStyle style;
  TCustomDVData document;
  document.SetDVStyle(&style);
  test::LoadStored(document);
  return FirstLine(document);
}

// Another reviewer's save of the record: loaded, then written with a
// first line of their own, through a module and connection of their own.
void SaveAsAnotherReviewer(const std::string& firstLine) {
  TDbDm db;
  TMemoryStream stream;
  ReadDefaultRecord(db, stream);
  TDVStyle style;
  TCustomDVData document;
  document.SetDVStyle(&style);
  document.AddNL(firstLine, 0, 0);
  SaveRecord(db, document);
}

// Statements on the store's file, as its administrator would run them.
void ExecOnStore(const QTemporaryDir& dataHome, const QString& sql) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "administrator");
    db.setDatabaseName(dataHome.filePath("afxQuillet/documents.db"));
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
  }
  QSqlDatabase::removeDatabase("administrator");
}

QWidget* FocusedEditor(TProgramWindow& window) {
  window.Form().DVEditor().SetFocus();
  return QApplication::focusWidget();
}

void TypeAtStart(TProgramWindow& window, const char* text) {
  QWidget* editor = FocusedEditor(window);
  QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(editor, text);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(WriteBack, AStoreThatRefusesTheWriteKeepsTheDocumentAndTheWindow) {
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  const std::string elsewhere = dataHome.filePath("elsewhere.esf").toStdString();
  enum class TDo { CtrlS, Close, New };
  struct Case {
    const char* name;
    TDo action;
    std::vector<test::TAnswer> answers;  // the first one to the failure's question
    const char* noText;
    bool goesOn;  // the window closed, or the new document replaced it
  };
  const Case cases[] = {
      {"SaveThenBack", TDo::CtrlS, {test::Button(IDNO)}, "返回(&B)", false},
      {"CloseCancelled", TDo::Close, {test::Button(IDCANCEL)}, "不保存(&N)", false},
      {"CloseWithoutSaving", TDo::Close, {test::Button(IDNO)}, "不保存(&N)", true},
      {"CloseAfterSavingElsewhere", TDo::Close, {test::Button(IDYES), test::File(elsewhere)}, "不保存(&N)", true},
      {"CloseWhenSavingElsewhereIsCancelled", TDo::Close, {test::Button(IDYES), test::Cancel()}, "不保存(&N)", false},
      {"NewThenBack", TDo::New, {test::Button(IDNO)}, "返回(&B)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(QString::fromStdString(elsewhere));
    TProgramWindow window;
    ASSERT_TRUE(test::ShowDefaultStore(window));
    const std::string stored = StoredFirstLine();
    ExecOnStore(dataHome, "CREATE TRIGGER refuse BEFORE UPDATE ON DOCS "
                          "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END");
    TypeAtStart(window, "typed ");
    TDocViewEdit& editor = window.Form().DVEditor();

    TScriptedCommonDialogs dialogs;
    TScopedCommonDialogs scope{dialogs};
    dialogs.Answers.assign(c.answers.begin(), c.answers.end());
    bool closed = false;
    switch (c.action) {
      case TDo::CtrlS: QTest::keyClick(FocusedEditor(window), Qt::Key_S, Qt::ControlModifier); break;
      case TDo::Close: closed = window.Widget()->close(); break;
      case TDo::New: window.Form().MenuItem("FileNew")->trigger(); break;
    }
    ASSERT_EQ(dialogs.Asked.size(), c.answers.size());
    const TMessageQuestion question = std::get<TMessageQuestion>(dialogs.Asked[0].Question);
    // The user's words; the database's own behind the details button.
    EXPECT_EQ(question.Text.rfind("文档库文件 ", 0), 0u) << question.Text;
    EXPECT_TRUE(Contains(question.Text, " 拒绝了这一操作，文档没有写入\n\n你的修改没有丢失，仍在窗口中。"))
        << question.Text;
    EXPECT_TRUE(Contains(question.Detail, "attempt to write a readonly database")) << question.Detail;
    EXPECT_EQ(question.YesText, "另存为(&A)...");
    EXPECT_EQ(question.NoText, c.noText);
    EXPECT_EQ(StoredFirstLine(), stored) << "the record is as it was";

    if (c.action == TDo::Close) {
      EXPECT_EQ(closed, c.goesOn);
      EXPECT_EQ(window.Widget()->isVisible(), !c.goesOn);
    }
    if (!c.goesOn) {
      EXPECT_TRUE(editor.Modified);
      EXPECT_EQ(FirstLine(editor.DVData()).rfind("typed ", 0), 0u) << FirstLine(editor.DVData());
    }
    if (c.answers.size() == 2 && c.goesOn) {
      TDVStyle style;
      TDocViewEdit saved;
      saved.SetStyle(&style);
      ASSERT_TRUE(saved.LoadDVF(elsewhere));
      EXPECT_EQ(FirstLine(saved.DVData()).rfind("typed ", 0), 0u) << "saved elsewhere";
    }
    ExecOnStore(dataHome, "DROP TRIGGER refuse");
  }
}

// Another session's write on the store's file, held until the end of the scope.
class THeldStoreLock {
 public:
  explicit THeldStoreLock(const QTemporaryDir& dataHome) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other session");
    db.setDatabaseName(dataHome.filePath("afxQuillet/documents.db"));
    EXPECT_TRUE(db.open());
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec("BEGIN IMMEDIATE")) << query.lastError().text().toStdString();
  }
  ~THeldStoreLock() {
    {
      QSqlDatabase db = QSqlDatabase::database("other session");
      QSqlQuery(db).exec("ROLLBACK");
      db.close();
    }
    QSqlDatabase::removeDatabase("other session");
  }
};

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A save the store refuses says so in Chinese, once, with what was kept;
// the database's and the driver's words are the developer's, behind the
// box's details button.
TEST(WriteBack, ARefusedSaveSaysOnceInChineseWhatWasNotWrittenAndWhatWasKept) {
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  const std::string closedPort = std::to_string(testing_db::ClosedPort());
  const std::string store = dataHome.filePath("afxQuillet/documents.db").toStdString();
  struct Case {
    const char* name;
    std::function<std::unique_ptr<THeldStoreLock>(TDbDm&)> arrange;
    std::string text;    // how the message starts
    std::string detail;  // how the detail starts
  };
  const Case cases[] = {
      {"RecordLockedByAnotherSession",
       [&](TDbDm&) { return std::make_unique<THeldStoreLock>(dataHome); },
       "记录被其他用户锁定：另一个会话正在写入文档库文件 " + store + "，整个文件一起被锁定，等了 5 秒仍未放开，文档没有写入",
       "The record is locked by another session; gave up after 5000 ms: "},
      {"ServerUnreachable",
       [&](TDbDm& db) {
         db.Host = "127.0.0.1:" + closedPort;
         db.ServerName = "DOCS";
         return nullptr;
       },
       "无法连接到 PostgreSQL 服务器 127.0.0.1:" + closedPort + " 上的数据库“DOCS”，文档没有写入",
       "Cannot connect to the PostgreSQL server at 127.0.0.1:" + closedPort + ", database \"DOCS\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProgramWindow window;
    ASSERT_TRUE(test::ShowDefaultStore(window));
    const std::string stored = StoredFirstLine();
    TypeAtStart(window, "typed ");
    TScriptedCommonDialogs dialogs;
    TScopedCommonDialogs scope{dialogs};
    dialogs.Answers.push_back(test::Button(IDNO));
    {
      const std::unique_ptr<THeldStoreLock> held = c.arrange(window.Form().DbDm());
      QTest::keyClick(FocusedEditor(window), Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    const TMessageQuestion question = std::get<TMessageQuestion>(dialogs.Asked[0].Question);
    EXPECT_EQ(question.Text, c.text + "\n\n你的修改没有丢失，仍在窗口中。“另存为”把它保存到文件。");
    EXPECT_EQ(Occurrences(question.Text, "文档没有写入"), 1);
    // The store's file name is the user's, not a text of the program.
    EXPECT_TRUE(test::ForeignWords(QString::fromStdString(question.Text).remove(QString::fromStdString(store))).isEmpty())
        << question.Text;
    EXPECT_EQ(question.Detail.rfind(c.detail, 0), 0u) << question.Detail;
    EXPECT_TRUE(window.Form().DVEditor().Modified);
    EXPECT_EQ(FirstLine(window.Form().DVEditor().DVData()).rfind("typed ", 0), 0u);
    EXPECT_EQ(StoredFirstLine(), stored) << "the record is as it was";
  }
}

TEST(WriteBack, ARecordAnotherReviewerSavedMeanwhileIsNotOverwritten) {
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  const std::string elsewhere = dataHome.filePath("mine.esf").toStdString();
  enum class TThen { Back, SaveElsewhere, Reload };
  struct Case {
    const char* name;
    TThen then;
    std::vector<test::TAnswer> answers;
  };
  const Case cases[] = {
      {"Back", TThen::Back, {test::Button(IDCANCEL)}},
      {"SaveElsewhere", TThen::SaveElsewhere, {test::Button(IDYES), test::File(elsewhere)}},
      {"Reload", TThen::Reload, {test::Button(IDNO)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProgramWindow window;
    ASSERT_TRUE(test::ShowDefaultStore(window));
    TDocViewEdit& editor = window.Form().DVEditor();
    // Each case's own text: a save of the same bytes would change nothing.
    const std::string theirs = std::string("their ") + c.name;
    SaveAsAnotherReviewer(theirs);
    TypeAtStart(window, "mine ");

    TScriptedCommonDialogs dialogs;
    TScopedCommonDialogs scope{dialogs};
    dialogs.Answers.assign(c.answers.begin(), c.answers.end());
    QTest::keyClick(FocusedEditor(window), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Asked.size(), c.answers.size());
    const TMessageQuestion question = std::get<TMessageQuestion>(dialogs.Asked[0].Question);
    EXPECT_TRUE(Contains(question.Text, "的记录在载入后已被他人修改")) << question.Text;
    EXPECT_TRUE(Contains(question.Text, "你的修改没有丢失")) << question.Text;
    EXPECT_EQ(question.Buttons, MB_YESNOCANCEL);
    EXPECT_EQ(question.NoText, "重新载入(&R)");
    EXPECT_EQ(StoredFirstLine(), theirs) << "their save stands";

    switch (c.then) {
      case TThen::Back:
        EXPECT_TRUE(editor.Modified);
        EXPECT_EQ(FirstLine(editor.DVData()).rfind("mine ", 0), 0u);
        break;
      case TThen::SaveElsewhere: {
        EXPECT_FALSE(editor.Modified);
        TDVStyle style;
        TDocViewEdit saved;
        saved.SetStyle(&style);
        ASSERT_TRUE(saved.LoadDVF(elsewhere));
        EXPECT_EQ(FirstLine(saved.DVData()).rfind("mine ", 0), 0u);
        // The document is the file's now: saving again writes the file, not the record.
        TypeAtStart(window, "more ");
        dialogs.Asked.clear();
        QTest::keyClick(FocusedEditor(window), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.Asked.empty());
        EXPECT_EQ(StoredFirstLine(), theirs);
        break;
      }
      case TThen::Reload:
        EXPECT_FALSE(editor.Modified);
        EXPECT_EQ(FirstLine(editor.DVData()), theirs);
        // Reloaded, the record is the program's again: the next save goes through.
        TypeAtStart(window, "after ");
        dialogs.Asked.clear();
        QTest::keyClick(FocusedEditor(window), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.Asked.empty());
        EXPECT_FALSE(editor.Modified);
        EXPECT_EQ(StoredFirstLine(), "after " + theirs);
        break;
    }
  }
}

}  // namespace
}  // namespace quillet
