#pragma once
// Readable failure messages for geometry, images to draw on and as text for
// pixel tests, and a little double-byte text.
#include <QImage>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace quillet {

inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << "," << p.Y << ")"; }

// 中文 in code page 936.
inline const std::string kGbkZhongWen = "\xD6\xD0\xCE\xC4";

// A white image to draw on.
inline QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// One string per row of the image's top-left corner: '.' for white, '#' for
// black, 'o' for any other colour.
inline std::vector<std::string> Art(const QImage& image, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      row += c == 0xFFFFFF ? '.' : c == 0 ? '#' : 'o';
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace quillet
