#pragma once
// The hexadecimal digits' fast codec: bytes to digit pairs and back, looked
// up two digits at a time in constant tables, never allocating per byte.
// Lenient and without errors of its own; the host's form of the text, with
// its odd last digit and its error, is host/codec/hex_codec.h over this.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// Writes 2 * size upper-case digits to out, most significant digit first.
void BytesToHex(const uint8_t* bytes, size_t size, char* out);
std::string BytesToHex(std::string_view bytes);

// Decodes text.size() / 2 digit pairs (either case) into out and answers how
// many bytes it wrote: all of them, or the index of the first pair that holds
// a character that is not a hexadecimal digit. An odd last digit is left to
// the caller.
size_t HexToBytes(std::string_view text, uint8_t* out);

// 0-15 for a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c);

}  // namespace quillet
