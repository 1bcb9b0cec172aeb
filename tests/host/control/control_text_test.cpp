// Texts at the control's boundary: Unicode for the host, the documents' code
// page inside, a character the code page lacks refused rather than stored
// as "?".
#include "host/control/control_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

TEST(ControlText, ControlTextComesOutOfTheCodePageWhole) {
  // "中文" in code page 936, a byte that is no character, and plain ASCII.
  EXPECT_EQ(AnsiToControlText("\xD6\xD0\xCE\xC4"), QStringLiteral("中文"));
  EXPECT_EQ(AnsiToControlText("a\xFF"), QStringLiteral("a\uFFFD"));
  EXPECT_EQ(AnsiToControlText("0A1B"), QStringLiteral("0A1B"));
  EXPECT_EQ(AnsiToControlText(std::string_view("a\0b", 3)), QString::fromUtf16(u"a\0b", 3));
}

TEST(ControlText, HostTextGoesIntoTheCodePageOrIsRefused) {
  EXPECT_EQ(ControlTextToAnsi(QStringLiteral("张三")), "\xD5\xC5\xC8\xFD");
  EXPECT_EQ(ControlTextToAnsi(QStringLiteral("a?b")), "a?b");  // a question mark of its own is no loss
  EXPECT_EQ(ControlTextToAnsi(QStringLiteral("0A1B")), "0A1B");
  const struct {
    QString text;
    const char* named;
  } refused[] = {
      {QStringLiteral("张😀"), "“😀”（U+1F600）"},
      {QStringLiteral("ab\u0E01"), "（U+0E01）"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.named);
    try {
      ControlTextToAnsi(row.text);
      ADD_FAILURE() << "taken";
    } catch (const EControlTextError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(row.named), std::string::npos) << message;
      EXPECT_NE(message.find("代码页 936"), std::string::npos) << message;
      EXPECT_NE(e.Detail().find("code page 936"), std::string::npos) << e.Detail();
    }
  }
}

// Half of a surrogate pair is named by its own code, not by what it would
// make with the unit after it.
TEST(ControlText, AnUnpairedSurrogateIsNamedItself) {
  const auto units = [](std::initializer_list<char16_t> list) {
    return QString::fromUtf16(std::u16string(list).data(), static_cast<qsizetype>(list.size()));
  };
  const struct {
    QString text;
    const char* unit;
  } rows[] = {
      {units({0xD800, 0x2A2D}), "U+D800"},
      {units({u'中', 0xD800}), "U+D800"},
      {units({u'a', 0xDC00, u'b'}), "U+DC00"},
      {units({0xD83D, 0xDE00, 0xDBFF, u'x'}), "U+1F600"},  // the first that fails is a whole pair
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.unit);
    try {
      ControlTextToAnsi(row.text);
      ADD_FAILURE() << "taken";
    } catch (const EControlTextError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(row.unit), std::string::npos) << message;
      EXPECT_EQ(message.find("U+4E2D"), std::string::npos) << message;
      EXPECT_NE(e.Detail().find(row.unit), std::string::npos) << e.Detail();
    }
  }
}

}  // namespace
}  // namespace quillet
