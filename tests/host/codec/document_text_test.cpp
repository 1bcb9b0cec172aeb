/*
 * Tests the hexadecimal text form of documents. AfterSaveToStream2 replaces a stream's document
 * bytes with the upper-case hexadecimal digits of its compressed form. BeforeLoadFromStream2 turns
 * that text back into the document and rewinds the stream to position 0. When a load fails, it
 * throws a conversion, read or decompression error and leaves the stream's bytes and position as
 * they were. ReadDocumentText is the entry point for host text. It accepts blanks around the
 * digits, reports the first non-digit by its 1-based place and its whole character, and tells
 * digits that are no document apart by TDocumentFault.
 */
#include "host/codec/document_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stream/compressed_form.h"
#include "engine/stream/document_fault.h"
#include "host/codec/hex_codec.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"

namespace quillet {
namespace {

// Copies the bytes of the view into a new memory stream.
TMemoryStream StreamOf(std::string_view s) { return TMemoryStream(std::vector<uint8_t>(s.begin(), s.end())); }

std::string HexTextOf(std::string_view document) {
  TMemoryStream stream = StreamOf(document);
  AfterSaveToStream2(stream);
  return stream.AsString();
}

TEST(DocumentTextTest, RoundTripsThroughHexadecimalText) {
  std::string doc = "-8 1 2\r\n";
  // The document has 400 repeated lines containing non-ASCII bytes, so compression and the digit
  // text are exercised well beyond a trivial size.
  for (int i = 0; i < 400; ++i) doc += "0 0 0 0 0 0\r\n\xD6\xD0\xCE\xC4 text " + std::to_string(i) + "\r\n";
  // The empty document is tested too, and must round-trip to empty.
  for (const std::string& d : {std::string(), doc}) {
    TMemoryStream stream = StreamOf(d);
    AfterSaveToStream2(stream);
    const std::string text = stream.AsString();
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The text is the compressed form, two digits a byte.
    TMemoryStream form = StreamOf(d);
    // Compressing the same bytes at the default level and hexing the result must give exactly the
    // saved text. So the text is nothing more than the compressed form, two digits per byte.
    CompressDVF(form, TCompressionLevel::clDefault);
    EXPECT_EQ(text, StrToHex(form.AsString()));

    BeforeLoadFromStream2(stream);
    EXPECT_EQ(stream.AsString(), d);
    EXPECT_EQ(stream.GetPosition(), 0);
  }
}

TEST(DocumentTextTest, LowerCaseTextLoads) {
  std::string text = HexTextOf("abc");
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  TMemoryStream stream = StreamOf(text);
  BeforeLoadFromStream2(stream);
  EXPECT_EQ(stream.AsString(), "abc");
}

// The document is shorter than the text it came from: nothing of the text may
// be left behind it for the reader to find.
TEST(DocumentTextTest, LoadCutsTheStreamToTheDocument) {
  const std::string text = HexTextOf("short");
  TMemoryStream stream = StreamOf(text);
  // The position is moved to 3 first. The load must ignore it, cut the stream down to the 5
  // document bytes and leave the position at 0.
  stream.SetPosition(3);
  BeforeLoadFromStream2(stream);
  EXPECT_EQ(stream.GetSize(), 5);
  EXPECT_EQ(stream.AsString(), "short");
  EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(DocumentTextTest, BadTextFailsAndLeavesTheStreamAlone) {
  const std::string good = HexTextOf("document body");
  std::string badDigit = good;
  // Digit 10 is replaced by 'G', which is not a hexadecimal digit.
  badDigit[10] = 'G';
  std::string corrupt = good;
  corrupt[good.size() - 1] = corrupt[good.size() - 1] == '0' ? '1' : '0';  // the Adler-32 check
  struct Case {
    const char* name;
    std::string text;
    int kind;  // 0 conversion, 1 read, 2 decompression
  };
  const Case cases[] = {
      {"not hexadecimal", badDigit, 0},
      {"spaces between digits", "0A 0B", 0},
      {"empty text", "", 1},
      {"too short for the length", "0A0B", 1},
      {"valid hexadecimal, not a document", "0500000068656C6C6F", 2},
      {"corrupt check value", corrupt, 2},
      {"truncated", good.substr(0, good.size() - 8), 2},
      {"trailing bytes", good + "00", 2},
      {"odd trailing digit", good + "0", 2},
      {"negative length", "FFFFFFFF" + good.substr(8), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream = StreamOf(c.text);
    // The position is put mid-stream, so that the check after the failure can show it was not
    // moved.
    stream.SetPosition(static_cast<int64_t>(c.text.size() / 2));
    switch (c.kind) {
      case 0: EXPECT_THROW(BeforeLoadFromStream2(stream), EConvertError); break;
      case 1: EXPECT_THROW(BeforeLoadFromStream2(stream), EReadError); break;
      default: EXPECT_THROW(BeforeLoadFromStream2(stream), EDecompressionError); break;
    }
    EXPECT_EQ(stream.AsString(), c.text);
    EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(c.text.size() / 2));
  }
}

// A host's text may come with the blanks and line break a shell or an
// editor puts around it; inside, the reading stays strict and names the
// first character that is no digit by its place in the text as given.
TEST(DocumentTextTest, HostTextsMayHaveBlanksAroundThemButNotInside) {
  const std::string hex = HexTextOf("-8 1 2\r\n");
  // The variants are: trailing LF, trailing CRLF, and a tab and space in front with a space and
  // two CRLFs after.
  for (const std::string& text : {hex, hex + "\n", hex + "\r\n", " \t" + hex + " \r\n\r\n"}) {
    SCOPED_TRACE(text.substr(text.size() - 2));
    EXPECT_EQ(ReadDocumentText(text).AsString(), "-8 1 2\r\n");
  }
  struct Case {
    const char* name;
    std::string text;
    size_t position;
    std::string character;
  };
  // Positions are 1-based and count the leading blanks. A line break at index 6 is reported as 7,
  // and 'T' after two blanks and three digits as 6. The double-byte character at index 4 is
  // reported as 5, and as the whole character rather than one byte.
  const Case cases[] = {
      {"line break inside", hex.substr(0, 6) + "\n" + hex.substr(6), 7, "\n"},
      {"after leading blanks", "  " + hex.substr(0, 3) + "T" + hex.substr(4), 6, "T"},
      {"a double-byte character", hex.substr(0, 4) + Utf8ToAnsi("中") + hex.substr(4), 5, Utf8ToAnsi("中")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadDocumentText(c.text);
      ADD_FAILURE() << "read";
    } catch (const EDocumentTextError& e) {
      EXPECT_EQ(e.Position(), c.position);
      EXPECT_EQ(e.Character(), c.character);
      EXPECT_NE(std::string(e.what()).find("character " + std::to_string(c.position)), std::string::npos) << e.what();
    }
  }
  // Digits that are no compressed document tell their fault.
  const std::pair<std::string, TDocumentFault> faults[] = {
      {"\r\n", TDocumentFault::dfEmpty},
      {hex.substr(0, hex.size() / 4 * 2), TDocumentFault::dfTruncated},
      {"0A0B0C0D0E0F", TDocumentFault::dfNotADocument},
  };
  for (const auto& [text, fault] : faults) {
    SCOPED_TRACE(text);
    try {
      ReadDocumentText(text);
      ADD_FAILURE() << "read";
    } catch (const EDocumentReadError& e) {
      EXPECT_EQ(e.Fault(), fault) << e.what();
    }
  }
}

}  // namespace
}  // namespace quillet
