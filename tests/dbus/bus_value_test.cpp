// Command-line words typed by a signature, and values printed back.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>

#include "app/dbus/bus_value.h"

namespace quillet {
namespace {

// Starts the parser at the first word; ParseBusValue moves `next` past the words it takes, so
// `used` reports how many were taken. For example, "(sdiibbbb)" over nine words leaves it at 8. An
// empty reader is passed on as is.
QVariant Parse(const QString& type, const QStringList& words, qsizetype* used = nullptr,
               const TBusFileReader& readFile = {}) {
  qsizetype next = 0;
  QVariant value = ParseBusValue(type, words, next, readFile);
  if (used) *used = next;
  return value;
}

// The message of the error parsing raises, empty when it raises none.
std::string ParseError(const QString& type, const QStringList& words, const TBusFileReader& readFile = {}) {
  // Only EBusValueError is caught. Any other exception escapes and fails the test, so an empty
  // result means the words parsed.
  try {
    Parse(type, words, nullptr, readFile);
  } catch (const EBusValueError& e) {
    return e.what();
  }
  return {};
}

// SplitBusSignature yields complete types, and BusWordCount counts the basic fields through nested
// structures: "(s(ib))" has s, i and b, so 3. Arrays, variants, dict entries, unknown codes and
// empty or unclosed structures are refused here.
TEST(BusValue, SignaturesSplitIntoCompleteTypes) {
  EXPECT_EQ(SplitBusSignature(u"i(sd)b"), QStringList({"i", "(sd)", "b"}));
  EXPECT_EQ(SplitBusSignature(u"(sdiibbbb)"), QStringList({"(sdiibbbb)"}));
  EXPECT_EQ(SplitBusSignature(u"(s(ib))n"), QStringList({"(s(ib))", "n"}));
  EXPECT_EQ(SplitBusSignature(u""), QStringList());
  EXPECT_EQ(BusWordCount(u"(sdiibbbb)"), 8);
  EXPECT_EQ(BusWordCount(u"(s(ib))"), 3);
  EXPECT_EQ(BusWordCount(u"s"), 1);
  for (const char* bad : {"as", "v", "a{sv}", "(s", "()", "z", "(si"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SplitBusSignature(QString::fromLatin1(bad)), EBusValueError);
  }
}

// Types longer or deeper than a bus signature may be are refused by the
// parser before any value is built: the bus library fails inside itself on
// them. Those at the limits are taken.
TEST(BusValue, TypesBeyondTheBussLimitsAreRefused) {
  // nested(d) wraps one s in d pairs of parentheses. nested(32) has 65 characters, so only its
  // depth, not its length, differs from nested(33).
  const auto nested = [](int depth) { return QString(depth, u'(') + u's' + QString(depth, u')'); };
  // 253 fields plus the two parentheses make 255 characters, the longest taken. One more field
  // gives the 256 in the next refused row.
  const QString wide = u'(' + QString(253, u's') + u')';  // 255 characters
  const struct {
    QString type;
    const char* error;  // empty: taken
  } rows[] = {
      {wide, ""},
      {u'(' + QString(300, u's') + u')', "The signature has 302 characters, beyond the bus's 255"},
      {u'(' + QString(254, u's') + u')', "The signature has 256 characters, beyond the bus's 255"},
      {nested(32), ""},
      {nested(33), "The signature nests structures deeper than the bus allows (32)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type.toStdString());
    // 300 words cover every field of each row, so a refusal can only come from the type itself.
    const QStringList words(300, QStringLiteral("x"));
    EXPECT_EQ(ParseError(row.type, words), row.error);
    // For an accepted type, the built QDBusArgument must carry the whole signature back unchanged.
    if (!*row.error) {
      EXPECT_EQ(Parse(row.type, words).value<QDBusArgument>().currentSignature(), row.type);
    }
  }
  // A signature value is held to the same limits.
  for (const QString& signature : {u'(' + QString(254, u's') + u')', nested(33), QString(33, u'a') + u's',
                                   "a(" + QString(32, u'a') + "s)"}) {
    // The 33-letter array run and the array around 32 nested arrays both go one array level past
    // 32, the depth the last check below accepts.
    SCOPED_TRACE(signature.toStdString());
    EXPECT_EQ(ParseError("g", {signature}), "'" + signature.toStdString() + "' is not a signature");
  }
  EXPECT_EQ(Parse("g", {QString(32, u'a') + u's'}).value<QDBusSignature>().signature(), QString(32, u'a') + u's');
}

// The value's metaType is compared as well as its value. So "y" must give a uchar and "n" a short,
// not an int. "010" reads as decimal 10, a 0x prefix as hexadecimal, and "@@" stands for one
// literal @.
TEST(BusValue, BasicWordsTakeTheirTypesValues) {
  const struct {
    const char* type;
    QString word;
    QVariant value;
  } rows[] = {
      {"b", "true", true},
      {"b", "0", false},
      {"y", "255", QVariant::fromValue(uchar{255})},
      {"n", "-32768", QVariant::fromValue(short{-32768})},
      {"q", "65535", QVariant::fromValue(ushort{65535})},
      {"i", "-22", -22},
      {"i", "010", 10},  // a leading zero is no octal
      {"i", "0x0000FF", 255},
      {"i", "-0x80000000", std::numeric_limits<int>::min()},
      {"u", "4294967295", 4294967295u},
      {"x", "-9223372036854775808", std::numeric_limits<qlonglong>::min()},
      {"t", "18446744073709551615", std::numeric_limits<qulonglong>::max()},
      {"d", "10.5", 10.5},
      {"s", QStringLiteral("宋体"), QStringLiteral("宋体")},
      {"s", "", QString()},
      {"s", "@@mention", "@mention"},
      {"o", "/afxForm", QVariant::fromValue(QDBusObjectPath("/afxForm"))},
      {"o", "/", QVariant::fromValue(QDBusObjectPath("/"))},
      {"g", "(sdiibbbb)", QVariant::fromValue(QDBusSignature("(sdiibbbb)"))},
      {"g", "a{sv}as", QVariant::fromValue(QDBusSignature("a{sv}as"))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " " + row.word.toStdString());
    qsizetype used = 0;
    const QVariant value = Parse(QString::fromLatin1(row.type), {row.word}, &used);
    EXPECT_EQ(value.metaType(), row.value.metaType());
    EXPECT_EQ(value, row.value);
    // A basic type takes exactly one word.
    EXPECT_EQ(used, 1);
  }
}

// These are refused: values past their type's range, trailing or leading characters, the empty
// word, "-0" for unsigned, infinite and not-a-number doubles, object paths not rooted, with empty
// elements, a trailing slash or a dash, and malformed signatures.
TEST(BusValue, WordsOutsideTheirTypeAreRefused) {
  const struct {
    const char* type;
    const char* word;
  } rows[] = {
      {"b", "yes"},   {"b", "-1"},          {"y", "256"},         {"n", "32768"},       {"n", "-32769"},
      {"q", "-1"},    {"i", "2147483648"},  {"i", "12abc"},       {"i", " 5"},          {"i", ""},
      {"u", "-0"},    {"t", "18446744073709551616"}, {"d", "abc"}, {"d", "1e999"},     {"d", "nan"},
      {"o", "afxForm"}, {"o", "/afx//Form"}, {"o", "/afxForm/"}, {"o", "/afx-Form"}, {"g", "(s"}, {"g", "z"},
      {"g", "()"},    {"g", "a"},           {"g", "a{vs}"},       {"g", "a{s}"},        {"g", "{sv}"},
      {"g", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " '" + row.word + "'");
    EXPECT_NE(ParseError(QString::fromLatin1(row.type), {QString::fromLatin1(row.word)}), "");
  }
  // A missing word gives its own message rather than an empty-word error.
  EXPECT_EQ(ParseError("i", {}), "A value is missing");
}

TEST(BusValue, TextsComeFromFilesWhenAsked) {
  QStringList asked;
  // The reader records each path it is given. "bad" yields bytes that are not UTF-8; any other
  // path yields fixed text.
  const TBusFileReader reader = [&](const QString& path) {
    asked << path;
    if (path == u"bad") return QByteArray("\xFF\xFE");
    return QByteArray("中文 document");
  };
  // The word after @ is the path handed to the reader. "-" is passed through as a path, not opened
  // here.
  EXPECT_EQ(Parse("s", {"@doc.hex"}, nullptr, reader), QStringLiteral("中文 document"));
  EXPECT_EQ(Parse("s", {"@-"}, nullptr, reader), QStringLiteral("中文 document"));
  EXPECT_EQ(asked, QStringList({"doc.hex", "-"}));
  EXPECT_EQ(ParseError("s", {"@bad"}, reader), "'bad' is not UTF-8 text");
  // Without a reader a file is not read behind the caller's back.
  EXPECT_NE(ParseError("s", {"@doc.hex"}), "");
}

// A structure takes one word per field and leaves the rest, here "extra". Seven words are too few,
// and a field that fails its type, such as "big" for d, refuses the whole structure.
TEST(BusValue, AStructureTakesOneWordPerField) {
  const QStringList words{QStringLiteral("宋体"), "10.5", "-14", "134", "true", "false", "1", "0", "extra"};
  qsizetype used = 0;
  const QVariant font = Parse("(sdiibbbb)", words, &used);
  ASSERT_EQ(font.metaType(), QMetaType::fromType<QDBusArgument>());
  EXPECT_EQ(font.value<QDBusArgument>().currentSignature(), "(sdiibbbb)");
  EXPECT_EQ(used, 8);
  EXPECT_NE(ParseError("(sdiibbbb)", words.mid(0, 7)), "");
  EXPECT_NE(ParseError("(sdiibbbb)", {"宋体", "big", "-14", "134", "true", "false", "1", "0"}), "");
}

// FormatBusValue returns one line per value. A QDBusVariant prints its inner value, a string list
// prints one line per item, and an empty string still prints one empty line.
TEST(BusValue, ValuesPrintOneLineEach) {
  const struct {
    QVariant value;
    QStringList lines;
  } rows[] = {
      {true, {"true"}},
      {QVariant::fromValue(short{-22}), {"-22"}},
      {QVariant::fromValue(uchar{200}), {"200"}},
      {10.5, {"10.5"}},
      {0.1, {"0.1"}},
      {QStringLiteral("表1"), {QStringLiteral("表1")}},
      {QString(), {""}},
      {QVariant::fromValue(QDBusVariant(QVariant(-14))), {"-14"}},
      {QStringList{"a", "b"}, {"a", "b"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value.toString().toStdString());
    EXPECT_EQ(FormatBusValue(row.value), row.lines);
  }
}

}  // namespace
}  // namespace quillet
