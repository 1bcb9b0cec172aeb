#pragma once
// The XML import's parse tree and its tolerant parser: one forward pass that
// never fails and stops quietly at markup it cannot finish. Text is 8-bit in
// the system code page; only the Unicode elements named in the tree get
// UTF-16 text. A file written in UTF-8 or UTF-16 is read as UTF-8: then every
// element keeps its text in UTF-16 too, and names and text are turned into
// the system code page (xml_source.h).
#include <string>
#include <string_view>
#include <vector>

#include "interchange/xml/xml_tag.h"

namespace quillet {

class TStream;

class TXMLTree : public TXMLTag {
 public:
  explicit TXMLTree(std::string encoding);

  // Given at creation; an XML declaration's "encoding" replaces it.
  std::string Encoding;
  // The folder picture file names are resolved against, set by the caller.
  std::string BaseFilePath;
  // The text Parse reads is UTF-8 rather than the system code page's.
  bool Utf8 = false;

  // Elements whose text is decoded to UTF-16 (WValue), by name without
  // regard to case.
  void AddUnicodeElement(std::string name) { unicodeElements_.push_back(std::move(name)); }
  bool IsUnicodeElement(std::string_view name) const;
  const std::vector<std::string>& UnicodeElements() const { return unicodeElements_; }

  // Every byte from the stream's position to its end, parsed in the
  // encoding its byte order mark or declaration names (Encoding when it
  // declares none); EXMLEncodingError, with the tree untouched, for an
  // encoding the import does not read.
  void LoadFromStream(TStream& stream);
  // Replaces the tree's children, attributes and text with those of s.
  void Parse(std::string_view s);

 private:
  std::vector<std::string> unicodeElements_;
};

}  // namespace quillet
