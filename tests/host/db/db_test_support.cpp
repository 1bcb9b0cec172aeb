/*
 * Gives the database module tests a scratch database for each backend, a wrapper that records
 * every store call, and a sample document. For SQLite it makes a temporary folder holding docs.db;
 * for PostgreSQL it reads the test cluster's state file, creates a new database and opens an admin
 * connection to it. The test drives that admin connection through Exec, Value, Begin and Commit to
 * set up records and hold locks, while the module opens connections of its own through the store
 * factory. TRecordingStore sits in that factory's path and writes each call, and the inner store's
 * connected state, into a TStoreLog shared with the test.
 */
#include "tests/host/db/db_test_support.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/code_page.h"

namespace quillet::testing_db {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The atomic counter starts at 1 and goes up on each call, so connection names and database names
// made within one process differ.
int NextSerial() {
  static std::atomic<int> serial{0};
  return ++serial;
}

}  // namespace

std::string BackendName(TBackend backend) { return backend == TBackend::Sqlite ? "Sqlite" : "Postgres"; }

// Only the exact value "true" counts; "1" or "TRUE" leave the test outside CI.
bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// Binding to port 0 lets the kernel pick a free loopback port, which is read back before the
// socket closes; once it is closed, nothing in this process listens there.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Each line is split at its first '=', so a password holding '=' stays whole; lines without '='
// are skipped and a later duplicate key wins. A missing user, password or database becomes an
// empty string; only a missing host or port means no cluster.
std::optional<TClusterInfo> ReadCluster() {
  std::ifstream in(QUILLET_PG_STATE_FILE);
  if (!in) return std::nullopt;
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  TClusterInfo info{values["PGHOST"], values["PGPORT"], values["PGUSER"], values["PGPASSWORD"], values["PGDATABASE"]};
  if (info.host.empty() || info.port.empty()) return std::nullopt;
  return info;
}

// FAIL and GTEST_SKIP return only from the function they sit in, so they run in a lambda called at
// once; the null database still comes back and SetUp returns early. SQLite must always be there,
// and in CI a missing PostgreSQL cluster fails instead of skipping.
std::unique_ptr<TTestDatabase> DatabaseForTest(TBackend backend) {
  std::string why;
  std::unique_ptr<TTestDatabase> db = TTestDatabase::Create(backend, &why);
  if (!db) [&] {
      if (backend == TBackend::Sqlite || InCi()) FAIL() << why;
      GTEST_SKIP() << why;
    }();
  return db;
}

