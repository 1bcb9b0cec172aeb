// The printer device over QPrinter, printing to PDF files that are read back
// with pdftotext (poppler-utils). Without pdftotext the reading tests skip,
// except under CI (CI=true), where they fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/gfx/qt_printer_device.h"

#include "engine/print/pdf_pages.h"

namespace quillet {
namespace {

// The text of a PDF file, pages ended by form feeds.
std::string PdfText(const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", file, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<pdftotext failed>";
  return p.readAllStandardOutput().toStdString();
}

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

QStringList Entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class QtPrinter : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    printer_.SetOutputFileName(Utf8(File()));
  }
  QString File() const { return dir_.filePath("out.pdf"); }

  // Two pages with a line of text each.
  void PrintTwoPages() {
    printer_.BeginDoc("Two pages");
    TCanvas& canvas = printer_.Canvas();
    canvas.Font().Name = "Arial";
    canvas.Font().SetSize(12);
    canvas.TextOutA(600, 600, "First page text");
    printer_.NewPage();
    canvas.TextOutW(600, 600, u"Second page 第二页");
    printer_.EndDoc();
  }

  QTemporaryDir dir_;
  TQtPrinterDevice printer_;
};

TEST_F(QtPrinter, PdfGeometryIsAnA4SheetAt600DpiWithoutBorder) {
  EXPECT_TRUE(printer_.PrintsToFile());
  EXPECT_EQ(printer_.PixelsPerInchX(), 600);
  EXPECT_EQ(printer_.PixelsPerInchY(), 600);
  // A4 is 210 by 297 mm.
  EXPECT_NEAR(printer_.PhysicalWidth(), 210 * 600 / 25.4, 3);
  EXPECT_NEAR(printer_.PhysicalHeight(), 297 * 600 / 25.4, 3);
  EXPECT_EQ(printer_.PageWidth(), printer_.PhysicalWidth());
  EXPECT_EQ(printer_.PageHeight(), printer_.PhysicalHeight());
  EXPECT_EQ(printer_.PhysicalOffsetX(), 0);
  EXPECT_EQ(printer_.PhysicalOffsetY(), 0);
  EXPECT_FALSE(printer_.CanCopy());
  TCanvas& canvas = printer_.Canvas();
  EXPECT_EQ(canvas.PixelsPerInchX(), 600);
  EXPECT_EQ(canvas.Font().PixelsPerInch, 600);
}

// Landscape turns the sheet: the sizes swap, also after the output file
// changes, and the PDF's pages are 842 by 595 points. Not during a job.
TEST_F(QtPrinter, LandscapeTurnsTheSheetAndThePdfPages) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdfinfo");
  const int32_t width = printer_.PhysicalWidth(), height = printer_.PhysicalHeight();
  printer_.SetLandscape(true);
  EXPECT_TRUE(printer_.Landscape());
  printer_.SetOutputFileName(Utf8(dir_.filePath("turned.pdf")));
  EXPECT_EQ(printer_.PhysicalWidth(), height);
  EXPECT_EQ(printer_.PhysicalHeight(), width);
  EXPECT_EQ(printer_.PageWidth(), height);
  EXPECT_EQ(printer_.PageHeight(), width);
  printer_.BeginDoc("Turned");
  EXPECT_THROW(printer_.SetLandscape(false), EPrinterError);
  printer_.Canvas().TextOutA(600, 600, "Across");
  printer_.EndDoc();
  const auto sizes = test::PdfPageSizes(dir_.filePath("turned.pdf"));
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].first, 842, 0.5);
  EXPECT_NEAR(sizes[0].second, 595, 0.5);
  printer_.SetLandscape(false);
  EXPECT_EQ(printer_.PhysicalWidth(), width);
  EXPECT_EQ(printer_.PageHeight(), height);
}

