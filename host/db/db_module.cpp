#include "host/db/db_module.h"

#include "host/codec/document_text.h"
#include "host/db/sql_names.h"
#include "host/db/user_name.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"

namespace quillet {

namespace {

constexpr char kFieldIsNull[] = "该字段值为空";

// Closes the connection when the job leaves, however it leaves.
template <typename Close>
class TCloseGuard {
 public:
  explicit TCloseGuard(Close close) : close_(std::move(close)) {}
  ~TCloseGuard() { close_(); }
  TCloseGuard(const TCloseGuard&) = delete;
  TCloseGuard& operator=(const TCloseGuard&) = delete;

 private:
  Close close_;
};

}  // namespace

TDbDm::TDbDm(TStoreFactory factory) : factory_(std::move(factory)) {}

TDbDm::~TDbDm() {
  worker_.Stop([this] { store_.reset(); });
}

std::string TDbDm::SelectSQL() const {
  return "SELECT " + FieldName + " FROM " + TableName + " WHERE " + IDName + "=:IDValue";
}

std::string TDbDm::SelectSQL2() const { return "SELECT " + FieldName + " FROM " + TableName + " WHERE 1=2"; }

std::string TDbDm::UpdateSQL() const {
  return "UPDATE " + TableName + " SET " + FieldName + "=:FieldValue " + "WHERE " + IDName + "=:IDValue";
}

// Compared as text: SQLite keeps a field written by another program as a
// blob, which never equals the text it was read as.
std::string TDbDm::GuardedUpdateSQL() const {
  return UpdateSQL() + " AND CAST(" + FieldName + " AS TEXT)=:LoadedValue";
}

TDbDm::TRecordName TDbDm::NameOf(int32_t key) const { return {Host, ServerName, TableName, FieldName, IDName, key}; }

int32_t TDbDm::CheckedRecordKey() const {
  CheckSqlTableName(TableName);
  CheckSqlColumnName(TSqlColumn::scField, FieldName);
  CheckSqlColumnName(TSqlColumn::scKey, IDName);
  const auto key = ParseInt32(IDValue);
  if (!key) {
    throw EDatabaseError("键值“" + AnsiToUtf8(IDValue) + "”不是整数：记录由整数键值指定",
                         "'" + AnsiToUtf8(IDValue) + "' is not a valid integer value");
  }
  return *key;
}

std::string TDbDm::ShownRecord() const {
  return "表 " + AnsiToUtf8(TableName) + " 中 " + AnsiToUtf8(IDName) + "=" + AnsiToUtf8(IDValue) + " 的记录";
}

std::string TDbDm::CountSQL() const { return "SELECT COUNT(*) FROM " + TableName + " WHERE " + IDName + "=:IDValue"; }

ERecordLockedError TDbDm::LockedRefusal(const ERecordLockedError& e, const char* consequence) const {
  const std::string waited = "等了 " + std::to_string(kRecordLockWaitMs / 1000) + " 秒仍未放开，";
  // A store locked whole may be held for any of its records: naming ours
  // would say it is being changed when another one is.
  if (!e.LockedStore().empty())
    return ERecordLockedError("记录被其他用户锁定：另一个会话正在写入" + e.LockedStore() + "，整个文件一起被锁定，" + waited +
                                  consequence,
                              e.Detail(), e.LockedStore());
  return ERecordLockedError("记录被其他用户锁定：" + ShownRecord() + "正被另一个会话修改，" + waited + consequence,
                            e.Detail());
}

void TDbDm::ConnectStore(const TDbLocation& location) {
  if (!store_ || !(storeLocation_ == location)) {
    store_.reset();
    store_ = factory_(location);
    storeLocation_ = location;
  }
  store_->Connect();
}

void TDbDm::CloseStore() {
  if (store_) store_->Disconnect();
}

bool TDbDm::ConnectToServer() {
  const TDbLocation location{Host, ServerName};
  bool connected = false;
  worker_.Run([&] {
    try {
      ConnectStore(location);
    } catch (const EDatabaseError&) {  // answered by the result
    }
    connected = store_ && store_->Connected();
  });
  return connected;
}

bool TDbDm::Connected() {
  bool connected = false;
  worker_.Run([&] { connected = store_ && store_->Connected(); });
  return connected;
}

void TDbDm::LoadFromDB(TMemoryStream& stream) {
  const int32_t key = CheckedRecordKey();
  const TDbLocation location{Host, ServerName};
  const std::string sql = SelectSQL();
  const std::string countSql = CountSQL();
  TMemoryStream document;
  std::optional<std::string> text;
  bool missing = false;
  // The server's work and the decoding run on the worker thread; the
  // caller's stream is touched only once all of it has succeeded.
  try {
    worker_.Run([&] {
      TCloseGuard close([this] { CloseStore(); });
      ConnectStore(location);
      text = store_->SelectField(sql, key);
      if (!text) {
        // A null field and no row read alike: which one, for the message.
        missing = store_->SelectField(countSql, key).value_or("0") == "0";
        if (!missing) throw EFieldNullError(kFieldIsNull);
        return;
      }
      document.WriteString(*text);
      BeforeLoadFromStream2(document);
    });
  } catch (const ERecordLockedError& e) {
    throw LockedRefusal(e, "文档没有载入");
  }
  if (missing) {
    throw ERecordMissingError(ShownRecord() + "不存在",
                         "No record in table " + AnsiToUtf8(TableName) + " has " + AnsiToUtf8(IDName) + "=" +
                             AnsiToUtf8(IDValue));
  }
  seen_ = TSeenRecord{NameOf(key), std::move(*text)};
  document.SetPosition(0);
  stream.LoadFromStream(document);
  stream.SetPosition(0);
}

bool TDbDm::EnsureRecord() {
  const int32_t key = CheckedRecordKey();
  // The store's first run makes its file.
  const TDbLocation location{Host, ServerName, true};
  bool created = false;
  worker_.Run([&] {
    TCloseGuard close([this] { CloseStore(); });
    ConnectStore(location);
    created = store_->EnsureRecord(TableName, IDName, FieldName, key);
  });
  return created;
}

void TDbDm::UpdateToDB(TStream& stream) {
  const int32_t key = CheckedRecordKey();
  const TRecordName name = NameOf(key);
  const TDbLocation location{Host, ServerName};
  const std::string probeSql = SelectSQL2();
  // A record seen before is written only over what was seen: the check is
  // part of the update itself, so no other save can come in between.
  std::optional<std::string> seenText;
  if (seen_ && seen_->Name == name) seenText = seen_->Text;
  const std::string updateSql = seenText ? GuardedUpdateSQL() : UpdateSQL();
  const std::string countSql = CountSQL();
  TMemoryStream text;
  text.CopyFrom(stream, 0);  // the whole stream, from its start
  std::string written;
  int64_t rows = 0;
  bool changed = false;
  try {
    worker_.Run([&] {
      TCloseGuard close([this] { CloseStore(); });
      AfterSaveToStream2(text);
      written = text.AsString();
      ConnectStore(location);
      store_->Probe(probeSql);
      rows = store_->UpdateOne(updateSql, written, key, seenText);
      // Whether the check or a missing record refused it, for the message.
      if (rows == 0 && seenText) changed = store_->SelectField(countSql, key).value_or("0") != "0";
    });
  } catch (const ERecordLockedError& e) {
    throw LockedRefusal(e, "文档没有写入");
  } catch (const EDatabaseError& e) {
    // No connection, or a statement refused: the record is as it was.
    throw EDatabaseError(std::string(e.what()) + "，文档没有写入", e.Detail());
  }
  const std::string table = AnsiToUtf8(TableName), shownKey = AnsiToUtf8(IDName) + "=" + AnsiToUtf8(IDValue);
  if (changed) {
    throw ERecordChangedError(ShownRecord() + "在载入后已被他人修改，为免覆盖他人的修改，文档没有写入",
                              "The record with " + shownKey + " in table " + table +
                                  " changed since it was loaded or saved here");
  }
  if (rows == 0) {
    throw ERecordMissingError(ShownRecord() + "不存在，文档没有写入",
                         "No record in table " + table + " has " + shownKey + ": the document was not saved");
  }
  if (rows != 1) {
    throw EDatabaseError(
        "表 " + table + " 中有 " + std::to_string(rows) + " 条 " + shownKey + " 的记录，一条也没有改，文档没有写入",
        std::to_string(rows) + " records in table " + table + " have " + shownKey + ": none was changed");
  }
  seen_ = TSeenRecord{name, std::move(written)};
}

std::string TDbDm::GetUserName() { return Utf8ToAnsi(TUtf8View(GetLoginUserName())); }

}  // namespace quillet
