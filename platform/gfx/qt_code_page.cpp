/*
 * Converts text between Qt strings, UTF-8 and the system code page (through code_page.h); a font
 * name is taken as UTF-8 when its bytes are well-formed UTF-8, otherwise as the system code page.
 */
#include "platform/gfx/qt_code_page.h"

namespace quillet {

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
    // 11110xxx is 4; a stray continuation byte or 0xF8 and above gives 0 and fails the check.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    if (n == 2 && b < 0xC2) return false;  // overlong
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

QString ToQString(TUtf8View utf8) {
  return QString::fromUtf8(utf8.Bytes().data(), static_cast<qsizetype>(utf8.Bytes().size()));
}

QString AnsiToQString(std::string_view ansi) {
  const std::u16string units = MultiByteToWideChar(CP_ACP, ansi);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string QStringToAnsi(const QString& text) {
  return WideCharToMultiByte(CP_ACP, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                         static_cast<size_t>(text.size())));
}

QString FontNameToQString(std::string_view name) {
  return IsUtf8(name) ? ToQString(TUtf8View(name)) : AnsiToQString(name);
}

}  // namespace quillet
