/*
 * Converts between a font's pixel height and its point size at the font's own resolution. It also
 * copies between TFont and the logical font record, turning weight into the bold bit and the three
 * flags into their style bits.
 */
#include "platform/gfx/font.h"

#include "platform/core/arith.h"

namespace quillet {

namespace {

int32_t FontPpi(int32_t ppi) { return ppi > 0 ? ppi : 96; }

}  // namespace

// At 96 ppi a Height of -11 gives -MulDiv(-11, 72, 96), and -8.25 comes out as 8 points.
int32_t TFont::GetSize() const { return -MulDiv(Height, 72, FontPpi(PixelsPerInch)); }

void TFont::SetSize(int32_t points) { Height = -MulDiv(points, FontPpi(PixelsPerInch), 72); }

void TFont::AssignLogFont(const TLogFont& lf) {
  Name = lf.lfFaceName;
  Height = lf.lfHeight;
  Width = lf.lfWidth;
  Charset = lf.lfCharSet;
  Style = 0;
  if (lf.lfWeight >= 700) Style |= fsBold;
  if (lf.lfItalic) Style |= fsItalic;
  if (lf.lfUnderline) Style |= fsUnderline;
  if (lf.lfStrikeOut) Style |= fsStrikeOut;
}

TLogFont TFont::GetLogFont() const {
  TLogFont lf;
  lf.lfHeight = Height;
  lf.lfWidth = Width;
  lf.lfWeight = (Style & fsBold) ? 700 : 400;
  lf.lfItalic = (Style & fsItalic) != 0;
  lf.lfUnderline = (Style & fsUnderline) != 0;
  lf.lfStrikeOut = (Style & fsStrikeOut) != 0;
  lf.lfCharSet = Charset;
  lf.lfFaceName = Name;
  return lf;
}

}  // namespace quillet
