#pragma once
// TDbDm: the database module. It holds the connection to the document store,
// builds the SQL texts from the names the host sets, reads the document field
// into a stream of the uncompressed document and writes a document back into
// the field as the hexadecimal text of its compressed form.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/db/db_worker.h"
#include "host/db/record_store.h"

namespace quillet {

class TStream;
class TMemoryStream;

class TDbDm {
 public:
  using TStoreFactory = std::function<std::unique_ptr<TRecordStore>(const TDbLocation&)>;

  // The store is made by `factory` for the names set at the time of
  // connecting; by default the store on Qt SQL.
  explicit TDbDm(TStoreFactory factory = MakeSqlRecordStore);
  // Closes the connection when it is open.
  ~TDbDm();
  TDbDm(const TDbDm&) = delete;
  TDbDm& operator=(const TDbDm&) = delete;

  // Set by the host; plain stores that take effect at the next connection.
  std::string Host;         // empty: the embedded store; else "host" or "host:port"
  std::string ServerName;   // the store's file, or the server's database
  std::string CurUserName;  // empty: the login user name is used
  std::string FieldName;
  std::string TableName;
  std::string IDName;
  std::string IDValue;  // a decimal integer

  // Connects with the current names and leaves the connection open until
  // the next load or update closes it; false when it did not come up.
  bool ConnectToServer();
  // Whether the connection is open now.
  bool Connected();

  // The key value is a parameter in both the select and the update, never
  // pasted into the text.
  std::string SelectSQL() const;
  // An empty result that checks that the table and the field exist.
  std::string SelectSQL2() const;
  std::string UpdateSQL() const;
  // The update of a record read or written before: it writes only while
  // the field still holds what was read or written then (":LoadedValue").
  std::string GuardedUpdateSQL() const;

  // Fills `stream` with the uncompressed document, positioned at 0. On any
  // failure the stream is left untouched; "该字段值为空" when the field is
  // null, an EDatabaseError saying that the record does not exist when no
  // row has the key, ERecordLockedError when another session holds the
  // record locked for longer than kRecordLockWaitMs.
  void LoadFromDB(TMemoryStream& stream);
  // Writes the whole of `stream` (an uncompressed document) into the field.
  // On any failure the record is left as it was; an update that matches no
  // row, or more than one, is a failure. When the record is the one last
  // loaded or saved, the same statement checks that its field is unchanged
  // since, and ERecordChangedError refuses the save when it is not. A
  // record that another session holds locked for longer than
  // kRecordLockWaitMs refuses it with ERecordLockedError. Every refusal
  // of the store's says that the document was not written.
  void UpdateToDB(TStream& stream);

  // Makes the record's table and row when they are missing (a store's first
  // run); answers whether the row is new, its field still null.
  bool EnsureRecord();

  // The logged-in user's name in the system code page, as documents name
  // reviewers (account names are UTF-8 here); empty when it cannot be found.
  static std::string GetUserName();

 private:
  // Refuses names that are not plain identifiers and a key that is not an
  // integer, before anything is sent.
  int32_t CheckedRecordKey() const;
  // "表 DOCS 中 ID=7 的记录", as the messages name the record.
  std::string ShownRecord() const;
  // How many rows have the key.
  std::string CountSQL() const;
  // The store's lock refusal naming the record and what was not done.
  ERecordLockedError LockedRefusal(const ERecordLockedError& e, const char* consequence) const;
  // On the worker thread: a store for the current names, connected.
  void ConnectStore(const TDbLocation& location);
  void CloseStore();

  // Which record the names point at; the key as checked.
  struct TRecordName {
    std::string Host, ServerName, TableName, FieldName, IDName;
    int32_t Key = 0;
    bool operator==(const TRecordName&) const = default;
  };
  TRecordName NameOf(int32_t key) const;
  // The record last loaded or saved, and its field's text then.
  struct TSeenRecord {
    TRecordName Name;
    std::string Text;
  };

  TStoreFactory factory_;
  std::optional<TSeenRecord> seen_;
  // Made, used and freed on the worker thread only.
  std::unique_ptr<TRecordStore> store_;
  TDbLocation storeLocation_;
  TDbWorker worker_;
};

}  // namespace quillet
