#pragma once
// What the control's tests read out of document texts and hand to seals.
#include <QString>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/codec/document_text.h"
#include "platform/core/stream.h"
#include "tests/host/annotation/postil_test_support.h"

// A failed comparison shows the text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quillet::test {

// The document behind a hexadecimal document text, uncompressed.
inline std::string DecodedDocument(const std::string& text) {
  TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  BeforeLoadFromStream2(stream);
  return stream.AsString();
}
inline std::string DecodedDocument(const QString& text) { return DecodedDocument(text.toStdString()); }

// The lines of a stream, each ended by CR LF.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  return lines;
}

// Bytes as the host's run-length text: runs of up to 255 equal bytes.
inline std::string RunLengthText(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    size_t n = 1;
    while (i + n < bytes.size() && bytes[i + n] == bytes[i] && n < 255) ++n;
    for (unsigned v : {static_cast<unsigned>(static_cast<uint8_t>(bytes[i])), static_cast<unsigned>(n)}) {
      text += digits[v >> 4];
      text += digits[v & 15];
    }
    i += n;
  }
  return text;
}

// A seal picture as a host hands it over.
inline std::string SealText(int32_t width = 12, int32_t height = 8) {
  TMemoryStream file = BitmapFile(*SealBitmap(width, height));
  return RunLengthText(file.AsString());
}
inline QString SealHostText() { return QString::fromStdString(SealText()); }

}  // namespace quillet::test
