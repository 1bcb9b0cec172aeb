#include "platform/gfx/qt_printer_device.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/core/stream.h"
#include "platform/gfx/print_queue.h"
#include "platform/gfx/qt_canvas.h"

namespace quillet {

namespace {

constexpr int kPdfResolution = 600;
constexpr qsizetype kMaxFileNameChars = 100;

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

// The job's output file cannot be made: its folder is missing, or it cannot
// be written there.
EPrinterError CannotCreate(const std::string& fileName) {
  const QFileInfo folder(QFileInfo(Q(fileName)).absolutePath());
  const bool missing = !folder.exists() || !folder.isDir();
  return EPrinterError("Cannot create file \"" + fileName + "\"",
                       missing ? EPrinterError::perFolderMissing : EPrinterError::perCannotWrite, fileName);
}

}  // namespace

std::string SafeFileName(const std::string& title) {
  QString name = Q(title);
  for (QChar& c : name) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c)) c = u'_';
  }
  qsizetype start = 0, end = name.size();
  auto trimmed = [](QChar c) { return c == u'.' || c.isSpace(); };
  while (start < end && trimmed(name[start])) ++start;
  while (end > start && trimmed(name[end - 1])) --end;
  name = name.mid(start, end - start);
  if (name.size() > kMaxFileNameChars) {
    qsizetype cut = kMaxFileNameChars;
    if (name[cut - 1].isHighSurrogate()) --cut;  // never half a character
    name.truncate(cut);
  }
  if (name.isEmpty()) return "document";
  return name.toUtf8().toStdString();
}

TQtPrinterDevice::TQtPrinterDevice() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  hasPrinter_ = !QPrinterInfo::defaultPrinter().isNull();
  UseFile(!hasPrinter_);
}

TQtPrinterDevice::~TQtPrinterDevice() { Abort(); }

void TQtPrinterDevice::UseFile(bool toFile) {
  if (toFile) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(kPdfResolution);
    printer_->setPageSize(QPageSize(QPageSize::A4));  // not the locale's, which may be Letter
  } else {
    printer_->setOutputFormat(QPrinter::NativeFormat);
    // The printer's engine takes over the last job's file name with the
    // other settings, and would write into that file rather than print.
    printer_->setOutputFileName(QString());
  }
  LayOutPage();
}

void TQtPrinterDevice::LayOutPage() {
  // A new format or printer brings its own layout: the sheet is turned
  // again. The printable area as large as the device allows: a PDF page has
  // no unprintable border; a printer keeps its own (which turns with the
  // sheet).
  QPageLayout layout = printer_->pageLayout();
  layout.setOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
  layout.setMargins(layout.minimumMargins());
  printer_->setPageLayout(layout);
  printer_->setFullPage(false);
  canvas_.reset();
}

void TQtPrinterDevice::SetLandscape(bool landscape) {
  if (Printing()) throw EPrinterError("Printing in progress");
  landscape_ = landscape;
  LayOutPage();
}

TPaperSize TQtPrinterDevice::Paper() const {
  const QSizeF size = printer_->pageLayout().pageSize().size(QPageSize::Millimeter);
  return {size.width(), size.height()};
}

