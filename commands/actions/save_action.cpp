// Save and save as, and the save command's records of the editors' files.
#include <QWidget>
#include <algorithm>

#include "commands/actions/file_actions.h"
#include "commands/actions/file_messages.h"
#include "commands/actions/file_support.h"
#include "editing/control/editor.h"
#include "platform/ui/application.h"

namespace quillet {

// The resource's default extension follows the fixed stem "Untitled.".
std::string DefaultDocumentName() { return "Untitled." + std::string(LoadResString(dvrsDefaultExt)); }

// ---------------------------------------------------------------- save

TdvActionSave::TdvActionSave(QObject* owner) : TdvAction(owner) {}

// The watch lambdas capture this and call DeleteDoc on docs_, so each is disconnected here before
// the records it would search are destroyed.
TdvActionSave::~TdvActionSave() {
  for (TRecord& record : docs_) QObject::disconnect(record.Watch);
}

// The command set in ActionSaveAs comes first; otherwise one of that class is looked up among the
// children of this command's parent. With neither, EActionError carries the resource message.
TdvActionSaveAs& TdvActionSave::GetActionSaveAs() const {
  TdvActionSaveAs* saveAs = ActionSaveAs ? ActionSaveAs.data() : FindComponentByClass<TdvActionSaveAs>(parent());
  if (!saveAs) throw EActionError(std::string(LoadResString(dvrsNoSaveAsAction)));
  return *saveAs;
}

// Linear search by editor address, -1 when absent; AddDoc reuses a found record, so an editor has
// at most one.
int TdvActionSave::FindDoc(const TCustomDocViewEdit* editor) const {
  const auto it = std::find_if(docs_.begin(), docs_.end(), [editor](const TRecord& r) { return r.Info.Editor == editor; });
  return it == docs_.end() ? -1 : static_cast<int>(it - docs_.begin());
}

void TdvActionSave::DeleteDoc(const TCustomDocViewEdit* editor) {
  const int index = FindDoc(editor);
  if (index < 0) return;
  // Disconnected before erasing, so the window's later destruction cannot call DeleteDoc for a
  // record that is already gone.
  QObject::disconnect(docs_[static_cast<size_t>(index)].Watch);
  docs_.erase(docs_.begin() + index);
}

// Finds or appends the editor's record and overwrites its name, defined flag and format. With
// saveFile it saves at once; otherwise it only reports the change. An editor without a widget gets
// no watch and stays recorded until DeleteDoc is called.
int TdvActionSave::AddDoc(TCustomDocViewEdit& editor, const std::string& fileName, bool suppressLFWarn,
                          bool saveFile, bool defined, TdvFileSaveFilter fileFormat) {
  int index = FindDoc(&editor);
  if (index < 0) {
    TRecord record;
    record.Info.Editor = &editor;
    if (QWidget* window = editor.Widget()) {
      TCustomDocViewEdit* gone = &editor;
      // The lambda only compares the captured address, so it stays usable after the editor itself
      // is gone.
      record.Watch = QObject::connect(window, &QObject::destroyed, this, [this, gone] { DeleteDoc(gone); });
    }
    docs_.push_back(std::move(record));
    index = DocCount() - 1;
  }
  TdvaDocumentInfo& doc = docs_[static_cast<size_t>(index)].Info;
  doc.FileName = fileName;
  doc.Defined = defined;
  doc.FileFormat = fileFormat;
  if (saveFile) SaveDoc(index, suppressLFWarn);
  else DoDocumentFileChange(index);
  // Saving may have run save as, which finds the record again.
  return FindDoc(&editor);
}

// The warning names the file without its folder in place of "%s"; only Yes gives true.
bool TdvActionSave::ConfirmFormat(const std::string& fileName) {
  const std::string text =
      ReplacePlaceholder(LoadResString(dvrsFormatWarning), "%s", FileNameWithoutFolder(fileName));
  return CommonDialogs().MessageBox({text, std::string(LoadResString(dvrsConfirm)), MB_YESNO, MB_ICONQUESTION}) ==
         IDYES;
}

// An undefined record is passed to save as, and success then means the record still exists and is
// defined. A No to the format warning returns false without saving or reporting anything.
bool TdvActionSave::SaveDoc(int index, bool suppressLFWarn) {
  TCustomDocViewEdit* editor = docs_[static_cast<size_t>(index)].Info.Editor;
  if (!docs_[static_cast<size_t>(index)].Info.Defined) {
    GetActionSaveAs().ExecuteTarget(editor);
    // Save as may have added, replaced or (on failure) undefined the record.
    const int now = FindDoc(editor);
    return now >= 0 && Doc(now).Defined;
  }
  // A copy, so the name and format stay usable even if the record is erased while the question is
  // open.
  const TdvaDocumentInfo doc = Doc(index);
  if (!suppressLFWarn && LostFormatWarning.Contains(doc.FileFormat) && !ConfirmFormat(doc.FileName)) return false;
  bool ok;
  std::string failure;
  {
    // The hourglass covers only the write and ends before any error box is shown.
    const TScopedHourglass hourglass;
    ok = WriteDocument(*editor, doc.FileName, doc.FileFormat, failure);
  }
  if (ok) {
    editor->Modified = false;
  } else {
    // Once a write fails, the next save of this document goes through save as.
    docs_[static_cast<size_t>(index)].Info.Defined = false;
    ShowFileError(SaveFailedMessage(doc.FileName, failure));
  }
  // Reported on success and on failure alike, so listeners see the cleared modified flag or the
  // undefined record.
  DoDocumentFileChange(index);
  return ok;
}

// An unknown editor is recorded under DefaultFileName as undefined DVF without saving, so the
// question can name it. Yes saves, which for that record means save as; No allows the close;
// Cancel or any other answer refuses it.
bool TdvActionSave::CanCloseDoc(TCustomDocViewEdit& editor) {
  int index = FindDoc(&editor);
  if (index < 0) index = AddDoc(editor, DefaultFileName, false, false, false, ffeDVF);
  if (!editor.Modified) return true;
  const std::string text =
      ReplacePlaceholder(LoadResString(dvrsSaveChanges), "%s", FileNameWithoutFolder(Doc(index).FileName));
  switch (CommonDialogs().MessageBox(
      {text, std::string(LoadResString(dvrsConfirm)), MB_YESNOCANCEL, MB_ICONQUESTION})) {
    case IDYES: return SaveDoc(index, false);
    case IDNO: return true;
    default: return false;
  }
}

void TdvActionSave::DoDocumentFileChange(int index) {
  if (!OnDocumentFileChange) return;
  const TdvaDocumentInfo doc = Doc(index);
  // The last argument is true when the document has no file of its own.
  OnDocumentFileChange(*this, *doc.Editor, doc.FileName, doc.FileFormat, !doc.Defined);
}

void TdvActionSave::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  const int index = FindDoc(editor);
  // A recorded editor is saved by SaveDoc, which may still route to save as; an unrecorded one
  // goes straight to save as.
  if (index >= 0) SaveDoc(index, false);
  else GetActionSaveAs().ExecuteTarget(target);
}

