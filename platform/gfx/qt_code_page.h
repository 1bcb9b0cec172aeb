#pragma once
// Qt's texts where they meet UTF-8 and the documents' code page: every text
// a widget shows or gives that is document text crosses here, so that no
// code-page bytes are read as UTF-8 or the other way round.
#include <QString>
#include <string>
#include <string_view>

#include "platform/core/code_page.h"

namespace quillet {

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view s);

QString ToQString(TUtf8View utf8);
// Text in the system code page.
QString AnsiToQString(std::string_view ansi);
// In the system code page; characters it cannot hold become "?".
std::string QStringToAnsi(const QString& text);
// A font's name: UTF-8 as the project and Qt name fonts, or in the system
// code page as documents name them; bytes that are not well-formed UTF-8
// are taken as the latter.
QString FontNameToQString(std::string_view name);

}  // namespace quillet
