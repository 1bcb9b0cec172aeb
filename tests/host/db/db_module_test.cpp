#include "host/db/db_module.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/model/dv_data.h"
#include "engine/style/style_sheet.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "tests/host/db/db_test_support.h"

namespace quillet {
namespace {

using testing_db::TBackend;
using testing_db::TStoreLog;
using testing_db::TTestDatabase;

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Unhex(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

TMemoryStream StreamOfBytes(const std::string& bytes) { return TMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())); }

// A table DOCS(ID, BODY) with record 7 holding "old" text, 8 a null field;
// no record 9.
class DbModuleTest : public ::testing::TestWithParam<TBackend> {
 protected:
  void SetUp() override {
    db_ = testing_db::DatabaseForTest(GetParam());
    if (!db_) return;
    db_->Exec("CREATE TABLE DOCS (ID integer PRIMARY KEY, BODY text)");
    db_->Exec("INSERT INTO DOCS VALUES (7, 'old')");
    db_->Exec("INSERT INTO DOCS VALUES (8, NULL)");
    module_ = MakeModule();
  }

  std::unique_ptr<TDbDm> MakeModule() {
    auto module = std::make_unique<TDbDm>(
        [this](const TDbLocation& location) { return testing_db::MakeRecordingStore(MakeSqlRecordStore(location), log_); });
    module->Host = db_->Location().Host;
    module->ServerName = db_->Location().ServerName;
    module->TableName = "DOCS";
    module->FieldName = "BODY";
    module->IDName = "ID";
    module->IDValue = "7";
    return module;
  }

  std::string Body(const std::string& id) { return db_->Value("SELECT BODY FROM DOCS WHERE ID=" + id).value_or("<null>"); }

  void ExpectClosed() {
    EXPECT_FALSE(log_.connected);
    EXPECT_FALSE(module_->Connected());
    if (GetParam() == TBackend::Postgres) {
      EXPECT_EQ(db_->ModuleConnections(), 0);
    }
  }

  void Save(const std::string& document) {
    TMemoryStream stream = StreamOfBytes(document);
    module_->UpdateToDB(stream);
  }

  std::string Load() {
    TMemoryStream stream;
    module_->LoadFromDB(stream);
    EXPECT_EQ(stream.GetPosition(), 0);
    return stream.AsString();
  }

