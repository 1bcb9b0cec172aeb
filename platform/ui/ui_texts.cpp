/*
 * Translates program texts under one context and matches untranslated messages against registered
 * patterns. AddMessagePatterns turns each source with placeholders into an anchored expression and
 * keeps it in a process-wide list. TranslateMessage first tries the whole message. Failing that,
 * it takes the matching pattern with the most literal text, translates the captured parts the same
 * way and puts them into that pattern's translation.
 */
#include "platform/ui/ui_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <vector>

namespace quillet {

namespace {

struct TMessagePattern {
  const char* source;
  QRegularExpression match;  // the whole message, one group per part put in
  qsizetype literalLength;   // the more of its own text, the surer a match
};

// A placeholder is a percent sign followed by a digit from 1 to 9, or by s or d.
const QRegularExpression& Placeholder() {
  static const QRegularExpression placeholder(QStringLiteral("%[1-9sd]"));
  return placeholder;
}

// The list is process-wide and only appended to: AddMessagePatterns fills it and
// TranslateMessageText reads it.
std::vector<TMessagePattern>& Patterns() {
  static std::vector<TMessagePattern> patterns;
  return patterns;
}

// QCoreApplication::translate returns the source unchanged when no installed translation has it,
// and callers compare against the source to detect that case.
QString Translated(const QString& source) {
  const QByteArray utf8 = source.toUtf8();
  return QCoreApplication::translate(kUiTextContext, utf8.constData());
}

// The translation of a pattern with the parts put in: "%1".."%9" by number,
// "%s" and "%d" one after the other.
QString PutIn(const QString& translation, const QStringList& parts) {
  QString result;
  qsizetype next = 0, from = 0;
  for (auto it = Placeholder().globalMatch(translation); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    result += translation.mid(from, m.capturedStart() - from);
    const QChar kind = m.captured().at(1);
    // Numbered placeholders take part n-1, and the others take the next part in turn: "%2 of %1"
    // with parts {a, b} gives "b of a". A placeholder with no matching part, such as "%3" with two
    // parts, stays as written.
    const qsizetype index = kind.isDigit() ? kind.digitValue() - 1 : next++;
    result += index < parts.size() ? parts[index] : m.captured();
    from = m.capturedEnd();
  }
  return result + translation.mid(from);
}

QString TranslateMessageText(const QString& message) {
  const QString whole = Translated(message);
  if (whole != message) return whole;
  const TMessagePattern* best = nullptr;
  QRegularExpressionMatch bestMatch;
  for (const TMessagePattern& pattern : Patterns()) {
    QRegularExpressionMatch m = pattern.match.match(message);
    // The pattern with the longest literal text wins; on a tie, the pattern registered first is
    // kept.
    if (m.hasMatch() && (!best || pattern.literalLength > best->literalLength)) {
      best = &pattern;
      bestMatch = std::move(m);
    }
  }
  if (!best) return message;
  const QString translation = Translated(QString::fromUtf8(best->source));
  if (translation == QString::fromUtf8(best->source)) return message;
  QStringList parts;
  // A pattern has text of its own, so each part is shorter than the message.
  for (int i = 1; i <= bestMatch.lastCapturedIndex(); ++i) parts << TranslateMessageText(bestMatch.captured(i));
  return PutIn(translation, parts);
}

}  // namespace

std::string UiText(std::string_view source) { return QUiText(source).toStdString(); }

QString QUiText(std::string_view source) {
  return Translated(QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())));
}

std::string TranslateMessage(std::string_view message) {
  return TranslateMessageText(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))).toStdString();
}

void AddMessagePatterns(std::span<const char* const> sources) {
  for (const char* source : sources) {
    const QString text = QString::fromUtf8(source);
    QString expression = QStringLiteral("^");
    qsizetype from = 0, literal = 0;
    for (auto it = Placeholder().globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      // Each placeholder becomes a capture group: "Cannot open %1" matches a whole message that
      // starts with "Cannot open " followed by one group, and its literal length is 12.
      expression += QRegularExpression::escape(text.mid(from, m.capturedStart() - from)) + QStringLiteral("(.*)");
      literal += m.capturedStart() - from;
      from = m.capturedEnd();
    }
    expression += QRegularExpression::escape(text.mid(from)) + QStringLiteral("$");
    literal += text.size() - from;
    // A pattern of parts alone would take every message.
    if (literal == 0) continue;
    // DotMatchesEverythingOption lets a part span line breaks.
    Patterns().push_back(
        {source, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption), literal});
  }
}

}  // namespace quillet
