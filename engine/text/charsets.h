#pragma once
// Character sets, code pages and the conversions of item text between 8-bit
// and UTF-16 (UTF-16LE code units kept in an 8-bit string).
#include <string>
#include <string_view>

namespace quillet {

// The code page of a font character set: CP_ACP for the default and symbol
// sets and for unknown ones, CP_MACCP for Macintosh, CP_OEMCP for OEM.
int DVU_Charset2CodePage(int charset);
// The language identifier of a character set; 1024 (the process default) for
// sets without one.
int DVU_Charset2Language(int charset);

// 8-bit text to UTF-16. Text in a code page the machine cannot convert is
// read in the system code page, which converts every byte (a bad one to U+FFFD).
std::string DVU_AnsiToUnicode(int codePage, std::string_view s);
// UTF-16 text to 8-bit, a character the code page lacks becoming "?". Raises
// "Can't perform Unicode operation" for an odd byte length. A code page the
// machine cannot convert is replaced by the system code page.
std::string DVU_UnicodeToAnsi(int codePage, std::string_view s);

// UTF-16 text as plain text in the code page: as DVU_UnicodeToAnsi, except
// that a list bullet (•, ●, ■ and their kind) the code page lacks becomes the
// first of •, ●, · and * that it holds, so a list reads as a list.
std::string DVU_UnicodeToPlainText(int codePage, std::u16string_view units);

// The code page of the keyboard's language: that of the input method's
// language, which follows the keyboard layout; 0 for a language written in
// Unicode alone (the editor's sign of a special language); the system code
// page when the locale names no language.
int DVU_GetKeyboardCodePage();
// Typed 8-bit characters to UTF-16, in the keyboard's code page.
std::string DVU_KeyToUnicode(std::string_view s);

}  // namespace quillet
