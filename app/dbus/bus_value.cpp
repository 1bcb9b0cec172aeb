/*
 * Turns shell words into typed bus values and turns reply values back into lines of text. A
 * signature is first checked against the bus's length and nesting limits, then cut into complete
 * types. Only basic types and structures of them can be given as words. A structure's words are
 * all parsed into a flat list before any QDBusArgument is built, and then appended by a walk over
 * the same fields. Formatting goes the other way: it unwraps variants and walks structures, arrays
 * and maps recursively, giving one line per basic value.
 */
#include "app/dbus/bus_value.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace quillet {
namespace {

// The basic type codes, which are the only ones a single word can stand for. The same codes are
// the keys allowed in a dictionary entry.
constexpr QStringView kBasicTypes = u"ybnqiuxtdsog";

// The bus's limits on a signature; the bus library does not check them
// before it builds a value, and fails inside itself on one beyond them.
constexpr qsizetype kMaxSignatureLength = 255;
// Structures and arrays may each nest 32 deep, and 64 deep together.
constexpr int kMaxStructDepth = 32, kMaxArrayDepth = 32, kMaxContainerDepth = 64;

// Checks the nesting of the complete type at `at`, which advances past it;
// the structures (and dictionary entries) and arrays it lies in are given.
// Malformed signatures are left to the parsers.
void CheckNesting(QStringView signature, qsizetype& at, int structs, int arrays) {
  // Recurses once per container level and throws as soon as a limit is passed, so the recursion
  // stays bounded. For "aai", the two arrays give depths 1 and 2, and the 'i' adds nothing.
  const QChar c = signature[at++];
  if (c == u'a') {
    if (arrays + 1 > kMaxArrayDepth || structs + arrays + 1 > kMaxContainerDepth)
      throw EBusValueError("The signature nests arrays deeper than the bus allows");
    // A trailing 'a' with no element type is left for the parsers to refuse.
    if (at < signature.size()) CheckNesting(signature, at, structs, arrays + 1);
  } else if (c == u'(' || c == u'{') {
    if (structs + 1 > kMaxStructDepth || structs + arrays + 1 > kMaxContainerDepth)
      throw EBusValueError("The signature nests structures deeper than the bus allows (" +
                           std::to_string(kMaxStructDepth) + ")");
    // Either closing bracket ends the fields. Whether the brackets match is not checked here.
    while (at < signature.size() && signature[at] != u')' && signature[at] != u'}')
      CheckNesting(signature, at, structs + 1, arrays);
    // Steps over the closing bracket. On an unclosed structure this moves past the end, which ends
    // the caller's loop.
    ++at;
  }
}

// EBusValueError for a signature longer or deeper than the bus carries.
void CheckSignatureLimits(QStringView signature) {
  // The length check comes first, so the nesting walk never reads more than 255 characters.
  if (signature.size() > kMaxSignatureLength)
    throw EBusValueError("The signature has " + std::to_string(signature.size()) + " characters, beyond the bus's " +
                         std::to_string(kMaxSignatureLength));
  // Each top-level type starts again at depth zero.
  for (qsizetype at = 0; at < signature.size();) CheckNesting(signature, at, 0, 0);
}

// The length of the complete type at the start of the signature.
qsizetype CompleteTypeLength(QStringView signature) {
  // Handles only the forms that words can fill. For "(is)x", the fields 'i' and 's' take the
  // length to 3, signature[3] is ')', and the result is 4.
  if (signature.isEmpty()) throw EBusValueError("The signature ends inside a type");
  const QChar c = signature.front();
  if (kBasicTypes.contains(c)) return 1;
  if (c == u'(') {
    qsizetype length = 1;
    // The bus has no empty structure, so "()" is refused.
    if (signature.size() > 1 && signature[1] == u')') throw EBusValueError("A structure has no fields");
    while (length < signature.size() && signature[length] != u')')
      length += CompleteTypeLength(signature.mid(length));
    if (length >= signature.size()) throw EBusValueError("A structure is not closed");
    return length + 1;
  }
  if (c == u'a' || c == u'v' || c == u'{' || c == u'h')
    throw EBusValueError("Values of type '" + QString(c).toStdString() + "' cannot be given as words");
  throw EBusValueError("Unknown type '" + QString(c).toStdString() + "' in the signature");
}

// The length of the complete type of any kind at the start, 0 when there is
// none: what the bus accepts as a signature, containers included.
qsizetype AnyTypeLength(QStringView signature, int depth) {
  // The depth cap of 64 bounds the recursion on any input, even one not yet checked against the
  // limits.
  if (signature.isEmpty() || depth > 64) return 0;
  const QChar c = signature.front();
  if (kBasicTypes.contains(c) || c == u'v' || c == u'h') return 1;
  if (c == u'a') {
    if (signature.size() > 1 && signature[1] == u'{') {
      // A dictionary entry: a basic key and one value.
      if (signature.size() < 5 || !(kBasicTypes.contains(signature[2]) || signature[2] == u'h')) return 0;
      const qsizetype value = AnyTypeLength(signature.mid(3), depth + 1);
      if (value == 0 || 3 + value >= signature.size() || signature[3 + value] != u'}') return 0;
      return 3 + value + 1;
    }
    const qsizetype element = AnyTypeLength(signature.mid(1), depth + 1);
    return element == 0 ? 0 : 1 + element;
  }
  if (c == u'(') {
    qsizetype length = 1;
    while (length < signature.size() && signature[length] != u')') {
      const qsizetype field = AnyTypeLength(signature.mid(length), depth + 1);
      if (field == 0) return 0;
      length += field;
    }
    // A length of 1 means no fields, as in "()". Reaching the end means no ')' was found. Both are
    // invalid.
    if (length == 1 || length >= signature.size()) return 0;
    return length + 1;
  }
  // A '{' that does not follow 'a', or any other character, is not a type.
  return 0;
}

// Checks a word given for a 'g' value. Containers are allowed here, since the value only names
// types. The limits are checked first, and then the whole text must be used up by complete types.
bool ValidSignature(QStringView signature) {
  try {
    CheckSignatureLimits(signature);
  } catch (const EBusValueError&) {
    return false;
  }
  for (qsizetype at = 0; at < signature.size();) {
    const qsizetype length = AnyTypeLength(signature.mid(at), 0);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

QStringList StructureFields(QStringView type) {
  // Strips the outer brackets and splits what is left. For example, "(i(sy))" gives "i" and
  // "(sy)". The type must be a whole structure.
  return SplitBusSignature(type.mid(1, type.size() - 2));
}

// Being noreturn lets ParseBool end without a return after refusing.
[[noreturn]] void Refuse(const QString& word, const char* what) {
  throw EBusValueError("'" + word.toStdString() + "' is not " + what);
}

template <class T>
T ParseInteger(const QString& word, const char* what) {
  const QByteArray bytes = word.toLatin1();
  // Refuses surrounding whitespace, which strtoll and strtoull would otherwise skip.
  if (word.isEmpty() || word.trimmed() != word) Refuse(word, what);
  // Decimal, or hexadecimal after "0x" (colours read better so); a leading
  // zero does not make it octal.
  const bool hex = word.startsWith(u"0x", Qt::CaseInsensitive) || word.startsWith(u"-0x", Qt::CaseInsensitive);
  const int base = hex ? 16 : 10;
  char* end = nullptr;
  errno = 0;
  if constexpr (std::numeric_limits<T>::is_signed) {
    const long long value = std::strtoll(bytes.constData(), &end, base);
    // errno catches overflow of long long, *end catches trailing characters, and the bounds fit
    // the value to T. So "256" is refused for a byte.
    if (errno || *end || value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
      Refuse(word, what);
    return static_cast<T>(value);
  } else {
    // strtoull would accept "-1" and wrap it to the largest value, so a minus sign is refused
    // first.
    if (word.startsWith(u'-')) Refuse(word, what);
    const unsigned long long value = std::strtoull(bytes.constData(), &end, base);
    if (errno || *end || value > std::numeric_limits<T>::max()) Refuse(word, what);
    return static_cast<T>(value);
  }
}

bool ParseBool(const QString& word) {
  // Exactly these four spellings are accepted, and case counts.
  if (word == u"true" || word == u"1") return true;
  if (word == u"false" || word == u"0") return false;
  Refuse(word, "a boolean (true, false, 1 or 0)");
}

double ParseDouble(const QString& word) {
  bool ok = false;
  const double value = word.toDouble(&ok);  // C locale, whatever the user's
  // Infinities and NaN are refused along with words that are not numbers.
  if (!ok || !std::isfinite(value)) Refuse(word, "a number");
  return value;
}

QString ParseText(const QString& word, const TBusFileReader& readFile) {
  // A word without '@' is the text itself. "@@x" gives "@x", and "@name" gives the contents of the
  // file "name".
  if (!word.startsWith(u'@')) return word;
  if (word.startsWith(u"@@")) return word.mid(1);
  if (!readFile) throw EBusValueError("Texts from files cannot be given here");
  const QByteArray bytes = readFile(word.mid(1));
  // Bytes that are not valid UTF-8 set hasError, so no text is returned with replacement
  // characters in it.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) throw EBusValueError("'" + word.mid(1).toStdString() + "' is not UTF-8 text");
  return text;
}

QVariant ParseBasic(QChar type, const QString& word, const TBusFileReader& readFile) {
  // The QVariant type chosen for each code is the one that AppendBasic switches on. For example,
  // 'y' is uchar and 'q' is ushort.
  switch (type.unicode()) {
    case u'y': return QVariant::fromValue(ParseInteger<uchar>(word, "a byte (0 to 255)"));
    case u'b': return QVariant(ParseBool(word));
    case u'n': return QVariant::fromValue(ParseInteger<short>(word, "a 16-bit integer"));
    case u'q': return QVariant::fromValue(ParseInteger<ushort>(word, "an unsigned 16-bit integer"));
    case u'i': return QVariant(ParseInteger<int>(word, "a 32-bit integer"));
    case u'u': return QVariant(ParseInteger<uint>(word, "an unsigned 32-bit integer"));
    case u'x': return QVariant(ParseInteger<qlonglong>(word, "a 64-bit integer"));
    case u't': return QVariant(ParseInteger<qulonglong>(word, "an unsigned 64-bit integer"));
    case u'd': return QVariant(ParseDouble(word));
    case u's': return QVariant(ParseText(word, readFile));
    case u'o': {
      // "/" or elements of [A-Za-z0-9_] after single slashes: the bus library
      // would refuse to send anything else.
      static const QRegularExpression objectPath(QStringLiteral("^(/|(/[A-Za-z0-9_]+)+)$"));
      if (!objectPath.match(word).hasMatch()) Refuse(word, "an object path");
      return QVariant::fromValue(QDBusObjectPath(word));
    }
    case u'g': {
      // The bus allows the empty signature, but its library here refuses to
      // send one, alone or in a structure.
      if (word.isEmpty()) throw EBusValueError("An empty signature cannot be sent");
      if (!ValidSignature(word)) Refuse(word, "a signature");
      return QVariant::fromValue(QDBusSignature(word));
    }
  }
  // Reached only for a code outside kBasicTypes; CompleteTypeLength has already refused those.
  throw EBusValueError("Unknown type");
}

void AppendBasic(QDBusArgument& argument, const QVariant& value) {
  // The cases follow ParseBasic's QVariant types. Anything not listed is taken as an object path
  // or else as a signature, so a new type in ParseBasic needs its own case here.
  switch (value.metaType().id()) {
    case QMetaType::UChar: argument << value.value<uchar>(); break;
    case QMetaType::Bool: argument << value.toBool(); break;
    case QMetaType::Short: argument << value.value<short>(); break;
    case QMetaType::UShort: argument << value.value<ushort>(); break;
    case QMetaType::Int: argument << value.toInt(); break;
    case QMetaType::UInt: argument << value.toUInt(); break;
    case QMetaType::LongLong: argument << value.toLongLong(); break;
    case QMetaType::ULongLong: argument << value.toULongLong(); break;
    case QMetaType::Double: argument << value.toDouble(); break;
    case QMetaType::QString: argument << value.toString(); break;
    default:
      if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) argument << value.value<QDBusObjectPath>();
      else argument << value.value<QDBusSignature>();
  }
}

// The fields' values of a structure, nested ones included, in order. All
// words are read before a QDBusArgument is begun: one left with a structure
// open cannot be freed whole.
void ReadStructure(QStringView type, const QStringList& words, qsizetype& next, const TBusFileReader& readFile,
                   QList<QVariant>& fields) {
  // Nested structures add their fields in place, giving one flat list. With "(i(sy))" and the
  // words "1 a 2", the fields are 1, "a", 2, and next moves forward by 3.
  for (const QString& field : StructureFields(type)) {
    if (field.front() == u'(') {
      ReadStructure(field, words, next, readFile, fields);
    } else {
      // Running out of words throws while nothing has been appended to a QDBusArgument yet.
      if (next >= words.size()) throw EBusValueError("Too few words for the structure " + type.toString().toStdString());
      fields << ParseBasic(field.front(), words[next++], readFile);
    }
  }
}

// Walks the same fields in the same order as ReadStructure, so next lines up with the flat list.
// Each nested structure gets its own begin and end.
void AppendStructure(QDBusArgument& argument, QStringView type, const QList<QVariant>& fields, qsizetype& next) {
  argument.beginStructure();
  for (const QString& field : StructureFields(type)) {
    if (field.front() == u'(') AppendStructure(argument, field, fields, next);
    else AppendBasic(argument, fields[next++]);
  }
  argument.endStructure();
}

QString FormatBasic(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Gives the shortest form that reads back as the same double, so 0.1 prints as "0.1".
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    // A byte is printed as its number.
    case QMetaType::UChar: return QString::number(value.value<uchar>());
  }
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
  if (value.metaType() == QMetaType::fromType<QDBusSignature>()) return value.value<QDBusSignature>().signature();
  return value.toString();
}

// FormatInto and FormatArgument call each other.
void FormatArgument(const QDBusArgument& argument, QStringList& lines);

void FormatInto(const QVariant& value, QStringList& lines) {
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
    // A variant, such as a property's reply, is unwrapped and its contents are formatted.
    FormatInto(value.value<QDBusVariant>().variant(), lines);
  } else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    FormatArgument(value.value<QDBusArgument>(), lines);
  } else if (value.metaType() == QMetaType::fromType<QStringList>()) {
    // Each string in the list becomes one line.
    lines += value.toStringList();
  } else if (value.metaType() == QMetaType::fromType<QByteArray>()) {
    // Each byte becomes one line as an unsigned number. For example, 0xFF gives "255".
    for (const char byte : value.toByteArray()) lines << QString::number(static_cast<uchar>(byte));
  } else {
    lines << FormatBasic(value);
  }
}