// The paper and orientation set are the job's from its start, as the
// QPrinter holds them, and the PDF's pages are A5 turned (595 by 420
// points). Neither changes during a job.
TEST_F(QtPrinter, ThePaperAndOrientationSetAreTheJobs) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdfinfo");
  EXPECT_EQ(printer_.Paper(), (TPaperSize{210, 297}));
  printer_.SetPaper({148, 210});
  printer_.SetLandscape(true);
  EXPECT_EQ(printer_.Paper(), (TPaperSize{148, 210}));
  // A5 is 420 by 595 points, a little more than 148 by 210 mm.
  EXPECT_NEAR(printer_.PhysicalWidth(), 210 * 600 / 25.4, 5);
  EXPECT_NEAR(printer_.PhysicalHeight(), 148 * 600 / 25.4, 5);
  printer_.BeginDoc("A5");
  const QPageLayout layout = printer_.Printer().pageLayout();
  EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
  EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  EXPECT_THROW(printer_.SetPaper({210, 297}), EPrinterError);
  printer_.Canvas().TextOutA(600, 600, "A5");
  printer_.EndDoc();
  const auto sizes = test::PdfPageSizes(File());
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].first, 595, 1);
  EXPECT_NEAR(sizes[0].second, 420, 1);
}

TEST_F(QtPrinter, TwoPagesReachThePdf) {
  PrintTwoPages();
  EXPECT_FALSE(printer_.Printing());
  ASSERT_TRUE(QFile::exists(File()));
  EXPECT_EQ(Entries(dir_), QStringList{"out.pdf"});  // nothing else is left beside it
  // The printer names the file printed, not the temporary one the job wrote
  // (which a later job to a printer would write into).
  EXPECT_EQ(printer_.Printer().outputFileName(), File());
  QUILLET_REQUIRE_POPPLER_TOOL("pdftotext");
  const std::string text = PdfText(File());
  // pdftotext ends every page with a form feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
  const size_t first = text.find("First page text"), second = text.find("Second page 第二页");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, text.find('\f'));
  EXPECT_GT(second, text.find('\f'));
}

TEST_F(QtPrinter, AbortLeavesNoHalfJobAndTheOldFileAsItWas) {
  {
    QFile old(File());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  printer_.BeginDoc("Dropped");
  printer_.Canvas().TextOutA(600, 600, "never printed");
  printer_.NewPage();
  EXPECT_EQ(Entries(dir_).size(), 2);  // the job writes beside the target
  printer_.Abort();
  EXPECT_TRUE(printer_.Aborted());
  EXPECT_EQ(Entries(dir_), QStringList{"out.pdf"});
  QFile kept(File());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));

  // A device destroyed during a job aborts it.
  {
    TQtPrinterDevice other;
    other.SetOutputFileName(Utf8(dir_.filePath("other.pdf")));
    other.BeginDoc("Left running");
  }
  EXPECT_EQ(Entries(dir_), QStringList{"out.pdf"});
}

