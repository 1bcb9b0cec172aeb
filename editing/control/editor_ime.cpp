// Input methods: the text being composed is drawn at the caret, the rest of
// the line pushed aside for it, and never stored; the composed result goes
// in as one insertion of typed text.
#include "editing/control/editor.h"
#include "engine/style/style_sheet.h"
#include "platform/gfx/graphic.h"

namespace quillet {

void TCustomDocViewEdit::ImeComposition(std::u16string_view composing, int32_t caret) {
  InvalidateRect(preeditRect_);
  preedit_.assign(composing);
  preeditCaret_ = caret;
  // The rest of the caret's line moves with the text.
  preeditRect_ = preedit_.empty() ? TRect{} : PreeditBand();
  InvalidateRect(preeditRect_);
}

TRect TCustomDocViewEdit::PreeditBand() {
  TDVEditDVData& data = EditData();
  const TRect at = ImeCompositionRect();
  int32_t top = at.Top, bottom = at.Bottom;
  const int count = data.DrawItems.Count();
  const int caretItem = data.CaretDrawItemNo;
  if (caretItem >= 0 && caretItem < count) {
    int first = caretItem, last = caretItem;
    while (first > 0 && !data.DrawItems[first]->FromNewLine) --first;
    while (last + 1 < count && !data.DrawItems[last + 1]->FromNewLine) ++last;
    const int64_t vOffs = data.GetVOffs();
    for (int i = first; i <= last; ++i) {
      const TDVDrawLineInfo& d = *data.DrawItems[i];
      top = std::min<int64_t>(top, d.Top - vOffs);
      bottom = std::max<int64_t>(bottom, int64_t{d.Top} + d.Height - vOffs);
    }
  }
  return TRect{at.Left, top, std::max(ClientWidth(), at.Left), bottom};
}

void TCustomDocViewEdit::ImeResult(std::u16string_view text) {
  InvalidateRect(preeditRect_);
  preedit_.clear();
  preeditRect_ = {};
  // Control characters and a surrogate half without its partner are no
  // text.
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 32 && unit != u'\t') continue;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        result.append(text.substr(i, 2));
        ++i;
      }
      continue;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
    result += unit;
  }
  if (result.empty()) return;
  // Composed over selected cells, it goes into the first of them.
  if (ItemPartlySelected()) {
    if (TCustomDocViewEdit* cell = OpenForInput()) cell->ImeResult(result);
    return;
  }
  // One commit is one insertion, undone in one step; it replaces (with
  // tracking, marks) a selection as a typed key does.
  InsertTextW(result);
  UpdateImePosition();
}

TRect TCustomDocViewEdit::ImeCompositionRect() {
  TDVEditDVData& data = EditData();
  TPoint at{0, 0};
  data.GetIMEWinCoord(at);
  const int32_t height = std::max(data.CaretRect.Bottom - data.CaretRect.Top, 1);
  return TRect{at.X + 1, at.Y + 1, at.X + 2, at.Y + 1 + height};
}

void TCustomDocViewEdit::PaintPreedit(TCanvas& canvas) {
  if (preedit_.empty() || !Style()) return;
  TDVEditDVData& data = EditData();
  const TRect at = ImeCompositionRect();
  const TRect band = PreeditBand();
  Style()->ApplyStyle(canvas, CurTextStyleNo(), BiDiMode());
  const TSize size = canvas.TextExtentW(preedit_);
  // What follows the caret on its line is drawn again after the composed
  // text, as it will stand once the text is in; the window's edge cuts it.
  if (band.Width() > 0 && band.Height() > 0) {
    TBitmap rest(band.Width(), band.Height());
    data.PaintRegion(rest.Canvas(), band);
    canvas.Draw(band.Left + size.cx, band.Top, rest);
    canvas.Brush() = TBrush{ColorToRGB(data.GetColor()), bsSolid};
    canvas.FillRect(TRect{band.Left, band.Top, band.Left + size.cx, band.Bottom});
  }
  const TRect box{at.Left, at.Top, at.Left + size.cx, at.Top + size.cy};
  canvas.Brush().Style = bsClear;
  canvas.TextOutW(box.Left, box.Top, preedit_);
  // Composed text is underlined, with the composition's own caret.
  canvas.Pen() = TPen{ColorToRGB(clWindowText), 1, psSolid};
  canvas.MoveTo(box.Left, box.Bottom - 1);
  canvas.LineTo(box.Right, box.Bottom - 1);
  const int32_t caretX =
      box.Left + canvas.TextExtentW(std::u16string_view(preedit_).substr(
                                        0, static_cast<size_t>(std::clamp<int32_t>(preeditCaret_, 0, preedit_.size())))).cx;
  canvas.MoveTo(caretX, box.Top);
  canvas.LineTo(caretX, box.Bottom);
}

}  // namespace quillet
