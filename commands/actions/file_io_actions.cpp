// Export, insert file and insert picture: commands that write a copy of the
// document or add a file's content at the caret, leaving the document's
// record alone.
#include <exception>

#include "commands/actions/file_actions.h"
#include "commands/actions/file_messages.h"
#include "commands/actions/file_support.h"
#include "editing/control/editor.h"
#include "engine/base/shared_routines.h"
#include "interchange/convert/text_converter.h"
#include "platform/core/abort.h"
#include "platform/core/stream.h"
#include "platform/gfx/picture_file.h"
#include "platform/ui/application.h"

namespace quillet {

namespace {

// Inserting is refused while a table has a range of cells selected.
bool CanInsert(TdvAction& action, TCustomControl* target) {
  // Inserting is disabled when there is no editor to work on.
  TCustomDocViewEdit* editor = action.GetControl(target);
  // A set FPartialSelectedItem on the top-level editor's data marks a selected range of cells,
  // which also disables inserting.
  return editor && !editor->GetTopLevelEditor()->EditData().FPartialSelectedItem;
}

}  // namespace

// ---------------------------------------------------------------- common

TdvActionCustomFileIO::TdvActionCustomFileIO(QObject* owner)
    : TdvActionCustomIO(owner), DVFFilter(LoadResString(dvrsFilterDVF)) {
  DefaultExt = LoadResString(dvrsDefaultExt);
}

std::unique_ptr<TDVTextConverter> TdvActionCustomFileIO::MakeConverter() const {
  // Without a factory, a default-constructed converter is used.
  return ConverterFactory ? ConverterFactory() : std::make_unique<TDVTextConverter>();
}

// ---------------------------------------------------------------- export

TdvActionExport::TdvActionExport(QObject* owner) : TdvActionCustomFileIO(owner) {}

void TdvActionExport::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  std::unique_ptr<TDVTextConverter> converter;
  // A converter is made only when converter formats are offered; otherwise it stays null and the
  // filter lists no converter entries.
  if (Filter.Contains(ffeOfficeConverters)) converter = MakeConverter();
  std::vector<int> formats;
  TFileQuestion question = FileQuestion(DialogTitle, std::string(), FilterIndex, DefaultExt);
  MakeExportFilter(Filter, DVFFilter, formats, question.Filter, converter.get());
  // A cancelled dialog leaves FilterIndex unchanged and writes nothing.
  if (!CommonDialogs().SaveFile(question)) return;
  // The chosen entry is remembered, so the next export's dialog opens on it.
  FilterIndex = question.FilterIndex;
  RepaintActiveWindow();
  TdvFileExportFilter format = ffeDVF;
  int converterIndex = 0;
  // Dialog indexes start at 1 and `formats` at 0, hence the -1; with formats {DVF, RTF, Text,
  // HTMLCSS, HTML}, dialog index 7 gives the converters value with converterIndex 1.
  GetExportFilterFormat(formats, question.FilterIndex - 1, format, converterIndex);
  ExportFile(*editor, question.FileName, format, converter.get(), converterIndex);
}

bool TdvActionExport::ExportFile(TCustomDocViewEdit& editor, const std::string& fileName,
                                 TdvFileExportFilter format, TDVTextConverter* converter, int converterIndex) {
  // The page title is the file's name without its folder, unless FileTitle is set.
  const std::string title = FileTitle.empty() ? FileNameWithoutFolder(fileName) : FileTitle;
  bool ok = false;
  std::string failure;
  try {
    const TScopedHourglass hourglass;
    switch (format) {
      case ffeHTMLCSS: ok = editor.SaveHTMLEx(fileName, title, ImagePrefix, "", "", SaveOptions); break;
      case ffeHTML: ok = editor.SaveHTML(fileName, title, ImagePrefix, SaveOptions); break;
      // A null converter leaves ok false, so it is reported as a failed save.
      case ffeOfficeConverters: ok = converter && converter->ExportDV(fileName, editor, converterIndex); break;
      // DVF, RTF and text go through WriteDocument, which may put its own reason in failure.
      default: ok = WriteDocument(editor, fileName, format, failure); break;
    }
  } catch (const EAbort&) {
    // Cancelled while converting: the user knows.
    return false;
  } catch (const std::exception& e) {
    ok = false;
    failure = WriteFailureText(&e);
  }
  // When nothing explained the failure, WriteFailureText(nullptr) supplies the reason shown.
  if (!ok) ShowFileError(SaveFailedMessage(fileName, failure.empty() ? WriteFailureText(nullptr) : failure));
  return ok;
}

// ---------------------------------------------------------------- insert file

