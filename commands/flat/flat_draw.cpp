/*
 * Turns the project's TColor values into QColors through FlatRGB and provides the small drawing
 * steps that the flat menu and control painters share. These are solid fills, one-pixel frames and
 * lines with antialiasing off, icon images adjusted for a dark palette, icons placed and shaded by
 * state, texts with a shortcut and the default item's halo, and the selected menu-bar item. Every
 * colour passes through FlatQColor, so whatever FlatRGB resolves a colour to at paint time is what
 * lands on screen. The functions keep no state of their own. DrawIcon takes an image such as
 * IconImage makes, and ImageSize gives that image's size in painter units.
 */
#include "commands/flat/flat_draw.h"

#include <QIcon>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "commands/flat/flat_bitmaps.h"
#include "commands/flat/flat_painter.h"
#include "platform/gfx/qt_color.h"

namespace quillet {

// FlatRGB resolves the colour first, so a system colour paints as whatever it stands for at that
// moment. Only red, green and blue are kept, so the result is always opaque.
QColor FlatQColor(TColor color) {
  const TColor c = FlatRGB(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void FillRect(QPainter& p, const QRect& r, TColor color) { p.fillRect(r, FlatQColor(color)); }

// An empty or inverted rectangle draws nothing. The four 1-pixel strips lie on the rectangle's own
// edge rows and columns, since QRect's bottom() and right() are inclusive. A 10x10 rect at (0,0)
// gets rows 0 and 9 and columns 0 and 9, nothing outside it.
void FrameRect(QPainter& p, const QRect& r, TColor color) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const QColor c = FlatQColor(color);
  p.fillRect(r.left(), r.top(), r.width(), 1, c);
  p.fillRect(r.left(), r.bottom(), r.width(), 1, c);
  p.fillRect(r.left(), r.top(), 1, r.height(), c);
  p.fillRect(r.right(), r.top(), 1, r.height(), c);
}

void FillFramed(QPainter& p, const QRect& r, TColor fill, TColor frame) {
  FillRect(p, r, fill);
  FrameRect(p, r, frame);
}

// Antialiasing is switched off between save and restore so that a 1-pixel pen lands on whole
// pixels. The painter's earlier hints and pen come back afterwards.
void Line(QPainter& p, QPoint a, QPoint b, TColor color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(FlatQColor(color), 1));
  p.drawLine(a, b);
  p.restore();
}

// Asks for a pixmap at the device's pixel ratio (1 without a device) and converts it to ARGB32,
// because the loop below writes 32-bit pixels straight into scan lines. A null icon gives a null
// image, which DrawIcon then skips.
QImage IconImage(const QIcon& icon, QSize size, const QPainter& p) {
  if (icon.isNull()) return {};
  const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
  QImage image = icon.pixmap(size, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
  if (!FlatDark()) return image;
  // The icons are drawn in dark ink on light fills: on a dark palette their
  // greys turn over, so the ink shows, while their colours stay, and so do
  // pure black and white, which a colour button's bar may show as the
  // colour it applies.
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = line[x];
      const int r = qRed(c), g = qGreen(c), b = qBlue(c);
      // A pixel counts as grey when its channels differ by at most 16. For example, (200, 100, 50)
      // spreads 150 and keeps its colour.
      if (std::max({r, g, b}) - std::min({r, g, b}) > 16) continue;
      if ((r == 0 && g == 0 && b == 0) || (r == 255 && g == 255 && b == 255)) continue;
      // The grey level is mirrored and alpha is kept, so (40, 40, 40) becomes 215 and dark ink
      // turns light.
      const int grey = 255 - (r + g + b) / 3;
      line[x] = qRgba(grey, grey, grey, qAlpha(c));
    }
  }
  return image;
}

QSize ImageSize(const QImage& image) {
  const QSizeF size = image.deviceIndependentSize();
  // Subtracting 0.01 before rounding up stops a size a hair over a whole number from gaining a
  // pixel: 16.004 gives 16, while 16.5 gives 17.
  return {static_cast<int>(std::ceil(size.width() - 0.01)), static_cast<int>(std::ceil(size.height() - 0.01))};
}

