// The document record store on Qt SQL: SQLite for the embedded store,
// PostgreSQL for a server.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

#include <atomic>

#include "host/db/record_store.h"
#include "host/db/sql_names.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/gfx/qt_code_page.h"

namespace quillet {

namespace {

constexpr int kDefaultPostgresPort = 5432;
constexpr char kDefaultStoreFile[] = "documents.db";

// $XDG_DATA_HOME/afxQuillet (by default ~/.local/share/afxQuillet).
QString UserDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/afxQuillet";
}

// The record's names are in the system code page; messages and SQL texts
// are UTF-8.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

struct TServerAddress {
  std::string host;
  int port = kDefaultPostgresPort;
};

// "host", "host:port", "[v6 address]" or "[v6 address]:port".
TServerAddress ParseServerAddress(const std::string& text) {
  const auto invalid = [&text] {
    return EDatabaseError("服务器地址“" + AnsiToUtf8(text) + "”无效：应为“主机”或“主机:端口”，端口为 1 到 65535",
                          "Invalid server address \"" + text + "\": expected host or host:port");
  };
  TServerAddress address;
  std::string portText;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) throw invalid();
    address.host = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') throw invalid();
      portText = rest.substr(1);
    }
    if (rest.empty()) return address;
  } else {
    const size_t colon = text.find(':');
    address.host = text.substr(0, colon);
    if (colon == std::string::npos) return address;
    portText = text.substr(colon + 1);
  }
  const auto port = ParseInt32(portText);
  if (address.host.empty() || !port || *port < 1 || *port > 65535) throw invalid();
  address.port = *port;
  return address;
}

// The store's file: an absolute name as it is, a relative one inside the
// data folder, never climbing out of it ("../escape.db").
QString StoreFile(const std::string& serverName, QString& dataFolder) {
  const QString name = serverName.empty() ? QString(kDefaultStoreFile) : AnsiToQString(serverName);
  if (!QDir::isRelativePath(name)) return name;
  dataFolder = UserDataFolder();
  const QString file = QDir::cleanPath(dataFolder + "/" + name);
  if (!file.startsWith(QDir::cleanPath(dataFolder) + "/")) {
    throw EDatabaseError("文档库的文件名“" + AnsiToUtf8(serverName) + "”指向数据文件夹 " + S(dataFolder) +
                             " 之外：相对的文件名只能指向这个文件夹里面的文件",
                         "The store file \"" + AnsiToUtf8(serverName) + "\" lies outside the data folder " + S(dataFolder) +
                             ": a relative name must stay inside it");
  }
  return file;
}

// Whether the driver's error is a lock held by another session that
// outlasted the wait: PostgreSQL's lock_not_available, SQLite's busy and
// locked (extended codes carry the primary one in their low byte).
bool IsLockError(const QSqlError& error, bool sqlite) {
  const QString code = error.nativeErrorCode();
  if (!sqlite) return code == u"55P03";
  bool number = false;
  const int primary = code.toInt(&number) & 0xFF;
  return number && (primary == 5 || primary == 6);
}

