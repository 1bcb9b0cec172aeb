// Arbitrary bytes as the document field of a record in an SQLite store,
// loaded as a whole through the database module (the field's hexadecimal
// text, the compressed form, the document stream with its reviewer and
// annotation lines) into a form that holds a document, reviewers and
// annotations. The first byte chooses how the field holds the rest: bits 0-1
// as text (UTF-8), as a blob, as NULL or as text of one character a byte.
// Beyond not crashing: a refused load leaves the form's record as it was;
// a record that loaded from text is written back, and another form loads
// what was written. (A blob is not written over: the save checks that the
// field still equals the text it read, which a blob never does.)
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "fuzz/host_form.h"
#include "fuzz/widget_application.h"
#include "host/db/db_module.h"
#include "platform/core/stream.h"

using namespace quillet;

namespace {

// How the field holds the bytes: bits 0-1 of the first byte.
enum TFieldKind { kUtf8Text, kBlob, kNull, kByteText };

// A store of its own for the run, one record in it, removed at the end. It
// lives in memory where the machine has a memory file system: every write
// syncs, which on a disk costs more than the rest of a run.
struct Store {
  Store() {
    std::error_code error;
    folder = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
    folder += "/quillet-db-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    db.ServerName = folder + "/documents.db";
    db.TableName = "DOCS";
    db.FieldName = "BODY";
    db.IDName = "ID";
    db.IDValue = "1";
    db.EnsureRecord();
    writer = QSqlDatabase::addDatabase("QSQLITE", "fuzz-writer");
    writer.setDatabaseName(QString::fromStdString(db.ServerName));
    if (!writer.open()) std::abort();
  }
  ~Store() { std::filesystem::remove_all(folder); }

  void Write(TFieldKind kind, const QByteArray& bytes) {
    QSqlQuery update(writer);
    update.prepare("UPDATE DOCS SET BODY=:body WHERE ID=1");
    switch (kind) {
      case kUtf8Text: update.bindValue(":body", QString::fromUtf8(bytes)); break;
      case kBlob: update.bindValue(":body", bytes); break;
      case kNull: update.bindValue(":body", QVariant(QMetaType::fromType<QString>())); break;
      case kByteText: update.bindValue(":body", QString::fromLatin1(bytes)); break;
    }
    if (!update.exec()) std::abort();
  }

  std::string folder;
  TDbDm db;
  QSqlDatabase writer;
};

struct Form : fuzz::HostForm {
  std::string Saved() {
    TMemoryStream stream;
    record.SaveToStream(stream);
    return stream.AsString();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Qt SQL's list of connections is made before the application, so that it
  // is still there when the application cleans up the connections at exit.
  static const bool listed = QSqlDatabase::contains(QStringLiteral("fuzz-writer"));
  (void)listed;
  fuzz::StartWidgetApplication("db_record_fuzz");
  static Store store;
  if (data == nullptr || size == 0) return 0;
  const auto kind = static_cast<TFieldKind>(data[0] & 3);
  store.Write(kind, QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));

  Form form;
  form.Populate();
  const std::string before = form.Saved();
  try {
    form.record.LoadFromDB(store.db);
  } catch (const std::exception&) {
    if (form.Saved() != before) std::abort();
    return 0;
  }
  form.record.UpdateToDB(store.db);
  Form reader;
  reader.record.LoadFromDB(store.db);  // an error here escapes and fails the run
  return 0;
}
