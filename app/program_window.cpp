#include "app/program_window.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/document_store.h"
#include "app/failure_message.h"
#include "host/input/keyboard_filter.h"
#include "commands/actions/action.h"
#include "commands/actions/file_messages.h"
#include "commands/actions/file_support.h"
#include "editing/control/editor.h"
#include "host/annotation/postil.h"
#include "host/db/db_module.h"
#include "host/form/action_dm.h"
#include "host/form/main_form.h"
#include "host/review/document_record.h"
#include "platform/ui/common_dialogs.h"

namespace quillet {

namespace {

// The menu item (and its button) runs `handler` instead of the form's.
void Rebind(TMainForm& form, std::string_view item, std::function<void()> handler) {
  QAction* action = form.MenuItem(item);
  QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
  QObject::connect(action, &QAction::triggered, action,
                   [handler = std::move(handler)] { RunGuarded(handler, ShowFailure); });
}

}  // namespace

TProgramWindow::TProgramWindow() : form_(std::make_unique<TMainForm>()) {
  // The document goes back where it came from, not into a file of the save
  // command's choosing, until new, open or save as give it another home.
  Rebind(*form_, "FileSave", [this] {
    if (!writesBack_) return form_->Commands().Execute("dvActionSave1");
    WriteBack(TWriteBack::Save);
  });
  // Replacing the document (new, open, import) writes it back first, as
  // closing does; the form's close question would offer to save it as a
  // new file.
  const auto replacing = [this](std::function<void()> replace) {
    return [this, replace = std::move(replace)] {
      if (writesBack_ && form_->DVEditor().Modified && !WriteBack(TWriteBack::Replace)) return;
      replace();
    };
  };
  for (const auto& [item, command] : {std::pair{"FileNew", "dvActionNew1"}, std::pair{"FileOpen", "dvActionOpen1"}})
    Rebind(*form_, item, replacing([this, command = command] { form_->Commands().Execute(command); }));
  Rebind(*form_, "FileImport", replacing([this] { form_->FileImportClick(); }));
  form_->Commands().OnFileChanged = [this] { writesBack_ = false; };
  form_->OnCloseQuery = [this] { return CloseQuery(); };
  keys_ = std::make_unique<TKeyboardFilter>(form_->KbHook(), form_->Widget());
}

TProgramWindow::~TProgramWindow() = default;

QWidget* TProgramWindow::Widget() const { return form_->Widget(); }

void TProgramWindow::SaveDocument() {
  if (!opened_) return;
  TDocViewEdit& editor = form_->DVEditor();
  if (fileName_.empty()) {
    try {
      form_->UpdateToDB();
    } catch (const ESavedUntracked& e) {
      // Written: only tracking is off, which the user hears of as when
      // starting it is refused.
      RunGuarded([&e] { throw e; });
    }
  } else {
    form_->Record().WriteHostLines();
    std::string failure;
    if (!WriteDocument(editor, fileName_, ffeDVF, failure))
      throw std::runtime_error(QuotedFileName(fileName_) + failure + "，文档没有写入");
  }
  editor.Modified = false;
}

bool TProgramWindow::WriteBack(TWriteBack why) {
  bool changedMeanwhile = false;
  TMessageQuestion question;
  try {
    SaveDocument();
    return true;
  } catch (const ERecordChangedError& e) {
    changedMeanwhile = true;
    question = FailureMessage(e);
  } catch (const std::exception& e) {
    question = FailureMessage(e);
  }
  // The failure says what was not written and why; what was kept, and what
  // the user can do instead, follow.
  question.Icon = MB_ICONWARNING;
  question.Text += "\n\n你的修改没有丢失，仍在窗口中。";
  question.YesText = "另存为(&A)...";
  const bool reload = why == TWriteBack::Save && changedMeanwhile;
  if (why == TWriteBack::Close) {
    question.Text += "“另存为”把它保存到文件后关闭；“不保存”关闭窗口并放弃这些修改。";
    question.Buttons = MB_YESNOCANCEL;
    question.NoText = "不保存(&N)";
  } else if (reload) {
    question.Text += "“另存为”把它保存到文件；“重新载入”显示记录现在的内容并放弃你的修改。";
    question.Buttons = MB_YESNOCANCEL;
    question.NoText = "重新载入(&R)";
  } else {
    question.Text += "“另存为”把它保存到文件。";
    question.Buttons = MB_YESNO;
    question.NoText = "返回(&B)";
  }
  TDocViewEdit& editor = form_->DVEditor();
  switch (CommonDialogs().MessageBox(question)) {
    case IDYES:
      // A document saved as a file is the save command's from then on.
      RunGuarded([this] { form_->Commands().Execute("dvActionSaveAs1"); }, ShowFailure);
      return !editor.Modified;
    case IDNO:
      if (why == TWriteBack::Close) return true;
      if (reload) RunGuarded([this] { form_->LoadFromDB(); }, ShowFailure);
      return false;
    default:
      return false;
  }
}

bool TProgramWindow::CloseQuery() {
  if (!writesBack_) return form_->SaveCommandCloseQuery();
  return !form_->DVEditor().Modified || WriteBack(TWriteBack::Close);
}

bool TProgramWindow::OpenDefaultStore(TMessageQuestion& failure) {
  try {
    PrepareDefaultRecord(form_->DbDm());
    form_->LoadFromDB();
  } catch (const std::exception& e) {
    failure = FailureMessage(e);
    return false;
  }
  fileName_.clear();
  const TDbDm& db = form_->DbDm();
  Shown(db.TableName + " " + db.IDName + "=" + db.IDValue);
  return true;
}

bool TProgramWindow::OpenFile(const std::string& fileName, TMessageQuestion& failure) {
  try {
    form_->Record().LoadFromFile(fileName);
  } catch (const std::exception& e) {
    failure = FailureMessage(e);
    return false;
  }
  fileName_ = fileName;
  Shown(QFileInfo(QString::fromStdString(fileName)).fileName().toStdString());
  return true;
}

void TProgramWindow::Shown(const std::string& title) {
  opened_ = true;
  writesBack_ = true;
  TDocViewEdit& editor = form_->DVEditor();
  editor.ClearUndo();
  editor.Modified = false;
  editor.Format();
  form_->UpdateUndoMenu();
  form_->Widget()->setWindowTitle(QString::fromStdString(title + " - Quillet 2.0"));
}

}  // namespace quillet
