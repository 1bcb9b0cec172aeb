/*
 * Recolours icon images pixel by pixel and draws small fixed glyphs for flat painting. MapPixels
 * is the shared walker: it brings the image to ARGB32 and passes each pixel's RGB through a colour
 * rule from flat_colors, GrayColor or NewColor, keeping the pixel's alpha. Those rules resolve
 * through whatever palette is in force on the calling thread. The shadow, arrow and check mark
 * paint with the caller's QPainter, and the check mark saves and restores its state around the
 * hint it changes.
 */
#include "commands/flat/flat_bitmaps.h"

#include <algorithm>

#include <QPainter>

#include "commands/flat/flat_colors.h"
#include "commands/flat/flat_draw.h"
#include "platform/gfx/qt_color.h"

namespace quillet {

namespace {

// Runs of equal pixels are converted once.
template <typename Rule>
void MapPixels(QImage& image, Rule rule) {
  // Non-premultiplied ARGB32 lets each scan line be read as QRgb words with alpha apart from the
  // colour channels; the caller's image is replaced in place when converted.
  if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
  QRgb lastIn = 0, lastOut = 0;
  bool have = false;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb in = line[x];
      // The cache carries across rows, so a flat background spanning many lines calls the rule
      // once.
      if (!have || in != lastIn) {
        const TColor c = rule(RGB(static_cast<uint8_t>(qRed(in)), static_cast<uint8_t>(qGreen(in)),
                                  static_cast<uint8_t>(qBlue(in))));
        lastIn = in;
        lastOut = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), qAlpha(in));
        have = true;
      }
      line[x] = lastOut;
    }
  }
}

}  // namespace

void GrayBitmap(QImage& image, int v) {
  MapPixels(image, [v](TColor c) { return GrayColor(c, v); });
}

void DimBitmap(QImage& image, int v) {
  v = std::min(v, 100);
  MapPixels(image, [v](TColor c) { return NewColor(c, v); });
}

void DrawBitmapShadow(const QImage& image, QPainter& p, int x, int y, TColor color) {
  if (image.isNull()) return;
  const QImage src = image.convertToFormat(QImage::Format_ARGB32);
  // The bottom-left pixel's colour counts as the background: every pixel equal to it, or fully
  // transparent, stays out of the shadow.
  const QRgb transparent = src.pixel(0, src.height() - 1);
  // One image of the shadow, drawn at once, pixel for pixel of the icon's
  // (an icon drawn for a scaled screen has more pixels than units).
  QImage shadow(src.size(), QImage::Format_ARGB32);
  // Keeping the ratio makes drawImage place the shadow at the icon's logical size.
  shadow.setDevicePixelRatio(src.devicePixelRatio());
  shadow.fill(Qt::transparent);
  const QRgb ink = FlatQColor(color).rgba();
  for (int j = 0; j < src.height(); ++j) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(j));
    auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(j));
    for (int i = 0; i < src.width(); ++i)
      if (in[i] != transparent && qAlpha(in[i]) != 0) out[i] = ink;
  }
  p.drawImage(x, y, shadow);
}

void DrawArrow(QPainter& p, int x, int y, TColor color) {
  const QColor c = FlatQColor(color);
  // Rows of 5, 3 and 1 pixels, each centred under the last, form a downward arrow 5 wide and 3
  // high.
  p.fillRect(x, y, 5, 1, c);
  p.fillRect(x + 1, y + 1, 3, 1, c);
  p.fillRect(x + 2, y + 2, 1, 1, c);
}

void DrawCheckMark(QPainter& p, int x, int y, TColor color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(FlatQColor(color), 1));
  // Three strokes one row apart make the mark 3 pixels thick; each falls from a to b and rises
  // from b to c.
  for (int k = 5; k <= 7; ++k) {
    const QPoint a(x + 2, y - k), b(x + 4, y - k + 2), c(x + 9, y - k - 3);
    p.drawLine(a, b);
    p.drawLine(b, c);
  }
  p.restore();
}

}  // namespace quillet
