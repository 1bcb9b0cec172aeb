#pragma once
// Which font family draws a text with glyphs of its own: the screen fills
// a family's gaps from other families, so a style whose family lacks the
// text's characters shows them in some other face than the one it names.
#include <span>
#include <string>
#include <string_view>

namespace quillet {

// Of the family named first and then the candidates (font names as
// documents store them, in the system code page), the one whose own glyphs
// draw the most of the text's characters that the first lacks; on equal
// counts the earlier. When no candidate draws any of them, the family the
// screen itself falls back to for the first lacking character is tried
// last. Spaces and control characters count as drawn by every family.
// Without a display the first family is the answer.
std::string FamilyWithGlyphs(std::string_view family, std::span<const std::string> candidates,
                             std::u16string_view text);

}  // namespace quillet
