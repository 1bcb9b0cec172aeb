/*
 * Checks a text against what one bus message can carry before it is sent. The size is the text's
 * UTF-8 byte count, worked out from its UTF-16 units without encoding it. A text that is too long,
 * or that holds a NUL, ends in an EBusError and is never cut short.
 */
#include "app/dbus/bus_text.h"

#include "app/dbus/bus_errors.h"
#include "app/dbus/bus_names.h"

namespace quillet {
namespace {

[[noreturn]] void RefuseNul() {
  throw EBusError(kBusErrorFailed, QStringLiteral("文本中有 NUL 字符，总线无法传送。没有做任何修改。"),
                  QStringLiteral("The text holds a NUL character, which the bus cannot carry"));
}

}  // namespace

// Counts bytes per UTF-16 unit. For example, "aé€😀" gives 1 + 2 + 3 + 4 = 10: é (U+00E9) is below
// 0x800, € (U+20AC) is not, and the emoji's surrogate pair counts once as 4.
qint64 Utf8Length(QStringView text) {
  qint64 length = 0;
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = text[i].unicode();
    if (unit < 0x80) {
      length += 1;
    } else if (unit < 0x800) {
      length += 2;
    } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
      length += 4;
      // Skips the low surrogate just counted with its high one, so the pair is not counted again.
      ++i;
    } else {
      length += 3;  // a lone surrogate goes out as U+FFFD
    }
  }
  return length;
}

void CheckBusTextLength(qint64 utf8Bytes, qint64 limit) {
  if (utf8Bytes > limit)
    throw EBusError(kBusErrorTooLarge,
                    QStringLiteral("文本有 %1 字节，超过了一条总线消息能传送的 %2 字节。没有做任何修改。")
                        .arg(utf8Bytes)
                        .arg(limit),
                    QStringLiteral("The text is %1 bytes long, beyond the %2 bytes a bus message carries")
                        .arg(utf8Bytes)
                        .arg(limit));
}

void CheckBusText(QStringView text, qint64 limit) {
  // Each unit is at most three bytes: most texts pass without counting.
  if (text.size() * 3 > limit) CheckBusTextLength(Utf8Length(text), limit);
  // Runs after the length check, so a text that is both too long and holds a NUL is reported as
  // too large.
  if (text.contains(QChar(u'\0'))) RefuseNul();
}

}  // namespace quillet
