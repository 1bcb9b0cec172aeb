/*
 * Runs import, export and hyperlink jumps for the main editor. Import asks for a file and format,
 * and FormatOf corrects the chosen format from the file's first bytes. ReadReplacing then reads
 * the file inside the document record's Import: RTF directly, XML through DVXML with a temporary
 * sheet, and other formats by running a converter into an in-memory RTF stream first. Export
 * writes through a converter once TargetProblem has checked the target. Entry points return a
 * TInterchangeResult instead of throwing: EAbort becomes a cancellation, any other exception a
 * failure that ShowInterchangeResult shows.
 */
#include "host/form/form_interchange.h"

#include <QObject>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "editing/control/editor.h"
#include "engine/model/dv_data.h"
#include "engine/model/rtf_read_properties.h"
#include "engine/view/replace_document.h"
#include "commands/actions/file_filters.h"
#include "commands/actions/file_messages.h"
#include "host/form/main_style_sheet.h"
#include "host/review/document_record.h"
#include "interchange/xml/xml_source.h"
#include "platform/core/abort.h"
#include "platform/core/code_page.h"
#include "platform/ui/application.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/work_progress.h"

namespace quillet {

namespace {

constexpr std::string_view kRTFCaption = "RTF(*.rtf)", kRTFPatterns = "*.rtf";
constexpr std::string_view kXMLCaption = "XML文件(*.xml)", kXMLPatterns = "*.xml";

// A failure whose message is ready for the user.
class EInterchangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& fileName) { return "“" + fileName + "”"; }

// What a file's first bytes say it is. Text formats may start with line
// breaks and blanks, XML with a byte order mark too.
enum class TFileSignature : uint8_t { Unreadable, RTF, XML, OfficePackage, Other };

// Reads at most 64 bytes. A shorter file fails the read but still has a count, so only an empty or
// unopenable file is Unreadable.
TFileSignature SignatureOf(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  char head[64] = {};
  if (!file.read(head, sizeof head) && file.gcount() == 0) return TFileSignature::Unreadable;
  const std::string_view bytes(head, static_cast<size_t>(file.gcount()));
  // Zip archives (.docx, .odt) and compound files (.doc).
  if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
    return TFileSignature::OfficePackage;
  const auto trimmed = [](std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    return text;
  };
  if (trimmed(bytes).starts_with("{\\rtf")) return TFileSignature::RTF;
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // UTF-16 either way, by its byte order mark.
  if (text.starts_with(std::string_view("\xFF\xFE<\0", 4)) || text.starts_with(std::string_view("\xFE\xFF\0<", 4)))
    return TFileSignature::XML;
  // After an optional UTF-8 mark, leading blanks are skipped as well, so a file starting with a
  // line break and then '<' is XML; anything not matched is Other.
  return trimmed(text).starts_with("<") ? TFileSignature::XML : TFileSignature::Other;
}

// Reads RTF (through `read`) into a scratch document; only a complete read
// replaces the editor's document and styles. A failed read leaves both.
void ReplaceWithRTF(TCustomDocViewEdit& editor, const std::function<TDVRTFErrorCode(TCustomDVData&)>& read,
                    const std::string& what) {
  // The sheet is checked before any reading, so a missing sheet fails without touching the
  // document.
  if (!editor.Style()) throw EInterchangeError("编辑器没有样式表");
  TDVRTFErrorCode code = rtf_ec_OK;
  // code keeps the reader's answer so the failure text can say why; ReplaceDocument is told true
  // only for rtf_ec_OK.
  if (!ReplaceDocument(editor, [&](TCustomDVData& scratch) { return (code = read(scratch)) == rtf_ec_OK; }))
    throw EInterchangeError("无法把" + what + "作为 RTF 文档读入：" + RTFFailureText(code));
}

// "*.bb;*.cc" gives "bb".
std::string FirstExtension(const std::string& patterns) {
  // Only the first pattern counts: with no ';', find gives npos and substr takes the whole string.
  // A pattern without a dot gives an empty extension.
  const std::string first = patterns.substr(0, patterns.find(';'));
  const size_t dot = first.rfind('.');
  return dot == std::string::npos ? std::string() : first.substr(dot + 1);
}

// A converter's entry is named by the format it reads or writes: its first
// extension in capitals, "文档", and its patterns.
std::vector<TInterchangeFormat> ConverterFormats(TDVTextConverterList& list) {
  std::vector<TInterchangeFormat> formats;
  for (int i = 0; i < list.Count(); ++i) {
    const TDVTextConverterInfo& converter = list[i];
    // Example: a filter of "*.doc;*.dot" gives the prefix "DOC " before the caption's word; an
    // empty extension leaves neither prefix nor blank.
    std::string name = FirstExtension(converter.Filter);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!name.empty()) name += ' ';
    formats.push_back(
        {TInterchangeFormat::fkConverter, name + "文档(" + converter.Filter + ")", converter.Filter, converter.Format});
  }
  return formats;
}

