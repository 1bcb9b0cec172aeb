#pragma once
// Comparing what we draw with how another program renders the same picture:
// both trimmed to their drawing (the pixels that are not white), brought to
// the same size, and compared pixel by pixel within a tolerance that leaves
// room for anti-aliasing and font hinting, not for a missing or misplaced
// shape.
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/qt_canvas.h"

namespace quillet::test {

inline std::vector<uint8_t> FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return {bytes.begin(), bytes.end()};
}

inline QImage Trimmed(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (right < 0) return {};
  return image.copy(left, top, right - left + 1, bottom - top + 1);
}

// The picture drawn on white into width x height pixels.
inline QImage Drawn(const TGraphic& picture, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TQtCanvas canvas(image);
    canvas.StretchDraw({0, 0, image.width(), image.height()}, picture);
  }
  return image;
}

// The picture drawn on white, `scale` times its size.
inline QImage Drawn(const TGraphic& picture, int scale = 2) {
  return Drawn(picture, picture.Width() * scale, picture.Height() * scale);
}

// Whether two renderings show the same drawing: after trimming, proportions
// within 8 %, and at most 10 % of the pixels off by more than a quarter of the
// scale on some channel (edges differ: the one-pixel pen that outlines a
// metafile's filled shapes is drawn here and left out by the peer).
inline testing::AssertionResult LooksLike(const QImage& ours, const QImage& peers) {
  const QImage a = Trimmed(ours), b = Trimmed(peers);
  if (a.isNull() || b.isNull()) return testing::AssertionFailure() << "an empty picture";
  const double ratio = double(a.width()) / a.height(), peerRatio = double(b.width()) / b.height();
  if (std::abs(ratio - peerRatio) > 0.08 * peerRatio)
    return testing::AssertionFailure() << "proportions " << a.width() << "x" << a.height() << " against the peer's "
                                       << b.width() << "x" << b.height();
  const QImage scaled = a.scaled(b.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  int off = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const QRgb p = scaled.pixel(x, y), q = b.pixel(x, y);
      const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      if (d > 64) ++off;
    }
  const double share = double(off) / (b.width() * b.height());
  if (share > 0.10) return testing::AssertionFailure() << share * 100 << " % of the pixels differ";
  return testing::AssertionSuccess();
}

}  // namespace quillet::test
