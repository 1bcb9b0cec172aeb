/*
 * Converts between QString and either UTF-8 views or text in the system's ANSI code page (CP_ACP);
 * the ANSI conversions go through UTF-16 code units, which QString stores, and count lengths in
 * those units.
 */
#include "platform/ui/qt_code_page.h"

namespace quillet {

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

}  // namespace quillet
