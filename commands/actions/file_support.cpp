/*
 * Helpers shared by the file commands: building a file-dialog question, showing an error box,
 * writing a view in a chosen save format and asking for a file to import. WriteDocument turns a
 * writer's exception or refusal into message text for the caller. AskImportFile maps the dialog's
 * chosen filter entry back to a format and converter.
 */
#include "commands/actions/file_support.h"

#include <exception>
#include <filesystem>

#include "commands/actions/file_messages.h"
#include "engine/text/unicode_detect.h"
#include "engine/view/docview.h"
#include "platform/ui/application.h"

namespace quillet {

// Keeps only the last path component: "/docs/a.esf" gives "a.esf", and a path ending in a
// separator gives an empty string.
std::string FileNameWithoutFolder(const std::string& fileName) {
  return std::filesystem::path(fileName).filename().string();
}

TFileQuestion FileQuestion(const std::string& title, const std::string& filter, int filterIndex,
                           const std::string& defaultExt) {
  TFileQuestion question;
  question.Title = title;
  question.Filter = filter;
  question.FilterIndex = filterIndex;
  question.DefaultExt = defaultExt;
  return question;
}

void ShowFileError(const std::string& message, TMsgIcon icon) {
  CommonDialogs().MessageBox({message, ApplicationTitle(), MB_OK, icon});
}

bool WriteDocument(TCustomDocView& view, const std::string& fileName, TdvFileSaveFilter format,
                   std::string& failure) {
  // Plain text is written in lines of at most this many characters.
  constexpr int kTextLineWidth = 80;
  bool written = false;
  try {
    switch (format) {
      case ffeDVF: written = view.SaveDVF(fileName, false); break;
      case ffeRTF: written = view.SaveRTF(fileName, false); break;
      case ffeTextANSI: written = view.SaveText(fileName, kTextLineWidth); break;
      case ffeTextUnicode: written = view.SaveTextW(fileName, kTextLineWidth); break;
      // A format with no case leaves written false, so the caller gets the generic refusal text.
      default: break;
    }
  } catch (const std::exception& e) {
    failure = WriteFailureText(&e);
    return false;
  }
  if (!written) failure = WriteFailureText(nullptr);
  return written;
}

bool ReadsAsUnicode(const std::string& fileName) { return DV_TestFileUnicode(fileName) == dvutYes; }

std::optional<TImportChoice> AskImportFile(const std::string& title, const std::string& defaultExt, int& filterIndex,
                                           TdvFileImportFilterSet filter, const std::string& dvfFilter,
                                           TDVTextConverter* converter) {
  std::vector<int> formats;
  TFileQuestion question = FileQuestion(title, std::string(), filterIndex, defaultExt);
  MakeImportFilter(filter, dvfFilter, formats, question.Filter, converter);
  if (!CommonDialogs().OpenFile(question)) return std::nullopt;
  // filterIndex is written back only when the dialog is accepted; a cancel leaves it as it was.
  filterIndex = question.FilterIndex;
  RepaintActiveWindow();
  TImportChoice choice{question.FileName};
  // The dialog counts filter entries from 1 while formats is indexed from 0, so the third entry
  // reads formats[2].
  GetImportFilterFormat(formats, question.FilterIndex - 1, choice.Format, choice.ConverterIndex);
  // The automatic text format has no entry of its own: offered, it decides
  // how the text entry reads, so that UTF-16 files open as UTF-16.
  if (choice.Format == ffiTextANSI && filter.Contains(ffiTextAuto)) choice.Format = ffiTextAuto;
  return choice;
}

}  // namespace quillet
