/*
 * Holds the named palette colours that the grid and the popup index into, a lookup from colour to
 * index, and a lightness measure on a 0 to 240 scale. PaletteIndexOf scans Colors in order, and
 * GetLuminance converts through ColorToRGB before splitting the channels.
 */
#include "commands/controls/color_palette.h"

#include <QtGlobal>
#include <algorithm>

namespace quillet {

// Names as the palette gives them; the popup and the dialogs show their
// translation.
const std::array<TColorRecord, ColorCount> Colors = {{
    {QT_TRANSLATE_NOOP("afxQuillet", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("afxQuillet", "Brown"), 0x003399},
    {QT_TRANSLATE_NOOP("afxQuillet", "Olive Green"), 0x003333},
    {QT_TRANSLATE_NOOP("afxQuillet", "Dark Green"), 0x003300},
    {QT_TRANSLATE_NOOP("afxQuillet", "Dark Teal"), 0x663300},
    {QT_TRANSLATE_NOOP("afxQuillet", "Dark blue"), 0x800000},
    {QT_TRANSLATE_NOOP("afxQuillet", "Indigo"), 0x993333},
    {QT_TRANSLATE_NOOP("afxQuillet", "Gray-80%"), 0x333333},
    {QT_TRANSLATE_NOOP("afxQuillet", "Dark Red"), 0x000080},
    {QT_TRANSLATE_NOOP("afxQuillet", "Orange"), 0x0066FF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Dark Yellow"), 0x008080},
    {QT_TRANSLATE_NOOP("afxQuillet", "Green"), 0x008000},
    {QT_TRANSLATE_NOOP("afxQuillet", "Teal"), 0x808000},
    {QT_TRANSLATE_NOOP("afxQuillet", "Blue"), 0xFF0000},
    {QT_TRANSLATE_NOOP("afxQuillet", "Blue-Gray"), 0x996666},
    {QT_TRANSLATE_NOOP("afxQuillet", "Gray-50%"), 0x808080},
    {QT_TRANSLATE_NOOP("afxQuillet", "Red"), 0x0000FF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Light Orange"), 0x0099FF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Lime"), 0x00CC99},
    {QT_TRANSLATE_NOOP("afxQuillet", "Sea Green"), 0x669933},
    {QT_TRANSLATE_NOOP("afxQuillet", "Aqua"), 0xCCCC33},
    {QT_TRANSLATE_NOOP("afxQuillet", "Light Blue"), 0xFF6633},
    {QT_TRANSLATE_NOOP("afxQuillet", "Violet"), 0x800080},
    {QT_TRANSLATE_NOOP("afxQuillet", "Grey-40%"), 0x969696},
    {QT_TRANSLATE_NOOP("afxQuillet", "Pink"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Gold"), 0x00CCFF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Yellow"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Bright Green"), 0x00FF00},
    {QT_TRANSLATE_NOOP("afxQuillet", "Turquoise"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("afxQuillet", "Sky Blue"), 0xFFCC00},
    {QT_TRANSLATE_NOOP("afxQuillet", "Plum"), 0x663399},
    {QT_TRANSLATE_NOOP("afxQuillet", "Gray-25%"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("afxQuillet", "Rose"), 0xCC99FF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Tan"), 0x99CCFF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Light Yellow"), 0x99FFFF},
    {QT_TRANSLATE_NOOP("afxQuillet", "Light Green"), 0xCCFFCC},
    {QT_TRANSLATE_NOOP("afxQuillet", "Light Turquoise"), 0xFFFFCC},
    {QT_TRANSLATE_NOOP("afxQuillet", "Pale Blue"), 0xFFCC99},
    {QT_TRANSLATE_NOOP("afxQuillet", "Lavender"), 0xFF99CC},
    {QT_TRANSLATE_NOOP("afxQuillet", "White"), 0xFFFFFF},
}};

// Returns the first matching entry, or -1 when the colour is absent.
int PaletteIndexOf(TColor color) {
  for (int i = 0; i < ColorCount; ++i)
    if (Colors[i].Color == color) return i;
  return -1;
}

// Lightness is the mean of the largest and smallest channel scaled to 240: white gives 510 * 240 /
// 510 = 240, black gives 0, and a grey of 128 gives (61440 + 255) / 510 = 120.
int GetLuminance(TColor color) {
  const TColor c = ColorToRGB(color);
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  // Only the extreme channels count, so pure red and pure blue get the same value, 120.
  const int sum = std::max({r, g, b}) + std::min({r, g, b});
  // The added half divisor rounds the quotient.
  return (sum * 240 + 255) / 510;
}

}  // namespace quillet
