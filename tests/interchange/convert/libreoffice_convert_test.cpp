// Conversions through the office suite itself: a document exported to
// .docx, .odt and .doc and imported back keeps its text, paragraphs,
// Chinese, bold, colours and a table with a span; files the suite makes from a flat ODF file
// import; a corrupt file, a cancel and an unwritable folder fail cleanly.
// Each case starts the suite once or twice, in a process of its own, so that
// CTest runs them side by side. Without soffice they are skipped, except
// under CI, where they fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/picture_item.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"
#include "interchange/convert/libreoffice_backend.h"
#include "interchange/convert/text_converter.h"
#include "interchange/item_text_util.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "interchange/rtf/rtf_table_text.h"
#include "platform/core/abort.h"
#include "platform/core/code_page.h"
#include "platform/core/process.h"
#include "platform/gfx/picture_test_util.h"
#include "tests/support/scoped_env.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::FindItem;
using test::ItemUtf8;

// Skips the test when soffice is not on PATH, but when the CI variable is set and non-empty,
// FAIL() records a failure and returns from the test body before the skip is reached. It expands
// to a bare if statement, so it is meant as the first statement of a test body.
#define REQUIRE_SOFFICE()                                                                  \
  if (FindProgramOnPath("soffice").empty()) {                                              \
    if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice is not installed"; \
    GTEST_SKIP() << "soffice is not installed";                                            \
  }

// Makes a uniquely named folder under the given parent and removes it, with everything in it, when
// the object goes out of scope; if mkdtemp fails, path stays empty.
class ScratchFolder {
 public:
  explicit ScratchFolder(const fs::path& under = fs::temp_directory_path()) {
    std::string pattern = (under / "quillet_convert_test_XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, which is why it is given the string's own
    // buffer.
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is simply left behind.
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// Returns the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Utf16(std::u16string_view s) {
  std::string bytes;
  for (char16_t c : s) (bytes += static_cast<char>(c & 0xFF)) += static_cast<char>(c >> 8);
  return bytes;
}

// The converter of the list whose filter is "*." + extension.
int IndexOf(const TDVTextConverterList& list, const std::string& extension) {
  // The first match wins; -1 means the list has no converter for that extension. For example,
  // "docx" matches the filter "*.docx".
  for (int i = 0; i < list.Count(); ++i)
    if (list[i].Filter == "*." + extension) return i;
  return -1;
}

// A viewer that reads RTF with Unicode items and adds the styles it needs.
struct Viewer {
  // The RTF reader is installed before the view is used. The reading properties use mixed Unicode
  // mode and add text and paragraph styles when needed, and they belong to this view's style
  // sheet, which FontOf indexes.
  Viewer() {
    InstallRTFReader();
    view.SetStyle(&style);
    TDVRTFReaderProperties& reading = *view.GetRTFReadProperties();
    reading.UnicodeMode = dvruMixed;
    reading.TextStyleMode = reading.ParaStyleMode = dvrsAddIfNeeded;
  }
  ~Viewer() { view.Clear(); }

  // The paragraphs' texts; a picture shows as "<picture>".
  std::vector<std::string> Paragraphs() const {
    // A new string starts at each paragraph start. Items with a style of 0 or more are text; an
    // image adds "<picture>"; any other item, such as a table, adds nothing. Item 0 must start a
    // paragraph, or back() has nothing to append to.
    std::vector<std::string> paragraphs;
    const TCustomDVData& doc = view.DVData();
    for (int i = 0; i < doc.ItemCount(); ++i) {
      if (doc.IsParaStart(i)) paragraphs.emplace_back();
      if (doc.GetItemStyle(i) >= 0)
        paragraphs.back() += ItemUtf8(doc, i);
      else if (doc.GetItem(i)->AsImage())
        paragraphs.back() += "<picture>";
    }
    return paragraphs;
  }
  const TFontInfo& FontOf(const std::string& words) const {
    // EXPECT_GE records a missing phrase without stopping, and style 0 is then returned so the
    // caller still gets a valid reference.
    const int item = FindItem(view.DVData(), words);
    EXPECT_GE(item, 0) << words;
    return style.TextStyles()[item < 0 ? 0 : view.GetItemStyle(item)];
  }

  TDVStyle style;
  TDocView view;
};

// Everything the round trip must keep, in one document.
void BuildDocument(Viewer& v) {
  // Each index is read before its Add, so it is the number the new style gets; with N existing
  // styles, bold is N, red is N+1, unicode is N+2 and song is N+3.
  TFontInfos& fonts = v.style.TextStyles();
  const int bold = fonts.Count();
  fonts.Add().Style = fsBold;
  const int red = fonts.Count();
  fonts.Add().Color = clRed;
  const int unicode = fonts.Count();
  fonts.Add().Unicode = true;
  const int song = fonts.Count();
  TFontInfo& songFont = fonts.Add();
  // With a GB2312 character set, the font name is stored as bytes in the ANSI code page rather
  // than as UTF-8.
  songFont.FontName = Utf8ToAnsi("宋体");
  songFont.Charset = GB2312_CHARSET;
  v.view.AddNL("Plain paragraph", 0, 0);
  v.view.AddNL("Bold words", bold, 0);
  // The -1 continues the previous paragraph, which is why ExpectDocument expects "Bold words and
  // red words" as a single paragraph.
  v.view.AddNL(" and red words", red, -1);
  v.view.AddNL(Utf8ToAnsi("中文段落"), 0, 0);
  v.view.AddNL(Utf8ToAnsi("宋体的字"), song, 0);
  v.view.AddNL(Utf16(u"Unicode \u4e2d\u6587 \u00e9"), unicode, 0);
  v.view.AddItem("", std::make_unique<TDVGraphicItemInfo>(&v.view.DVData(),
                                                          std::make_unique<TBitmap>(RedBlueBitmap(8, 4)), dvvaBaseline));
  // This is a 2-row, 3-column table. Text i goes to row i/3, column i%3, so i=4 puts "five" in row
  // 1, column 1. Cell (0,1) is left empty because the merge of (0,0) across two columns covers it.
  auto table = std::make_unique<TDVTableItemInfo>(2, 3, &v.view.DVData());
  table->Rows.DVData = &v.view.DVData();
  const char* words[] = {"one", nullptr, "three", "four", "five", "six"};
  for (int i = 0; i < 6; ++i)
    if (words[i]) table->GetCells(i / 3, i % 3)->AddNL(words[i], 0, 0);
  table->Rows.MergeCellsPlain(0, 0, 1, 2, true, false);
  v.view.AddItem("", std::move(table));
}

// The table BuildDocument ends with: the span and each text in its cell.
void ExpectTable(const Viewer& v) {
  const std::string text = test::DocText(v.view.DVData());
  // In DocText's form of a table, "|" separates cells, " / " separates rows, and "<" marks the
  // cell covered by the span.
  EXPECT_NE(text.find("[one|<|three / four|five|six]"), std::string::npos) << text;
}

// The check compares only the first expected.size() paragraphs, so any paragraphs after them are
// allowed. The picture is expected only for documents built by BuildDocument, because the flat ODF
// file has none.
void ExpectDocument(const Viewer& v, bool picture) {
  std::vector<std::string> expected = {"Plain paragraph", "Bold words and red words", "中文段落", "宋体的字",
                                       "Unicode 中文 é"};
  if (picture) expected.push_back("<picture>");
  const std::vector<std::string> paragraphs = v.Paragraphs();
  ASSERT_GE(paragraphs.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(paragraphs.begin(), paragraphs.begin() + expected.size()), expected);
  EXPECT_EQ(v.FontOf("Bold").Style & fsBold, fsBold);
  EXPECT_EQ(v.FontOf("Plain").Style & fsBold, 0);
  EXPECT_EQ(v.FontOf("red words").Color, clRed);
  EXPECT_EQ(v.FontOf("red words").Style & fsBold, 0);
}

class RoundTripPeer : public testing::TestWithParam<const char*> {};

// A round trip through one format: both converters must exist. Export must report 0 first and 100
// last, with any values in between, while import must report exactly 0 and then 100.
TEST_P(RoundTripPeer, ExportAndImportKeepTextAndFormatting) {
  REQUIRE_SOFFICE();
  const std::string extension = GetParam();
  ScratchFolder folder;
  const fs::path file = folder.path / ("document." + extension);
  TDVTextConverter converter;
  const int exportIndex = IndexOf(converter.ExportConverters(), extension);
  const int importIndex = IndexOf(converter.ImportConverters(), extension);
  ASSERT_TRUE(exportIndex >= 0 && importIndex >= 0) << converter.GetExportFilter();

  Viewer source;
  BuildDocument(source);
  std::vector<int> percents;
  converter.OnConverting = [&percents](TDVTextConverter&, int percent) { percents.push_back(percent); };
  ASSERT_TRUE(converter.ExportDV(file.string(), source.view, exportIndex));
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  ASSERT_GT(fs::file_size(file), 0u);

  Viewer imported;
  percents.clear();
  ASSERT_TRUE(converter.ImportDV(file.string(), imported.view, importIndex));
  EXPECT_EQ(percents, (std::vector<int>{0, 100}));
  ExpectDocument(imported, true);
  ExpectTable(imported);
}

// One case each for docx, odt and doc; the suite-made file cases below cover only docx and odt.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripPeer, testing::Values("docx", "odt", "doc"));

// A flat ODF document of the test's own, which the suite turns into the
// format under test.
constexpr const char* kFlatODF = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="R" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Plain paragraph</text:p>
  <text:p><text:span text:style-name="B">Bold words</text:span> and <text:span text:style-name="R">red words</text:span></text:p>
  <text:p>中文段落</text:p>
  <text:p>宋体的字</text:p>
  <text:p>Unicode 中文 é</text:p>
 </office:text></office:body>
</office:document>
)";

class SuiteMadeFilePeer : public testing::TestWithParam<const char*> {};

TEST_P(SuiteMadeFilePeer, Imports) {
  REQUIRE_SOFFICE();
  const std::string extension = GetParam();
  ScratchFolder folder;
  const fs::path flat = folder.path / "made.fodt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // soffice reads it.
  std::ofstream(flat, std::ios::binary) << kFlatODF;
  // The profile inside the scratch folder gives each case its own user installation, so instances
  // running side by side do not share one. --convert-to writes made.<extension> into --outdir.
  TProcess make(FindProgramOnPath("soffice"),
                {"-env:UserInstallation=file://" + (folder.path / "profile").string(), "--headless", "--norestore",
                 "--convert-to", extension, "--outdir", folder.path.string(), flat.string()});
  const TProcessResult made = make.Wait(std::chrono::seconds(300));
  const fs::path file = folder.path / ("made." + extension);
  ASSERT_TRUE(made.Succeeded() && fs::exists(file)) << made.StdErr;

  TDVTextConverter converter;
  Viewer imported;
  ASSERT_TRUE(converter.ImportDV(file.string(), imported.view, IndexOf(converter.ImportConverters(), extension)));
  ExpectDocument(imported, false);
}

INSTANTIATE_TEST_SUITE_P(Formats, SuiteMadeFilePeer, testing::Values("docx", "odt"));

TEST(LibreOfficeFailurePeer, CorruptFileGivesTheConvertersMessageAndKeepsTheDocument) {
  REQUIRE_SOFFICE();
  ScratchFolder folder;
  const fs::path bad = folder.path / "broken.docx";
  // The zip signature makes the file look like a docx archive, but the rest of it is not a valid
  // archive.
  std::ofstream(bad, std::ios::binary) << "PK\x03\x04 not really a zip archive";
  TDVTextConverter converter;
  Viewer v;
  v.view.AddNL("kept", 0, 0);
  // The import must throw ETextConverterError naming the file; if it returns, the test fails.
  // Afterwards the document still holds only "kept" and the converter's Stream is empty.
  try {
    converter.ImportDV(bad.string(), v.view, IndexOf(converter.ImportConverters(), "docx"));
    FAIL() << "a corrupt file imported";
  } catch (const ETextConverterError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(bad.string()), std::string::npos) << message;
    EXPECT_NE(message.find("could not be loaded"), std::string::npos) << message;
  }
  EXPECT_EQ(v.Paragraphs(), std::vector<std::string>{"kept"});
  EXPECT_EQ(converter.Stream.GetSize(), 0);
}

TEST(LibreOfficeFailurePeer, CancelIsSilentAndLeavesNothingBehind) {
  REQUIRE_SOFFICE();
  ScratchFolder folder;
  const fs::path temp = folder.path / "tmp";
  fs::create_directory(temp);
  // TMPDIR points at an empty folder, so any temporary file the conversion leaves behind shows up
  // in the is_empty checks.
  const test::TScopedEnv tmpdir("TMPDIR", temp.string());

  TDVTextConverter converter;
  auto& backend = static_cast<TDVLibreOfficeBackend&>(converter.Backend());
  pid_t pid = 0;
  // At the first progress report, this records the suite's process id and checks that the process
  // exists (signal 0 only probes), then throws EAbort to cancel the conversion while it is
  // running.
  converter.OnConverting = [&](TDVTextConverter&, int) {
    pid = backend.ProcessId();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);
    throw EAbort();
  };
  const fs::path source = folder.path / "source.odt";
  std::ofstream(source, std::ios::binary) << "anything";
  EXPECT_THROW(converter.ImportRTF(source.string(), 0), EAbort);
  // Neither the suite nor a helper it started is left (one whose parent
  // died first is gone once init has reaped it).
  bool gone = false;
  // A negative pid probes the whole process group with that id; ESRCH means no member is left. It
  // polls up to 250 times at 20 ms, about 5 seconds in all.
  for (int i = 0; i < 250 && !gone; ++i, ::usleep(20000)) gone = ::kill(-pid, 0) != 0 && errno == ESRCH;
  EXPECT_TRUE(gone);
  EXPECT_EQ(backend.ProcessId(), 0);
  EXPECT_TRUE(fs::is_empty(temp));

  // An export cancelled while its RTF is handed over leaves the target alone.
  const fs::path target = folder.path / "target.docx";
  std::ofstream(target, std::ios::binary) << "old";
  Viewer v;
  BuildDocument(v);
  // Cancelling at the final report must leave the existing target's "old" contents and the
  // temporary folder untouched.
  converter.OnConverting = [](TDVTextConverter&, int percent) {
    if (percent == 100) throw EAbort();
  };
  EXPECT_THROW(converter.ExportDV(target.string(), v.view, 0), EAbort);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_TRUE(fs::is_empty(temp));
}

