// The printer device against a real print system: a private cupsd
// (cups-daemon) in a folder of the test's own, on a socket there, with one
// queue whose PPD takes PDF as it is (tests/fixtures/printing) and whose
// jobs keep their documents in its spool. A print to a file and then to the
// queue each go where they are sent; the queue's job has the paper and
// orientation the device was given; a print system that is stopped or does
// not take the job is reported, and nothing is queued. Without cupsd the
// tests skip, except under CI (CI=true), where they fail.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/print/pdf_pages.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/qt_printer_device.h"
#include "support/scoped_env.h"

namespace quillet::test {
namespace {

constexpr const char* kQueue = "QTEST";

// cupsd serving the queue from `folder` on `folder`/cups.sock, in the
// foreground as a child of the test; stopped by the test or when it goes.
class TPrivateCups {
 public:
  explicit TPrivateCups(const QString& folder) : folder_(folder) {}
  ~TPrivateCups() { Stop(); }
  TPrivateCups(const TPrivateCups&) = delete;
  TPrivateCups& operator=(const TPrivateCups&) = delete;

  static QString Program() { return QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin"}); }
  QString Socket() const { return folder_ + "/cups.sock"; }
  QString Spool() const { return folder_ + "/spool"; }

  // Empty when it serves the queue, else why not.
  std::string Start() {
    QDir dir(folder_);
    for (const char* sub : {"spool/temp", "log", "cache", "state", "ppd"}) dir.mkpath(sub);
    if (!QFile::exists(folder_ + "/ppd/" + kQueue + ".ppd") &&
        !QFile::copy(QUILLET_FIXTURES_DIR "/printing/pdf_queue.ppd", folder_ + "/ppd/" + kQueue + ".ppd"))
      return "cannot copy the PPD";
    Write("cups-files.conf", "FileDevice Yes\nServerRoot " + folder_ + "\nStateDir " + folder_ + "/state\nCacheDir " +
                                 folder_ + "/cache\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\nRequestRoot " +
                                 Spool() + "\nTempDir " + Spool() + "/temp\nAccessLog " + folder_ +
                                 "/log/access_log\nErrorLog " + folder_ + "/log/error_log\nPageLog " + folder_ +
                                 "/log/page_log\n");
    Write("cupsd.conf", "Listen " + Socket() +
                            "\nBrowsing Off\nWebInterface No\nPreserveJobHistory Yes\nPreserveJobFiles Yes\n"
                            "DefaultAuthType None\n<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow all\n"
                            "</Limit>\n</Policy>\n");
    if (!QFile::exists(folder_ + "/printers.conf"))
      Write("printers.conf", QString("<Printer ") + kQueue +
                                 ">\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\nShared No\n</Printer>\n");
    cupsd_.setProgram(Program());
    cupsd_.setArguments({"-f", "-c", folder_ + "/cupsd.conf", "-s", folder_ + "/cups-files.conf"});
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start();
    if (!cupsd_.waitForStarted(10000)) return "cupsd does not start";
    for (int wait = 0; wait < 100; ++wait) {
      if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, kQueue, nullptr)) {
        cupsFreeDests(1, dest);
        return {};
      }
      if (cupsd_.state() == QProcess::NotRunning) break;
      QThread::msleep(100);
    }
    return "cupsd does not serve the queue: " + cupsd_.readAll().toStdString();
  }
  void Stop() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
    cupsd_.waitForFinished(10000);
  }

 private:
  void Write(const char* name, const QString& text) {
    QFile file(folder_ + "/" + name);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  }

  QString folder_;
  QProcess cupsd_;
};

// A job of the queue as the print system keeps it.
struct TQueuedJob {
  int Id = 0;
  std::string Title, Media;
  int Copies = 1;
};

std::vector<TQueuedJob> QueuedJobs() {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
  std::vector<TQueuedJob> queued;
  for (int i = 0; i < count; ++i) {
    TQueuedJob& job = queued.emplace_back();
    job.Id = jobs[i].id;
    job.Title = jobs[i].title ? jobs[i].title : "";
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 (std::string("ipp://localhost/printers/") + kQueue).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.Id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
      if (ipp_attribute_t* media = ippFindAttribute(response, "media", IPP_TAG_ZERO))
        job.Media = ippGetString(media, 0, nullptr);
      if (ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        job.Copies = ippGetInteger(copies, 0);
      ippDelete(response);
    }
  }
  cupsFreeJobs(count, jobs);
  return queued;
}

