#pragma once
// TDocumentRecord: the one road by which a document's host data (its
// reviewers and annotations) enters and leaves the editor.
//
// A save writes the host lines into the document's carrier first: the 15
// reviewer lines, then the annotation layer's lines. A replacing load reads
// the stream into a scratch document and checks its reviewer lines there;
// only when all of it has read is the editor's document replaced, together
// with the carrier's lists, the annotation layer and the reviewer table. A
// failed load changes none of them.
//
// While a load or a save waits for the database, the caller's event loop
// runs: the form then takes no input and is not closed, and any other load
// or save through this record is refused with EDocumentRecordError.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/item_types.h"
#include "host/codec/host_error.h"

class QWidget;

namespace quillet {

class TCustomDocViewEdit;
class TDbDm;
class TQvPostil;
class TReviewerTable;
class TStream;

// The failure to read `subject` (how the message names the file, text or
// record: "“a.esf”", "文档文本") because of `cause`: the user's message says
// what failed, why and that the document was kept; the detail is the
// cause's own message.
EDocumentRecordError DocumentRefusal(const std::string& subject, const std::exception& cause);

class TDocumentRecord {
 public:
  // A record carries its styles (tracked changes are styles of their own),
  // so it shows the same wherever it is opened.
  static constexpr TDVFOptions kRecordDVFOptions = dvfoSavePicturesBody | dvfoSaveControlsBody | dvfoSaveBinary |
                                                   dvfoSaveTextStyles | dvfoSaveParaStyles;

  // None is owned; all outlive the record. The form is the window that
  // waits with the editor (its top-level window when none is given).
  TDocumentRecord(TCustomDocViewEdit& editor, TReviewerTable& table, TQvPostil& postil, QWidget* form = nullptr);
  ~TDocumentRecord();
  TDocumentRecord(const TDocumentRecord&) = delete;
  TDocumentRecord& operator=(const TDocumentRecord&) = delete;

  // The reviewer lines (slot 0 named the drafter) and the annotation lines
  // in place of the carrier's lists.
  void WriteHostLines();
  // The host lines, then the whole document with its styles. Raises
  // EDocumentRecordError when it cannot be written.
  void SaveToStream(TStream& stream);

  // Replaces the document by a stream's (the uncompressed document form),
  // with the reviewers and annotations it carries; a stream without reviewer
  // lines gives an empty table. Raises EDocumentRecordError (see
  // DocumentRefusal, naming the stream by `subject`) for a stream that is not
  // a document or has damaged reviewer lines, with nothing changed.
  void LoadFromStream(TStream& stream, const std::string& subject);
  // Inserts a stream's document (the uncompressed form) before the first
  // item and answers how many items came in. The editor keeps its
  // reviewers, unless none has a name yet: then it takes the stream's. The
  // annotations held move down as far as the old first item moved, new
  // strokes staying new, and the stream's annotations join them. The caret
  // stays with the text it was in; the undo steps go, since they name items
  // by number. Raises as LoadFromStream, with nothing changed.
  int InsertFromStream(TStream& stream, const std::string& subject);
  // The same from a DVF file; the message names the file and why it does
  // not read.
  void LoadFromFile(const std::string& fileName);
  // A document of another kind, read into the editor by `read`, replaces
  // this one: it carries no reviewers or annotations, so it starts without
  // them. `read` answers false, with the editor's document as it was, when
  // it could not read and has told the user why; that raises
  // EDocumentRecordError. What `read` raises propagates.
  void Import(const std::function<bool(TCustomDocViewEdit& editor)>& read);

  // The record the database module names, loaded as above. Errors of the
  // database leave everything as it was; a record whose text does not read
  // raises EDocumentRecordError naming the record.
  void LoadFromDB(TDbDm& db);
  // Writes the document into the record; after a successful write the
  // editor is unmodified. (Who tracks after a save is the form's to say.)
  void UpdateToDB(TDbDm& db);

  // Runs `work`, which turns the event loop while another program works
  // from or into the document (a converter), with the record refusing other
  // operations as while the database is waited for. Raises
  // EDocumentRecordError, running nothing, while Busy.
  void RunBusy(const std::function<void()>& work);

  // Runs after a replacing load has put the new document and its reviewers
  // in place, last (the form has tracking follow the user at the keyboard
  // there); what it raises propagates, the document staying loaded. An
  // insertion takes another table only when the held one names no one, so
  // no one was tracking: it runs no hook.
  std::function<void()> OnReplaced;

  // Whether a load, save or RunBusy is waiting now.
  bool Busy() const { return busy_; }
  // Runs `done` once the operation now waiting has ended (at once when
  // none waits): the owner of a form deleted meanwhile frees it then.
  void AfterBusy(std::function<void()> done);
  // Raises EDocumentRecordError while Busy.
  void RefuseWhileBusy() const;

  // What the document is called, for print jobs: the file it was last read
  // from or written to, or the record ("DOCS ID=1"); empty before either.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  TCustomDocViewEdit& Editor() const { return editor_; }
  TReviewerTable& Table() const { return table_; }
  TQvPostil& Postil() const { return postil_; }

 private:
  class TWait;
  // Runs a replacing load of the editor and, when it succeeded, puts the
  // host data it read in place. A load that answers false or fails with
  // damaged reviewer lines is refused as reading `subject`.
  void Replace(const std::function<bool()>& load, const std::string& subject);

  TCustomDocViewEdit& editor_;
  TReviewerTable& table_;
  TQvPostil& postil_;
  // Ends a wait: the record is no longer busy and AfterBusy's calls run.
  void EndBusy();

  QWidget* form_;
  bool busy_ = false;
  std::string name_;
  std::vector<std::function<void()>> afterBusy_;
};

}  // namespace quillet
