// A careless host, as the shared library meets it: members called from a
// worker thread, after the host freed the control's window, and from the
// host's timers while a load or save waits for a locked record, and the
// control (or its window) deleted in the middle of that wait. None of it
// may touch freed memory (the library and this program are built with
// AddressSanitizer in the sanitizer build); each gets a defined answer.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <afxQuillet/afx_form.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "library/host_members.h"

namespace quillet::test {
namespace {

// The record the control saves to and loads from: a SQLite store of the
// test's own, and a connection of the test's own to hold it locked.
class CarelessHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    store_ = folder_.filePath(QStringLiteral("documents.db"));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
    db_.setDatabaseName(store_);
    ASSERT_TRUE(db_.open());
    Exec("CREATE TABLE DOCS (ID INTEGER PRIMARY KEY, BODY TEXT)");
    Exec("INSERT INTO DOCS VALUES (7, NULL)");
    document_ = ExampleDocument();
    ASSERT_FALSE(document_.isEmpty());
  }
  void TearDown() override {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
  }

  void Exec(const char* sql) {
    QSqlQuery query(db_);
    EXPECT_TRUE(query.exec(QString::fromLatin1(sql))) << sql;
  }
  QString Body() {
    QSqlQuery query(db_);
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT BODY FROM DOCS WHERE ID=7")));
    return query.next() ? query.value(0).toString() : QString();
  }

  // The control holds the example document and has saved it to the record.
  void Prepare(TafxForm& control) {
    control.PutAsciiData(document_);
    control.SetServerName(store_);
    control.SetTableName(QStringLiteral("DOCS"));
    control.SetFieldName(QStringLiteral("BODY"));
    control.SetIDName(QStringLiteral("ID"));
    control.SetIDValue(QStringLiteral("7"));
    control.UpdateToDB();
  }
  std::vector<THostMember> Members() const {
    return HostMembers(document_, SealText(), QStringLiteral("DOCS"), QStringLiteral("BODY"), QStringLiteral("ID"),
                       QStringLiteral("7"), store_);
  }