// The converter of a format in the list; a format no longer listed fails.
int ConverterOf(TDVTextConverterList& list, const TInterchangeFormat& format) {
  // The format is matched by its Format value, not by position, because the list is fetched again
  // here and need not be the one the dialog showed.
  for (int i = 0; i < list.Count(); ++i)
    if (list[i].Format == format.Format) return i;
  throw EInterchangeError("本机没有安装读取或写出 " + format.Caption + " 的转换程序");
}

// Asks with the dialog titled `title` for a file of one of the formats;
// false when cancelled.
bool AskFile(bool (TCommonDialogs::*ask)(TFileQuestion&), std::string_view title,
             const std::vector<TInterchangeFormat>& formats, TFileQuestion& question) {
  question.Title = title;
  question.Filter = TFormInterchange::FilterText(formats);
  // The dialog fills FileName and FilterIndex in question; Chosen reads FilterIndex as one-based.
  return (CommonDialogs().*ask)(question);
}

const TInterchangeFormat& Chosen(const std::vector<TInterchangeFormat>& formats, int filterIndex) {
  // Dialogs answer 0 when no entry was chosen: that is the first.
  const int index = std::clamp(filterIndex, 1, static_cast<int>(formats.size()));
  return formats[static_cast<size_t>(index - 1)];
}

TInterchangeResult Failure(std::string_view caption, std::string message) {
  return {ioFailed, std::string(caption), std::move(message)};
}

// Why the file cannot be written, found before a conversion of seconds:
// empty when it can be, as far as can be told without writing.
std::string TargetProblem(const std::string& target) {
  namespace fs = std::filesystem;
  // Made absolute so a bare name such as out.doc has the working folder as its parent instead of
  // an empty path.
  const fs::path path = fs::absolute(fs::path(target));
  const fs::path folder = path.parent_path();
  std::error_code ec;
  // With ec, status does not throw; a failed query leaves a status that fails exists, which is
  // reported as a missing folder.
  const fs::file_status folderStatus = fs::status(folder, ec);
  if (!fs::exists(folderStatus)) return "文件夹" + Quoted(folder.string()) + "不存在，文档没有导出";
  if (!fs::is_directory(folderStatus)) return Quoted(folder.string()) + "不是文件夹，文档没有导出";
  // The converter's file is renamed into the folder: it must take new files.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "无法在文件夹" + Quoted(folder.string()) + "中写入文件，文档没有导出";
  // symlink_status looks at the name itself, not at what a link points to. A name that does not
  // exist yet, or an existing plain file, passes.
  const fs::file_status fileStatus = fs::symlink_status(path, ec);
  if (fs::is_directory(fileStatus)) return Quoted(path.string()) + "是文件夹，文档没有导出";
  return {};
}

