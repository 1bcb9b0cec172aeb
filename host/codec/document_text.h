#pragma once
// The document as the host stores and exchanges it: the hexadecimal text of
// the compressed form of its DVF stream.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/arith.h"
#include "platform/core/stream.h"

namespace quillet {

// A document text holding a character that is no hexadecimal digit.
// Position() is its place from 1 in the text as given, Character() its bytes
// in the system code page.
class EDocumentTextError : public EConvertError {
 public:
  EDocumentTextError(size_t position, std::string character, const std::string& message);
  size_t Position() const { return position_; }
  const std::string& Character() const { return character_; }

 private:
  size_t position_;
  std::string character_;
};

// The stream holds a DVF stream; afterwards it holds the hexadecimal text of
// its compressed form, positioned at its end (the caller rewinds). Errors of
// the compression propagate and leave the stream as it was.
void AfterSaveToStream2(TMemoryStream& stream);

// The stream holds the hexadecimal text of a compressed document; afterwards
// it holds exactly the document, positioned at 0. A character that is not a
// hexadecimal digit raises EDocumentTextError (an EConvertError) with the
// conversion error's message; a text that is not a compressed
// document raises the compressed form's errors (EReadError,
// EDecompressionError). On any error the stream is left as it was.
void BeforeLoadFromStream2(TMemoryStream& stream);

// The document a host hands over as text (a member's argument, a file
// written from one), uncompressed and positioned at 0. Blanks and line
// breaks around the text (the final line break a shell or an editor adds,
// CR LF) are not part of it; inside it, every character is a hexadecimal
// digit. Raises EDocumentTextError for the first character that is not,
// EDocumentReadError (with its fault) for a text that is not a compressed
// document.
TMemoryStream ReadDocumentText(std::string_view text);

}  // namespace quillet
