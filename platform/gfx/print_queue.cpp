/*
 * Turns the job's settings into print-system options, sends the PDF to the queue part of the
 * printer name, and returns the job number or raises EPrinterError.
 */
#include "platform/gfx/print_queue.h"

#include <cups/cups.h>

#include "platform/gfx/printer_device.h"

namespace quillet {

namespace {

// Owns the option array that cupsAddOption grows and frees it with its count when the scope ends,
// including when QueuePdf throws.
class TCupsOptions {
 public:
  TCupsOptions() = default;
  ~TCupsOptions() { cupsFreeOptions(count_, options_); }
  TCupsOptions(const TCupsOptions&) = delete;
  TCupsOptions& operator=(const TCupsOptions&) = delete;

  // cupsAddOption returns the new count and may move the array, so both are stored back.
  void Add(const char* name, const std::string& value) { count_ = cupsAddOption(name, value.c_str(), count_, &options_); }
  int Count() const { return count_; }
  cups_option_t* Options() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

}  // namespace

int32_t QueuePdf(const std::string& printerName, const std::string& pdfFile, const TQueueJob& job) {
  TCupsOptions options;
  if (!job.Media.empty()) options.Add("media", job.Media);
  if (job.Copies > 1) options.Add("copies", std::to_string(job.Copies));
  // Collation is only sent with more than one copy; a single copy has nothing to collate.
  if (job.Copies > 1 && job.Collate) options.Add("Collate", "True");
  if (!job.Sides.empty()) options.Add("sides", job.Sides);
  // The print system knows the queue, not the instance of its options.
  const std::string queue = printerName.substr(0, printerName.find('/'));
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdfFile.c_str(), job.Title.c_str(), options.Count(),
                                options.Options());
  // A job number above zero means the print system took the job.
  if (id > 0) return id;
  const char* answer = cupsLastErrorString();
  // An empty or missing answer falls back to a fixed message.
  throw EPrinterError(answer && *answer ? answer : "The print system did not take the job", EPrinterError::perRefused,
                      {}, printerName);
}

}  // namespace quillet