// The converter runs as a program of its own for seconds: meanwhile the
// window shows that it works and can cancel it, and the record refuses
// other operations (the host's and the bus's calls) as during a database
// wait. EAbort when cancelled.
void WhileConverting(TDocumentRecord& record, TDVTextConverter& converter, QWidget* window, std::string_view title,
                     const std::string& text, const std::function<void()>& convert) {
  // RunBusy wraps the whole conversion, progress window included, so the record stays busy until
  // convert returns or throws.
  record.RunBusy([&] {
    TWorkProgress progress(window, std::string(title), text);
    // Clears OnWaiting on every exit, exceptions included, because the hook captures progress,
    // which ends with this lambda.
    struct TUnhook {
      TDVConverterBackend& backend;
      ~TUnhook() { backend.OnWaiting = nullptr; }
    } unhook{converter.Backend()};
    // Each time the backend waits on the converter, the progress window is pumped so it keeps
    // drawing and answering.
    converter.Backend().OnWaiting = [&progress] { progress.Pump(); };
    convert();
  });
}

void FocusEditor(TCustomDocViewEdit& editor) {
  // Only a visible editor is given the focus.
  if (editor.Widget()->isVisible()) editor.SetFocus();
}

}  // namespace

void ShowInterchangeResult(const TInterchangeResult& result) {
  // Done and cancelled results show nothing; an empty caption falls back to the application's
  // title.
  if (!result.Failed()) return;
  CommonDialogs().MessageBox(
      {result.Message, result.Caption.empty() ? ApplicationTitle() : result.Caption, MB_OK, MB_ICONERROR});
}

TFormInterchange::TFormInterchange(TCustomDocViewEdit& editor, TDocumentRecord& record,
                                   std::unique_ptr<TDVTextConverter> converter)
    : editor_(editor),
      record_(record),
      converter_(converter ? std::move(converter) : std::make_unique<TDVTextConverter>()),
      jumpContext_(new QObject(editor.Widget())) {
  // The XML reader is set up once: it fills this editor, expects the root element "book" and is
  // set to ignore style loading; LoadXML reads with DVStyle1 in place.
  InitXMLImportStyleSheet(DVStyle1);
  DVXML.DocView = &editor_;
  DVXML.RootElement = "book";
  DVXML.Encoding = "windows-1250";
  DVXML.StyleLoadingMode = slmIgnore;
}

TFormInterchange::~TFormInterchange() { delete jumpContext_.data(); }

std::vector<TInterchangeFormat> TFormInterchange::ImportFormats() {
  // The order here is the filter order: RTF first, then the installed converters, then XML.
  // FormatOf takes the first entry of each kind.
  std::vector<TInterchangeFormat> formats{
      {TInterchangeFormat::fkRTF, std::string(kRTFCaption), std::string(kRTFPatterns), {}}};
  for (TInterchangeFormat& format : ConverterFormats(converter_->ImportConverters()))
    formats.push_back(std::move(format));
  formats.push_back({TInterchangeFormat::fkXML, std::string(kXMLCaption), std::string(kXMLPatterns), {}});
  return formats;
}

std::vector<TInterchangeFormat> TFormInterchange::ExportFormats() {
  return ConverterFormats(converter_->ExportConverters());
}

std::string TFormInterchange::FilterText(const std::vector<TInterchangeFormat>& formats) {
  // Example: RTF alone gives "RTF(*.rtf)|*.rtf"; each further format adds '|', its caption, '|'
  // and its patterns.
  std::string text;
  for (const TInterchangeFormat& format : formats) {
    if (!text.empty()) text += '|';
    text += format.Caption + "|" + format.Patterns;
  }
  return text;
}

// ---------------------------------------------------------------- import

TInterchangeResult TFormInterchange::FileImportClick() {
  const std::vector<TInterchangeFormat> formats = ImportFormats();
  TFileQuestion question;
  if (!AskFile(&TCommonDialogs::OpenFile, kImportTitle, formats, question))
    return {ioCancelled, std::string(kImportTitle), {}};
  return ImportFile(question.FileName, Chosen(formats, question.FilterIndex));
}