// On failure returns null and writes the reason through unavailable, which must not be null.
std::unique_ptr<TTestDatabase> TTestDatabase::Create(TBackend backend, std::string* unavailable) {
  std::unique_ptr<TTestDatabase> db(new TTestDatabase);
  db->backend_ = backend;
  db->connectionName_ = QString("test-admin-%1").arg(NextSerial());
  if (backend == TBackend::Sqlite) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-db-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      *unavailable = "cannot make a temporary folder";
      return nullptr;
    }
    db->folder_ = pattern;
    db->location_ = {"", pattern + "/docs.db"};
    QSqlDatabase admin = QSqlDatabase::addDatabase("QSQLITE", db->connectionName_);
    admin.setDatabaseName(Q(db->location_.ServerName));
    // The admin connection waits up to ten seconds on a lock that the module's connection holds
    // instead of failing at once.
    admin.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    if (!admin.open()) {
      *unavailable = admin.lastError().text().toStdString();
      return nullptr;
    }
    return db;
  }

  const auto cluster = ReadCluster();
  if (!cluster) {
    *unavailable = "no PostgreSQL test cluster (CTest starts one through scripts/postgres-test-cluster)";
    return nullptr;
  }
  // The module takes its credentials from libpq's environment, as in use.
  setenv("PGUSER", cluster->user.c_str(), 1);
  setenv("PGPASSWORD", cluster->password.c_str(), 1);
  // With process id 4321 and serial 3 this gives "quillet_t4321_3": letters, digits and
  // underscores, usable unquoted in CREATE DATABASE.
  const std::string name = "quillet_t" + std::to_string(getpid()) + "_" + std::to_string(NextSerial());
  {
    QSqlDatabase setup = QSqlDatabase::addDatabase("QPSQL", db->connectionName_ + "-setup");
    setup.setHostName(Q(cluster->host));
    setup.setPort(std::stoi(cluster->port));
    setup.setDatabaseName(Q(cluster->database));
    setup.setUserName(Q(cluster->user));
    setup.setPassword(Q(cluster->password));
    bool ok = setup.open();
    if (ok) {
      QSqlQuery create(setup);
      ok = create.exec(Q("CREATE DATABASE " + name));
      if (!ok) *unavailable = create.lastError().text().toStdString();
    } else {
      *unavailable = "cannot reach the PostgreSQL test cluster: " + setup.lastError().text().toStdString();
    }
    setup.close();
    if (!ok) {
      setup = QSqlDatabase();
      QSqlDatabase::removeDatabase(db->connectionName_ + "-setup");
      return nullptr;
    }
  }
  QSqlDatabase::removeDatabase(db->connectionName_ + "-setup");
  db->location_ = {cluster->host + ":" + cluster->port, name};
  QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", db->connectionName_);
  admin.setHostName(Q(cluster->host));
  admin.setPort(std::stoi(cluster->port));
  admin.setDatabaseName(Q(name));
  admin.setUserName(Q(cluster->user));
  admin.setPassword(Q(cluster->password));
  if (!admin.open()) {
    *unavailable = admin.lastError().text().toStdString();
    return nullptr;
  }
  return db;
}

