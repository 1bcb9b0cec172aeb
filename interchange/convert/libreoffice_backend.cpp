/*
 * Converts foreign documents into RTF and back by running the office suite's soffice program
 * headless, for the formats listed in kFormats. LoadList offers one record per format when soffice
 * is on the path. A record's Format is what --convert-to receives: "rtf" for imports and the
 * suite's export filter for exports. Each conversion owns a TTempFolder that holds a private user
 * profile, an output folder and, for exports, the RTF written from the caller's blocks. Convert
 * runs the program there, keeps its process id in processId_ through a TScopedValue for the length
 * of the call, and turns timeouts, signals, nonzero exits and missing output into
 * ETextConverterError with the program's own messages. The temporary folder is removed when the
 * conversion ends, whether it failed or not.
 */
#include "interchange/convert/libreoffice_backend.h"

#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "interchange/convert/text_converter.h"
#include "platform/core/process.h"
#include "platform/core/scoped_value.h"
#include "platform/core/stream.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace fs = std::filesystem;

namespace {

// The caption is marked for translation here and translated by UiText in LoadList.
struct TFormat {
  const char* name;
  const char* extensions;
  const char* exportFormat;  // the suite's export filter
};

// LoadList lists its records in this order.
constexpr TFormat kFormats[] = {
    {QT_TRANSLATE_NOOP("afxQuillet", "Word 2007-365 Document"), "docx", "docx:MS Word 2007 XML"},
    {QT_TRANSLATE_NOOP("afxQuillet", "Word 97-2003 Document"), "doc", "doc:MS Word 97"},
    {QT_TRANSLATE_NOOP("afxQuillet", "OpenDocument Text"), "odt", "odt:writer8"},
};

// A folder of its own under the system's temporary folder, removed with
// everything in it when the conversion ends.
class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillet_convert_XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX of the pattern in place with a unique name and creates
    // the folder, which is why pattern must be a writable string. When it fails, errno's text goes
    // into the error.
    if (!::mkdtemp(pattern.data()))
      throw ETextConverterError("Cannot create a temporary folder: " + std::string(std::strerror(errno)));
    path_ = pattern;
  }
  ~TTempFolder() {
    std::error_code ignored;
    // The overload that takes an error_code does not throw, so an error here cannot escape a
    // destructor that may run while another exception unwinds.
    fs::remove_all(path_, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The suite takes its profile folder as a file URL.
std::string FileUrl(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c))
      url += static_cast<char>(c);
    else
      url += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return url;
}

// What the program said went wrong: its lines without the warnings it
// prints on every run, or every line when there is nothing else.
std::string ConverterMessage(const std::string& stdErr) {
  // Trailing blanks, including a carriage return, are trimmed and blank lines dropped. For
  // example, "Warning: x\nError: y" gives "Error: y". When every line is a warning, "Warning: x"
  // is kept as it is. Kept lines are joined with "; ".
  std::vector<std::string> all, errors;
  std::stringstream lines(stdErr);
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (line.empty()) continue;
    all.push_back(line);
    if (line.rfind("Warning", 0) != 0) errors.push_back(line);
  }
  std::string message;
  for (const std::string& line : errors.empty() ? all : errors) message += (message.empty() ? "" : "; ") + line;
  return message;
}

}  // namespace

std::vector<TDVConverterRecord> TDVLibreOfficeBackend::LoadList(TDVConverterKind kind) {
  const std::string program = FindProgramOnPath("soffice");
  // Without soffice on the path, the backend offers no converters at all.
  if (program.empty()) return {};
  std::vector<TDVConverterRecord> records;
  for (const TFormat& format : kFormats)
    records.push_back(
        {UiText(format.name), program, format.extensions, kind == dvckImport ? "rtf" : format.exportFormat});
  return records;
}

std::string TDVLibreOfficeBackend::Convert(const TDVTextConverterInfo& converter, const std::string& source,
                                           const std::string& fileName, const std::string& workDir,
                                           const std::function<void()>& started) {
  // The profile folder inside workDir is given to the suite as a file URL, so each run gets a
  // fresh profile that TTempFolder later removes.
  const std::string outDir = workDir + "/out";
  TProcess process(converter.Path, {"-env:UserInstallation=" + FileUrl(workDir + "/profile"), "--headless",
                                    "--norestore", "--convert-to", converter.Format, "--outdir", outDir, source});
  TScopedValue<pid_t> running(processId_, process.Pid());
  // Called once the process exists and before the wait, so that the caller's progress starts
  // before any waiting.
  if (started) started();
  // An exception from OnWaiting passes out of Convert. The caller's TTempFolder then removes
  // everything the run left behind.
  const TProcessResult result = process.Wait(Timeout, OnWaiting);

  const std::string failed =
      "Cannot convert \"" + fileName + "\" with " + fs::path(converter.Path).filename().string() + ": ";
  const std::string message = ConverterMessage(result.StdErr);
  const std::string said = message.empty() ? "" : ": " + message;
  // Failures are checked in this order: timeout, then signal, then exit code, and only then
  // missing output. The program's message is added only to the exit-code and no-file errors.
  if (result.TimedOut)
    throw ETextConverterError(failed + "it did not finish within " + std::to_string(Timeout.count()) + " seconds");
  if (result.Signal != 0) throw ETextConverterError(failed + "it was killed by signal " + std::to_string(result.Signal));
  if (result.ExitCode != 0)
    throw ETextConverterError(failed + "it exited with code " + std::to_string(result.ExitCode) + said);
  // The folder holds nothing but what the program made.
  std::error_code ec;
  // The first non-empty regular file is taken. Zero-size files are skipped. An error while listing
  // ends the loop and leads to the "made no file" error.
  for (const fs::directory_entry& entry : fs::directory_iterator(outDir, ec))
    if (entry.is_regular_file(ec) && entry.file_size(ec) > 0) return entry.path().string();
  throw ETextConverterError(failed + "it made no file" + said);
}

void TDVLibreOfficeBackend::ForeignToRtf(const TDVTextConverterInfo& converter, const std::string& fileName,
                                         const TRTFOutput& output) {
  TTempFolder folder;
  // The suite tells nothing while it works: 0 as it starts, 100 with the RTF.
  const std::string made = Convert(converter, fs::absolute(fileName).string(), fileName, folder.Path(),
                                   [&output] { output(nullptr, 0, 0); });
  TMemoryStream rtf;
  rtf.LoadFromFile(made);
  output(rtf.Bytes().data(), rtf.GetSize(), 100);
}

void TDVLibreOfficeBackend::RtfToForeign(const TDVTextConverterInfo& converter, const std::string& fileName,
                                         const TRTFInput& input) {
  // Each export first collects the caller's RTF in the temporary folder, because the program reads
  // only files.
  TTempFolder folder;
  const std::string rtf = folder.Path() + "/document.rtf";
  {
    TFileStream file(rtf, fmCreate);
    for (std::span<const uint8_t> block = input(); !block.empty(); block = input())
      file.WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
  }
  // Exports report no progress, so there is no start callback.
  const std::string made = Convert(converter, rtf, fileName, folder.Path(), nullptr);
  TMemoryStream result;
  result.LoadFromFile(made);
  // Reached only after Convert has succeeded, so a failed export never touches an existing file at
  // fileName.
  result.SaveToFile(fileName);
}

}  // namespace quillet
