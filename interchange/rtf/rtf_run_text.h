#pragma once
// The text of one RTF run and its form in the text style it lands in. An
// item is drawn through the code page of its style's character set, so 8-bit
// text must be in that code page whatever code page the file wrote it in:
// the run is kept as UTF-16 and encoded for the style, and a style whose code
// page lacks one of its characters does not hold it (no "?" in its place).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

// Symbol fonts' glyphs that word processors write as the private-use code
// U+F000 + glyph byte, where the glyph has a meaning of its own: the list
// bullets of the Symbol and Wingdings fonts. Any other unit is returned as it is.
char16_t DVRTFSymbolGlyphUnit(char16_t unit);

class TDVRTFRunText {
 public:
  // 8-bit text in a font's code page; a symbol font's bytes are its glyphs.
  static TDVRTFRunText FromBytes(std::string bytes, int codePage, bool symbolFont);
  static TDVRTFRunText FromUnits(const std::u16string& units);

  // The run came as UTF-16 text.
  bool IsUnicode() const { return !bytes_; }
  // The text as UTF-16LE bytes, as a Unicode item holds it.
  std::string UnicodeBytes() const;
  // Whether a style of the code page holds the text: 8-bit text read in the
  // code page, or text the code page has every character of.
  bool HeldBy(int codePage, bool symbolStyle) const;
  // The text as bytes in the code page, a character the code page lacks
  // becoming "?"; false when one did.
  bool ToCodePage(int codePage, bool symbolStyle, std::string& out) const;

 private:
  TDVRTFRunText() = default;
  // Whether the 8-bit text goes into a style of the code page as it is.
  bool KeepsBytes(int codePage, bool symbolStyle) const {
    return bytes_ && codePage == codePage_ && symbolStyle == symbolFont_;
  }
  // The text in UTF-16; 8-bit text is decoded on first use, as most of it
  // goes into a style of its own code page unchanged.
  const std::u16string& Units() const;

  mutable std::optional<std::u16string> units_;
  // The 8-bit text as read; none when the run is UTF-16.
  std::optional<std::string> bytes_;
  int codePage_ = 0;
  bool symbolFont_ = false;
  // Code pages already tried: whether each held the text.
  mutable std::vector<std::pair<int, bool>> held_;
};

}  // namespace quillet
