// Every message the program can show a user, found in the sources as they
// stand (errors raised below the forms, message boxes, the error texts the
// program window reports) and put through the translation the program
// shows them with: each must read as Chinese. Messages to host programs on
// the bus or through the automation members are for their developers and
// stay out. The table of messages and what the user reads goes to
// shown_messages.txt in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <string>
#include <vector>

#include "host/control/control_texts.h"
#include "commands/resource_strings.h"
#include "platform/ui/ui_texts.h"
#include "support/foreign_words.h"

namespace quillet::test {
namespace {

struct Message {
  QString where;    // file:line
  QString pattern;  // its own text, with %1, %2... for the parts put in
};

// The text with comments blanked (string literals kept as they are).
QString WithoutComments(const QString& text) {
  QString out = text;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (out[i] == u'"' || out[i] == u'\'') {
      const QChar quote = out[i];
      for (++i; i < out.size() && out[i] != quote; ++i)
        if (out[i] == u'\\') ++i;
    } else if (out.mid(i, 2) == u"//") {
      while (i < out.size() && out[i] != u'\n') out[i++] = u' ';
    } else if (out.mid(i, 2) == u"/*") {
      while (i < out.size() && out.mid(i, 2) != u"*/") {
        if (out[i] != u'\n') out[i] = u' ';
        ++i;
      }
      if (i + 1 < out.size()) out[i] = out[i + 1] = u' ';
    }
  }
  return out;
}

// The end of the bracketed expression that starts after `open` at `from`.
qsizetype Closing(const QString& text, qsizetype from, QChar open, QChar close) {
  int depth = 1;
  for (qsizetype i = from; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'"' || c == u'\'') {
      for (++i; i < text.size() && text[i] != c; ++i)
        if (text[i] == u'\\') ++i;
    } else if (c == open) {
      ++depth;
    } else if (c == close && --depth == 0) {
      return i;
    }
  }
  return -1;
}

// The expression split at the top-level occurrences of `separator`.
QStringList SplitTop(const QString& expression, QChar separator) {
  QStringList parts;
  int depth = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i < expression.size(); ++i) {
    const QChar c = expression[i];
    if (c == u'"' || c == u'\'') {
      for (++i; i < expression.size() && expression[i] != c; ++i)
        if (expression[i] == u'\\') ++i;
    } else if (c == u'(' || c == u'{' || c == u'[') {
      ++depth;
    } else if (c == u')' || c == u'}' || c == u']') {
      --depth;
    } else if (c == u':' && i + 1 < expression.size() && expression[i + 1] == u':') {
      ++i;  // a scope, not a choice
    } else if (c == separator && depth == 0) {
      parts << expression.mid(start, i - start);
      start = i + 1;
    }
  }
  return parts << expression.mid(start);
}

QString Unescaped(const QString& body) {
  QString text;
  for (qsizetype i = 0; i < body.size(); ++i) {
    if (body[i] != u'\\' || i + 1 >= body.size()) {
      text += body[i];
      continue;
    }
    const QChar c = body[++i];
    text += c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c == u't' ? QChar(u'\t') : c;
  }
  return text;
}

class SourceMessages {
 public:
  explicit SourceMessages(const QString& root) : root_(root) {}

  std::vector<Message> Collect() {
    for (const char* layer : {"platform", "engine", "editing", "interchange", "commands", "host", "app"}) {
      QDirIterator files(root_ + u'/' + QString::fromLatin1(layer), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
      while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(root_).relativeFilePath(path);
        // The bus and the automation members answer host programs.
        if (relative.startsWith("app/dbus/") || relative == "app/quillet_bus.cpp" ||
            relative.startsWith("host/control/"))
          continue;
        Scan(relative, path);
      }
    }
    return messages_;
  }

 private:
  void Scan(const QString& relative, const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    text_ = WithoutComments(QString::fromUtf8(file.readAll()));
    file_ = relative;
    static const QRegularExpression sites(QStringLiteral(
        R"(\bthrow\s+[A-Za-z_:]+\s*(\()|\bMessageBox\s*\(\s*(\{)|\bQMessageBox::\w+\s*(\()|\bShowError\s*(\()|)"
        R"(\.(?:Text|Caption)\s*=\s*()|\b\*?error\s*=\s*()|\bwarning\s*=\s*())"));
    for (auto it = sites.globalMatch(text_); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      int kind = 1;
      while (m.capturedStart(kind) < 0) ++kind;
      const qsizetype from = m.capturedEnd(kind);
      QStringList arguments;
      if (kind <= 4) {
        const QChar open = text_[from - 1];
        const qsizetype end = Closing(text_, from, open, open == u'(' ? u')' : u'}');
        if (end < 0) continue;
        arguments = SplitTop(text_.mid(from, end - from), u',');
        if (kind == 3) arguments.removeFirst();  // the parent window
        if (kind != 1 && arguments.size() > 2) arguments = arguments.mid(0, 2);
        if (kind == 1) arguments = arguments.mid(0, 1);
      } else {
        const qsizetype end = text_.indexOf(u';', from);
        arguments << text_.mid(from, end - from);
      }
      const int line = static_cast<int>(text_.left(from).count(u'\n')) + 1;
      for (const QString& argument : arguments)
        for (const QString& pattern : Patterns(argument.trimmed()))
          messages_.push_back({file_ + u':' + QString::number(line), pattern});
    }
  }

