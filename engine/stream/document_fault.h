#pragma once
// Why a stored document (a document file, the text of a record or of a host)
// does not read, so that whoever tells the user can say so in their words.
// The messages of these errors are for developers.
#include <cstdint>
#include <string>

#include "platform/core/stream.h"

namespace quillet {

enum class TDocumentFault : uint8_t {
  dfUnreadable,    // the file cannot be opened or read; ErrorCode() says why
  dfEmpty,         // it holds no byte
  dfTruncated,     // it ends before the document does
  dfNotADocument,  // it is not the compressed document form at all
  dfTooLarge,      // it is that form, of a document beyond the largest taken
  dfDamaged,       // it is that form, but what it holds does not read
};

class EDocumentReadError : public EStreamError {
 public:
  EDocumentReadError(TDocumentFault fault, const std::string& message, int errorCode = 0)
      : EStreamError(message, errorCode), fault_(fault) {}
  TDocumentFault Fault() const { return fault_; }

 private:
  TDocumentFault fault_;
};

// The document a compressed form holds, read from source's position to its
// end, uncompressed and positioned at 0. Raises EDocumentReadError: dfEmpty
// when source has no byte left, dfUnreadable when reading it failed, else
// the compressed form's own fault.
TMemoryStream UnCompressDocument(TStream& source);

// The same from a document file; dfUnreadable when it cannot be opened.
TMemoryStream ReadDocumentFile(const std::string& fileName);

}  // namespace quillet
