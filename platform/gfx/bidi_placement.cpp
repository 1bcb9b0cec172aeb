/*
 * Lays a UTF-16 text out on one unwrapped Qt line and gives each code unit a horizontal box and a
 * direction, then turns those boxes into a placement of visual order, advances and classes.
 * LayOutCharBoxes first takes each unit's extent from its glyphs, then splits any box shared by
 * several units evenly among them. PlacementOfBoxes only reads the boxes, so it works on boxes
 * from any source.
 */
#include "platform/gfx/bidi_placement.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace quillet {

namespace {

// The char16_t units are reinterpreted as QChar; both are 16-bit UTF-16 code units.
QString ToQt(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool LayOutCharBoxes(std::u16string_view text, const QFont& font, bool rtlReading, std::vector<TCharBox>& boxes) {
  // For an empty text or without a QGuiApplication, the function answers false and leaves boxes
  // unchanged.
  if (text.empty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QTextLayout layout(ToQt(text), font);
  QTextOption option;
  option.setTextDirection(rtlReading ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::NoWrap);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) return false;
  // A huge width together with NoWrap keeps the whole text on the single line created above.
  line.setLineWidth(1e9);
  layout.endLayout();
  const int n = static_cast<int>(text.size());
  boxes.assign(text.size(), TCharBox{});
  // The glyphs of each unit; units of one cluster get the same glyphs.
  for (int i = 0; i < n; ++i) {
    // left starts above right, so a unit that no glyph run covers still has left > right
    // afterwards and is caught below.
    double left = 1e18, right = -1e18;
    bool rtl = false;
    for (const QGlyphRun& run : layout.glyphRuns(i, 1)) {
      const QList<QPointF> positions = run.positions();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
      // The unit's direction is taken from the last run that covers it.
      rtl = run.isRightToLeft();
      // The loop stops at the shortest of the three lists, so lists of different lengths are never
      // read past their end.
      for (qsizetype g = 0; g < glyphs.size() && g < advances.size() && g < positions.size(); ++g) {
        left = std::min(left, positions[g].x());
        right = std::max(right, positions[g].x() + advances[g].x());
      }
    }
    // Such a unit gets a zero-width box at the previous unit's right edge, or at the line's start
    // for the first unit.
    if (left > right) left = right = i > 0 ? boxes[i - 1].Right : line.x();  // a unit without a glyph
    boxes[i] = {left, right, rtl};
  }
  // A cluster (units sharing one glyph box) is split evenly, its first unit
  // at its start edge: the right one for right to left.
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && boxes[j].Left == boxes[i].Left && boxes[j].Right == boxes[i].Right) ++j;
    if (j - i > 1) {
      const TCharBox whole = boxes[i];
      const double part = (whole.Right - whole.Left) / (j - i);
      for (int k = i; k < j; ++k) {
        // Example: two units share the box 10..30, so part is 10. Left to right, the first unit
        // gets 10..20 and the second 20..30. Right to left, the first unit is in slot 1 and gets
        // 20..30, and the second gets 10..20.
        const int slot = whole.RightToLeft ? j - 1 - k : k - i;
        boxes[k].Left = whole.Left + part * slot;
        boxes[k].Right = boxes[k].Left + part;
      }
    }
    i = j;
  }
  return true;
}

void PlacementOfBoxes(const std::vector<TCharBox>& boxes, double xScale, TCharacterPlacement& placement) {
  const size_t n = boxes.size();
  std::vector<int32_t> visual(n);
  std::iota(visual.begin(), visual.end(), 0);
  // stable_sort keeps units with equal left edges, such as zero-width ones, in logical order.
  std::stable_sort(visual.begin(), visual.end(), [&](int32_t a, int32_t b) { return boxes[a].Left < boxes[b].Left; });
  placement.Order.assign(n, 0);
  placement.Dx.assign(n, 0);
  placement.Class.assign(n, GCPCLASS_LATIN);
  for (size_t v = 0; v < n; ++v) {
    const int32_t k = visual[v];
    const TCharBox& box = boxes[k];
    placement.Order[k] = static_cast<int32_t>(v);
    // Both edges are rounded before subtracting, so adjacent advances add up to the rounded span.
    // For example, boxes 0..10.4 and 10.4..20.8 at scale 1 give 10 and 11, which sum to 21.
    placement.Dx[k] = static_cast<int32_t>(std::lround(box.Right * xScale) - std::lround(box.Left * xScale));
    placement.Class[k] = box.RightToLeft ? GCPCLASS_HEBREW : GCPCLASS_LATIN;
  }
}

}  // namespace quillet
