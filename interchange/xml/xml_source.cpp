/*
 * Turns a document's raw bytes into the text the parser reads and records which form that text is
 * in. ReadXMLSource checks for a byte order mark first, turning UTF-16 into UTF-8 through
 * Utf16Units. Without a mark, DeclaredEncoding reads the encoding attribute of a leading XML
 * declaration, and CodePageOfLabel maps that label, or the default, to a code page. Text in the
 * system code page or in UTF-8 is kept as read, text in another known code page is converted to
 * UTF-8, and an unknown label throws EXMLEncodingError.
 */
#include "interchange/xml/xml_source.h"

#include <optional>

#include "interchange/xml/xml_tag.h"
#include "interchange/xml/xml_text.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

std::string Lower(std::string_view s) {
  std::string lower(TrimBlanks(s));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The encoding attribute of an XML declaration at the start; empty when
// there is none.
std::string DeclaredEncoding(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  // Case is ignored, so "<?XML" also counts; anything other than blanks before the declaration
  // means there is none.
  if (text.size() < 5 || Lower(text.substr(0, 5)) != "<?xml") return {};
  const size_t end = text.find("?>");
  if (end == std::string_view::npos) return {};
  const TXMLTag declaration(text.substr(2, end - 2), nullptr, nullptr);
  const TXMLAttr* encoding = declaration.Attributes().FindAttrOfName("encoding");
  return encoding ? encoding->Value : std::string();
}

// The code page a label names; CP_ACP for the system code page's own text.
std::optional<int> CodePageOfLabel(std::string_view label, std::string_view defaultLabel) {
  const std::string lower = Lower(label);
  // An empty label, the default label and ASCII all keep the bytes as read; labels compare after
  // trimming and lower-casing.
  if (lower.empty() || lower == Lower(defaultLabel) || lower == "us-ascii" || lower == "ascii") return CP_ACP;
  if (lower == "utf-8" || lower == "utf8") return CP_UTF8;
  for (const char* gbk : {"gbk", "gb2312", "cp936", "windows-936", "ms936", "x-gbk", "euc-cn"})
    if (lower == gbk) return 936;
  return std::nullopt;
}

std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    // With bigEndian the first byte is the high one: FE FF 00 41 and FF FE 41 00 both give U+0041
    // after the mark.
    units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  // A byte that makes no unit is shown as such, not dropped.
  if (bytes.size() % 2) units.push_back(u'\uFFFD');
  return units;
}

}  // namespace

EXMLEncodingError::EXMLEncodingError(std::string encoding)
    : EDocViewXMLError("The document's encoding \"" + encoding + "\" cannot be read"), Encoding(std::move(encoding)) {}

EXMLUnheldTextError::EXMLUnheldTextError(std::string text)
    : EDocViewXMLError("\"" + text + "\" holds characters the system code page lacks"), Text(std::move(text)) {}

TXMLSource ReadXMLSource(std::string bytes, std::string_view defaultEncoding) {
  TXMLSource source;
  const std::string_view text = bytes;
  // Encoding stays empty here when there is no declaration; the default label applies only to text
  // without a mark.
  if (text.starts_with("\xEF\xBB\xBF")) {
    source.Text = bytes.substr(3);
    source.Utf8 = true;
    source.Encoding = DeclaredEncoding(source.Text);
    return source;
  }
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    source.Text = Utf16ToUtf8(Utf16Units(text.substr(2), text[0] == '\xFE'));
    source.Utf8 = true;
    source.Encoding = DeclaredEncoding(source.Text);
    return source;
  }
  source.Encoding = DeclaredEncoding(text);
  if (source.Encoding.empty()) source.Encoding = defaultEncoding;
  const std::optional<int> codePage = CodePageOfLabel(source.Encoding, defaultEncoding);
  // An unknown label, "UTF-16" written without a mark among them, refuses the whole document.
  if (!codePage) throw EXMLEncodingError(source.Encoding);
  // A label naming the system code page itself, such as GBK where that is code page 936, keeps the
  // bytes untranslated.
  if (*codePage == CP_ACP || *codePage == GetACP()) {
    source.Text = std::move(bytes);
  } else if (*codePage == CP_UTF8) {
    source.Text = std::move(bytes);
    source.Utf8 = true;
  } else {
    source.Text = Utf16ToUtf8(MultiByteToWideChar(*codePage, bytes));
    source.Utf8 = true;
  }
  return source;
}

}  // namespace quillet
