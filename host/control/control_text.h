#pragma once
// Texts at the control's boundary: the host's are Unicode (QString), the
// documents' and the record's are 8-bit in the system code page. A text the
// code page cannot hold is refused, never stored with "?" in place of its
// characters.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

#include "host/codec/host_error.h"

namespace quillet {

// Text of the control, in the system code page, for the host. Bytes that are
// no character of the code page become U+FFFD.
QString AnsiToControlText(std::string_view ansi);

// A text of the host's in the system code page; EControlTextError naming
// the first character the code page cannot hold.
std::string ControlTextToAnsi(QStringView text);

}  // namespace quillet