// Permissions do not stop root, the immutable flag does where the file
// system has one.
bool SetImmutable(const fs::path& folder, bool on) {
  // O_DIRECTORY makes the open fail for anything that is not a folder. Reading the flags first
  // keeps every flag except the immutable one; an ioctl failure, for example on a file system
  // without these flags, returns false.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

TEST(LibreOfficeFailurePeer, UnwritableFolderFailsAndKeepsTheOldFile) {
  REQUIRE_SOFFICE();
  ScratchFolder folder(fs::current_path());
  const fs::path locked = folder.path / "locked";
  fs::create_directory(locked);
  const fs::path target = locked / "old.docx";
  std::ofstream(target, std::ios::binary) << "old contents";
  // With read and execute only, the owner can list the folder and open files in it, but cannot
  // create or replace entries.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Only root tries the immutable flag, because permissions alone do not stop root.
  const bool immutable = ::geteuid() == 0 && SetImmutable(locked, true);
  // Unlock is declared after the folder, so it is destroyed first. Permissions and the flag are
  // restored, even after a skip or a failed assertion, before ScratchFolder removes the tree.
  struct Unlock {
    fs::path path;
    bool immutable;
    ~Unlock() {
      if (immutable) SetImmutable(path, false);
      fs::permissions(path, fs::perms::owner_all);
    }
  } unlock{locked, immutable};
  // If a new file can still be created, the folder is not locked on this system, so the test is
  // skipped.
  if (std::ofstream(locked / "probe")) GTEST_SKIP() << "cannot make a folder unwritable here";

  TDVTextConverter converter;
  Viewer v;
  BuildDocument(v);
  try {
    converter.ExportDV(target.string(), v.view, IndexOf(converter.ExportConverters(), "docx"));
    FAIL() << "an export into an unwritable folder succeeded";
  } catch (const EStreamError& e) {
    EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(target), "old contents");
}

}  // namespace
}  // namespace quillet
