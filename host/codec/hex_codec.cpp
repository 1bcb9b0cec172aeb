/*
 * Turns bytes into upper-case hexadecimal and back. DecodeHexText returns the index of the first
 * bad character so each caller can raise its own error.
 */
#include "host/codec/hex_codec.h"

#include "platform/core/arith.h"
#include "platform/core/hex_text.h"

namespace quillet {

std::string StrToHex(std::string_view source) { return BytesToHex(source); }

std::string HexToStr(std::string_view text) {
  std::string out((text.size() + 1) / 2, '\0');
  // The pair that holds the character, or the odd last digit alone.
  if (const size_t bad = DecodeHexText(text, reinterpret_cast<uint8_t*>(out.data())); bad != std::string_view::npos)
    ThrowInvalidInteger("$" + std::string(text.substr(bad - bad % 2, 2)));
  return out;
}

size_t DecodeHexText(std::string_view text, uint8_t* out) {
  const size_t pairs = text.size() / 2;
  const size_t decoded = HexToBytes(text, out);
  // Fewer pairs than expected means the next pair failed, and checking its first digit tells which
  // character is bad: "0AZ1" gives 2.
  if (decoded < pairs) return 2 * decoded + (HexDigitValue(text[2 * decoded]) < 0 ? 0 : 1);
  if (text.size() % 2 != 0) {
    const int last = HexDigitValue(text.back());
    if (last < 0) return text.size() - 1;
    out[pairs] = static_cast<uint8_t>(last);
  }
  return std::string_view::npos;
}

std::string_view TrimHostText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace quillet
