#pragma once
// Bytes as the host's hexadecimal text and back, the form in which documents
// cross the database field and the automation interface: the checks and
// errors a host sees, over the digit codec of platform/core/hex_text.h. The
// document text, seal bitmaps and the automation members all share this pair.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// Two upper-case digits per byte.
std::string StrToHex(std::string_view source);

// Digit pairs of either case to bytes; an odd last digit is read as one byte
// (0-15). A character that is not a hexadecimal digit raises EConvertError
// "'$XY' is not a valid integer value" with the offending pair.
std::string HexToStr(std::string_view text);

// HexToStr into out, which holds (text.size() + 1) / 2 bytes, checking and
// decoding in one pass: npos, or the index of the first character that is
// not a hexadecimal digit (out is then partly written).
size_t DecodeHexText(std::string_view text, uint8_t* out);

// A host's text without the blanks and line breaks around it (spaces, tabs,
// CR and LF): the final line break a shell or an editor adds to a file is
// not part of what it holds.
std::string_view TrimHostText(std::string_view text);

}  // namespace quillet
