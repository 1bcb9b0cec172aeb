#pragma once
// Texts crossing the bus, UTF-8 there: a text the bus cannot carry whole
// (beyond its message limit, or holding a NUL, where the bus library would
// end the string) is refused rather than cut. The control itself refuses a
// text its documents' code page cannot hold.
#include <QString>
#include <QStringView>

namespace quillet {

// The longest message the bus carries. A peer that sends a longer one is
// disconnected by the bus daemon, so the control never sends one.
inline constexpr qint64 kBusMessageLimit = qint64{1} << 27;
// Room for a message's header and its other arguments beside one text.
inline constexpr qint64 kBusMessageReserve = 64 * 1024;
inline constexpr qint64 kBusTextLimit = kBusMessageLimit - kBusMessageReserve;

// Bytes of the text's UTF-8 form, counted without making it.
qint64 Utf8Length(QStringView text);

// EBusError kBusErrorTooLarge when a text of that many UTF-8 bytes is
// longer than the limit.
void CheckBusTextLength(qint64 utf8Bytes, qint64 limit = kBusTextLimit);

// EBusError kBusErrorTooLarge when the text's UTF-8 form is longer than the
// limit, kBusErrorFailed when it holds a NUL.
void CheckBusText(QStringView text, qint64 limit = kBusTextLimit);

}  // namespace quillet
