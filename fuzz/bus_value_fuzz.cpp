// Arbitrary bytes as what quillet-bus types a call from: the first line a
// type signature, the following lines command-line words, and whatever
// follows a NUL byte the content of every file a "@FILE" word names
// (standard input for "@-"). Beyond not crashing: a value that is refused is
// refused with the parser's own error; one that is taken has the type's
// signature and took the type's number of words, and a basic value's
// printed line, given back as its word, makes the same value again. (A
// structure is printed only as a reply delivers it, which takes a bus.)
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/dbus/bus_calls.h"
#include "app/dbus/bus_value.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (data == nullptr) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string_view command = input.substr(0, nul);
  const QByteArray file = nul == std::string_view::npos ? QByteArray()
                                                        : QByteArray(input.data() + nul + 1, qsizetype(size - nul - 1));
  QStringList words = QString::fromUtf8(command.data(), qsizetype(command.size())).split(u'\n');
  const QString type = words.takeFirst();
  const TBusFileReader readFile = [&file](const QString&) { return file; };

  qsizetype next = 0;
  QVariant value;
  try {
    value = ParseBusValue(type, words, next, readFile);
  } catch (const EBusValueError&) {
    return 0;
  }
  if (BusSignatureOf(value) != type || next != BusWordCount(type)) std::abort();

  if (type.startsWith(u'(')) return 0;

  const QStringList lines = FormatBusValue(value);
  if (lines.size() != 1) std::abort();
  // A text that starts with "@" is written "@@...".
  const QString word = type == u"s" && lines[0].startsWith(u'@') ? "@" + lines[0] : lines[0];
  qsizetype again = 0;
  if (FormatBusValue(ParseBusValue(type, {word}, again)) != lines) std::abort();
  return 0;
}
