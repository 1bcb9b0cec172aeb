#pragma once
// The text style that text put in at the caret goes in: the caret's own
// style when it holds the text, else a style that looks the same and holds
// any text, so that no road that brings text in loses characters to a code
// page.
#include <functional>
#include <string>
#include <string_view>

#include "engine/style/text_style.h"

namespace quillet {

// Whether items of the style keep the text as written: a Unicode style any
// text, an 8-bit style text its code page has every character of. Line and
// paragraph separators, tabs and the other characters an insertion splits
// at or replaces never reach an item and are not asked about.
bool DV_StyleHoldsText(const TFontInfo& style, std::u16string_view text);

// The family (a font name as styles store it) that a style like `like`
// should name to draw the text with glyphs of its own.
using TDVFamilyForText = std::function<std::string(const TFontInfo& like, std::u16string_view text)>;

// styleNo itself when it holds the text; else its Unicode twin: equal to it
// in every property but the Unicode flag and the character set, and in the
// family familyFor chooses (when given), found among the styles or appended
// as a style of its own (not standard). A Unicode twin rather than an
// 8-bit style of another character set: it holds every character, so text
// that mixes scripts, or has characters no code page holds, needs one twin
// only, and typing on in it never switches again.
int FindOrAddStyleForText(TFontInfos& styles, int styleNo, std::u16string_view text,
                          const TDVFamilyForText& familyFor = {});

}  // namespace quillet
