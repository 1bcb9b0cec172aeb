/*
 * Converts texts between the host's QString and bytes in the system code page, in both directions,
 * with a shortcut for pure ASCII. Toward the code page, a conversion that reports a loss is redone
 * one character or surrogate pair at a time, so that EControlTextError can name the first one that
 * fails, with its code point in hexadecimal. An unpaired surrogate gets a message of its own, and
 * a loss that no single character shows gets a general one.
 */
#include "host/control/control_text.h"

#include <algorithm>

#include "platform/core/code_page.h"

namespace quillet {

QString AnsiToControlText(std::string_view ansi) {
  // Document texts of the host's are mostly hexadecimal: ASCII is Latin-1.
  if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(ansi.data(), static_cast<qsizetype>(ansi.size()));
  // Any byte of 0x80 or above sends the whole text through the code page.
  const std::u16string wide = MultiByteToWideChar(CP_ACP, ansi);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string ControlTextToAnsi(QStringView text) {
  // Units below 0x80 are never surrogates and each becomes one Latin-1 byte, so this path never
  // raises.
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<size_t>(latin1.size()));
  }
  // A view over the text's own units, not a copy; substr below slices it the same way.
  const std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  bool lost = false;
  std::string ansi = WideCharToMultiByte(CP_ACP, wide, &lost);
  if (!lost) return ansi;
  // Name the first character that did not fit, converting one at a time.
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A pair only when a low surrogate follows: a lone one is named itself.
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    bool charLost = false;
    // Only the loss flag is kept. A surrogate pair is converted as one, so its character is judged
    // whole.
    WideCharToMultiByte(CP_ACP, wide.substr(static_cast<size_t>(i), static_cast<size_t>(n)), &charLost);
    if (charLost) {
      const char32_t code = n == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
      // Upper-case hexadecimal, at least four digits: é (0xE9) gives 00E9, and a pair that
      // combines to 0x1F600 gives 1F600.
      const QString unit = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
      // Half of a pair is no character to show.
      if (n == 1 && text[i].isSurrogate())
        throw EControlTextError(
            QStringLiteral("文本含有不成对的代理码元 U+%1，它不是字符。没有做任何修改。").arg(unit).toStdString(),
            QStringLiteral("The text holds the unpaired surrogate U+%1").arg(unit).toStdString());
      // mid takes both units of a pair, so the message shows the whole character.
      const QString character = text.mid(i, n).toString();
      throw EControlTextError(QStringLiteral("字符“%1”（U+%2）无法保存在文档的代码页 %3 中。没有做任何修改。")
                                  .arg(character, unit)
                                  .arg(GetACP())
                                  .toStdString(),
                              QStringLiteral("The character \"%1\" (U+%2) cannot be kept in code page %3")
                                  .arg(character, unit)
                                  .arg(GetACP())
                                  .toStdString());
    }
    // Together with the loop's ++i, this steps past both units of a pair.
    i += n - 1;
  }
  // Reached when the whole text reported a loss yet each character converted alone did not.
  throw EControlTextError(QStringLiteral("文本无法保存在文档的代码页 %1 中。没有做任何修改。").arg(GetACP()).toStdString(),
                          QStringLiteral("The text cannot be kept in code page %1").arg(GetACP()).toStdString());
}

}  // namespace quillet
