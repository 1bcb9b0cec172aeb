#pragma once
// 8-bit text in a code page and its conversion to and from UTF-16, over iconv.
// Double-byte code pages (936, 950, 932, 949) are stepped by lead byte so that
// no operation splits a character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillet {

// Code pages that stand for another wherever a code page is asked for: the
// system code page, the OEM code page (437) and the Macintosh one (10000).
constexpr int CP_ACP = 0, CP_OEMCP = 1, CP_MACCP = 2;
// UTF-8 as a code page: text read from files written in UTF-8 or UTF-16.
constexpr int CP_UTF8 = 65001;

// Font character sets.
constexpr int ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77,
              SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129, JOHAB_CHARSET = 130, GB2312_CHARSET = 134,
              CHINESEBIG5_CHARSET = 136, GREEK_CHARSET = 161, TURKISH_CHARSET = 162,
              VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186,
              RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255;

// The process-wide system code page, 936 unless set otherwise. SetACP ignores
// CP_ACP and raises std::invalid_argument for a code page IsValidCodePage refuses.
int GetACP();
void SetACP(int codePage);
// Whether this machine converts text in the code page. Conversions with any
// other code page yield nothing.
bool IsValidCodePage(int codePage);
// CP_ACP, CP_OEMCP and CP_MACCP become the code pages they stand for;
// anything else is returned unchanged.
int ResolveCodePage(int codePage);

// The code page of a font character set (GB2312_CHARSET 134 -> 936 and so on);
// DEFAULT_CHARSET and unknown sets give the system code page.
int CharsetToCodePage(int charset);
// The character set whose code page is given (936 -> GB2312_CHARSET); DEFAULT_CHARSET when none.
int CodePageToCharset(int codePage);

// Invalid or truncated input bytes become U+FFFD, never dropped silently.
// A code page that IsValidCodePage refuses gives nothing.
std::u16string MultiByteToWideChar(int codePage, std::string_view text);
// Characters the code page cannot hold become the default character "?";
// *usedDefaultChar (when given) tells whether that happened. A code page
// that IsValidCodePage refuses gives nothing.
std::string WideCharToMultiByte(int codePage, std::u16string_view text, bool* usedDefaultChar = nullptr);

// 936, 950, 932, 949 and 1361 (Johab).
bool IsDBCSCodePage(int codePage);
bool IsDBCSLeadByteEx(int codePage, uint8_t byte);
// Byte index of the next / previous character boundary. CharNextEx at the end
// stays at the end. A lead byte with no trail byte after it (at the end, or
// before a control, space, digit or other byte that cannot be a trail byte)
// counts as one character; conversion turns it into one U+FFFD.
size_t CharNextEx(int codePage, std::string_view text, size_t index);
size_t CharPrevEx(int codePage, std::string_view text, size_t index);
// Number of characters in the text.
size_t CharCountEx(int codePage, std::string_view text);
// Names compared without regard to case in the system code page: ASCII
// letters of single-byte characters fold, the bytes of double-byte characters
// compare exactly (a trail byte may be an ASCII letter).
bool AnsiSameText(std::string_view a, std::string_view b);
// The name folded as AnsiSameText folds it: two names are AnsiSameText
// exactly when their keys are equal.
std::string AnsiSameTextKey(std::string_view s);

// The UTF-16 unit of every character of one code page, converted once and
// remembered, so that 8-bit text can be measured and classified character
// by character without converting each text. Filled in pages of 256 codes as
// characters are met. A character that converts to several units answers the
// first, one that converts to none U+FFFD.
class TCodePageUnits {
 public:
  explicit TCodePageUnits(int codePage);
  TCodePageUnits(const TCodePageUnits&) = delete;
  TCodePageUnits& operator=(const TCodePageUnits&) = delete;
  int CodePage() const { return codePage_; }
  // The character at text[i] (i < size): its length in bytes (1, or 2 for a
  // double-byte character) and its code (the byte, or lead << 8 | trail).
  size_t CharAt(std::string_view text, size_t i, uint16_t& code) const {
    const auto b = static_cast<uint8_t>(text[i]);
    if (dbcs_ && (kinds_[b] & kLead) && i + 1 < text.size() &&
        (kinds_[static_cast<uint8_t>(text[i + 1])] & kTrail)) {
      code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1]));
      return 2;
    }
    code = b;
    return 1;
  }
  char16_t Unit(uint16_t code) {
    const auto& page = pages_[code >> 8];
    if (page) {
      const char16_t unit = (*page)[code & 0xFF];
      if (unit != 0) return unit;
    }
    return Convert(code);
  }

 private:
  static constexpr uint8_t kLead = 1, kTrail = 2;
  // The unit of a code not looked up yet.
  char16_t Convert(uint16_t code);
  int codePage_;
  bool dbcs_;
  // Per byte: whether it can lead and whether it can trail a double-byte
  // character in this code page.
  std::array<uint8_t, 256> kinds_{};
  std::unique_ptr<std::array<char16_t, 256>> pages_[256];
};

// The table of a code page shared by its users on this thread, filled as
// they look characters up and kept for the thread's life, so that every
// layout pass does not convert the same characters again.
TCodePageUnits& SharedCodePageUnits(int codePage);

// UTF-8 <-> UTF-16 for the project's own UTF-8 literals meeting document text.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// UTF-8 text where it meets the documents' code page, whose text is plain
// std::string throughout: the project's literals (its source is UTF-8), the
// names of fonts it knows, Qt's and the bus's texts, file names. A UTF-8
// text reaches code-page text only through Utf8ToAnsi, so the compiler
// refuses a mix: a literal or a C string is taken as UTF-8, any other
// string must be named so.
class TUtf8View {
 public:
  constexpr TUtf8View(const char* text) : text_(text) {}
  constexpr explicit TUtf8View(std::string_view text) : text_(text) {}
  constexpr std::string_view Bytes() const { return text_; }
  friend constexpr bool operator==(TUtf8View a, TUtf8View b) { return a.text_ == b.text_; }

 private:
  std::string_view text_;
};

// UTF-8 text in the system code page.
std::string Utf8ToAnsi(TUtf8View s);
// The system code page's text in UTF-8.
std::string AnsiToUtf8(std::string_view s);

}  // namespace quillet