// Flattens every container. A map prints each key and then its value on the next line, so {"a": 1}
// gives "a" and then "1".
void FormatArgument(const QDBusArgument& argument, QStringList& lines) {
  switch (argument.currentType()) {
    case QDBusArgument::StructureType:
      argument.beginStructure();
      while (!argument.atEnd()) FormatArgument(argument, lines);
      argument.endStructure();
      break;
    case QDBusArgument::ArrayType:
      argument.beginArray();
      while (!argument.atEnd()) FormatArgument(argument, lines);
      argument.endArray();
      break;
    case QDBusArgument::MapType:
      argument.beginMap();
      while (!argument.atEnd()) {
        argument.beginMapEntry();
        FormatArgument(argument, lines);
        FormatArgument(argument, lines);
        argument.endMapEntry();
      }
      argument.endMap();
      break;
    default:
      // A basic element, or a variant, which FormatInto unwraps.
      FormatInto(argument.asVariant(), lines);
  }
}

}  // namespace

QStringList SplitBusSignature(QStringView signature) {
  // The limits are checked before any cutting, so CompleteTypeLength's recursion stays within
  // them. For example, "i(sy)s" gives "i", "(sy)" and "s", and an empty signature gives no types.
  CheckSignatureLimits(signature);
  QStringList types;
  qsizetype at = 0;
  while (at < signature.size()) {
    const qsizetype length = CompleteTypeLength(signature.mid(at));
    types << signature.mid(at, length).toString();
    at += length;
  }
  return types;
}