  // The messages an expression can give: one per branch of a choice, each
  // with %1, %2... for the parts put in; none without a word of its own.
  QStringList Patterns(const QString& expression) {
    QStringList patterns;
    for (QString pattern : Texts(expression, 0)) {
      int part = 0;
      qsizetype at;
      while ((at = pattern.indexOf(kPart)) >= 0) pattern.replace(at, 1, u'%' + QString::number(++part));
      static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}|\\p{Han}"));
      if (word.match(pattern).hasMatch()) patterns << pattern;
    }
    return patterns;
  }

  // The texts of an expression, kPart standing for each part put in.
  QStringList Texts(const QString& expression, int depth) {
    const QStringList branches = SplitTop(expression, u'?');
    if (branches.size() > 1) {
      QStringList texts;
      for (const QString& alternative : SplitTop(branches.mid(1).join(u'?'), u':'))
        if (!alternative.trimmed().isEmpty()) texts << Texts(alternative.trimmed(), depth);
      return texts;
    }
    QString text;
    for (const QString& term : SplitTop(expression, u'+')) {
      const QString own = Term(term.trimmed(), depth);
      text += own.isNull() ? QString(kPart) : own;
    }
    return {text};
  }

  // The text of a term: a string literal (adjacent literals joined),
  // through the wrappers that keep a text as it is or mark it for the
  // translation, or a name the file defines as one text; null for a part
  // put in.
  QString Term(QString term, int depth) {
    static const QRegularExpression wrapper(
        QStringLiteral(
            R"(^(?:std::string|std::string_view|QString::fromUtf8|QString::fromStdString|QStringLiteral|Utf8ToAnsi|)"
            R"(UiText|QUiText|TranslateMessage)\s*\((.*)\)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression marked(QStringLiteral(R"re(^QT_TRANSLATE_NOOP\s*\(\s*"[^"]*"\s*,(.*)\)$)re"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (bool unwrapped = true; unwrapped;) {
      unwrapped = false;
      for (const QRegularExpression* re : {&wrapper, &marked}) {
        if (const QRegularExpressionMatch m = re->match(term); m.hasMatch()) {
          term = m.captured(1).trimmed();
          unwrapped = true;
        }
      }
    }
    static const QRegularExpression literals(QStringLiteral(R"re(^(?:"((?:[^"\\]|\\.)*)"\s*)+$)re"));
    if (literals.match(term).hasMatch()) {
      QString text;
      static const QRegularExpression one(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
      for (auto it = one.globalMatch(term); it.hasNext();) text += Unescaped(it.next().captured(1));
      return text;
    }
    // A name given one text in the file: a constant or a local message part.
    static const QRegularExpression name(QStringLiteral(R"(^[A-Za-z_]\w*$)"));
    if (depth < 3 && name.match(term).hasMatch()) {
      const QRegularExpression definition(QStringLiteral("\\b") + term +
                                          QStringLiteral(R"((?:\[\])?\s*=\s*([^;{]+);)"));
      if (const QRegularExpressionMatch m = definition.match(text_); m.hasMatch()) {
        const QStringList texts = Texts(m.captured(1).trimmed(), depth + 1);
        if (texts.size() == 1 && texts.front() != QString(kPart)) return texts.front();
      }
    }
    return {};
  }

  static constexpr QChar kPart = QChar(0x1);
  QString root_, file_, text_;
  std::vector<Message> messages_;
};

// The message as the user would read it, its parts put in as numbers.
QString Shown(const QString& pattern) {
  QString sample = pattern;
  sample.replace(QRegularExpression(QStringLiteral("%([1-9])")), QStringLiteral("\\1"));
  return QString::fromStdString(TranslateMessage(sample.toStdString()));
}

TEST(ShownMessages, EveryMessageForTheUserReadsAsChinese) {
  const TControlTexts texts;
  const std::vector<Message> messages = SourceMessages(QStringLiteral(QUILLET_SOURCE_DIR)).Collect();
  ASSERT_FALSE(messages.empty());
  QFile table(QStringLiteral("shown_messages.txt"));
  ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QTextStream out(&table);
  for (const Message& message : messages) {
    const QString shown = Shown(message.pattern);
    out << message.where << "\t" << message.pattern << "\t" << shown << "\n";
    const QStringList words = ForeignWords(shown);
    EXPECT_TRUE(words.isEmpty()) << message.where.toStdString() << ": \"" << message.pattern.toStdString()
                                 << "\" reads \"" << shown.toStdString() << "\"";
  }
}

TEST(ShownMessages, TheStringTableReadsAsChinese) {
  const TControlTexts texts;
  for (uint16_t id = dvrsSaveChanges; id <= dvrsDefaultButton; ++id) {
    // The default extension is a file's, not a text to read.
    if (id == dvrsDefaultExt) continue;
    const QString text = QString::fromStdString(LoadResString(id));
    EXPECT_TRUE(ForeignWords(text).isEmpty()) << id << ": " << text.toStdString();
  }
}

}  // namespace
}  // namespace quillet::test
