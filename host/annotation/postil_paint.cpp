// Drawing the records: over the viewer from its paint event, and over each
// printed page.
#include <algorithm>
#include <cmath>

#include "host/annotation/postil.h"
#include "platform/core/arith.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"

namespace quillet {

namespace {

// Documents are laid out at 96 pixels per inch whatever the screen.
constexpr int32_t kScreenPpi = 96;

TRect DocumentRect(const TRect& r, double dx, double dy) {
  auto move = [](int32_t v, double d) {
    return static_cast<int32_t>(std::clamp<double>(std::floor(v - d), INT32_MIN, INT32_MAX));
  };
  return {move(r.Left, dx), move(r.Top, dy), move(r.Right, dx) + 1, move(r.Bottom, dy) + 1};
}

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// MulDiv(v, ppi, kScreenPpi), rounded alike (halves away from zero, -1 past
// 32 bits), with the divisor a constant: a printed page's points then cost
// no division each.
int32_t ToDevice(int32_t v, int32_t ppi) {
  const int64_t p = int64_t{v} * ppi;
  const int64_t q = (p < 0 ? p - kScreenPpi / 2 : p + kScreenPpi / 2) / kScreenPpi;
  return q < INT32_MIN || q > INT32_MAX ? -1 : static_cast<int32_t>(q);
}

}  // namespace

void TQvPostil::Paint(TCanvas& canvas, int32_t HScrollPos, int32_t VScrollPos, int32_t VSmallStep) {
  const double dx = double(leftOffset) - HScrollPos;
  const double dy = -double(VScrollPos) * VSmallStep;
  const TPostilScene& added = NewScene();
  // Nothing to show: the window's own paint stays as it is, without a
  // window-sized layer laid over it at every paint. The next paint with
  // strokes draws the layer anew.
  if (allScene_.Items.empty() && added.Items.empty()) {
    layerState_ = LayerState{};
    return;
  }
  const bool fresh = canvas.FitLayer(layer_);
  if (!layer_) {
    const TRect visible = DocumentRect(canvas.ClipRect(), dx, dy);
    allScene_.Draw(*this, canvas, visible, dx, dy);
    added.Draw(*this, canvas, visible, dx, dy);
    return;
  }
  // The layer keeps what was drawn; while strokes only grow, only the new
  // segments are drawn into it.
  TCanvas& into = layer_->Canvas();
  const TRect visible = DocumentRect(into.ClipRect(), dx, dy);
  if (fresh || layerState_.Base != baseGeneration_ || layerState_.Dx != dx || layerState_.Dy != dy) {
    layer_->Clear();
    allScene_.Draw(*this, into, visible, dx, dy);
    added.Draw(*this, into, visible, dx, dy);
  } else {
    size_t firstItem = layerState_.Items;
    // The last run drawn may have grown since.
    if (firstItem > 0 && added.Items[firstItem - 1].Seal < 0) --firstItem;
    added.Draw(*this, into, visible, dx, dy, firstItem, layerState_.Segments);
  }
  layerState_ = LayerState{baseGeneration_, dx, dy, added.Items.size(), added.Segments.size()};
  canvas.DrawLayer(*layer_);
}

void TQvPostil::ReadPrintPoints() {
  if (printGeneration_ == generation_) return;
  printGeneration_ = generation_;
  printPoints_.clear();
  printSeals_.clear();
  TColor color = 0;
  int32_t width = 0;
  std::vector<std::string_view> fields;
  for (const std::vector<std::string>* lines : {&slAllPostil, &slNewPostil}) {
    for (const std::string& line : *lines) {
      const TPostilTag tag = PostilTagOf(line);
      if (tag == TPostilTag::User || tag == TPostilTag::SealData || tag == TPostilTag::Other) continue;
      SplitPostilFields(line, fields);
      if (tag == TPostilTag::Pen) {
        if (const std::optional<TPostilPen> pen = ReadPostilPen(fields)) {
          color = pen->Color;
          width = Nearest(pen->Width);
        }
        continue;
      }
      const std::optional<TPostilPoint> point = ReadPostilPoint(fields);
      if (!point) {
        // A damaged pen-down still ends the stroke before it; other damaged
        // points are left out as if absent.
        if (tag == TPostilTag::MoveTo) printPoints_.push_back(PrintPoint{});
        continue;
      }
      PrintPoint p{tag, Nearest(point->X), Nearest(point->Y), color, width, -1};
      if (tag == TPostilTag::Seal && fields.size() >= 4) {
        p.Seal = static_cast<int32_t>(printSeals_.size());
        printSeals_.emplace_back(fields[3]);
      }
      printPoints_.push_back(p);
    }
  }
  printChunks_.clear();
  printChunkHeight_ = 0;
  for (uint32_t i = 0; i < printPoints_.size();) {
    PrintChunk chunk{i, i, i, INT32_MAX, INT32_MIN};
    if (i > 0) {
      const PrintPoint& before = printPoints_[i - 1];
      chunk.PrevPrintable = before.Tag != TPostilTag::Other;
      chunk.PrevY = before.Y;
    }
    do {
      const PrintPoint& p = printPoints_[chunk.End];
      if (p.Tag != TPostilTag::Other) {
        chunk.Top = std::min(chunk.Top, p.Y);
        chunk.Bottom = std::max(chunk.Bottom, p.Y);
      }
      ++chunk.End;
    } while (chunk.End < printPoints_.size() && chunk.End - chunk.First < kPrintChunk &&
             printPoints_[chunk.End].Tag != TPostilTag::MoveTo && printPoints_[chunk.End].Tag != TPostilTag::Other);
    i = chunk.End;
    if (chunk.Top > chunk.Bottom) continue;  // nothing in it prints
    printChunkHeight_ = std::max(printChunkHeight_, int64_t{chunk.Bottom} - chunk.Top);
    printChunks_.push_back(chunk);
  }
  std::stable_sort(printChunks_.begin(), printChunks_.end(),
                   [](const PrintChunk& a, const PrintChunk& b) { return a.Top < b.Top; });
  // The points again in the runs' order, so that a page's runs lie side by
  // side in memory: strokes over a page come from anywhere in the records,
  // and reaching each of them was a cache miss.
  std::vector<PrintPoint> byTop;
  byTop.reserve(printPoints_.size());
  for (PrintChunk& chunk : printChunks_) {
    const auto first = printPoints_.begin() + chunk.First, end = printPoints_.begin() + chunk.End;
    chunk.First = static_cast<uint32_t>(byTop.size());
    byTop.insert(byTop.end(), first, end);
    chunk.End = static_cast<uint32_t>(byTop.size());
  }
  printPoints_ = std::move(byTop);
  printDevice_.clear();
}

void TQvPostil::PrintPaint(TCanvas& canvas, const TRect& PrintAreaRect, const TPostilPageSpan& page) {
  // Paper gets plain lines of whole widths (TQvLines): each stretch of a
  // stroke in one pen as one polyline, so that a page carries a path per
  // stretch rather than a line per segment. Wide pens have round caps and
  // joins, thin ones leave out only the last point either way, so the ink
  // is the same as that of the segments one by one.
  const int32_t ppiX = page.PixelsPerInchX > 0 ? page.PixelsPerInchX : canvas.PixelsPerInchX();
  const int32_t ppiY = page.PixelsPerInchY > 0 ? page.PixelsPerInchY : canvas.PixelsPerInchY();
  ReadPrintPoints();
  if (printDevice_.size() != printPoints_.size() || printPpi_ != TPoint{ppiX, ppiY}) {
    printPpi_ = {ppiX, ppiY};
    printDevice_.resize(printPoints_.size());
    for (size_t i = 0; i < printPoints_.size(); ++i) {
      const PrintPoint& p = printPoints_[i];
      printDevice_[i] = {ToDevice(p.X, ppiX), p.Y, p.Color,
                         static_cast<float>(std::nearbyint(double(ppiY) * p.Width / kScreenPpi)), p.Tag};
    }
  }
  // Locals, so that the loop over the points keeps them in registers.
  const DevicePoint* const points = printDevice_.data();
  const int32_t viewFrom = page.ViewFrom, viewTo = page.ViewTo, viewAnchor = page.ViewAnchor;
  const int32_t left = PrintAreaRect.Left, top = PrintAreaRect.Top + page.PrintAnchor;
  const auto onPage = [=](const DevicePoint& p) {
    return p.Tag != TPostilTag::Other && p.Y >= viewFrom && p.Y < viewTo;
  };
  std::vector<TPoint> run = std::move(pageRun_);
  run.clear();
  TColor runColor = 0;
  float runWidth = 0;
  // Draws the stretch so far; with `keepEnd` the next one goes on from its end.
  const auto flush = [&](bool keepEnd) {
    qvLines.setPenColor(runColor);
    qvLines.setPenWidth(runWidth);
    qvLines.Polyline(canvas, run);
    if (keepEnd && !run.empty()) {
      run.erase(run.begin(), run.end() - 1);
    } else {
      run.clear();
    }
  };
  // The runs that reach the page: none starts more than the tallest run's
  // height above it. Their points in record order, so strokes cross as
  // they were drawn.
  const int64_t from = int64_t{viewFrom} - printChunkHeight_;
  auto chunk = std::lower_bound(printChunks_.begin(), printChunks_.end(), from,
                                [](const PrintChunk& c, int64_t y) { return c.Top < y; });
  pageChunks_.clear();
  for (; chunk != printChunks_.end() && chunk->Top < viewTo; ++chunk)
    if (chunk->Bottom >= viewFrom) pageChunks_.push_back(&*chunk);
  std::sort(pageChunks_.begin(), pageChunks_.end(),
            [](const PrintChunk* a, const PrintChunk* b) { return a->Order < b->Order; });
  for (const PrintChunk* c : pageChunks_) {
    // Whether the point before is on the page: a segment from elsewhere is left out.
    bool lastOnPage = c->PrevPrintable && c->PrevY >= viewFrom && c->PrevY < viewTo;
    for (uint32_t i = c->First; i < c->End; ++i) {
      const DevicePoint& p = points[i];
      const bool resumes = p.Tag == TPostilTag::MoveTo || !lastOnPage;
      lastOnPage = onPage(p);
      if (!lastOnPage) continue;
      const TPoint at{p.X + left, top + ToDevice(Clamp32(int64_t{p.Y} - viewAnchor), ppiY)};
      if (p.Tag == TPostilTag::Seal) {
        // Over the lines before it; a line after it goes on from where they ended.
        flush(true);
        const int32_t seal = printPoints_[i].Seal;
        if (TBitmap* bmp = seal >= 0 ? GetBmp(printSeals_[static_cast<size_t>(seal)]) : nullptr)
          DrawTuzhang(*bmp, canvas, at.X, at.Y, MulDiv(bmp->Width(), ppiX, kScreenPpi),
                      MulDiv(bmp->Height(), ppiY, kScreenPpi));
        continue;
      }
      if (resumes || run.empty()) {
        // The stroke starts or resumes here.
        flush(false);
        run.push_back(at);
        continue;
      }
      // A segment of no length leaves no ink.
      if (run.back() == at) continue;
      // A segment is drawn in the pen of its end point.
      const TColor color = p.Color;
      const float width = p.Width;
      if (run.size() >= 2 && (color != runColor || width != runWidth)) flush(true);
      runColor = color;
      runWidth = width;
      run.push_back(at);
    }
  }
  flush(false);
  pageRun_ = std::move(run);
}

}  // namespace quillet
