/*
 * Tests the document store's embedded files and server connections: where a store file is placed
 * and which names are refused, the errors shown when a file or server cannot be reached, which
 * server addresses are accepted, and credentials taken from the PostgreSQL environment. Every
 * error is caught by ErrorOf and compared as the user's Chinese line, a newline, then the
 * developer's English line. Tests that make files point XDG_DATA_HOME at a per-process temporary
 * folder for their duration and remove it when done. A location whose third field is true lets
 * Connect make a missing file; without it, a missing file is an error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/db/record_store.h"
#include "platform/core/code_page.h"
#include "tests/host/db/db_test_support.h"
#include "tests/support/scoped_env.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

// The user's line, then the developer's.
std::string ErrorOf(const std::function<void()>& action) {
  // Only EDatabaseError is caught, so any other exception still fails the test; a call that throws
  // nothing yields "<no error>", which makes an EXPECT_EQ against a message show plainly that
  // nothing was thrown.
  try {
    action();
  } catch (const EDatabaseError& e) {
    return MessageAndDetail(e);
  }
  return "<no error>";
}

// rfind from position 0 can only match at index 0, so this is a prefix test.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(SqlRecordStore, EmbeddedStoreLivesInTheUserDataFolder) {
  // The process id keeps concurrent runs apart, and remove_all clears anything left by an earlier
  // run that stopped early.
  const fs::path home = fs::temp_directory_path() / ("quillet-xdg-" + std::to_string(getpid()));
  fs::remove_all(home);
  const test::TScopedEnv dataHome("XDG_DATA_HOME", home.string());
  // Names are in the system code page, as the control keeps them.
  struct Case {
    std::string serverName;
    fs::path file;
  } cases[] = {
      {"", home / "afxQuillet" / "documents.db"},
      {"mine.db", home / "afxQuillet" / "mine.db"},
      {"", home / "afxQuillet" / "documents.db"},  // the folder exists by now
      {Utf8ToAnsi("公文库.db"), home / "afxQuillet" / fs::path(u8"公文库.db")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AnsiToUtf8(c.serverName));
    auto store = MakeSqlRecordStore({"", c.serverName, true});
    store->Connect();
    EXPECT_TRUE(store->Connected());
    store->Probe("CREATE TABLE IF NOT EXISTS DOCS (ID integer, BODY text)");
    store->Disconnect();
    EXPECT_FALSE(store->Connected());
    EXPECT_TRUE(fs::exists(c.file));
  }
  // An absolute name is taken as it is.
  const fs::path absolute = home / "elsewhere.db";
  auto store = MakeSqlRecordStore({"", absolute.string(), true});
  store->Connect();
  EXPECT_TRUE(fs::exists(absolute));
  store.reset();
  // A relative name that climbs out of the folder is refused before any
  // file is made; one that only passes through a parent stays inside.
  const std::string folder = (home / "afxQuillet").string();
  // "a/../../escape.db" resolves to "../escape.db"; "../afxQuillet2/x.db" starts with the folder's
  // name as plain text yet lies in a sibling folder, so only a check by path components refuses
  // it.
  for (const char* name : {"../escape.db", "a/../../escape.db", "..", "../afxQuillet2/x.db"}) {
    SCOPED_TRACE(name);
    // The refusal comes from MakeSqlRecordStore itself, with no Connect and no create flag.
    EXPECT_EQ(ErrorOf([&] { MakeSqlRecordStore({"", name}); }),
              "文档库的文件名“" + std::string(name) + "”指向数据文件夹 " + folder +
                  " 之外：相对的文件名只能指向这个文件夹里面的文件\nThe store file \"" + name +
                  "\" lies outside the data folder " + folder + ": a relative name must stay inside it");
  }
  EXPECT_FALSE(fs::exists(home / "escape.db"));
  // "a/../inside.db" resolves to "inside.db", which stays within afxQuillet.
  auto inside = MakeSqlRecordStore({"", "a/../inside.db", true});
  inside->Connect();
  EXPECT_TRUE(fs::exists(home / "afxQuillet" / "inside.db"));
  inside.reset();
  fs::remove_all(home);
}

TEST(SqlRecordStore, UnopenableFileGivesAClearError) {
  auto store = MakeSqlRecordStore({"", "/nonexistent-folder/docs.db", true});
  // Only the prefix is compared, because the rest of the message is the reason reported by the
  // underlying library.
  EXPECT_TRUE(StartsWith(ErrorOf([&] { store->Connect(); }),
                         "无法打开文档库文件 /nonexistent-folder/docs.db\n"
                         "Cannot connect to the document store /nonexistent-folder/docs.db: "));
  EXPECT_FALSE(store->Connected());
}

// A host's name of a file that is not there is an error that says so; no
// empty store, nor its folder, is left behind. Only the program's own store
// is made on its first run.
TEST(SqlRecordStore, AStoreFileThatIsNotThereIsNotMade) {
  const fs::path home = fs::temp_directory_path() / ("quillet-xdg-missing-" + std::to_string(getpid()));
  fs::remove_all(home);
  // Here home is made in advance, so the absolute cases, whose parent is home, may find that
  // folder existing.
  fs::create_directories(home);
  const test::TScopedEnv dataHome("XDG_DATA_HOME", home.string());
  const struct {
    std::string serverName;
    fs::path file;
  } cases[] = {
      {(home / "missing.db").string(), home / "missing.db"},
      {(home / "with ?#% signs.db").string(), home / "with ?#% signs.db"},
      {"", home / "afxQuillet" / "documents.db"},
      {Utf8ToAnsi("公文库.db"), home / "afxQuillet" / fs::path(u8"公文库.db")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(AnsiToUtf8(c.serverName));
    auto store = MakeSqlRecordStore({"", c.serverName});
    const std::string shown = c.file.string();
    EXPECT_EQ(ErrorOf([&] { store->Connect(); }), "无法打开文档库文件 " + shown + "：文件不存在\n" +
                                                      "Cannot connect to the document store " + shown + ": no such file");
    EXPECT_FALSE(store->Connected());
    EXPECT_FALSE(fs::exists(c.file));
    // For the data-folder cases the parent is afxQuillet, which a failed Connect must not have
    // made.
    EXPECT_TRUE(c.file.parent_path() == home || !fs::exists(c.file.parent_path())) << "nor its folder";
    // Once made, the same name opens, read-write.
    MakeSqlRecordStore({"", c.serverName, true})->Connect();
    ASSERT_TRUE(fs::exists(c.file));
    store->Connect();
    store->Probe("CREATE TABLE T (A integer)");
    store->Disconnect();
    // Removing afxQuillet lets the next data-folder case meet a first run again.
    fs::remove_all(home / "afxQuillet");
  }
  fs::remove_all(home);
}

TEST(SqlRecordStore, ServerAddressIsHostOrHostAndPort) {
  // These are an empty port, ports 0 and 65536 outside 1 to 65535, a non-digit port, an empty
  // host, an unclosed bracket, a port with no colon, empty brackets and a negative port.
  for (const char* address : {"db.example:", "db.example:0", "db.example:65536", "db.example:54x", ":5432",
                              "[::1", "[::1]5432", "[]:5432", "db.example:-1"}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(ErrorOf([&] { MakeSqlRecordStore({address, "docs"}); }),
              "服务器地址“" + std::string(address) + "”无效：应为“主机”或“主机:端口”，端口为 1 到 65535\n" +
                  "Invalid server address \"" + address + "\": expected host or host:port");
  }
  for (const char* address : {"db.example", "db.example:6543", "[::1]", "[::1]:6543", "127.0.0.1:5432"}) {
    SCOPED_TRACE(address);
    EXPECT_NO_THROW(MakeSqlRecordStore({address, "docs"}));
  }
}

TEST(SqlRecordStore, ServerThatIsDownGivesAClearConnectionError) {
  // The port comes from the support code, and the error must mention "refused", the system's
  // reason for a closed port.
  const std::string port = std::to_string(testing_db::ClosedPort());
  auto store = MakeSqlRecordStore({"127.0.0.1:" + port, "docs"});
  const std::string error = ErrorOf([&] { store->Connect(); });
  EXPECT_TRUE(StartsWith(error, "无法连接到 PostgreSQL 服务器 127.0.0.1:" + port + " 上的数据库“docs”\n" +
                                    "Cannot connect to the PostgreSQL server at 127.0.0.1:" + port + ", database \"docs\": "))
      << error;
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  EXPECT_FALSE(store->Connected());
}

TEST(SqlRecordStore, CredentialsComeFromThePostgresEnvironment) {
  const auto cluster = testing_db::ReadCluster();
  // Without a cluster the test is skipped on a developer machine but fails under CI.
  if (!cluster) {
    if (testing_db::InCi()) FAIL() << "no PostgreSQL test cluster";
    GTEST_SKIP() << "no PostgreSQL test cluster";
  }
  const TDbLocation location{cluster->host + ":" + cluster->port, cluster->database};
  setenv("PGUSER", cluster->user.c_str(), 1);
  // A wrong password is tried first, so that the later success shows the password is read from
  // PGPASSWORD.
  setenv("PGPASSWORD", "wrong", 1);
  auto refused = MakeSqlRecordStore(location);
  const std::string error = ErrorOf([&] { refused->Connect(); });
  EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
  setenv("PGPASSWORD", cluster->password.c_str(), 1);
  auto store = MakeSqlRecordStore(location);
  store->Connect();
  EXPECT_TRUE(store->Connected());
}

}  // namespace
}  // namespace quillet
