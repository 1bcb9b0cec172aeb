#pragma once
// Integer arithmetic and number text as the platform does it.
#include <climits>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillet {

// Text that does not convert to the number it should hold.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// EConvertError "'<text>' is not a valid integer value"; the text is
// substituted as it is, never used as a format.
[[noreturn]] void ThrowInvalidInteger(std::string_view text);

// a * b / c with a 64-bit intermediate, rounded to nearest with halves away
// from zero. The caller guards c == 0; here it answers -1 as the platform does.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// A real number rounded half to even, saturated to 32 bits.
int32_t RoundToInt32(double value);

// A 64-bit length back in 32 bits, saturated.
constexpr int32_t Clamp32(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// Decimal integer with an optional sign; the whole text must be the number.
// Parsed in 64 bits and range-checked, so overflow is a failure, not a wrap.
std::optional<int64_t> ParseInt64(std::string_view s);
std::optional<int32_t> ParseInt32(std::string_view s);
// The platform's string-to-integer conversion: an optional sign, then
// decimal digits, or "$" and up to eight hexadecimal digits, whose value is
// taken as a 32-bit pattern ("$80000005" is a system colour). Anything else,
// or a decimal number outside 32 bits, is no integer.
std::optional<int32_t> StrToIntOpt(std::string_view s);

std::string IntToStr(int64_t v);
// The same text appended to out, for writers that build long texts number
// by number.
void AppendInt(std::string& out, int64_t v);
// Upper-case hexadecimal, zero-padded to at least `digits`.
std::string IntToHex(uint64_t v, int digits);

}  // namespace quillet