class TSqlRecordStore : public TRecordStore {
 public:
  explicit TSqlRecordStore(const TDbLocation& location) : name_(NextConnectionName()) {
    const std::string lockWait = std::to_string(kRecordLockWaitMs);
    if (location.Host.empty()) {
      sqlite_ = true;
      mayCreate_ = location.MayCreate;
      file_ = StoreFile(location.ServerName, dataFolder_);
      db_ = QSqlDatabase::addDatabase("QSQLITE", name_);
      // A writer waits this long for another connection's write to finish.
      // Opened as a URI in read-write mode, SQLite makes no file that is not
      // there, so no other process can slip one in between a check and the
      // open.
      std::string options = "QSQLITE_BUSY_TIMEOUT=" + lockWait;
      if (mayCreate_) {
        db_.setDatabaseName(file_);
      } else {
        db_.setDatabaseName(QUrl::fromLocalFile(file_).toString(QUrl::FullyEncoded) + "?mode=rw");
        options += ";QSQLITE_OPEN_URI";
      }
      db_.setConnectOptions(Q(options));
      shown_ = "文档库文件 " + S(file_);
      cannotConnect_ = "无法打开文档库文件 " + S(file_);
      description_ = "the document store " + S(file_);
    } else {
      const TServerAddress address = ParseServerAddress(location.Host);
      db_ = QSqlDatabase::addDatabase("QPSQL", name_);
      db_.setHostName(AnsiToQString(address.host));
      db_.setPort(address.port);
      db_.setDatabaseName(AnsiToQString(location.ServerName));
      // User and password come from libpq's environment (PGUSER,
      // PGPASSWORD) or ~/.pgpass, as for every PostgreSQL client. A
      // statement waits this long for a row another session has locked.
      db_.setConnectOptions(Q("connect_timeout=10;application_name=afxQuillet;options='-c lock_timeout=" + lockWait +
                              "'"));
      const std::string where = AnsiToUtf8(address.host) + ":" + std::to_string(address.port);
      shown_ = "PostgreSQL 服务器 " + where + " 上的数据库“" + AnsiToUtf8(location.ServerName) + "”";
      cannotConnect_ = "无法连接到 " + shown_;
      description_ = "the PostgreSQL server at " + where + ", database \"" + location.ServerName + "\"";
    }
  }

  ~TSqlRecordStore() override {
    db_.close();
    db_ = QSqlDatabase();  // no handle may be left when the connection is removed
    QSqlDatabase::removeDatabase(name_);
  }

  void Connect() override {
    if (db_.isOpen()) return;
    if (!db_.isValid())
      throw EDatabaseError(cannotConnect_ + "：缺少 SQL 驱动程序",
                           "Cannot connect to " + description_ + ": the Qt SQL driver is missing");
    if (sqlite_ && !mayCreate_ && !QFileInfo::exists(file_))
      throw EDatabaseError(cannotConnect_ + "：文件不存在", "Cannot connect to " + description_ + ": no such file");
    if (mayCreate_ && !dataFolder_.isEmpty()) QDir().mkpath(dataFolder_);
    if (!db_.open())
      throw EDatabaseError(cannotConnect_,
                           "Cannot connect to " + description_ + ": " + S(db_.lastError().text()));
  }

  void Disconnect() override { db_.close(); }

  bool Connected() const override { return db_.isOpen(); }

  std::optional<std::string> SelectField(const std::string& sql, int32_t idValue) override {
    QSqlQuery query = Prepare(sql);
    query.bindValue(":IDValue", idValue);
    Execute(query);
    if (!query.next()) return std::nullopt;
    const QVariant value = query.value(0);
    if (value.isNull()) return std::nullopt;
    const QByteArray bytes =
        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    return bytes.toStdString();
  }

  void Probe(const std::string& sql) override {
    QSqlQuery query = Prepare(sql);
    Execute(query);
  }

  bool EnsureRecord(const std::string& table, const std::string& keyName, const std::string& fieldName,
                    int32_t idValue) override {
    CheckSqlTableName(table);
    CheckSqlColumnName(TSqlColumn::scKey, keyName);
    CheckSqlColumnName(TSqlColumn::scField, fieldName);
    // Statements that define tables cannot be prepared on every server.
    QSqlQuery create(db_);
    if (!create.exec(Q("CREATE TABLE IF NOT EXISTS " + table + " (" + keyName + " INTEGER PRIMARY KEY, " +
                       fieldName + " TEXT)")))
      Fail(create.lastError());
    QSqlQuery find = Prepare("SELECT 1 FROM " + table + " WHERE " + keyName + "=:IDValue");
    find.bindValue(":IDValue", idValue);
    Execute(find);
    if (find.next()) return false;
    QSqlQuery insert = Prepare("INSERT INTO " + table + " (" + keyName + ") VALUES (:IDValue)");
    insert.bindValue(":IDValue", idValue);
    Execute(insert);
    return true;
  }