TInterchangeResult TFormInterchange::ImportFile(const std::string& fileName, const TInterchangeFormat& chosen) {
  TInterchangeFormat format;
  try {
    // Errors from FormatOf become a failure result before anything is read.
    format = FormatOf(fileName, chosen);
  } catch (const std::exception& e) {
    return Failure(kImportTitle, e.what());
  }
  TInterchangeResult result = ReadReplacing(fileName, format);
  if (result.Outcome != ioDone) return result;
  // After XML the owner's OnXMLLoaded takes over; other formats are formatted and focused here.
  if (format.Kind == TInterchangeFormat::fkXML) {
    if (OnXMLLoaded) OnXMLLoaded();
  } else {
    editor_.Format();
    FocusEditor(editor_);
  }
  return result;
}

TInterchangeFormat TFormInterchange::FormatOf(const std::string& fileName, const TInterchangeFormat& chosen) {
  const std::vector<TInterchangeFormat> formats = ImportFormats();
  const auto first = [&](TInterchangeFormat::TKind kind) -> const TInterchangeFormat* {
    for (const TInterchangeFormat& format : formats)
      if (format.Kind == kind) return &format;
    return nullptr;
  };
  // The file's own first bytes override the dialog's choice where they are sure.
  switch (SignatureOf(fileName)) {
    case TFileSignature::Unreadable:
      // The chosen reader says why it cannot read it.
      return chosen;
    // A file that starts like RTF is read as RTF, whatever was chosen.
    case TFileSignature::RTF: return *first(TInterchangeFormat::fkRTF);
    case TFileSignature::XML:
      // A converter may read XML of its own; RTF cannot.
      return chosen.Kind == TInterchangeFormat::fkRTF ? *first(TInterchangeFormat::fkXML) : chosen;
    case TFileSignature::OfficePackage: {
      // A chosen converter is kept for a package; otherwise one is picked below.
      if (chosen.Kind == TInterchangeFormat::fkConverter) return chosen;
      const TInterchangeFormat* any = first(TInterchangeFormat::fkConverter);
      if (!any)
        throw EInterchangeError(Quoted(fileName) + "是 Word 或 OpenDocument 文档，本机没有安装能读取它的转换程序");
      // The converter of the file's extension, else any: each reads what
      // the file holds.
      std::string pattern = "*" + std::filesystem::path(fileName).extension().string() + ";";
      std::transform(pattern.begin(), pattern.end(), pattern.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      for (const TInterchangeFormat& format : formats)
        if (format.Kind == TInterchangeFormat::fkConverter && pattern != "*;" &&
            (format.Patterns + ";").find(pattern) != std::string::npos)
          return format;
      return *any;
    }
    case TFileSignature::Other: break;
  }
  // Content nothing recognised can still go to a chosen converter or XML, but not to RTF, which
  // has just failed the RTF test.
  if (chosen.Kind == TInterchangeFormat::fkRTF)
    throw EInterchangeError(Quoted(fileName) + "不是 RTF 文档，也不是可以导入的其他格式的文档");
  return chosen;
}

TInterchangeResult TFormInterchange::ReadReplacing(const std::string& fileName, const TInterchangeFormat& format) {
  try {
    // The hourglass lasts for the whole read, the converter's run included.
    const TScopedHourglass hourglass;
    switch (format.Kind) {
      case TInterchangeFormat::fkRTF:
        // Each read runs inside the record's Import; errors thrown inside propagate to the catches
        // below.
        record_.Import([&](TCustomDocViewEdit& editor) {
          ReplaceWithRTF(editor, [&](TCustomDVData& data) { return data.LoadRTF(fileName); }, Quoted(fileName));
          return true;
        });
        break;
      case TInterchangeFormat::fkXML:
        record_.Import([&](TCustomDocViewEdit&) {
          LoadXML(fileName);
          return true;
        });
        break;
      case TInterchangeFormat::fkConverter: {
        TDVTextConverterList& list = converter_->ImportConverters();
        const int index = ConverterOf(list, format);
        // The converter's stream is emptied on every exit, so its RTF does not outlive this
        // import.
        struct TClearStream {
          TMemoryStream& stream;
          ~TClearStream() { stream.Clear(); }
        } clear{converter_->Stream};
        // The converter's RTF is made before the document is touched.
        WhileConverting(record_, *converter_, editor_.Widget(), kImportTitle, "正在转换" + Quoted(fileName) + "……", [&] {
          if (!converter_->ImportRTF(fileName, index))
            throw EInterchangeError("无法用 " + format.Caption + " 的转换程序转换" + Quoted(fileName));
        });
        record_.Import([&](TCustomDocViewEdit& editor) {
          ReplaceWithRTF(editor,
                         [&](TCustomDVData& data) {
                           // Rewound to the start before reading, whatever position the conversion
                           // left.
                           converter_->Stream.SetPosition(0);
                           return data.LoadRTFFromStream(converter_->Stream);
                         },
                         "转换后的" + Quoted(fileName));
          return true;
        });
        break;
      }
    }
  } catch (const EAbort&) {
    return {ioCancelled, std::string(kImportTitle), {}};
  } catch (const std::exception& e) {
    return Failure(kImportTitle, e.what());
  }
  return {ioDone, std::string(kImportTitle), {}};
}

void TFormInterchange::LoadXML(const std::string& fileName) {
  // A failed load keeps the document, its sheet and the folder its links
  // are looked up in.
  struct TRestore {
    TFormInterchange& self;
    TDVStyle* sheet;
    std::string basePath;
    bool loaded = false;
    ~TRestore() {
      if (loaded) return;
      self.editor_.SetStyle(sheet);
      self.DVXML.BaseFilePath = basePath;
    }
  } restore{*this, editor_.Style(), DVXML.BaseFilePath};
  // DVStyle1, prepared in the constructor, is the sheet each XML load reads with.
  editor_.SetStyle(&DVStyle1);
  try {
    DVXML.LoadFromFile(fileName);
  } catch (const EXMLEncodingError& e) {
    throw EInterchangeError(Quoted(fileName) + "的编码“" + AnsiToUtf8(e.Encoding) +
                            "”无法读取：XML 文档只能是 UTF-8、带字节顺序标记的 UTF-16 或 GBK（GB2312）编码的");
  } catch (const EXMLUnheldTextError& e) {
    throw EInterchangeError("无法把" + Quoted(fileName) + "作为 XML 文档读入：其中的名称“" + e.Text +
                            "”含有系统代码页没有的字符");
  } catch (const std::exception& e) {
    throw EInterchangeError("无法把" + Quoted(fileName) + "作为 XML 文档读入：" + e.what());
  }
  restore.loaded = true;
}

// ---------------------------------------------------------------- export

TInterchangeResult TFormInterchange::FileExportClick() {
  const std::vector<TInterchangeFormat> formats = ExportFormats();
  // Export goes only through converters, so none installed ends it before the dialog.
  if (formats.empty()) return Failure(kExportTitle, "本机没有安装导出文档的转换程序");
  TFileQuestion question;
  if (!AskFile(&TCommonDialogs::SaveFile, kExportTitle, formats, question))
    return {ioCancelled, std::string(kExportTitle), {}};
  // As in 保存为: a listed extension typed in the name decides the format.
  FollowTypedExtension(question.Filter, question.FileName, question.FilterIndex);
  return ExportFile(question.FileName, Chosen(formats, question.FilterIndex));
}

TInterchangeResult TFormInterchange::ExportFile(const std::string& fileName, const TInterchangeFormat& format) {
  std::string target = fileName;
  // Example: "notes" with patterns "*.doc;*.rtf" becomes "notes.doc"; a name that already has any
  // extension is kept as typed.
  if (std::filesystem::path(target).extension().empty()) {
    const std::string extension = FirstExtension(format.Patterns);
    if (!extension.empty()) target += "." + extension;
  }
  // Checked before the converter starts, so a bad target is reported without a conversion first.
  if (std::string problem = TargetProblem(target); !problem.empty()) return Failure(kExportTitle, std::move(problem));
  try {
    TDVTextConverterList& list = converter_->ExportConverters();
    const int index = ConverterOf(list, format);
    // The editor is formatted before the converter reads it and again after it returns.
    editor_.Format();
    WhileConverting(record_, *converter_, editor_.Widget(), kExportTitle, "正在导出到" + Quoted(target) + "……", [&] {
      if (!converter_->ExportDV(target, editor_, index))
        throw EInterchangeError("无法为" + Quoted(target) + "把文档写成 RTF");
    });
    editor_.Format();
  } catch (const EAbort&) {
    return {ioCancelled, std::string(kExportTitle), {}};
  } catch (const std::exception& e) {
    return Failure(kExportTitle, e.what());
  }
  FocusEditor(editor_);
  return {ioDone, std::string(kExportTitle), {}};
}

// ---------------------------------------------------------------- hyperlinks

std::string TFormInterchange::HyperlinkURL(int32_t id) { return "#" + std::to_string(id); }

// Each hyperlink's URL is its id after '#', for example 42 gives "#42".
void TFormInterchange::DVEditorURLNeeded(TCustomDocView&, int32_t id, std::string& url) { url = HyperlinkURL(id); }

void TFormInterchange::DVEditorJump(TCustomDocView& sender, int32_t id) {
  TCustomDVFormattedData* data = nullptr;
  int itemNo = -1;
  // The id is resolved to an item; no data or a negative item means there is nothing to follow.
  sender.GetJumpPointLocation(id, data, itemNo);
  if (!data || itemNo < 0 || !jumpContext_) return;
  const TDVTag& tag = data->GetItemTag(itemNo);
  // Numeric tags name nothing.
  if (!data->TagsArePChars() || !tag.Str) return;
  // Queued on jumpContext_, so the load runs after this handler has returned. Qt drops the call if
  // the context is destroyed first.
  QMetaObject::invokeMethod(
      jumpContext_.data(), [this, name = *tag.Str] { ShowInterchangeResult(JumpTo(name)); }, Qt::QueuedConnection);
}

bool TFormInterchange::IsPlainDocumentName(std::string_view name) {
  // Accepts only a name with no '..' anywhere and no control bytes, DEL or slashes of either kind,
  // so it holds no folder part.
  if (name.empty() || name.size() > kMaxDocumentNameBytes) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
  });
}

