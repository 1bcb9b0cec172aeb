/*
 * Reads a stored document into memory and turns every failure into an EDocumentReadError with a
 * TDocumentFault. Decompression faults keep their own fault; other stream errors become
 * dfUnreadable when they carry an error code and dfTruncated when they do not. ReadDocumentFile
 * opens the file, goes through UnCompressDocument, passes its errors on unchanged and maps a
 * failure to open or read the file to dfUnreadable.
 */
#include "engine/stream/document_fault.h"

#include "engine/stream/compressed_form.h"

namespace quillet {

TMemoryStream UnCompressDocument(TStream& source) {
  if (source.Remaining() <= 0) throw EDocumentReadError(TDocumentFault::dfEmpty, "The document is empty (0 bytes)");
  TMemoryStream document;
  try {
    document = UnCompressDVF(source);
  } catch (const EDecompressionError& e) {
    throw EDocumentReadError(e.Fault(), e.what());
  } catch (const EStreamError& e) {
    // The length field cut short, or the source failing under the reader.
    if (e.ErrorCode() != 0) throw EDocumentReadError(TDocumentFault::dfUnreadable, e.what(), e.ErrorCode());
    throw EDocumentReadError(TDocumentFault::dfTruncated, "The document ends inside its length field");
  }
  document.SetPosition(0);
  return document;
}

TMemoryStream ReadDocumentFile(const std::string& fileName) {
  try {
    TFileStream file(fileName, fmOpenRead);
    return UnCompressDocument(file);
  } catch (const EDocumentReadError&) {
    throw;
  } catch (const EStreamError& e) {
    throw EDocumentReadError(TDocumentFault::dfUnreadable, e.what(), e.ErrorCode());
  }
}

}  // namespace quillet