// ---------------------------------------------------------------- save as

TdvActionSaveAs::TdvActionSaveAs(QObject* owner) : TdvActionCustomFileIO(owner) {}

// Needs a save command, set or found among the parent's children, because the chosen file is kept
// in its records. formats lists the filter entries' formats in order, so entry i of the dialog is
// formats[i-1].
void TdvActionSaveAs::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  TdvActionSave* save = ActionSave ? ActionSave.data() : FindComponentByClass<TdvActionSave>(parent());
  if (!save) throw EActionError(std::string(LoadResString(dvrsNoSaveAction)));

  std::vector<int> formats;
  TFileQuestion question = FileQuestion(DialogTitle, std::string(), FilterIndex, DefaultExt);
  // A record holds only the formats save writes.
  TdvFileSaveFilterSet offered = Filter;
  // Removes every format value from ffeHTMLCSS through ffeOfficeConverters.
  for (int format = ffeHTMLCSS; format <= ffeOfficeConverters; ++format)
    offered.Exclude(static_cast<TdvFileExportFilter>(format));
  MakeExportFilter(offered, DVFFilter, formats, question.Filter, nullptr);
  if (const int index = save->FindDoc(editor); index >= 0) {
    const TdvaDocumentInfo& doc = save->Doc(index);
    question.FileName = doc.FileName;
    const auto entry = std::find(formats.begin(), formats.end(), doc.FileFormat);
    // The dialog counts from 1: with formats {DVF, RTF, text} and a record in RTF, FilterIndex
    // becomes 2.
    if (entry != formats.end()) question.FilterIndex = static_cast<int>(entry - formats.begin()) + 1;
  } else {
    // A document of no file yet is offered the name the close question
    // would give it.
    question.FileName = save->DefaultFileName;
  }
  if (!CommonDialogs().SaveFile(question)) return;
  RepaintActiveWindow();
  // What the name says is what the file holds: "exp.txt" is text whatever
  // filter was left selected.
  FollowTypedExtension(question.Filter, question.FileName, question.FilterIndex);
  TdvFileExportFilter format = ffeDVF;
  int converterIndex = 0;
  // Converts the 1-based dialog index back to a position in formats.
  GetExportFilterFormat(formats, question.FilterIndex - 1, format, converterIndex);
  if (format == ffeOfficeConverters) return;
  if (save->LostFormatWarning.Contains(format) && !TdvActionSave::ConfirmFormat(question.FileName)) return;
  // The format question was already asked above, so suppressLFWarn is true and the user is not
  // asked twice; the record ends up defined with the new name and format.
  save->AddDoc(*editor, question.FileName, true, true, true, format);
}

}  // namespace quillet