class PrintQueuePeer : public testing::Test {
 protected:
  void SetUp() override {
    if (TPrivateCups::Program().isEmpty()) {
      if (InCi()) FAIL() << "cupsd (cups-daemon) is missing";
      GTEST_SKIP() << "cupsd (cups-daemon) is not installed";
    }
    ASSERT_TRUE(dir.isValid());
    // The print system the process talks to, Qt's printer support included.
    server = std::make_unique<TScopedEnv>("CUPS_SERVER", cups.Socket().toStdString());
    cupsSetServer(nullptr);
    const std::string failed = cups.Start();
    ASSERT_EQ(failed, "");
  }
  void TearDown() override { cupsSetServer(nullptr); }

  // One page with a line of text.
  static void PrintPage(TQtPrinterDevice& printer, const std::string& title) {
    printer.BeginDoc(title);
    TCanvas& canvas = printer.Canvas();
    canvas.Font().Name = "Arial";
    canvas.Font().SetSize(12);
    canvas.TextOutA(100, 100, title);
    printer.EndDoc();
  }
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

  QTemporaryDir dir;
  QTemporaryDir system;
  // The device's own temporary files go to a folder of the test's.
  TScopedEnv tmp{"TMPDIR", dir.path().toStdString()};
  TPrivateCups cups{system.path()};
  std::unique_ptr<TScopedEnv> server;
};

// A print to a file and then one to the queue: the second reaches the print
// system, on A5 turned as the device was set, in two copies, and nothing is
// written beside the file of the first; the spooled document's page is A5
// turned.
TEST_F(PrintQueuePeer, AFileThenTheQueueEachJobGoesWhereItIsSent) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdfinfo");
  TQtPrinterDevice printer;
  const QString file = dir.filePath("step1-file.pdf");
  printer.SetDestination({"", file.toStdString()});
  PrintPage(printer, "to the file");
  ASSERT_EQ(Files(), QStringList{"step1-file.pdf"});
  EXPECT_TRUE(QueuedJobs().empty());

  printer.SetDestination({kQueue, ""});
  EXPECT_FALSE(printer.PrintsToFile());
  printer.SetPaper({148, 210});
  printer.SetLandscape(true);
  printer.SetCopies(2);
  PrintPage(printer, "to the queue");
  EXPECT_EQ(Files(), QStringList{"step1-file.pdf"});
  EXPECT_TRUE(printer.Printer().outputFileName().isEmpty());
  const std::vector<TQueuedJob> jobs = QueuedJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Title, "to the queue");
  EXPECT_EQ(jobs[0].Media, "A5");
  EXPECT_EQ(jobs[0].Copies, 2);
  const auto sizes = PdfPageSizes(cups.Spool() + QString("/d%1-001").arg(jobs[0].Id, 5, 10, QChar('0')));
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].first, 595, 1);
  EXPECT_NEAR(sizes[0].second, 420, 1);
}

// The print system stopped after the queue was chosen: the job's end says
// so with the system's words, naming the queue. Still stopped, the queue
// cannot be chosen. Started again, it holds no job, and the device left no
// file of its own behind.
TEST_F(PrintQueuePeer, AJobThatDoesNotReachThePrintSystemIsReported) {
  TQtPrinterDevice printer;
  printer.SetDestination({kQueue, ""});
  cups.Stop();
  try {
    PrintPage(printer, "refused");
    ADD_FAILURE() << "no error";
  } catch (const EPrinterError& e) {
    EXPECT_EQ(e.Reason, EPrinterError::perRefused);
    EXPECT_EQ(e.PrinterName, kQueue);
    EXPECT_STRNE(e.what(), "");
  }
  EXPECT_FALSE(printer.Printing());
  try {
    printer.SetDestination({kQueue, ""});
    ADD_FAILURE() << "no error";
  } catch (const EPrinterError& e) {
    EXPECT_EQ(e.Reason, EPrinterError::perNoPrinter);
  }
  ASSERT_EQ(cups.Start(), "");
  EXPECT_TRUE(QueuedJobs().empty());
  EXPECT_TRUE(Files().isEmpty());
}

}  // namespace
}  // namespace quillet::test