  // `during` runs from a timer while `wait` waits for the record, which the
  // test holds locked (for writing, or for reading too) until a later timer.
  void WhileLocked(bool forReading, const std::function<void()>& during, const std::function<void()>& wait) {
    Exec(forReading ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
    bool ran = false, locked = true;
    // Timers of this scope: none fires once it is left.
    QTimer duringWait, unlock;
    duringWait.setSingleShot(true);
    unlock.setSingleShot(true);
    duringWait.callOnTimeout([&] {
      ran = true;
      during();
    });
    unlock.callOnTimeout([&] {
      Exec("COMMIT");
      locked = false;
    });
    duringWait.start(100);
    unlock.start(400);
    wait();
    if (locked) Exec("COMMIT");
    EXPECT_TRUE(ran) << "the call did not wait for the locked record";
  }

  QTemporaryDir folder_;
  QString store_;
  QSqlDatabase db_;
  QString document_;
};

TEST_F(CarelessHost, EveryMemberFromAnotherThreadIsRefusedAndChangesNothing) {
  TafxForm control;
  Prepare(control);
  const QString before = control.GetAsciiData();
  const std::vector<THostMember> members = Members();
  std::vector<std::string> failures;
  std::thread worker([&] {
    for (const THostMember& member : members) {
      try {
        member.call(control);
        failures.push_back(std::string(member.name) + " ran");
      } catch (const EControlThreadError& e) {
        if (std::string(e.what()).find("线程") == std::string::npos || e.Detail().find(member.name) == std::string::npos)
          failures.push_back(std::string(member.name) + ": " + e.what() + " / " + e.Detail());
      } catch (const std::exception& e) {
        failures.push_back(std::string(member.name) + " raised another error: " + e.what());
      }
    }
  });
  worker.join();
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(control.GetAsciiData(), before) << "the document is as it was";
  EXPECT_EQ(control.Caption(), QStringLiteral("afxForm"));
}

TEST_F(CarelessHost, AfterTheHostFreesTheWindowMembersWorkOrRefuseTheWindowOnes) {
  auto* window = new QWidget;
  TafxForm control(window);
  Prepare(control);
  delete window;
  EXPECT_EQ(control.Widget(), nullptr);
  for (const THostMember& member : Members()) {
    SCOPED_TRACE(member.name);
    if (member.kind == TMemberKind::Window) {
      try {
        member.call(control);
        ADD_FAILURE() << "ran without a window";
      } catch (const EAfxFormError& e) {
        EXPECT_NE(std::string(e.what()).find("窗口"), std::string::npos) << e.what();
      }
    } else {
      // Never refused for the window; a member may still refuse on its own
      // rules (the save started tracking, and clearing a cell that mixes the
      // user's insertion with other text is refused, as such a delete is).
      try {
        member.call(control);
      } catch (const EAfxFormError& e) {
        EXPECT_EQ(std::string(e.what()).find("窗口"), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_EQ(control.Caption(), QStringLiteral("公文")) << "the caption is the control's own";
}

// While a save waits, the reading members and the window's run, every
// other member is refused as busy; the host deletes the control then, and
// the save goes on to its end: the record holds the whole document.
TEST_F(CarelessHost, DeletingTheControlDuringASaveFinishesTheSaveAndReportsIt) {
  auto* control = new TafxForm;
  Prepare(*control);
  control->InsertTableContent(QStringLiteral("新的"), 1, 1, 0);
  const QString saved = control->GetAsciiData();
  ASSERT_NE(Body(), saved);
  std::vector<std::string> failures;
  WhileLocked(
      false,
      [&] {
        for (const THostMember& member : Members()) {
          try {
            member.call(*control);
            if (member.kind == TMemberKind::Changes) failures.push_back(std::string(member.name) + " ran");
          } catch (const EControlBusyError&) {
            if (member.kind != TMemberKind::Changes) failures.push_back(std::string(member.name) + " refused");
          } catch (const std::exception& e) {
            failures.push_back(std::string(member.name) + ": " + e.what());
          }
        }
        delete control;
      },
      [&] {
        try {
          control->UpdateToDB();
          ADD_FAILURE() << "UpdateToDB returned as if the control were there";
        } catch (const EControlDeletedError& e) {
          EXPECT_NE(std::string(e.what()).find("保存已完成"), std::string::npos) << e.what();
          EXPECT_NE(e.Detail().find("UpdateToDB"), std::string::npos) << e.Detail();
        }
      });
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(Body(), saved) << "the record holds the document of the call, whole";
}

TEST_F(CarelessHost, DeletingTheControlDuringALoadDropsTheDocumentRead) {
  auto* control = new TafxForm;
  Prepare(*control);
  const QString record = Body();
  WhileLocked(
      true, [&] { delete control; },
      [&] {
        try {
          control->LoadFromDB();
          ADD_FAILURE() << "LoadFromDB returned as if the control were there";
        } catch (const EControlDeletedError& e) {
          EXPECT_NE(std::string(e.what()).find("丢弃"), std::string::npos) << e.what();
        }
      });
  EXPECT_EQ(Body(), record);
}

// The host's window goes during the save: the control lives on without it
// and the save is its own, done as asked.
TEST_F(CarelessHost, DeletingTheHostWindowDuringASaveLeavesTheControlToFinish) {
  auto* window = new QWidget;
  window->show();
  TafxForm control(window);
  Prepare(control);
  control.InsertTableContent(QStringLiteral("新的"), 1, 1, 0);
  const QString saved = control.GetAsciiData();
  WhileLocked(false, [&] { delete window; }, [&] { EXPECT_NO_THROW(control.UpdateToDB()); });
  EXPECT_EQ(Body(), saved);
  EXPECT_EQ(control.Widget(), nullptr);
  EXPECT_EQ(control.GetTableContent(1, 1, 0).left(2), QStringLiteral("新的"));
}

// A host tells the record store's failures apart by their classes, which
// the installed header declares: a locked record, a key with no row, a null
// field, a record saved by someone else meanwhile.
TEST_F(CarelessHost, EachRecordFailureIsCaughtByItsClass) {
  TafxForm control;
  Prepare(control);
  const auto failure = [&control](const std::function<void()>& call) -> std::string {
    try {
      call();
    } catch (const ERecordLockedError&) {
      return "locked";
    } catch (const ERecordMissingError&) {
      return "missing";
    } catch (const EFieldNullError&) {
      return "null";
    } catch (const ERecordChangedError&) {
      return "changed";
    } catch (const EDatabaseError& e) {
      return std::string("another database error: ") + e.what();
    } catch (const std::exception& e) {
      return std::string("not a database error: ") + e.what();
    }
    return "no error";
  };
  Exec("BEGIN EXCLUSIVE");
  EXPECT_EQ(failure([&] { control.LoadFromDB(); }), "locked");
  Exec("COMMIT");
  control.SetIDValue(QStringLiteral("8"));
  EXPECT_EQ(failure([&] { control.LoadFromDB(); }), "missing");
  EXPECT_EQ(failure([&] { control.UpdateToDB(); }), "missing");
  Exec("INSERT INTO DOCS VALUES (9, NULL)");
  control.SetIDValue(QStringLiteral("9"));
  EXPECT_EQ(failure([&] { control.LoadFromDB(); }), "null");
  control.SetIDValue(QStringLiteral("7"));
  control.LoadFromDB();
  Exec("UPDATE DOCS SET BODY = 'someone else' WHERE ID = 7");
  EXPECT_EQ(failure([&] { control.UpdateToDB(); }), "changed");
  EXPECT_EQ(Body(), QStringLiteral("someone else"));
}

}  // namespace
}  // namespace quillet::test