  TStoreLog log_;
  std::unique_ptr<TTestDatabase> db_;
  std::unique_ptr<TDbDm> module_;
};

TEST_P(DbModuleTest, SaveAndLoadSendTheirSqlWithTheKeyAsAParameter) {
  const std::string document = testing_db::SampleDocument(4000, 'a');
  Save(document);
  const std::string field = Body("7");
  EXPECT_EQ(log_.Calls(), (std::vector<std::string>{
                              "connect",
                              "SELECT BODY FROM DOCS WHERE 1=2",
                              "UPDATE DOCS SET BODY=:FieldValue WHERE ID=:IDValue FieldValue=<" +
                                  std::to_string(field.size()) + " characters> IDValue=7",
                              "disconnect",
                          }));
  ExpectClosed();

  log_.calls.clear();
  EXPECT_EQ(Load(), document);
  EXPECT_EQ(log_.Calls(), (std::vector<std::string>{
                              "connect",
                              "SELECT BODY FROM DOCS WHERE ID=:IDValue IDValue=7",
                              "disconnect",
                          }));
  ExpectClosed();
  EXPECT_EQ(module_->SelectSQL(), "SELECT BODY FROM DOCS WHERE ID=:IDValue");
}

TEST_P(DbModuleTest, AFirstRunMakesTheTableAndTheRecord) {
  module_->TableName = "NEWDOCS";
  module_->IDValue = "1";
  EXPECT_TRUE(module_->EnsureRecord());
  EXPECT_EQ(db_->Value("SELECT BODY FROM NEWDOCS WHERE ID=1"), std::nullopt);
  EXPECT_FALSE(module_->EnsureRecord());
  Save("first document");
  EXPECT_EQ(Load(), "first document");
  module_->TableName = "DOCS";
  module_->IDValue = "7";
  EXPECT_FALSE(module_->EnsureRecord());
  EXPECT_EQ(Body("7"), "old");
  module_->TableName = "DOCS; DROP TABLE DOCS";
  EXPECT_THROW(module_->EnsureRecord(), EDatabaseError);
  ExpectClosed();
}

TEST_P(DbModuleTest, ARealDocumentRoundTripsWithItsHostLines) {
  TDVStyle style;
  TCustomDVData document;
  document.SetDVStyle(&style);
  document.HostLines().QvRead("QV;\xC6\xF0\xB2\xDD\xC8\xCB;2026-12-10;255");  // 起草人
  document.HostLines().QvRead("QPUser;drafter");
  document.AddNL("\xD6\xD0\xCE\xC4\xCE\xC4\xB5\xB5", 0, 0);  // 中文文档
  document.AddNL("second paragraph", 1, 1);
  document.AddNamedCheckpointExTag("end", false, {});
  TMemoryStream dvf;
  ASSERT_TRUE(document.SaveDVFToStream(dvf, false, clNone, nullptr, nullptr));
  module_->UpdateToDB(dvf);

  TMemoryStream loaded;
  module_->LoadFromDB(loaded);
  TCustomDVData back;
  back.SetDVStyle(&style);
  TColor color = clNone;
  ASSERT_TRUE(back.LoadDVFFromStream(loaded, color, nullptr, nullptr));
  ASSERT_EQ(back.ItemCount(), 2);
  EXPECT_EQ(back.GetItemTextR(0), document.GetItemTextR(0));
  EXPECT_EQ(back.GetItemStyle(1), 1);
  EXPECT_EQ(back.HostLines().userInfo, document.HostLines().userInfo);
  EXPECT_EQ(back.HostLines().allPostil, document.HostLines().allPostil);
  ASSERT_NE(back.NotAddedCP(), nullptr);
  ExpectClosed();
}

TEST_P(DbModuleTest, TheFieldHoldsTheHexadecimalTextOfTheCompressedDocument) {
  for (size_t size : {size_t(0), size_t(300), size_t(300000)}) {
    SCOPED_TRACE(size);
    const std::string document = testing_db::SampleDocument(size, 'b').substr(0, size);
    Save(document);
    const std::string field = Body("7");
    ASSERT_EQ(field.size() % 2, 0u);
    EXPECT_EQ(field, Hex(Unhex(field))) << "upper-case digits only";
    const std::string compressed = Unhex(field);
    ASSERT_GE(compressed.size(), 4u);
    const uint32_t length = static_cast<uint8_t>(compressed[0]) | static_cast<uint8_t>(compressed[1]) << 8 |
                            static_cast<uint8_t>(compressed[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(compressed[3])) << 24;
    EXPECT_EQ(length, document.size());
    if (size > 1000) {
      EXPECT_LT(compressed.size(), document.size() / 2);
    }
    EXPECT_EQ(Load(), document);
    ExpectClosed();
  }
  EXPECT_EQ(Body("8"), "<null>") << "other records untouched";
}

TEST_P(DbModuleTest, SchemaQualifiedTableNameReachesTheSameRecord) {
  module_->TableName = db_->Qualified("DOCS");
  const std::string document = testing_db::SampleDocument(500, 'q');
  Save(document);
  module_->TableName = "DOCS";
  EXPECT_EQ(Load(), document);
}

TEST_P(DbModuleTest, FailedLoadLeavesTheStreamUntouchedAndTheConnectionClosed) {
  db_->Exec("INSERT INTO DOCS VALUES (10, 'XYZ')");       // not hexadecimal
  db_->Exec("INSERT INTO DOCS VALUES (11, '0A0B0C0D0E')");  // hexadecimal, not a compressed document
  db_->Exec("INSERT INTO DOCS VALUES (12, '')");
  struct Case {
    const char* id;
    const char* message;  // the message, then the detail on a line of its own; empty: any error
  } cases[] = {
      {"8", "该字段值为空"},  // null field
      {"9", "表 DOCS 中 ID=9 的记录不存在\nNo record in table DOCS has ID=9"},
      {"10", "'$XY' is not a valid integer value"},
      {"11", ""},
      {"12", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    module_->IDValue = c.id;
    TMemoryStream stream = StreamOfBytes("caller's bytes");
    stream.SetPosition(3);
    try {
      module_->LoadFromDB(stream);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      if (*c.message) {
        EXPECT_EQ(MessageAndDetail(e), c.message);
      }
    }
    EXPECT_EQ(stream.AsString(), "caller's bytes");
    EXPECT_EQ(stream.GetPosition(), 3);
    ExpectClosed();
  }
}

TEST_P(DbModuleTest, FailedSaveLeavesTheRecordsAsTheyWere) {
  db_->Exec("CREATE TABLE DUPS (ID integer, BODY text)");
  db_->Exec("INSERT INTO DUPS VALUES (5, 'first')");
  db_->Exec("INSERT INTO DUPS VALUES (5, 'second')");
  struct Case {
    const char* table;
    const char* field;
    const char* id;
    const char* message;  // in the message, then the detail on a line of its own
  } cases[] = {
      // The update matches no row: a failure, and no record appears.
      {"DOCS", "BODY", "9",
       "表 DOCS 中 ID=9 的记录不存在，文档没有写入\nNo record in table DOCS has ID=9: the document was not saved"},
      // More than one row: none of them is overwritten.
      {"DUPS", "BODY", "5",
       "表 DUPS 中有 2 条 ID=5 的记录，一条也没有改，文档没有写入\n2 records in table DUPS have ID=5: none was changed"},
      // The server refuses the statement: what it lacks is named, the
      // driver's words come second.
      {"DOCS", "NOSUCH", "7", " 中没有字段 "},
      {"NOSUCH", "BODY", "7", " 中没有表 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table + std::string(".") + c.field + "=" + c.id);
    module_->TableName = c.table;
    module_->FieldName = c.field;
    module_->IDValue = c.id;
    try {
      Save(testing_db::SampleDocument(1000, 'n'));
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(MessageAndDetail(e).find(c.message), std::string::npos) << MessageAndDetail(e);
    }
    ExpectClosed();
  }
  EXPECT_EQ(db_->Value("SELECT count(*) FROM DOCS"), "2");
  EXPECT_EQ(Body("7"), "old");
  EXPECT_EQ(db_->Value("SELECT BODY FROM DUPS ORDER BY BODY"), "first");
  EXPECT_EQ(db_->Value("SELECT count(*) FROM DUPS WHERE BODY IN ('first', 'second')"), "2");
}

TEST_P(DbModuleTest, KeyValueThatIsNotAnIntegerIsRefusedBeforeAnythingIsSent) {
  for (const char* key : {"abc", "", "7 OR 1=1", "7;DELETE FROM DOCS", "99999999999", "0x10", "7.0", " 7"}) {
    SCOPED_TRACE(key);
    module_->IDValue = key;
    const std::string expected = "键值“" + std::string(key) + "”不是整数：记录由整数键值指定\n'" + key +
                                 "' is not a valid integer value";
    TMemoryStream stream = StreamOfBytes("caller's bytes");
    try {
      module_->LoadFromDB(stream);
      ADD_FAILURE() << "load: no error";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(MessageAndDetail(e), expected);
    }
    EXPECT_EQ(stream.AsString(), "caller's bytes");
    try {
      Save("doc");
      ADD_FAILURE() << "save: no error";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(MessageAndDetail(e), expected);
    }
  }
  EXPECT_TRUE(log_.Calls().empty());
  EXPECT_EQ(db_->Value("SELECT count(*) FROM DOCS"), "2");
  EXPECT_EQ(Body("7"), "old");
}

TEST_P(DbModuleTest, NamesThatAreNotPlainIdentifiersAreRefusedBeforeAnythingIsSent) {
  struct Case {
    std::string TDbDm::*property;
    std::string value;  // in the code page, as the host's texts arrive
    const char* message;
  } cases[] = {
      {&TDbDm::TableName, "DOCS; DROP TABLE DOCS", "Invalid table name \"DOCS; DROP TABLE DOCS\": "},
      {&TDbDm::TableName, "DOCS WHERE 1=1 --", "Invalid table name \"DOCS WHERE 1=1 --\": "},
      {&TDbDm::TableName, "DOCS/**/", "Invalid table name \"DOCS/**/\": "},
      {&TDbDm::TableName, "\"DOCS\"", "Invalid table name \"\"DOCS\"\": "},
      {&TDbDm::TableName, "main.public.DOCS", "Invalid table name \"main.public.DOCS\": "},
      {&TDbDm::TableName, ".DOCS", "Invalid table name \".DOCS\": "},
      {&TDbDm::TableName, "", "Invalid table name \"\": "},
      {&TDbDm::FieldName, "BODY,ID", "Invalid field name \"BODY,ID\": "},
      {&TDbDm::FieldName, "BODY=NULL", "Invalid field name \"BODY=NULL\": "},
      {&TDbDm::FieldName, "(SELECT 1)", "Invalid field name \"(SELECT 1)\": "},
      {&TDbDm::FieldName, "DOCS.BODY", "Invalid field name \"DOCS.BODY\": "},
      {&TDbDm::FieldName, "1BODY", "Invalid field name \"1BODY\": "},
      {&TDbDm::IDName, "ID OR 1=1", "Invalid key name \"ID OR 1=1\": "},
      {&TDbDm::IDName, "ID=ID;", "Invalid key name \"ID=ID;\": "},
      {&TDbDm::IDName, "ID\n", "Invalid key name \"ID\n\": "},
      {&TDbDm::IDName, Utf8ToAnsi(TUtf8View("标识")), "Invalid key name \"标识\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    module_ = MakeModule();
    (*module_).*c.property = c.value;
    for (bool save : {false, true}) {
      try {
        if (save) {
          Save("doc");
        } else {
          TMemoryStream stream;
          module_->LoadFromDB(stream);
        }
        ADD_FAILURE() << "no error";
      } catch (const EDatabaseError& e) {
        // The user's words name the property, the developer's give the rule.
        const std::string shown = c.property == &TDbDm::TableName   ? "表名“"
                                  : c.property == &TDbDm::FieldName ? "字段名“"
                                                                    : "键名“";
        EXPECT_EQ(std::string(e.what()).rfind(shown + AnsiToUtf8(c.value) + "”无效：只能含字母、数字和下划线", 0), 0u)
            << e.what();
        EXPECT_EQ(e.Detail().rfind(c.message, 0), 0u) << e.Detail();
      }
    }
  }
  EXPECT_TRUE(log_.Calls().empty());
  EXPECT_EQ(db_->Value("SELECT count(*) FROM DOCS"), "2");
  EXPECT_EQ(Body("7"), "old");
}

TEST_P(DbModuleTest, ConnectToServerHoldsTheConnectionUntilTheNextOperation) {
  EXPECT_TRUE(module_->ConnectToServer());
  EXPECT_TRUE(module_->Connected());
  if (GetParam() == TBackend::Postgres) {
    EXPECT_EQ(db_->ModuleConnections(1), 1);
  }
  EXPECT_TRUE(module_->ConnectToServer()) << "already connected";
  Save("doc");
  ExpectClosed();
  EXPECT_EQ(Load(), "doc");
  ExpectClosed();
  // Names take effect at the next connection: one that cannot be reached.
  module_->ServerName = GetParam() == TBackend::Sqlite ? "/nonexistent-folder/x.db" : "no_such_database";
  EXPECT_FALSE(module_->ConnectToServer());
  EXPECT_FALSE(module_->Connected());
}

// Names that point at nothing fail saying what is missing, and leave no
// file behind that was not asked for.
TEST_P(DbModuleTest, NamesThatPointAtNothingSayWhatIsMissing) {
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const struct {
    const char* table;
    const char* field;
    const char* missing;
  } cases[] = {
      {"NODOCS", "BODY", " 中没有表 nodocs"},
      {"DOCS", "NOBODY", " 中没有字段 nobody"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    module_->TableName = c.table;
    module_->FieldName = c.field;
    for (const bool save : {false, true}) {
      try {
        save ? Save("doc") : (void)Load();
        ADD_FAILURE() << "no error";
      } catch (const EDatabaseError& e) {
        // A save's message also says that nothing was written.
        const std::string end = c.missing + std::string(save ? "，文档没有写入" : "");
        const std::string message = lower(e.what());
        EXPECT_TRUE(message.ends_with(end)) << e.what();
      }
    }
  }
  EXPECT_EQ(Body("7"), "old");
  if (GetParam() != TBackend::Sqlite) return;

  // A store file that is not there: no connection, and the error names it.
  const std::string missing = db_->Location().ServerName + ".missing";
  module_->ServerName = missing;
  module_->TableName = "DOCS";
  module_->FieldName = "BODY";
  EXPECT_FALSE(module_->ConnectToServer());
  for (const bool save : {false, true}) {
    try {
      save ? Save("doc") : (void)Load();
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(MessageAndDetail(e), "无法打开文档库文件 " + missing + "：文件不存在" + (save ? "，文档没有写入" : "") +
                                         "\nCannot connect to the document store " + missing + ": no such file");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  ExpectClosed();
}

TEST_P(DbModuleTest, EventsAreProcessedWhileTheServerWorks) {
  // The test's own connection holds the record (PostgreSQL: a row lock;
  // SQLite: the write lock) so the save waits on the server; timers keep
  // firing meanwhile, and one of them lets the save through.
  db_->Begin();
  db_->Exec("UPDATE DOCS SET BODY='held' WHERE ID=7");
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);
  bool released = false;
  QTimer::singleShot(300, [&] {
    released = true;
    db_->Commit();
  });
  const std::string document = testing_db::SampleDocument(2000, 'w');
  Save(document);
  EXPECT_TRUE(released);
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(Load(), document);
}

// Another session holds the record (PostgreSQL: a row lock of an open
// transaction; SQLite: the write lock of the whole file, here taken by a
// change of another record) and does not let go: the save gives up after
// the lock wait instead of waiting as long as it is held, says so naming
// what is locked, and writes nothing. The next save, once the lock is gone,
// goes through.
TEST_P(DbModuleTest, ASaveMeetingARecordLockedElsewhereGivesUpInSeconds) {
  Save(testing_db::SampleDocument(600, 'l'));
  const std::string before = Body("7");
  db_->Begin();
  db_->Exec(GetParam() == TBackend::Postgres ? "SELECT BODY FROM DOCS WHERE ID=7 FOR UPDATE"
                                             : "UPDATE DOCS SET BODY=BODY WHERE ID=8");
  QElapsedTimer waited;
  waited.start();
  try {
    Save(testing_db::SampleDocument(600, 'm'));
    ADD_FAILURE() << "saved through the lock";
  } catch (const ERecordLockedError& e) {
    if (GetParam() == TBackend::Postgres) {
      EXPECT_STREQ(e.what(), "记录被其他用户锁定：表 DOCS 中 ID=7 的记录正被另一个会话修改，等了 5 秒仍未放开，文档没有写入");
    } else {
      // Not "ID=7 is being changed": another record's change holds the file.
      EXPECT_EQ(std::string(e.what()), "记录被其他用户锁定：另一个会话正在写入文档库文件 " + db_->Location().ServerName +
                                           "，整个文件一起被锁定，等了 5 秒仍未放开，文档没有写入");
    }
    EXPECT_EQ(e.Detail().rfind("The record is locked by another session; gave up after 5000 ms: ", 0), 0u)
        << e.Detail();
  }
  EXPECT_GE(waited.elapsed(), kRecordLockWaitMs - 500);
  EXPECT_LT(waited.elapsed(), kRecordLockWaitMs + 10000);
  ExpectClosed();
  db_->Commit();
  EXPECT_EQ(Body("7"), before);
  Save(testing_db::SampleDocument(600, 'm'));
  EXPECT_EQ(Load(), testing_db::SampleDocument(600, 'm'));
}

// Another program may have stored the text as a blob, which SQLite keeps as
// one: the record loads and saves back over itself.
TEST_P(DbModuleTest, ARecordStoredAsABlobSavesBackOverItself) {
  if (GetParam() != TBackend::Sqlite) GTEST_SKIP() << "a text column holds no blob on this server";
  Save(testing_db::SampleDocument(800, 'o'));
  db_->Exec("UPDATE DOCS SET BODY=CAST(BODY AS BLOB) WHERE ID=7");
  ASSERT_EQ(db_->Value("SELECT typeof(BODY) FROM DOCS WHERE ID=7"), "blob");
  EXPECT_EQ(Load(), testing_db::SampleDocument(800, 'o'));
  Save(testing_db::SampleDocument(900, 'a'));
  EXPECT_EQ(Load(), testing_db::SampleDocument(900, 'a'));
}

// Two reviewers, each with a connection of their own, load the same record;
// the one who saves second would overwrite the first one's work.
TEST_P(DbModuleTest, ASaveOverASaveMadeSinceTheLoadIsRefused) {
  Save(testing_db::SampleDocument(800, 'o'));
  std::unique_ptr<TDbDm> other = MakeModule();
  TMemoryStream loaded;
  other->LoadFromDB(loaded);
  EXPECT_EQ(Load(), testing_db::SampleDocument(800, 'o'));
  const std::string loadedField = Body("7");

  TMemoryStream theirs = StreamOfBytes(testing_db::SampleDocument(900, 'b'));
  other->UpdateToDB(theirs);
  const std::string theirField = Body("7");
  log_.calls.clear();
  try {
    Save(testing_db::SampleDocument(900, 'a'));
    ADD_FAILURE() << "the later save overwrote the record";
  } catch (const ERecordChangedError& e) {
    EXPECT_STREQ(e.what(), "表 DOCS 中 ID=7 的记录在载入后已被他人修改，为免覆盖他人的修改，文档没有写入");
  }
  EXPECT_EQ(Body("7"), theirField);
  ExpectClosed();
  // The check is in the update itself, against the text this module read.
  const std::vector<std::string> calls = log_.Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[2].rfind("UPDATE DOCS SET BODY=:FieldValue WHERE ID=:IDValue AND CAST(BODY AS TEXT)=:LoadedValue FieldValue=<", 0), 0u)
      << calls[2];
  EXPECT_NE(calls[2].find("LoadedValue=<" + std::to_string(loadedField.size()) + " characters>"), std::string::npos);

  // Saving again is refused again; after a reload the save goes through,
  // and it is the other module whose next save is refused.
  EXPECT_THROW(Save(testing_db::SampleDocument(900, 'a')), ERecordChangedError);
  EXPECT_EQ(Load(), testing_db::SampleDocument(900, 'b'));
  Save(testing_db::SampleDocument(900, 'a'));
  EXPECT_EQ(Load(), testing_db::SampleDocument(900, 'a'));
  EXPECT_THROW(other->UpdateToDB(theirs), ERecordChangedError);
  // One's own saves follow each other without a load between them.
  Save(testing_db::SampleDocument(700, 'c'));
  Save(testing_db::SampleDocument(700, 'd'));
  EXPECT_EQ(Load(), testing_db::SampleDocument(700, 'd'));

  // A record gone since is not there to save into; another record, never
  // loaded, is written as before.
  db_->Exec("DELETE FROM DOCS WHERE ID=7");
  try {
    Save("late");
    ADD_FAILURE() << "no error";
  } catch (const ERecordChangedError&) {
    ADD_FAILURE() << "a missing record reported as changed";
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "表 DOCS 中 ID=7 的记录不存在，文档没有写入");
  }
  module_->IDValue = "8";
  log_.calls.clear();
  Save("first");
  EXPECT_EQ(log_.Calls().at(2).rfind("UPDATE DOCS SET BODY=:FieldValue WHERE ID=:IDValue FieldValue=", 0), 0u);
  EXPECT_EQ(Load(), "first");
}

// A save that another connection's write overtakes while it waits for the
// record: comparing first and writing after would let it through.
TEST_P(DbModuleTest, TheCheckIsPartOfTheStatementThatWrites) {
  Save(testing_db::SampleDocument(600, 'l'));
  EXPECT_EQ(Load(), testing_db::SampleDocument(600, 'l'));
  db_->Begin();
  db_->Exec("UPDATE DOCS SET BODY='written meanwhile' WHERE ID=7");
  QTimer::singleShot(300, [&] { db_->Commit(); });
  EXPECT_THROW(Save(testing_db::SampleDocument(600, 'm')), ERecordChangedError);
  EXPECT_EQ(Body("7"), "written meanwhile");
  ExpectClosed();
}

INSTANTIATE_TEST_SUITE_P(Backends, DbModuleTest, ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         [](const auto& info) { return testing_db::BackendName(info.param); });

}  // namespace
}  // namespace quillet
