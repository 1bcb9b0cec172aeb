#include "host/codec/document_text.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/stream/compressed_form.h"
#include "engine/stream/document_fault.h"
#include "host/codec/hex_codec.h"
#include "platform/core/code_page.h"
#include "platform/core/hex_text.h"
#include "platform/core/stream.h"

namespace quillet {

EDocumentTextError::EDocumentTextError(size_t position, std::string character, const std::string& message)
    : EConvertError(message), position_(position), character_(std::move(character)) {}

namespace {

// The digits' bytes, checked and decoded in one pass; `refuse(i)` raises for
// the character at index i when it is no hexadecimal digit.
template <class Refuse>
std::vector<uint8_t> DecodeDigits(std::string_view digits, Refuse&& refuse) {
  std::vector<uint8_t> bytes((digits.size() + 1) / 2);
  if (const size_t bad = DecodeHexText(digits, bytes.data()); bad != std::string_view::npos) refuse(bad);
  return bytes;
}

// The digits before it are one byte each: its place is its byte's.
std::string CharacterAt(std::string_view text, size_t i) {
  return std::string(text.substr(i, CharNextEx(CP_ACP, text, i) - i));
}

}  // namespace

void AfterSaveToStream2(TMemoryStream& stream) {
  CompressDVF(stream, TCompressionLevel::clDefault);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  std::vector<uint8_t> text(2 * bytes.size());
  BytesToHex(bytes.data(), bytes.size(), reinterpret_cast<char*>(text.data()));
  stream = TMemoryStream(std::move(text));
  stream.Seek(0, TSeekOrigin::soEnd);
}

void BeforeLoadFromStream2(TMemoryStream& stream) {
  const std::vector<uint8_t>& bytesOfText = stream.Bytes();
  const std::string_view text(reinterpret_cast<const char*>(bytesOfText.data()), bytesOfText.size());
  TMemoryStream source(DecodeDigits(text, [text](size_t i) {
    throw EDocumentTextError(i + 1, CharacterAt(text, i),
                             "'$" + std::string(text.substr(i - i % 2, 2)) + "' is not a valid integer value");
  }));
  // The document replaces the text whole, so no byte of a longer text is left behind it.
  stream = UnCompressDVF(source);
}

TMemoryStream ReadDocumentText(std::string_view text) {
  const std::string_view digits = TrimHostText(text);
  const auto first = static_cast<size_t>(digits.data() - text.data());
  TMemoryStream source(DecodeDigits(digits, [digits, first](size_t i) {
    std::string character = CharacterAt(digits, i);
    const std::u16string units = MultiByteToWideChar(CP_ACP, character);
    char code[16] = "U+FFFD";
    if (!units.empty()) std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(units.front()));
    throw EDocumentTextError(first + i + 1, std::move(character),
                             "The document text is not hexadecimal: character " + std::to_string(first + i + 1) +
                                 " (" + code + ") is not a hexadecimal digit");
  }));
  return UnCompressDocument(source);
}

}  // namespace quillet
