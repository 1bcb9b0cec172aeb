// Texts crossing the bus: counted in the bus's bytes and refused whole
// rather than cut.
#include <gtest/gtest.h>

#include "app/dbus/bus_errors.h"
#include "app/dbus/bus_names.h"
#include "app/dbus/bus_text.h"

namespace quillet {
namespace {

// The error name a call raises, empty when it raises none.
template <class Fn>
QString ErrorNameOf(Fn&& fn, QString* message = nullptr) {
  try {
    fn();
  } catch (const EBusError& e) {
    if (message) *message = e.Message();
    return e.Name();
  }
  return {};
}

TEST(BusText, Utf8LengthCountsTheBytesTheBusCarries) {
  const struct {
    QString text;
    qint64 bytes;
  } rows[] = {
      {"", 0},
      {"abc", 3},
      {QStringLiteral("é"), 2},
      {QStringLiteral("中文"), 6},
      {QStringLiteral("a😀"), 5},  // a pair of surrogates is one 4-byte character
      {QString(QChar(0xD800)), 3},  // a lone surrogate goes as U+FFFD
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(Utf8Length(row.text), row.bytes);
    if (!row.text.isEmpty() && !row.text.front().isSurrogate()) {
      EXPECT_EQ(Utf8Length(row.text), row.text.toUtf8().size());
    }
  }
}

TEST(BusText, ATextBeyondTheLimitIsRefusedByItsUtf8Length) {
  const QString too = QString::fromLatin1(kBusErrorTooLarge), failed = QString::fromLatin1(kBusErrorFailed);
  const struct {
    QString text;
    qint64 limit;
    QString error;
  } rows[] = {
      {QStringLiteral("中文"), 6, {}},
      {QStringLiteral("中文a"), 6, too},  // 5 units but 7 bytes
      {QString(7, u'x'), 6, too},
      {QString(6, u'x'), 6, {}},
      {QString::fromUtf16(u"ab\0cd", 5), 100, failed},  // the bus library would end the text at the NUL
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(ErrorNameOf([&] { CheckBusText(row.text, row.limit); }), row.error);
  }
  QString message;
  ErrorNameOf([] { CheckBusText(QString(7, u'x'), 6); }, &message);
  EXPECT_EQ(message, "文本有 7 字节，超过了一条总线消息能传送的 6 字节。没有做任何修改。");
}

TEST(BusText, TheLimitLeavesRoomForTheMessageHeader) {
  EXPECT_EQ(kBusMessageLimit, 134217728);
  EXPECT_LT(kBusTextLimit, kBusMessageLimit);
  EXPECT_GE(kBusMessageLimit - kBusTextLimit, 4096);
}

}  // namespace
}  // namespace quillet