qsizetype BusWordCount(QStringView type) {
  // One word for a basic type, and the sum of the fields for a structure. For example, "(i(sy))"
  // takes 3.
  if (type.isEmpty() || type.front() != u'(') return 1;
  qsizetype count = 0;
  for (const QString& field : StructureFields(type)) count += BusWordCount(field);
  return count;
}

QVariant ParseBusValue(QStringView type, const QStringList& words, qsizetype& next, const TBusFileReader& readFile) {
  const QStringList types = SplitBusSignature(type);
  // An empty signature or one like "ii" is refused, so type.front() below always exists.
  if (types.size() != 1) throw EBusValueError("'" + type.toString().toStdString() + "' is not one complete type");
  // A structure comes back as a QVariant holding the QDBusArgument built from all its fields. next
  // moves past every word used.
  if (type.front() == u'(') {
    QList<QVariant> fields;
    ReadStructure(type, words, next, readFile, fields);
    QDBusArgument argument;
    qsizetype field = 0;
    AppendStructure(argument, type, fields, field);
    return QVariant::fromValue(argument);
  }
  if (next >= words.size()) throw EBusValueError("A value is missing");
  return ParseBasic(type.front(), words[next++], readFile);
}

QStringList FormatBusValue(const QVariant& value) {
  QStringList lines;
  FormatInto(value, lines);
  return lines;
}

}  // namespace quillet