void TQtPrinterDevice::SetPaper(const TPaperSize& paper) {
  if (Printing()) throw EPrinterError("Printing in progress");
  if (!(paper.WidthMM > 0 && paper.HeightMM > 0)) return;
  // A size the printer knows by name is asked for by that name; a printer
  // keeps its paper when it has none of that size.
  printer_->setPageSize(
      QPageSize(QSizeF(paper.WidthMM, paper.HeightMM), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
  LayOutPage();
}

void TQtPrinterDevice::SetOutputFileName(const std::string& fileName) {
  if (Printing()) throw EPrinterError("Printing in progress");
  const bool wasFile = PrintsToFile();
  outputFileName_ = fileName;
  if (PrintsToFile() != wasFile) UseFile(PrintsToFile());
}

bool TQtPrinterDevice::PrintsToFile() const { return !outputFileName_.empty() || !hasPrinter_; }

std::string TQtPrinterDevice::TargetFileName(const std::string& title) const {
  if (!outputFileName_.empty()) return outputFileName_;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return QDir(folder).filePath(Q(SafeFileName(title) + ".pdf")).toUtf8().toStdString();
}

TPrintDestination TQtPrinterDevice::Destination(const std::string& title) const {
  if (PrintsToFile()) return {"", TargetFileName(title)};
  return {printer_->printerName().toUtf8().toStdString(), ""};
}

void TQtPrinterDevice::SetDestination(const TPrintDestination& destination) {
  if (!destination.OutputFileName.empty()) {
    SetOutputFileName(destination.OutputFileName);
    return;
  }
  const std::string& name = destination.PrinterName;
  if (name.empty()) return;
  if (Printing()) throw EPrinterError("Printing in progress");
  // A printer that has gone, or a print system that does not answer, is
  // said so: the job goes nowhere else.
  const auto missing = [&name] {
    return EPrinterError("Printer \"" + name + "\" is not available", EPrinterError::perNoPrinter, {}, name);
  };
  if (QPrinterInfo::printerInfo(Q(name)).isNull()) throw missing();
  outputFileName_.clear();
  UseFile(false);
  printer_->setPrinterName(Q(name));
  hasPrinter_ = printer_->outputFormat() == QPrinter::NativeFormat;
  if (!hasPrinter_ || printer_->printerName() != Q(name)) {
    UseFile(!hasPrinter_);
    throw missing();
  }
  LayOutPage();
}

int32_t TQtPrinterDevice::PixelsPerInchX() const { return printer_->logicalDpiX(); }
int32_t TQtPrinterDevice::PixelsPerInchY() const { return printer_->logicalDpiY(); }
int32_t TQtPrinterDevice::PageWidth() const { return Round(printer_->pageRect(QPrinter::DevicePixel).width()); }
int32_t TQtPrinterDevice::PageHeight() const { return Round(printer_->pageRect(QPrinter::DevicePixel).height()); }
int32_t TQtPrinterDevice::PhysicalWidth() const { return Round(printer_->paperRect(QPrinter::DevicePixel).width()); }
int32_t TQtPrinterDevice::PhysicalHeight() const { return Round(printer_->paperRect(QPrinter::DevicePixel).height()); }
int32_t TQtPrinterDevice::PhysicalOffsetX() const {
  return Round(printer_->pageRect(QPrinter::DevicePixel).left() - printer_->paperRect(QPrinter::DevicePixel).left());
}
int32_t TQtPrinterDevice::PhysicalOffsetY() const {
  return Round(printer_->pageRect(QPrinter::DevicePixel).top() - printer_->paperRect(QPrinter::DevicePixel).top());
}
bool TQtPrinterDevice::CanCopy() const { return printer_->supportsMultipleCopies(); }

TCanvas& TQtPrinterDevice::Canvas() {
  // A canvas keeps the resolution it was made with; settings changed through
  // Printer() may have changed the device's.
  if (!canvas_ || (!Printing() && (canvas_->PixelsPerInchX() != printer_->logicalDpiX() ||
                                   canvas_->PixelsPerInchY() != printer_->logicalDpiY()))) {
    canvas_ = std::make_unique<TQtCanvas>(*printer_);
    canvas_->SetDrawingEnabled(false);
  }
  return *canvas_;
}

void TQtPrinterDevice::DoBeginDoc() {
  printer_->setDocName(Q(Title()));
  printer_->setCopyCount(Copies());
  printer_->setCollateCopies(Collate());
  if (PrintsToFile()) {
    // Made here, so that the PDF gets the mode any new file of the user's
    // gets (QPrinter's own would be private) and a file it replaces keeps
    // its own.
    jobFile_ = TargetFileName(Title());
    const int fd = CreateReplacement(jobFile_, target_, partial_);
    if (fd < 0) {
      partial_.clear();
      throw CannotCreate(jobFile_);
    }
    ::close(fd);
    printer_->setOutputFileName(Q(partial_));
  } else {
    // The printer's engine writes the job into this file, from which it is
    // queued with the print system's answer heard (print_queue.h).
    QTemporaryFile spool(QDir::temp().filePath(QStringLiteral("quillet-print-XXXXXX")));
    spool.setAutoRemove(false);
    if (!spool.open()) throw EPrinterError("Cannot create a temporary file for the print job");
    spool_ = spool.fileName().toUtf8().toStdString();
    spool.close();
    printer_->setOutputFileName(spool.fileName());
  }
  Canvas();
  canvas_->SetDrawingEnabled(true);
  if (!canvas_->Painter().isActive()) {
    canvas_->SetDrawingEnabled(false);
    const bool toFile = PrintsToFile();
    EndJobFiles();
    if (toFile) throw CannotCreate(jobFile_);
    throw EPrinterError("Printer selected is not valid");
  }
}

void TQtPrinterDevice::DoNewPage() {
  if (!printer_->newPage()) throw EPrinterError("Cannot start a new page on the printer");
}

void TQtPrinterDevice::DoEndDoc() {
  canvas_->EndPaint();
  canvas_->SetDrawingEnabled(false);
  const bool written = printer_->printerState() != QPrinter::Error;
  if (!spool_.empty()) {
    try {
      if (!written) throw EPrinterError("Printer selected is not valid");
      const TQueueJob job{Title(), printer_->pageLayout().pageSize().key().toStdString(), Copies(), Collate(),
                          Sides()};
      QueuePdf(printer_->printerName().toUtf8().toStdString(), spool_, job);
    } catch (...) {
      EndJobFiles();
      throw;
    }
    EndJobFiles();
    return;
  }
  std::error_code ec;
  if (written) std::filesystem::rename(partial_, target_, ec);
  if (!written || ec) {
    EndJobFiles();
    throw CannotCreate(jobFile_);
  }
  partial_.clear();
  EndJobFiles();
}

void TQtPrinterDevice::DoAbort() noexcept {
  printer_->abort();  // a printer cancels the job; its files are removed below
  canvas_->EndPaint();
  canvas_->SetDrawingEnabled(false);
  EndJobFiles();
}

std::string TQtPrinterDevice::Sides() const {
  switch (printer_->duplex()) {
    case QPrinter::DuplexNone: return "one-sided";
    case QPrinter::DuplexAuto: return landscape_ ? "two-sided-short-edge" : "two-sided-long-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
  }
  return {};
}

void TQtPrinterDevice::EndJobFiles() noexcept {
  std::error_code ec;
  for (std::string* file : {&partial_, &spool_}) {
    if (file->empty()) continue;
    std::filesystem::remove(*file, ec);
    file->clear();
  }
  // Outside a job the QPrinter names no file of a job: none for a printer,
  // which would write into it rather than print; the file printed for a PDF.
  try {
    if (!PrintsToFile()) printer_->setOutputFileName(QString());
    else if (!jobFile_.empty()) printer_->setOutputFileName(Q(jobFile_));
  } catch (...) {
    // Out of memory: the next job names its own file all the same.
  }
}

}  // namespace quillet
