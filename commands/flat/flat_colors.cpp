/*
 * Computes flat-painting colours from system or literal colours, resolving system colours through
 * a per-thread table that TScopedFlatColors installs for the length of a paint. Every colour rule
 * calls FlatRGB first, so its result depends on the scope active when it runs. Under a dark table
 * the lightening rule heads towards black instead of white. SetGlobalColor builds a paint's
 * TFlatScheme from the colour properties through these rules, so it too must run inside the scope
 * whose palette it should reflect.
 */
#include "commands/flat/flat_colors.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

uint8_t Clamp(int x) { return static_cast<uint8_t>(std::clamp(x, 0, 255)); }

// Example: channel 0 at V 50 towards 255 moves 127.5, which rounds to 128; a negative V moves away
// from end, and Clamp keeps the result within 0..255.
uint8_t Towards(int x, int v, int end) {
  // (end - x) * v / 100 has halves only at exact .5, which a double holds exactly.
  return Clamp(x + static_cast<int>(std::nearbyint((end - x) * v / 100.0)));
}

// Scopes nest: each saves the pointer it replaces and restores it when destroyed, so they must end
// in reverse order, and the colours must outlive the scope.
thread_local const TFlatSystemColors* inForce = nullptr;

}  // namespace

TScopedFlatColors::TScopedFlatColors(const TFlatSystemColors& colors) : saved_(inForce) { inForce = &colors; }

TScopedFlatColors::~TScopedFlatColors() { inForce = saved_; }

TColor FlatRGB(TColor c) {
  if (!IsSystemColor(c) || !inForce) return ColorToRGB(c);
  const int index = c & 0xFF;
  // The low byte indexes the 31-entry table; an index past its end gives black.
  return index < static_cast<int>(inForce->Colors.size()) ? inForce->Colors[static_cast<size_t>(index)] : clBlack;
}

bool FlatDark() { return inForce && inForce->Dark; }

TColor NewColor(TColor c, int v) {
  v = std::min(v, 100);
  c = FlatRGB(c);
  const int end = FlatDark() ? 0 : 255;
  return RGB(Towards(GetRValue(c), v, end), Towards(GetGValue(c), v, end), Towards(GetBValue(c), v, end));
}

TColor GetShadeColor(TColor c, int v) {
  c = FlatRGB(c);
  return RGB(Clamp(GetRValue(c) - v), Clamp(GetGValue(c) - v + 2), Clamp(GetBValue(c) - v));
}

TColor GrayColor(TColor c, int v) {
  c = FlatRGB(c);
  // Example: (10, 20, 30) with V 50 gives the grey 70; Clamp only matters for a negative V.
  const int g = std::min((GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3 + v, 240);
  return RGB(Clamp(g), Clamp(g), Clamp(g));
}

TColor TopMenuFontColor(TColor c, TColor fontColor) {
  const TColor rgb = FlatRGB(c);
  // Under a dark palette the font's colour is the light one already.
  if (!FlatDark() && (GetBValue(rgb) + GetRValue(rgb)) / 2 < 151 && GetGValue(rgb) < 201) return NewColor(c, 90);
  return fontColor;
}

void SetGlobalColor(TFlatScheme& s, const TFlatColors& k, int bitsPerPixel) {
  s.Is16Bit = bitsPerPixel >= 16;
  s.BitsPerPixel = bitsPerPixel;
  s.DimParentColor = 16;
  s.DimParentColorSelect = 40;
  s.FColor = k.Color;
  s.IconBackColor = k.IconBackColor;
  // MenuBorderColor and MenuShadowColor are set only in this branch, so the system-colour
  // overrides below keep them.
  if (s.Is16Bit) {
    if (k.UseDimColor) {
      s.SelectColor = NewColor(k.SelectColor, 68);
      s.CheckedAreaColor = NewColor(k.SelectColor, 80);
      s.CheckedAreaSelectColor = NewColor(k.SelectColor, 50);
    } else {
      s.SelectColor = s.CheckedAreaColor = s.CheckedAreaSelectColor = k.SelectColor;
    }
    s.MenuBorderColor = GetShadeColor(clBtnFace, 90);
    s.MenuShadowColor = GetShadeColor(clBtnFace, 76);
  } else {
    s.SelectColor = k.SelectColor;
    s.CheckedAreaColor = clWhite;
    s.CheckedAreaSelectColor = clSilver;
    s.MenuBorderColor = s.MenuShadowColor = clBtnShadow;
  }
  s.SelectBorderColor = k.SelectBorderColor;
  s.SelectFontColor = k.SelectFontColor;
  s.MenuBarColor = k.MenuBarColor;
  s.DisabledColor = k.DisabledColor;
  s.CheckedColor = k.CheckedColor;
  s.SeparatorColor = k.SeparatorColor;
  // With system colours, most working colours are then replaced by rules on the system colours,
  // and the selected text takes FontColor.
  if (!k.UseSystemColors) return;
  const bool hi = s.Is16Bit;
  s.FColor = hi ? NewColor(clBtnFace, 86) : clWhite;
  s.IconBackColor = hi ? NewColor(clBtnFace, 16) : clBtnFace;
  s.SelectColor = hi ? NewColor(clHighlight, 68) : clWhite;
  s.SelectBorderColor = clHighlight;
  s.SelectFontColor = k.FontColor;
  s.MenuBarColor = clBtnFace;
  s.DisabledColor = hi ? NewColor(clBtnShadow, 10) : clBtnShadow;
  s.SeparatorColor = hi ? NewColor(clBtnShadow, 25) : clBtnShadow;
  s.CheckedColor = clHighlight;
  s.CheckedAreaColor = hi ? NewColor(clHighlight, 80) : clWhite;
  s.CheckedAreaSelectColor = hi ? NewColor(clHighlight, 50) : clWhite;
}

}  // namespace quillet
