#pragma once
// A font as the platform's logical fonts describe it. Apart from the canvas,
// so that the control's public header can name it.
#include <cstdint>
#include <string>

#include "platform/core/colors.h"
#include "platform/core/library_export.h"

namespace quillet {

// Font styles as a bit set.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// A logical font record: what CreateFontIndirect takes on the platform.
struct TLogFont {
  int32_t lfHeight = 0;  // < 0: character height in pixels; > 0: cell height
  int32_t lfWidth = 0;   // average character width; 0 = the face's own
  int32_t lfWeight = 400;
  bool lfItalic = false, lfUnderline = false, lfStrikeOut = false;
  uint8_t lfCharSet = 1;
  std::string lfFaceName;
};

class QUILLET_EXPORT TFont {
 public:
  // UTF-8, or bytes in the system code page as names read from documents come;
  // text that is not well-formed UTF-8 is taken as the latter.
  std::string Name = "MS Sans Serif";
  int32_t Height = -11;  // pixels; negative = character height without internal leading
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  uint8_t Charset = 1;  // DEFAULT_CHARSET
  int32_t Width = 0;    // average character width from a logical font; 0 = natural
  int32_t PixelsPerInch = 96;

  // Points, derived from Height at PixelsPerInch, as the platform does:
  // Height = -MulDiv(size, ppi, 72), size = -MulDiv(Height, 72, ppi).
  // A PixelsPerInch of 0 or less counts as 96.
  int32_t GetSize() const;
  void SetSize(int32_t points);
  // Name, height, width, styles (bold from weight 700 up) and charset; the
  // colour and the resolution stay.
  void AssignLogFont(const TLogFont& lf);
  TLogFont GetLogFont() const;
  friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace quillet