  int64_t UpdateOne(const std::string& sql, const std::string& fieldValue, int32_t idValue,
                    const std::optional<std::string>& loadedValue) override {
    if (!db_.transaction()) Fail(db_.lastError());
    int64_t rows = 0;
    try {
      QSqlQuery query = Prepare(sql);
      query.bindValue(":FieldValue", FieldText(fieldValue));
      query.bindValue(":IDValue", idValue);
      if (loadedValue) query.bindValue(":LoadedValue", FieldText(*loadedValue));
      Execute(query);
      rows = query.numRowsAffected();
    } catch (...) {
      db_.rollback();
      throw;
    }
    if (rows != 1) {
      db_.rollback();
      return rows;
    }
    if (!db_.commit()) {
      const QSqlError error = db_.lastError();
      db_.rollback();
      Fail(error);
    }
    return rows;
  }

 private:
  static QString NextConnectionName() {
    static std::atomic<int> counter{0};
    return QString("quillet-db-%1").arg(++counter);
  }

  QSqlQuery Prepare(const std::string& sql) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(Q(sql))) Fail(query.lastError());
    return query;
  }

  // The driver's error for the user: a lock held elsewhere, or the
  // statement refused; its own text is the detail.
  [[noreturn]] void Fail(const QSqlError& error) const {
    const std::string text = S(error.text());
    if (IsLockError(error, sqlite_))
      throw ERecordLockedError("记录被其他用户锁定：另一个会话正在修改它，等了 " +
                                   std::to_string(kRecordLockWaitMs / 1000) + " 秒仍未放开，没有写入任何内容",
                               "The record is locked by another session; gave up after " +
                                   std::to_string(kRecordLockWaitMs) + " ms: " + text,
                               sqlite_ ? shown_ : std::string());
    if (const std::string missing = MissingName(error); !missing.empty()) throw EDatabaseError(shown_ + missing, text);
    throw EDatabaseError(shown_ + " 拒绝了这一操作", text);
  }

  // " 中没有表 DOCS" when the statement named a table or column the store
  // lacks, with the name as the driver gives it; empty for other errors.
  std::string MissingName(const QSqlError& error) const {
    const QString text = error.databaseText();
    if (sqlite_) {
      // SQLite's texts: "no such table: DOCS", "no such column: BODY".
      static const QRegularExpression missing(QStringLiteral("^no such (table|column): (\\S+)"));
      const QRegularExpressionMatch match = missing.match(text);
      if (!match.hasMatch()) return {};
      return (match.captured(1) == u"table" ? " 中没有表 " : " 中没有字段 ") + S(match.captured(2));
    }
    // PostgreSQL's undefined_table and undefined_column: the name in quotes.
    const QString code = error.nativeErrorCode();
    if (code != u"42P01" && code != u"42703") return {};
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    const QString name = quoted.match(text).captured(1);
    return (code == u"42P01" ? " 中没有表 " : " 中没有字段 ") + S(name);
  }

  // The field holds hexadecimal text: one byte is one character.
  static QString FieldText(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  }

  void Execute(QSqlQuery& query) const {
    if (!query.exec()) Fail(query.lastError());
  }

  QString name_;
  QString file_;        // SQLite: the store's file
  bool mayCreate_ = false;
  QString dataFolder_;  // created on connect when the file lives there and may be made
  QSqlDatabase db_;
  bool sqlite_ = false;
  std::string shown_;  // the store as the user's messages name it
  std::string cannotConnect_;
  std::string description_;  // and as a developer's do
};

}  // namespace

bool TRecordStore::EnsureRecord(const std::string&, const std::string&, const std::string&, int32_t) {
  throw EDatabaseError("这个文档库不能新建记录", "This document store cannot create records");
}

std::unique_ptr<TRecordStore> MakeSqlRecordStore(const TDbLocation& location) {
  return std::make_unique<TSqlRecordStore>(location);
}

}  // namespace quillet
