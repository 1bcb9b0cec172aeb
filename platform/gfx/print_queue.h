#pragma once
// Handing a finished PDF to a printer's queue of the print system (CUPS).
// QPrinter spools its jobs itself and drops the print system's answer, so a
// job the system refuses would be lost without a word; the printer device
// writes the job into a file and hands it over here instead.
#include <cstdint>
#include <string>

namespace quillet {

struct TQueueJob {
  std::string Title;
  std::string Media;  // the paper's name as the print system knows it ("A4", "A5")
  int32_t Copies = 1;
  bool Collate = false;
  std::string Sides;  // "one-sided", "two-sided-long-edge", "two-sided-short-edge"; empty: the queue's
};

// Queues the PDF file on the printer (a queue's name, "queue/instance" for an
// instance of it); the number of the job. A job the print system does not
// take raises EPrinterError perRefused with the system's words, naming the
// printer.
int32_t QueuePdf(const std::string& printerName, const std::string& pdfFile, const TQueueJob& job);

}  // namespace quillet
