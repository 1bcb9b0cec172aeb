#pragma once
// The colour rules of flat painting and the working colours every menu item,
// tool button and control paint starts from. Pure functions: the colour
// depth comes in as a number, so the scheme below 16 bits per pixel can be
// checked on any screen.
#include <array>
#include <cstdint>

#include "platform/core/colors.h"

namespace quillet {

// The colour properties the working colours are derived from.
struct TFlatColors {
  TColor Color = clBtnFace;
  TColor IconBackColor = clBtnFace;
  TColor MenuBarColor = clBtnFace;
  TColor SeparatorColor = clBtnFace;
  TColor SelectColor = clHighlight;
  TColor SelectBorderColor = clHighlight;
  TColor CheckedColor = clHighlight;
  TColor DisabledColor = clInactiveCaption;
  TColor FontColor = clMenuText;  // the menu font's colour
  TColor SelectFontColor = clMenuText;
  bool UseSystemColors = true;
  bool UseDimColor = false;
};

// The working colours of one paint.
struct TFlatScheme {
  bool Is16Bit = true;  // 16 bits per pixel or more
  int BitsPerPixel = 32;
  TColor FColor = clNone, IconBackColor = clNone, SelectColor = clNone, SelectBorderColor = clNone,
         SelectFontColor = clNone, MenuBarColor = clNone, DisabledColor = clNone, SeparatorColor = clNone,
         CheckedColor = clNone, CheckedAreaColor = clNone, CheckedAreaSelectColor = clNone,
         MenuBorderColor = clNone, MenuShadowColor = clNone;
  int DimParentColor = 16;        // idle face of a control tinted from its parent
  int DimParentColorSelect = 40;  // the same, highlighted
};

// The system colours of one paint. A light host gets the project's own
// light table; a dark one gets its palette's colours, and the rules that
// lighten then move towards black, so that what is a soft tint on a light
// menu stays a soft tint on a dark one.
struct TFlatSystemColors {
  std::array<TColor, 31> Colors{};
  bool Dark = false;
};

// Puts the colours in force on this thread for the scope (a paint).
class TScopedFlatColors {
 public:
  explicit TScopedFlatColors(const TFlatSystemColors& colors);
  ~TScopedFlatColors();
  TScopedFlatColors(const TScopedFlatColors&) = delete;
  TScopedFlatColors& operator=(const TScopedFlatColors&) = delete;

 private:
  const TFlatSystemColors* saved_;
};

// A system colour resolved through the colours in force (the project's
// table outside any scope); any other value as it is.
TColor FlatRGB(TColor c);
// Whether the colours in force are a dark palette's.
bool FlatDark();

// V per cent of the way towards white (V capped at 100), each channel
// rounded half to even; under a dark palette towards black. The nearest
// displayable colour is the colour itself.
TColor NewColor(TColor c, int v);
// Darker by V per channel, green 2 less so; a negative V lightens.
TColor GetShadeColor(TColor c, int v);
// The grey of the channels' mean lifted by V, at most 240.
TColor GrayColor(TColor c, int v);
// A selected menu-bar item's text on a dark background is the background
// lightened; on a light one it keeps the font's colour.
TColor TopMenuFontColor(TColor c, TColor fontColor);

void SetGlobalColor(TFlatScheme& scheme, const TFlatColors& colors, int bitsPerPixel);

}  // namespace quillet
