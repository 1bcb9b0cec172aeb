#include "host/review/document_record.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <utility>

#include "commands/actions/file_messages.h"
#include "editing/control/editor.h"
#include "editing/table/kept_cell_editor.h"
#include "engine/stream/document_fault.h"
#include "engine/stream/host_lines_check.h"
#include "host/annotation/postil.h"
#include "host/codec/document_text.h"
#include "host/db/db_module.h"
#include "host/review/reviewer_table.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"

namespace quillet {

namespace {

// A record as a print job is titled: its table and key, as the program's
// window names it.
std::string RecordName(const TDbDm& db) {
  return AnsiToUtf8(db.TableName) + " " + AnsiToUtf8(db.IDName) + "=" + AnsiToUtf8(db.IDValue);
}

// A character as the messages show it: quoted, or named when it shows nothing.
std::string ShownCharacter(const std::string& character) {
  if (character.size() == 1) {
    switch (character[0]) {
      case ' ': return "（空格）";
      case '\t': return "（制表符）";
      case '\r': return "（回车符）";
      case '\n': return "（换行符）";
      default:
        if (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F) return "（控制字符）";
    }
  }
  return "“" + AnsiToUtf8(character) + "”";
}

}  // namespace

// Holds the form still while a load or save waits for the database: no
// input, no closing, no deletion (a deletion asked meanwhile follows the
// wait), and the record refuses other operations.
class TDocumentRecord::TWait final : public QObject {
 public:
  TWait(TDocumentRecord& record, QWidget* form) : record_(record), form_(form) {
    record_.busy_ = true;
    if (!form_) return;
    wasEnabled_ = form_->isEnabled();
    // Disabling the form takes the focus from the widget inside it that had
    // it, and enabling it again does not give it back.
    if (QWidget* focused = QApplication::focusWidget(); focused && form_->isAncestorOf(focused)) focused_ = focused;
    form_->setEnabled(false);
    form_->installEventFilter(this);
  }
  ~TWait() override {
    record_.EndBusy();
    if (!form_) return;
    form_->removeEventFilter(this);
    form_->setEnabled(wasEnabled_);
    if (focused_ && focused_->isEnabled() && !QApplication::focusWidget()) focused_->setFocus(Qt::OtherFocusReason);
    // Asked again, the deletion would be dropped as already pending.
    if (deleteAsked_) {
      QWidget* form = form_;
      QMetaObject::invokeMethod(form, [form] { delete form; }, Qt::QueuedConnection);
    }
  }
  TWait(const TWait&) = delete;
  TWait& operator=(const TWait&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == form_.data()) {
      if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
      }
      if (event->type() == QEvent::DeferredDelete) {
        deleteAsked_ = true;
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TDocumentRecord& record_;
  QPointer<QWidget> form_;
  QPointer<QWidget> focused_;
  bool wasEnabled_ = true;
  bool deleteAsked_ = false;
};

TDocumentRecord::TDocumentRecord(TCustomDocViewEdit& editor, TReviewerTable& table, TQvPostil& postil, QWidget* form)
    : editor_(editor), table_(table), postil_(postil), form_(form) {}

TDocumentRecord::~TDocumentRecord() = default;

EDocumentRecordError DocumentRefusal(const std::string& subject, const std::exception& cause) {
  std::string reason;
  if (const auto* text = dynamic_cast<const EDocumentTextError*>(&cause)) {
    reason = "不是十六进制文本：第 " + std::to_string(text->Position()) + " 个字符" +
             ShownCharacter(text->Character()) + "不是十六进制数字";
  } else if (dynamic_cast<const EReviewerError*>(&cause)) {
    reason = "已损坏：其中的审阅人记录无法读取";
  } else {
    reason = ReadFailureText(cause);
  }
  return EDocumentRecordError(LoadFailedMessage(subject, reason), cause.what());
}

void TDocumentRecord::RefuseWhileBusy() const {
  if (busy_)
    throw EDocumentRecordError("文档正在加载或保存，请在完成后再试。",
                               "The document is still being loaded or saved; try again when that has finished");
}

void TDocumentRecord::RunBusy(const std::function<void()>& work) {
  RefuseWhileBusy();
  busy_ = true;
  struct TEnd {
    TDocumentRecord& record;
    ~TEnd() { record.EndBusy(); }
  } end{*this};
  work();
}

void TDocumentRecord::AfterBusy(std::function<void()> done) {
  if (!busy_) {
    done();
    return;
  }
  afterBusy_.push_back(std::move(done));
}

void TDocumentRecord::EndBusy() {
  busy_ = false;
  // What runs may free this record.
  std::vector<std::function<void()>> done = std::move(afterBusy_);
  afterBusy_.clear();
  for (const std::function<void()>& call : done) call();
}

void TDocumentRecord::WriteHostLines() {
  TQvDvData& lines = editor_.DVData().HostLines();
  table_.WriteLines(lines.userInfo);
  postil_.Save(lines.allPostil);
}

void TDocumentRecord::SaveToStream(TStream& stream) {
  RefuseWhileBusy();
  WriteHostLines();
  // A host reads the document whenever it likes, also while the user types
  // in a table cell.
  const TKeptCellEditor keptCell(editor_);
  TCustomDVData& data = editor_.DVData();
  const TDVFOptions options = data.GetDVFOptions();
  data.SetDVFOptions(options | kRecordDVFOptions);
  bool written = false;
  try {
    written = editor_.SaveDVFToStream(stream, false);
  } catch (...) {
    data.SetDVFOptions(options);
    throw;
  }
  data.SetDVFOptions(options);
  if (!written) throw EDocumentRecordError("保存过程中出错：无法写出文档。当前文档没有改变。", "The document could not be written");
}

void TDocumentRecord::Replace(const std::function<bool()>& load, const std::string& subject) {
  RefuseWhileBusy();
  TReviewerTable read;
  TCustomDVData& data = editor_.DVData();
  // The reviewer lines are read while the new document is still a scratch
  // one: damaged lines fail the load before anything is replaced.
  const TScopedHostLinesCheck check(data, [&](const TQvDvData& lines) {
    read.ReadLines(lines.userInfo);
  });
  // A cell edited in place belongs to the document about to go.
  editor_.DestroyInplaceEditor();
  // A load appends the lines it reads to the carrier: the old document's
  // go first (a document of another kind then leaves it empty), and come
  // back when the load fails.
  TQvDvData held = std::exchange(data.HostLines(), {});
  const auto refuse = [&](const std::exception& reason) {
    data.HostLines() = std::move(held);
    throw DocumentRefusal(subject, reason);
  };
  bool loaded = false;
  try {
    loaded = load();
  } catch (const EReviewerError& e) {
    refuse(e);
  } catch (...) {
    data.HostLines() = std::move(held);
    throw;
  }
  if (!loaded) refuse(EDocumentReadError(TDocumentFault::dfDamaged, "The document does not read"));
  table_ = std::move(read);
  postil_.loadPostil(data.HostLines().allPostil);
  // Steps of the old document have nothing to act on in the new one.
  editor_.ClearUndo();
  editor_.Modified = false;
  editor_.Format();
  if (OnReplaced) OnReplaced();
}

void TDocumentRecord::LoadFromStream(TStream& stream, const std::string& subject) {
  Replace([&] { return editor_.LoadDVFFromStream(stream); }, subject);
}

int TDocumentRecord::InsertFromStream(TStream& stream, const std::string& subject) {
  RefuseWhileBusy();
  // The cell's items are written back before the items move.
  editor_.DestroyInplaceEditor();
  TDocViewDVData& data = editor_.DVData();
  const int oldCount = data.ItemCount();
  int32_t left = 0, oldTop = 0;
  bool placed = oldCount > 0 && data.GetItemCoords(0, left, oldTop);
  if (oldCount > 0 && !placed) {
    editor_.Format();
    placed = data.GetItemCoords(0, left, oldTop);
  }
  int startItem = -1, endItem = -1;
  int32_t startOffs = 0, endOffs = 0;
  editor_.GetSelectionBounds(startItem, startOffs, endItem, endOffs, false);

  TReviewerTable read;
  bool reviewersRead = false;
  std::vector<std::string> annotations;
  {
    // Damaged reviewer lines fail the insertion before it stands, whether
    // or not the table takes them.
    const TScopedHostLinesCheck check(data, [&](const TQvDvData& lines) {
      read.ReadLines(lines.userInfo);
      reviewersRead = !lines.userInfo.empty();
      annotations = lines.allPostil;
    });
    bool inserted = false;
    try {
      inserted = editor_.InsertDVFFromStream(stream, 0);
    } catch (const EReviewerError& e) {
      throw DocumentRefusal(subject, e);
    }
    if (!inserted)
      throw DocumentRefusal(subject, EDocumentReadError(TDocumentFault::dfDamaged, "The document does not read"));
  }
  const int added = data.ItemCount() - oldCount;

  bool named = false;
  for (int i = 0; i < TReviewerTable::kSlots && !named; ++i) named = !table_.Slot(i).Name.empty();
  if (!named && reviewersRead) table_ = std::move(read);
  editor_.ClearUndo();
  editor_.Modified = true;
  editor_.Format();
  int32_t newTop = oldTop;
  if (placed && !data.GetItemCoords(added, left, newTop)) newTop = oldTop;
  postil_.InsertPostil(annotations, newTop - oldTop);
  if (startItem >= 0 && endItem >= 0) editor_.SetSelectionBounds(startItem + added, startOffs, endItem + added, endOffs);
  editor_.Invalidate();
  return added;
}

void TDocumentRecord::LoadFromFile(const std::string& fileName) {
  const std::string subject = QuotedFileName(fileName);
  TMemoryStream document;
  try {
    document = ReadDocumentFile(fileName);
  } catch (const EDocumentReadError& e) {
    throw DocumentRefusal(subject, e);
  }
  LoadFromStream(document, subject);
  name_ = std::filesystem::path(fileName).filename().string();
}

void TDocumentRecord::Import(const std::function<bool(TCustomDocViewEdit&)>& read) {
  Replace([&] { return read(editor_); }, "所选文件");
}

void TDocumentRecord::LoadFromDB(TDbDm& db) {
  RefuseWhileBusy();
  const std::string subject =
      "记录 " + AnsiToUtf8(db.TableName) + "（" + AnsiToUtf8(db.IDName) + "=" + AnsiToUtf8(db.IDValue) + "）中的文档文本";
  TMemoryStream stream;
  {
    TWait wait(*this, form_ ? form_ : editor_.Widget()->window());
    // The record's own errors (no such record, an empty field, a key that
    // is no number) are the database module's to tell.
    try {
      db.LoadFromDB(stream);
    } catch (const EDocumentTextError& e) {
      throw DocumentRefusal(subject, e);
    } catch (const EStreamError& e) {
      throw DocumentRefusal(subject, e);
    }
  }
  LoadFromStream(stream, subject);
  name_ = RecordName(db);
}

void TDocumentRecord::UpdateToDB(TDbDm& db) {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SetPosition(0);
  {
    TWait wait(*this, form_ ? form_ : editor_.Widget()->window());
    db.UpdateToDB(stream);
  }
  // The record holds the changes now: closing has nothing to ask.
  editor_.Modified = false;
  name_ = RecordName(db);
}

}  // namespace quillet
