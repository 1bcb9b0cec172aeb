#pragma once
// UTF-16LE text held in bytes, as Unicode text items, the clipboard's
// CF_UNICODETEXT and iconv's output keep it: code unit i is bytes 2i (low)
// and 2i + 1 (high). An odd last byte is no unit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

inline size_t Utf16UnitCount(std::string_view bytes) { return bytes.size() / 2; }

// Code unit `index`, counted from 0; the caller keeps index below
// Utf16UnitCount(bytes). Item positions count from 1: pass position - 1.
inline char16_t Utf16UnitAt(std::string_view bytes, size_t index) {
  return static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * index]) |
                               (static_cast<uint8_t>(bytes[2 * index + 1]) << 8));
}

// Every whole code unit, appended to `out`.
inline void AppendUtf16Units(std::string_view bytes, std::u16string& out) {
  const size_t count = Utf16UnitCount(bytes);
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) out.push_back(Utf16UnitAt(bytes, i));
}

inline std::u16string Utf16Units(std::string_view bytes) {
  std::u16string units;
  AppendUtf16Units(bytes, units);
  return units;
}

}  // namespace quillet