TTestDatabase::~TTestDatabase() {
  {
    // The handle lives in its own scope so it is gone before removeDatabase; passing false keeps
    // database() from reopening the connection.
    QSqlDatabase admin = QSqlDatabase::database(connectionName_, false);
    admin.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

QSqlDatabase TTestDatabase::Admin() { return QSqlDatabase::database(connectionName_, false); }

std::string TTestDatabase::Qualified(const std::string& table) const {
  return (backend_ == TBackend::Sqlite ? "main." : "public.") + table;
}

void TTestDatabase::Exec(const std::string& sql) {
  QSqlQuery query(Admin());
  // A failed statement is a non-fatal test failure: the test goes on and its later checks show the
  // effect.
  if (!query.exec(Q(sql))) ADD_FAILURE() << sql << ": " << query.lastError().text().toStdString();
}

std::optional<std::string> TTestDatabase::Value(const std::string& sql) {
  QSqlQuery query(Admin());
  if (!query.exec(Q(sql))) {
    ADD_FAILURE() << sql << ": " << query.lastError().text().toStdString();
    return std::nullopt;
  }
  // Both "no row" and an SQL NULL give nullopt; Body turns this into "<null>".
  if (!query.next() || query.value(0).isNull()) return std::nullopt;
  return query.value(0).toString().toStdString();
}

void TTestDatabase::Begin() {
  // SQLite: take the write lock at once, as a writer elsewhere would hold it.
  Exec(backend_ == TBackend::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
}

void TTestDatabase::Commit() { Exec("COMMIT"); }

// SQLite has no server sessions, hence -1. Otherwise it counts sessions named afxQuillet on this
// database, polling every 10 ms until the count equals expected, and returns the last count read.
int TTestDatabase::ModuleConnections(int expected) {
  if (backend_ == TBackend::Sqlite) return -1;
  const std::string sql = "SELECT count(*) FROM pg_stat_activity WHERE application_name='afxQuillet' AND datname='" +
                          location_.ServerName + "'";
  // A backend ends some time after its client let go, longer on a busy
  // machine: up to ten seconds.
  int n = -1;
  for (int i = 0; i < 1000 && n != expected; ++i) {
    if (i > 0) usleep(10000);
    n = std::stoi(Value(sql).value_or("0"));
  }
  return n;
}

namespace {

// Logs each call before forwarding it. Field values are logged by size only, e.g. an
// 8000-character field as "FieldValue=<8000 characters>", so a test can compare the statement text
// exactly.
class TRecordingStore : public TRecordStore {
 public:
  TRecordingStore(std::unique_ptr<TRecordStore> inner, TStoreLog& log) : inner_(std::move(inner)), log_(log) {}

  void Connect() override {
    Log("connect");
    inner_->Connect();
    // Reads the inner store's own state after the call; if Connect throws, this line is not
    // reached and the log keeps its previous state.
    SetConnected();
  }
  void Disconnect() override {
    Log("disconnect");
    inner_->Disconnect();
    SetConnected();
  }
  bool Connected() const override { return inner_->Connected(); }
  std::optional<std::string> SelectField(const std::string& sql, int32_t idValue) override {
    Log(sql + " IDValue=" + std::to_string(idValue));
    return inner_->SelectField(sql, idValue);
  }
  void Probe(const std::string& sql) override {
    Log(sql);
    inner_->Probe(sql);
  }
  int64_t UpdateOne(const std::string& sql, const std::string& fieldValue, int32_t idValue,
                    const std::optional<std::string>& loadedValue) override {
    Log(sql + " FieldValue=<" + std::to_string(fieldValue.size()) + " characters> IDValue=" + std::to_string(idValue) +
        (loadedValue ? " LoadedValue=<" + std::to_string(loadedValue->size()) + " characters>" : ""));
    return inner_->UpdateOne(sql, fieldValue, idValue, loadedValue);
  }
  bool EnsureRecord(const std::string& table, const std::string& keyName, const std::string& fieldName,
                    int32_t idValue) override {
    Log("ensure " + table + "(" + keyName + ", " + fieldName + ") " + std::to_string(idValue));
    return inner_->EnsureRecord(table, keyName, fieldName, idValue);
  }

 private:
  void Log(const std::string& call) {
    std::lock_guard lock(log_.mutex);
    log_.calls.push_back(call);
  }
  void SetConnected() {
    std::lock_guard lock(log_.mutex);
    log_.connected = inner_->Connected();
  }

  std::unique_ptr<TRecordStore> inner_;
  TStoreLog& log_;
};

}  // namespace

std::unique_ptr<TRecordStore> MakeRecordingStore(std::unique_ptr<TRecordStore> inner, TStoreLog& log) {
  return std::make_unique<TRecordingStore>(std::move(inner), log);
}

// Starts with host lines (two named QV lines in the code page, thirteen empty ones, QPUser, QPL),
// then adds numbered paragraph lines until size is reached. After every 16th line come all 256
// byte values, so the compression and hex paths see bytes 0 and '\r' too. The result is usually
// longer than size; size 0 returns the header alone, and variant tells apart documents of equal
// size.
std::string SampleDocument(size_t size, char variant) {
  std::string doc;
  doc += "QV;" + Utf8ToAnsi("起草人") + ";2024-05-06 10:00:00;255\r\n";
  doc += "QV;" + Utf8ToAnsi("审核人甲") + ";2024-05-07 11:30:00;16711680\r\n";
  for (int i = 2; i < 15; ++i) doc += "QV;;;0\r\n";
  doc += "QPUser;reviewer\r\nQPL;1;2;30;40\r\n";
  doc += "-8 1 3\r\n";
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  size_t line = 0;
  while (doc.size() < size) {
    ++line;
    doc += "0 " + std::to_string(line) + " " + variant + " " + Utf8ToAnsi("文档正文，第") + std::to_string(line) +
           Utf8ToAnsi("段。") + "\r\n";
    if (line % 16 == 0) doc += all;
  }
  return doc;
}

}  // namespace quillet::testing_db