void DrawIcon(QPainter& p, const TFlatPainter& k, const TFlatScheme& s, QImage image, const QRect& r,
              TIconPlace place, TIconState st, bool rightToLeft) {
  if (image.isNull()) return;
  const int w = ImageSize(image).width();
  int x = r.left(), y = r.top() + 1;
  // An icon narrower than the menu's icon strip is centred in it. With IconWidth 24 and a 16-wide
  // icon, x = left + (24 - 16) / 2 - 1 = left + 3. A wider icon sits 2 pixels from the leading
  // edge, mirrored for right to left.
  if (place == TIconPlace::MenuItem) {
    y += 2;
    if (w < k.IconWidth)
      x = r.left() + (k.IconWidth - w) / 2 - 1;
    else
      x = rightToLeft ? r.right() + 1 - w - 2 : r.left() + 2;
  } else if (place == TIconPlace::TopMenuItem) {
    x = rightToLeft ? r.right() + 1 - w - 5 : r.left() + 1;
  }
  // A hot, enabled, unchecked and unpressed icon moves one pixel up and left, except on the menu
  // bar. Its shadow is drawn 2 pixels further down and right, so the icon looks raised.
  if (st.Hot && place != TIconPlace::TopMenuItem && st.Enabled && !st.Checked && !st.Pressed) {
    --x;
    --y;
  }
  // Idle enabled icons are dimmed only on 16-bit schemes. Disabled ones are greyed and then dimmed
  // by a fixed 40 at any depth.
  if (!st.Hot && st.Enabled && !st.Checked && s.Is16Bit) DimBitmap(image, k.DimLevel);
  if (!st.Enabled) {
    GrayBitmap(image, k.GrayLevel);
    DimBitmap(image, 40);
  }
  // The shadow is shaded 50 from what lies under the icon. On a 16-bit tool button without system
  // colours that is NewColor's derived select colour; everywhere else it is the scheme's select
  // colour.
  if (st.Hot && st.Enabled && !st.Checked) {
    const TColor under = place == TIconPlace::ToolButton && s.Is16Bit && !k.Colors.UseSystemColors
                             ? NewColor(k.Colors.SelectColor, 68)
                             : s.SelectColor;
    DrawBitmapShadow(image, p, x + 2, y + 2, GetShadeColor(under, 50));
  }
  p.drawImage(x, y, image);
}

void DrawTheText(QPainter& p, const TFlatPainter& k, const TFlatScheme& s, const QString& text,
                 const QString& shortCut, const QRect& r, TTextState st, const QFont& font, TColor fontColor,
                 int flags) {
  p.setFont(font);
  // Colour precedence runs as follows: the selection colour replaces the passed colour, the
  // disabled colour replaces both, and last, for a selected top-menu item under system colours,
  // TopMenuFontColor picks against the icon back colour.
  TColor color = st.Selected ? s.SelectFontColor : fontColor;
  if (!st.Enabled) color = s.DisabledColor;
  if (st.Selected && st.TopMenu && k.Colors.UseSystemColors) color = TopMenuFontColor(s.IconBackColor, color);
  flags |= Qt::TextShowMnemonic | Qt::TextSingleLine;
  // A default, enabled item first gets four copies of the text in shades of its background, offset
  // by 1 or 2 pixels. The real text is drawn over them last, which gives the embossed halo.
  if (st.Default && st.Enabled) {
    struct Halo {
      int dx, dy, shade;
    };
    for (const Halo h : {Halo{1, 0, 30}, Halo{1, 2, 30}, Halo{0, 1, 40}, Halo{1, 1, 60}}) {
      p.setPen(FlatQColor(GetShadeColor(st.Background, h.shade)));
      p.drawText(r.translated(h.dx, h.dy), flags, text);
    }
  }
  p.setPen(FlatQColor(color));
  p.drawText(r, flags, text);
  if (shortCut.isEmpty()) return;
  // The shortcut shares the text's rectangle, less 10 pixels on the far side. Its horizontal
  // alignment is replaced by the far side's and its other flags are kept. On 16-bit schemes its
  // colour is shaded -40 from the text colour.
  const QRect sr = st.RightToLeft ? r.adjusted(10, 0, 0, 0) : r.adjusted(0, 0, -10, 0);
  const int align = (flags & ~(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)) |
                    (st.RightToLeft ? Qt::AlignLeft : Qt::AlignRight);
  p.setPen(FlatQColor(s.Is16Bit ? GetShadeColor(color, -40) : color));
  p.drawText(sr, align, shortCut + u' ');
}

void DrawTopMenuItem(QPainter& p, const TFlatScheme& s, const QRect& r, TColor back, bool isMenu,
                     bool rightToLeft) {
  FillRect(p, r, s.SelectColor);
  const int l = r.left(), t = r.top(), b = r.bottom(), right = r.right() + 1;
  if (!rightToLeft && s.Is16Bit && isMenu) {
    // Open at the bottom, where the popup joins it; a soft shadow in the
    // 7 pixels at the right.
    struct Band {
      int shade, top, in;
    };
    // Each band starts band.top rows down and ends band.in pixels short of the right. Each later,
    // darker band therefore covers less, and the darkest stays in the column nearest the item and
    // the lower rows.
    for (const Band band : {Band{10, 0, 0}, Band{30, 3, 2}, Band{60, 5, 3}, Band{100, 6, 5}})
      FillRect(p, QRect(QPoint(right - 7, t + band.top), QPoint(right - 1 - band.in, b)),
               GetShadeColor(s.MenuBarColor, band.shade));
    // Only three sides are drawn, which leaves the bottom edge open.
    Line(p, {l, b}, {l, t}, s.SelectBorderColor);
    Line(p, {l, t}, {right - 8, t}, s.SelectBorderColor);
    Line(p, {right - 8, t}, {right - 8, b}, s.SelectBorderColor);
    return;
  }
  // Otherwise a full frame stops 4 pixels short of the right. The last 2 columns take a shadow
  // shaded 70 from back, starting at row t + 2, and the top 2x2 corner there is filled with back
  // itself.
  FrameRect(p, QRect(QPoint(l, t), QPoint(right - 4, b)), s.SelectBorderColor);
  FillRect(p, QRect(QPoint(right - 2, t + 2), QPoint(right - 1, b)), GetShadeColor(back, 70));
  FillRect(p, QRect(right - 2, t, 2, 2), back);
}

}  // namespace quillet