// A printed PDF is made as any new file is, under the user's umask; one it
// replaces keeps its mode.
TEST_F(QtPrinter, ThePdfHasTheModeOfANewFileOrOfTheFileItReplaces) {
  struct Case {
    mode_t umask, existing, expected;
  };
  for (const Case& c : {Case{022, 0, 0644}, Case{077, 0, 0600}, Case{002, 0, 0664}, Case{022, 0640, 0640}}) {
    SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.umask << " existing " << c.existing);
    QFile::remove(File());
    if (c.existing) {
      QFile old(File());
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      ASSERT_EQ(::chmod(Utf8(File()).c_str(), c.existing), 0);
    }
    const mode_t saved = ::umask(c.umask);
    PrintTwoPages();
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(Utf8(File()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
  }
}

// A target whose folder is missing fails at the start, one that cannot be
// written (here a folder of that name) at the end; either way the error says
// which, and nothing is left behind.
TEST_F(QtPrinter, AFileThatCannotBeWrittenFailsTheJobCleanly) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.pdf"));
  {
    QFile file(dir_.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QStringList before = Entries(dir_);
  struct Case {
    const char* target;
    EPrinterError::TReason reason;
    bool failsAtStart;
  };
  for (const Case& c : {Case{"missing/out.pdf", EPrinterError::perFolderMissing, true},
                        Case{"plain/out.pdf", EPrinterError::perFolderMissing, true},
                        Case{"taken.pdf", EPrinterError::perCannotWrite, false}}) {
    SCOPED_TRACE(c.target);
    const std::string target = Utf8(dir_.filePath(c.target));
    printer_.SetOutputFileName(target);
    try {
      PrintTwoPages();
      ADD_FAILURE() << "no error";
    } catch (const EPrinterError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + target + "\"");
      EXPECT_EQ(e.Reason, c.reason);
      EXPECT_EQ(e.FileName, target);
      // A job that failed at its end counts as aborted, not printed.
      EXPECT_EQ(printer_.Aborted(), !c.failsAtStart);
    }
    EXPECT_FALSE(printer_.Printing());
    EXPECT_EQ(Entries(dir_), before);
    EXPECT_TRUE(QDir(dir_.filePath("taken.pdf")).isEmpty());
  }
  // The device is usable afterwards.
  printer_.SetOutputFileName(Utf8(File()));
  PrintTwoPages();
  EXPECT_TRUE(QFile::exists(File()));
}

// Where the next job goes: the file set, a file the print dialog chose, or
// as it was when the dialog named nothing.
TEST_F(QtPrinter, TheDestinationIsTheFileChosen) {
  EXPECT_EQ(printer_.Destination("any title"), (TPrintDestination{"", Utf8(File())}));
  const std::string chosen = Utf8(dir_.filePath("chosen.pdf"));
  printer_.SetDestination({"", chosen});
  printer_.SetDestination({});
  EXPECT_EQ(printer_.Destination("any title"), (TPrintDestination{"", chosen}));
  PrintTwoPages();
  EXPECT_EQ(Entries(dir_), QStringList{"chosen.pdf"});
}

TEST_F(QtPrinter, OutsideAJobTheCanvasMeasuresAndDrawsNothing) {
  TCanvas& canvas = printer_.Canvas();
  canvas.Font().Name = "Arial";
  canvas.Font().SetSize(12);  // 100 device pixels
  const TSize extent = canvas.TextExtentA("Measure");
  EXPECT_GT(extent.cx, 300);
  EXPECT_NEAR(canvas.GetTextMetrics().tmHeight, 116, 10);
  canvas.TextOutA(0, 0, "Measure");
  canvas.FillRect({0, 0, 100, 100});
  EXPECT_TRUE(Entries(dir_).isEmpty());  // no job was begun
  // The job draws with the same measures.
  printer_.BeginDoc("Same");
  EXPECT_EQ(&printer_.Canvas(), &canvas);
  EXPECT_EQ(printer_.Canvas().TextExtentA("Measure"), extent);
  printer_.EndDoc();
}

TEST_F(QtPrinter, CopiesAndCollationArePassedOnToThePrinter) {
  printer_.SetCopies(3);
  printer_.SetCollate(true);
  printer_.BeginDoc("Copies");
  EXPECT_EQ(printer_.Printer().copyCount(), 3);
  EXPECT_TRUE(printer_.Printer().collateCopies());
  printer_.EndDoc();
  EXPECT_EQ(printer_.Printer().docName(), QString("Copies"));
}

TEST(SafeFileName, TitlesBecomeSafeFileNames) {
  const struct {
    std::string title, name;
  } cases[] = {
      {"Report", "Report"},
      {"合同 2024", "合同 2024"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"line\nbreak\ttab", "line_break_tab"},
      {" . hidden . ", "hidden"},
      {"...", "document"},
      {"", "document"},
      {std::string(150, 'x'), std::string(100, 'x')},
      // A character beyond the limit is dropped whole, never half of it.
      {std::string(99, 'x') + "😀", std::string(99, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.title), c.name) << c.title;
}

// A printer the print system does not know is refused by its name; the
// device stays with the file it printed to.
TEST(QtPrinterTarget, APrinterThatIsNotThereIsRefusedByName) {
  TQtPrinterDevice printer;
  printer.SetOutputFileName("/tmp/kept.pdf");
  try {
    printer.SetDestination({"NoSuchQueue", ""});
    ADD_FAILURE() << "no error";
  } catch (const EPrinterError& e) {
    EXPECT_EQ(e.Reason, EPrinterError::perNoPrinter);
    EXPECT_EQ(e.PrinterName, "NoSuchQueue");
  }
  EXPECT_EQ(printer.Destination("any"), (TPrintDestination{"", "/tmp/kept.pdf"}));
}

TEST(QtPrinterTarget, WithoutAFileNameTheTitleNamesTheFile) {
  TQtPrinterDevice printer;
  if (!printer.PrintsToFile()) GTEST_SKIP() << "a printer is installed";
  const QString target = QString::fromStdString(printer.TargetFileName("a/b"));
  EXPECT_TRUE(target.endsWith("/a_b.pdf")) << target.toStdString();
  printer.SetOutputFileName("/tmp/x.pdf");
  EXPECT_EQ(printer.TargetFileName("a/b"), "/tmp/x.pdf");
}

}  // namespace
}  // namespace quillet
