/*
 * Keeps an image list as separate 32-bit TBitmaps, all width_ by height_: Add cuts a bitmap into
 * pieces, and Draw copies one piece, optionally mixed with a colour. A registry shared by the
 * whole process, guarded by a mutex, holds every removal watcher; each watcher adds itself on
 * construction and removes itself on destruction. Each list's destructor calls every registered
 * watcher.
 */
#include "platform/gfx/image_list.h"

#include <QImage>
#include <algorithm>
#include <mutex>

#include "platform/gfx/canvas.h"
#include "platform/gfx/qt_bitmap.h"

namespace quillet {

namespace {

void CheckSides(int32_t width, int32_t height) {
  // The product is taken in 64 bits: 32767 x 32767 passes the side checks but exceeds kMaxPixels
  // (67,108,864) and is refused.
  if (width < 1 || height < 1 || width > TBitmap::kMaxSide || height > TBitmap::kMaxSide ||
      int64_t{width} * height > TBitmap::kMaxPixels)
    throw EInvalidGraphic("Image list size out of range");
}

struct TRemovalWatchers {
  std::mutex lock;
  std::vector<TImageListRemovalWatcher*> list;
};

TRemovalWatchers& RemovalWatchers() {
  static auto* watchers = new TRemovalWatchers;  // never freed: lists may go away at exit
  return *watchers;
}

}  // namespace

TImageListRemovalWatcher::TImageListRemovalWatcher() {
  TRemovalWatchers& watchers = RemovalWatchers();
  std::lock_guard guard(watchers.lock);
  watchers.list.push_back(this);
}

TImageListRemovalWatcher::~TImageListRemovalWatcher() {
  TRemovalWatchers& watchers = RemovalWatchers();
  std::lock_guard guard(watchers.lock);
  std::erase(watchers.list, this);
}

TCustomImageList::TCustomImageList(int32_t width, int32_t height) { SetSize(width, height); }

TCustomImageList::~TCustomImageList() {
  TRemovalWatchers& watchers = RemovalWatchers();
  std::lock_guard guard(watchers.lock);
  // Watchers are called with the lock held, so ImageListRemoved must not construct or destroy a
  // watcher, since both would lock the same mutex again.
  for (TImageListRemovalWatcher* watcher : watchers.list) watcher->ImageListRemoved(this);
}

void TCustomImageList::SetSize(int32_t width, int32_t height) {
  CheckSides(width, height);
  // Existing images are dropped because they no longer match the new size.
  images_.clear();
  width_ = width;
  height_ = height;
}

int32_t TCustomImageList::Add(const TBitmap& bitmap, TColor maskColor) {
  if (bitmap.Empty()) return -1;
  QImage source = BitmapImage(bitmap).convertToFormat(QImage::Format_ARGB32);
  if (maskColor != clNone) {
    const TColor rgb = ColorToRGB(maskColor);
    // Alpha is masked off on both sides, so matching is on RGB alone.
    const QRgb key = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)) & 0xFFFFFF;
    for (int y = 0; y < source.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
      for (int x = 0; x < source.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
  }
  const int32_t first = Count();
  // A bitmap 40 wide in a 16-wide list gives 2 pieces, and pixels 32 to 39 are dropped. One 8 wide
  // gives 1 piece, padded.
  const int32_t pieces = std::max(1, source.width() / width_);
  for (int32_t k = 0; k < pieces; ++k) {
    // Parts of the rectangle outside the source come out fully transparent.
    TBitmap image;
    // Only the top height_ rows are kept; taller bitmaps are cut.
    SetBitmapImage(image, source.copy(k * width_, 0, width_, height_));
    images_.push_back(std::move(image));
  }
  return first;
}

void TCustomImageList::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return;
  // Later images move down one index.
  images_.erase(images_.begin() + index);
}

void TCustomImageList::Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index, TColor blendColor) const {
  if (index < 0 || index >= Count()) return;
  const TBitmap& image = images_[static_cast<size_t>(index)];
  if (blendColor == clNone) {
    canvas.Draw(x, y, image);
    return;
  }
  const TColor rgb = ColorToRGB(blendColor);
  QImage blended = BitmapImage(image).convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < blended.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(blended.scanLine(row));
    for (int col = 0; col < blended.width(); ++col) {
      const QRgb c = line[col];
      // Each channel is averaged: red 200 with a blend of 100 gives 150. Alpha is kept, so
      // transparent pixels stay transparent.
      line[col] = qRgba((qRed(c) + GetRValue(rgb)) / 2, (qGreen(c) + GetGValue(rgb)) / 2,
                        (qBlue(c) + GetBValue(rgb)) / 2, qAlpha(c));
    }
  }
  TBitmap mixed;
  SetBitmapImage(mixed, blended);
  canvas.Draw(x, y, mixed);
}

}  // namespace quillet
