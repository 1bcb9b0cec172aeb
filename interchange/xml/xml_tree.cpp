/*
 * Builds the parse tree from a stream. LoadFromStream reads every remaining byte, lets
 * ReadXMLSource pick the text's form, and hands the text to Parse. Parse walks the text once with
 * a pointer to the open element, adding tags as children, moving back to the parent on any closing
 * tag, and giving each text run to SetText. Whether the open element is listed in unicodeElements_
 * decides whether text goes to WValue or Value, and Utf8 decides whether Value is converted from
 * UTF-8.
 */
#include "interchange/xml/xml_tree.h"

#include <algorithm>

#include "interchange/xml/xml_source.h"
#include "interchange/xml/xml_text.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"

namespace quillet {

namespace {

// Decoded UTF-8 text: whole in UTF-16, and in the system code page.
void SetUtf8Value(TXMLTag& tag, std::string_view text) {
  tag.WValue = MultiByteToWideChar(CP_UTF8, text);
  bool lost = false;
  tag.Value = WideCharToMultiByte(GetACP(), tag.WValue, &lost);
  tag.ValueInCodePage = !lost;
}

// A text run replaces the element's text before it, so with mixed content
// the last run before a tag remains.
void SetText(TXMLTag& tag, bool unicode, bool utf8, std::string_view text) {
  // Text of a Unicode element sets only WValue; Value is left untouched.
  if (unicode)
    tag.WValue = CleanUnicode(CleanUni(text), utf8 ? CP_UTF8 : CP_ACP);
  else if (utf8)
    SetUtf8Value(tag, Clean(text, CP_UTF8));
  else
    tag.Value = Clean(text);
}

}  // namespace

// The tree is its own root, at level -1 with an empty name; encoding is the default label later
// handed to ReadXMLSource.
TXMLTree::TXMLTree(std::string encoding) : TXMLTag({}, nullptr, this), Encoding(std::move(encoding)) {}

bool TXMLTree::IsUnicodeElement(std::string_view name) const {
  return std::any_of(unicodeElements_.begin(), unicodeElements_.end(),
                     [&](const std::string& u) { return AnsiSameText(u, name); });
}

void TXMLTree::LoadFromStream(TStream& stream) {
  std::string bytes(static_cast<size_t>(std::max<int64_t>(stream.Remaining(), 0)), '\0');
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // An unknown encoding throws here, before Utf8 or any tag changes.
  TXMLSource source = ReadXMLSource(std::move(bytes), Encoding);
  Utf8 = source.Utf8;
  Parse(source.Text);
}

void TXMLTree::Parse(std::string_view s) {
  Children().Clear();
  Attributes().Clear();
  Value.clear();
  WValue.clear();
  ValueInCodePage = true;
  ValueType = TXMLValueType::vtText;

  TXMLTag* current = this;
  // The root's empty name counts as Unicode only if an empty name is listed.
  bool unicode = IsUnicodeElement(Name);
  const bool utf8 = Utf8;
  const auto enter = [&](TXMLTag* tag) {
    current = tag;
    unicode = IsUnicodeElement(tag->Name);
  };
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t open = s.find('<', pos);
    if (open == std::string_view::npos) {
      SetText(*current, unicode, utf8, s.substr(pos));
      return;
    }
    if (open > pos) SetText(*current, unicode, utf8, s.substr(pos, open - pos));
    const std::string_view markup = s.substr(open);
    if (AnsiSameText(markup.substr(0, 9), "<![CDATA[")) {
      const size_t end = s.find("]]>", open);
      // An unterminated CDATA section, comment, declaration or tag ends the parse and keeps what
      // was built so far.
      if (end == std::string_view::npos) return;
      const std::string_view raw = s.substr(open + 9, end - open - 9);
      // CDATA text is taken raw, with no reference decoding.
      if (unicode)
        current->WValue = MultiByteToWideChar(utf8 ? CP_UTF8 : GetACP(), raw);
      else if (utf8)
        SetUtf8Value(*current, raw);
      else
        current->Value = raw;
      current->ValueType = TXMLValueType::vtCDATA;
      pos = end + 3;
    } else if (markup.starts_with("<!--")) {
      const size_t end = s.find("-->", open);
      if (end == std::string_view::npos) return;
      pos = end + 3;
    } else if (markup.starts_with("<?")) {
      const size_t end = s.find("?>", open);
      if (end == std::string_view::npos) return;
      const TXMLTag declaration(end > open + 2 ? s.substr(open + 2, end - open - 2) : std::string_view(), nullptr,
                                this);
      if (AnsiSameText(declaration.Name, "xml"))
        if (const TXMLAttr* encoding = declaration.Attributes().FindAttrOfName("encoding"))
          Encoding = encoding->Value;
      pos = end + 2;
    } else {
      const size_t close = s.find('>', open);
      if (close == std::string_view::npos) return;
      std::string_view text = TrimBlanks(s.substr(open + 1, close - open - 1));
      pos = close + 1;
      // An empty "<>" is skipped.
      if (text.empty()) continue;
      if (text.front() == '/') {
        // The closing name is not compared: it closes whatever is open.
        if (current == this) return;
        enter(current->Parent());
      } else if (text.back() == '/') {
        text.remove_suffix(1);
        current->Children().AddTag(text, current, this);
      } else {
        enter(current->Children().AddTag(text, current, this));
      }
    }
  }
}

}  // namespace quillet
