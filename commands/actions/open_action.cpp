// New and open: both replace the editor's document once the close question
// allowed it.
#include <exception>
#include <functional>

#include "commands/actions/file_actions.h"
#include "commands/actions/file_messages.h"
#include "commands/actions/file_support.h"
#include "editing/control/editor.h"
#include "engine/model/dv_data.h"
#include "engine/stream/document_fault.h"
#include "engine/view/replace_document.h"
#include "platform/ui/application.h"

namespace quillet {

// ---------------------------------------------------------------- new

TdvActionNew::TdvActionNew(QObject* owner) : TdvAction(owner) {}

// The ActionSave property wins; otherwise the first TdvActionSave among the parent's children, and
// an EActionError when there is none.
TdvActionSave& TdvActionNew::GetActionSave() const {
  TdvActionSave* save = ActionSave ? ActionSave.data() : FindComponentByClass<TdvActionSave>(parent());
  if (!save) throw EActionError(std::string(LoadResString(dvrsNoSaveAction)));
  return *save;
}

// An editor the save command does not know yet is registered under the default name as DVF first,
// so that the close question can be asked for it.
bool TdvActionNew::MayReplace(TCustomDocViewEdit& editor, TdvActionSave& save) const {
  if (save.FindDoc(&editor) < 0) save.AddDoc(editor, DefaultFileName, false, false, false, ffeDVF);
  return save.CanCloseDoc(editor);
}

// New clears and formats the editor, removes unused styles when AutoDeleteUnusedStyles, and
// registers it again under the default name as DVF.
void TdvActionNew::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  TdvActionSave& save = GetActionSave();
  if (!MayReplace(*editor, save)) return;
  editor->Clear();
  editor->Format();
  if (AutoDeleteUnusedStyles) editor->DeleteUnusedStyles(true, true);
  save.AddDoc(*editor, DefaultFileName, false, false, false, ffeDVF);
}

// ---------------------------------------------------------------- open

TdvActionOpen::TdvActionOpen(QObject* owner)
    : TdvActionNew(owner),
      DVFFilter(LoadResString(dvrsFilterDVF)),
      DefaultExt(LoadResString(dvrsDefaultExt)) {}

// The close question comes before the file dialog; declining either leaves the document untouched.
void TdvActionOpen::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  if (!MayReplace(*editor, GetActionSave())) return;
  const std::optional<TImportChoice> choice =
      AskImportFile(DialogTitle, DefaultExt, FilterIndex, Filter, DVFFilter, nullptr);
  if (choice) LoadFile(*editor, choice->FileName, choice->Format);
}

// The current text and paragraph styles are taken before loading, for the plain text readers.
bool TdvActionOpen::LoadFile(TCustomDocViewEdit& editor, const std::string& fileName, TdvFileOpenFilter format) {
  TdvActionSave& save = GetActionSave();
  const int32_t textStyleNo = editor.CurTextStyleNo(), paraStyleNo = editor.CurParaStyleNo();
  TdvFileSaveFilter saved = ffeDVF;
  // Why the file did not read; empty when it did.
  std::string failure;
  try {
    const TScopedHourglass hourglass;
    // Automatic text is resolved to one of the two text readers before the switch.
    if (format == ffiTextAuto) format = ReadsAsUnicode(fileName) ? ffiTextUnicode : ffiTextANSI;
    // Each reader builds the new document aside: the editor's changes only
    // once the whole file has read.
    TDVRTFErrorCode rtf = rtf_ec_OK;
    // Any reader that fails through ReplaceDocument is reported as a damaged document.
    const auto replace = [&](const std::function<bool(TCustomDVData&)>& read) {
      if (!ReplaceDocument(editor, read)) failure = DocumentFaultText(TDocumentFault::dfDamaged, 0);
    };
    switch (format) {
      case ffiDVF: {
        TMemoryStream document = ReadDocumentFile(fileName);
        // DVF loads through the editor itself from a stream holding the file.
        if (!editor.LoadDVFFromStream(document)) failure = DocumentFaultText(TDocumentFault::dfDamaged, 0);
        break;
      }
      case ffiRTF:
        replace([&](TCustomDVData& data) { return (rtf = data.LoadRTF(fileName)) == rtf_ec_OK; });
        // A non-OK code from the RTF reader gives an RTF-specific message in place of the generic
        // one.
        if (rtf != rtf_ec_OK) failure = "无法作为 RTF 文档读入：" + RTFFailureText(rtf);
        saved = ffeRTF;
        break;
      case ffiTextANSI:
        replace([&](TCustomDVData& data) { return data.LoadText(fileName, textStyleNo, paraStyleNo, false); });
        saved = ffeTextANSI;
        break;
      case ffiTextUnicode:
        replace([&](TCustomDVData& data) { return data.LoadTextW(fileName, textStyleNo, paraStyleNo, false); });
        saved = ffeTextUnicode;
        break;
      // Any other format is rejected as not a document.
      default: failure = DocumentFaultText(TDocumentFault::dfNotADocument, 0); break;
    }
  } catch (const std::exception& e) {
    // Errors thrown while reading become the failure text, and the wait cursor ends with its
    // scope.
    failure = ReadFailureText(e);
  }
  if (!failure.empty()) {
    // The document, its file and its modified state stay as they were.
    ShowFileError(LoadFailedMessage(QuotedFileName(fileName), failure));
    return false;
  }
  // On success the file is registered with the format it will be saved in: RTF and text files keep
  // their own, DVF stays DVF.
  save.AddDoc(editor, fileName, false, false, true, saved);
  editor.Format();
  return true;
}

}  // namespace quillet