TInterchangeResult TFormInterchange::JumpTo(std::string_view tag) {
  const std::string caption = ApplicationTitle();
  const TInterchangeResult refused = Failure(caption, "这个超链接没有指向文档");
  // Its UTF-8 form is never shorter.
  if (tag.size() > kMaxDocumentNameBytes || tag.find('\0') != std::string_view::npos) return refused;
  // The tag is text in the system code page; files are named in UTF-8. A
  // tag that does not decode whole names no file.
  const std::u16string units = MultiByteToWideChar(GetACP(), tag);
  const std::string name = Utf16ToUtf8(units);
  // A byte that does not decode shows as U+FFFD, and one such unit rejects the whole tag.
  if (units.find(u'\uFFFD') != std::u16string::npos || !IsPlainDocumentName(name)) return refused;
  // With no base folder there is nothing to resolve the name against.
  if (DVXML.BaseFilePath.empty())
    return Failure(caption, "找不到超链接指向的文档：还没有打开过 XML 文档");
  // Example: base folder "/books/" and tag "ch2" give "/books/ch2.xml"; the base path is joined as
  // it stands, with no separator added.
  const std::string fileName = DVXML.BaseFilePath + name + ".xml";
  std::error_code ec;
  // Only an existing regular file is loaded; ec turns any query error into a plain false.
  if (!std::filesystem::is_regular_file(fileName, ec))
    return Failure(caption, "超链接指向的文档不在链接它的文档所在的文件夹中");
  TInterchangeResult result = ReadReplacing(fileName, {TInterchangeFormat::fkXML, std::string(kXMLCaption),
                                                       std::string(kXMLPatterns), {}});
  // The result carries the program's title rather than the import title.
  result.Caption = caption;
  if (result.Outcome == ioDone && OnXMLLoaded) OnXMLLoaded();
  return result;
}

}  // namespace quillet
