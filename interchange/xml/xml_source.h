#pragma once
// The bytes of an XML document in the form its parser reads them: the text
// of the format's own files (GBK, whatever label they carry) as it is, in
// the system code page; text written in UTF-8 or UTF-16 as UTF-8, which the
// parser decodes to UTF-16 and to the system code page. A document whose
// encoding the import does not read is refused, not read as another.
#include <string>
#include <string_view>

#include "interchange/xml/xml_values.h"

namespace quillet {

// The document's declared encoding (or its byte order mark) names nothing
// the import reads. Encoding is the label as written.
class EXMLEncodingError : public EDocViewXMLError {
 public:
  explicit EXMLEncodingError(std::string encoding);
  std::string Encoding;
};

// A name or other text that the import keeps in the system code page (style
// and font names, tags, captions) holds a character that code page lacks.
// Text is the value, in UTF-8.
class EXMLUnheldTextError : public EDocViewXMLError {
 public:
  explicit EXMLUnheldTextError(std::string text);
  std::string Text;
};

struct TXMLSource {
  std::string Text;
  bool Utf8 = false;     // Text is UTF-8, else in the system code page
  std::string Encoding;  // the declared encoding, else the default label
};

// A byte order mark decides (UTF-8, UTF-16 either way); otherwise the XML
// declaration's encoding, or defaultEncoding when there is none: the
// default label and none are the system code page, as the format's files
// were written; "UTF-8" is UTF-8; GBK and its labels are code page 936 (as
// it is when that is the system code page, through UTF-8 otherwise); ASCII
// is every code page's. Anything else raises EXMLEncodingError, and so does
// "UTF-16" without a byte order mark.
TXMLSource ReadXMLSource(std::string bytes, std::string_view defaultEncoding);

}  // namespace quillet