TdvActionInsertFile::TdvActionInsertFile(QObject* owner) : TdvActionCustomFileIO(owner) {}

void TdvActionInsertFile::UpdateTarget(TCustomControl* target) { setEnabled(CanInsert(*this, target)); }

void TdvActionInsertFile::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  std::unique_ptr<TDVTextConverter> converter;
  if (Filter.Contains(ffiOfficeConverters)) converter = MakeConverter();
  const std::optional<TImportChoice> choice =
      AskImportFile(DialogTitle, DefaultExt, FilterIndex, Filter, DVFFilter, converter.get());
  // AskImportFile answers nothing when the user cancelled, and then nothing is inserted.
  if (choice) InsertFile(*editor, choice->FileName, choice->Format, converter.get(), choice->ConverterIndex);
}

bool TdvActionInsertFile::InsertFile(TCustomDocViewEdit& editor, const std::string& fileName,
                                     TdvFileImportFilter format, TDVTextConverter* converter, int converterIndex) {
  bool ok = false;
  std::string failure;
  try {
    const TScopedHourglass hourglass;
    // Automatic text is settled into one of the two text formats by examining the file before the
    // switch.
    if (format == ffiTextAuto) format = ReadsAsUnicode(fileName) ? ffiTextUnicode : ffiTextANSI;
    switch (format) {
      case ffiDVF: ok = editor.InsertDVFFromFileEd(fileName); break;
      case ffiRTF: ok = editor.InsertRTFFromFileEd(fileName); break;
      case ffiTextANSI: ok = editor.InsertTextFromFile(fileName); break;
      case ffiTextUnicode: ok = editor.InsertTextFromFileW(fileName); break;
      case ffiOfficeConverters:
        // The converter writes the file as RTF into its own Stream, which is rewound before
        // reading and cleared after the insert.
        if (converter && converter->ImportRTF(fileName, converterIndex)) {
          converter->Stream.SetPosition(0);
          ok = editor.InsertRTFFromStreamEd(converter->Stream);
          converter->Stream.Clear();
        }
        break;
      default: break;
    }
  } catch (const EAbort&) {
    // The document is formatted again after a cancel as well, but no message is shown for it.
    editor.Format();
    return false;
  } catch (const std::exception& e) {
    ok = false;
    failure = ReadFailureText(e);
  }
  if (!ok) {
    editor.Format();
    // Without a specific reason, the file is reported as damaged.
    ShowFileError(LoadFailedMessage(QuotedFileName(fileName),
                                    failure.empty() ? DocumentFaultText(TDocumentFault::dfDamaged, 0) : failure));
  }
  return ok;
}

// ---------------------------------------------------------------- insert picture

TdvActionInsertPicture::TdvActionInsertPicture(QObject* owner) : TdvActionCustomIO(owner) { DefaultExt = "bmp"; }

void TdvActionInsertPicture::UpdateTarget(TCustomControl* target) { setEnabled(CanInsert(*this, target)); }

void TdvActionInsertPicture::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  TFileQuestion question = FileQuestion(DialogTitle, Filter, FilterIndex, DefaultExt);
  if (!CommonDialogs().OpenPicture(question)) return;
  FilterIndex = question.FilterIndex;
  RepaintActiveWindow();
  try {
    const TScopedHourglass hourglass;
    const std::unique_ptr<TGraphic> loaded = LoadPictureFile(question.FileName);
    // The document's picture is made by the engine's factory, so that a
    // program that replaced it gets its own kind of the same class.
    std::unique_ptr<TGraphic> graphic = DV_CreateGraphics(std::string(loaded->ClassName()));
    if (!graphic) throw EInvalidGraphic("No picture class " + std::string(loaded->ClassName()));
    TMemoryStream picture;
    // The loaded picture reaches the engine's graphic through a memory stream, rewound between
    // writing and reading.
    loaded->SaveToStream(picture);
    picture.SetPosition(0);
    graphic->LoadFromStream(picture);
    editor->InsertPicture("", std::move(graphic), VAlign);
  } catch (const std::exception& e) {
    // A stream error with a nonzero code is reported with the system's text for that code; any
    // other failure, including a missing picture class, gets the fixed message.
    const auto* stream = dynamic_cast<const EStreamError*>(&e);
    const std::string failure = stream && stream->ErrorCode() != 0 ? SystemErrorText(stream->ErrorCode(), false)
                                                                    : "不是可以读取的图片";
    ShowFileError(LoadFailedMessage(QuotedFileName(question.FileName), failure), MB_ICONWARNING);
  }
}

}  // namespace quillet
