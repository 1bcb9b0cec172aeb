// Input methods: the text being composed is drawn at the caret, its
// paragraph laid out anew around it, and never stored; the composed result
// goes in as one insertion of typed text.
#include "editing/control/editor.h"
#include "editing/control/preedit_layout.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "platform/core/code_page.h"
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
  int32_t top = ImeCompositionRect().Top;
  const int itemNo = data.GetCurItemNo();
  if (itemNo >= 0 && itemNo < data.ItemCount()) {
    const int d = data.GetItem(data.GetFirstParaItem(itemNo))->DrawItemNo;
    if (d >= 0 && d < data.DrawItems.Count())
      top = static_cast<int32_t>(std::min<int64_t>(top, int64_t{data.DrawItems[d]->Top} - data.GetVOffs()));
  }
  return TRect{0, top, ClientWidth(), std::max(ClientHeight(), top)};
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
  const int itemNo = data.GetCurItemNo();
  if (itemNo < 0 || itemNo >= data.ItemCount() || data.DrawItems.Count() == 0) return;
  TDVPreeditLayout layout(data, itemNo, data.GetOffsetInCurItem(), CurTextStyleNo(), preedit_);
  if (layout.DrawItems.Count() == 0) return;
  layout.AlignWithSource();
  const int64_t vOffs = data.GetVOffs(), newOffs = layout.GetVOffs();
  int64_t top = INT64_MAX, oldBottom = INT64_MIN, newBottom = INT64_MIN;
  for (int d = layout.SourceFirst(); d <= layout.SourceLast(); ++d) {
    const TDVDrawLineInfo& info = *data.DrawItems[d];
    top = std::min<int64_t>(top, info.Top - vOffs);
    oldBottom = std::max<int64_t>(oldBottom, int64_t{info.Top} + info.Height - vOffs);
  }
  for (int d = 0; d < layout.DrawItems.Count(); ++d) {
    const TDVDrawLineInfo& info = *layout.DrawItems[d];
    newBottom = std::max<int64_t>(newBottom, int64_t{info.Top} + info.Height - newOffs);
  }
  const int32_t width = ClientWidth(), height = ClientHeight();
  top = std::clamp<int64_t>(top, 0, height);
  oldBottom = std::clamp<int64_t>(oldBottom, top, height);
  newBottom = std::clamp<int64_t>(newBottom, top, height);
  if (width <= 0) return;
  // What follows the paragraph moves with its last line, the host's drawing
  // over it included; the window's edge cuts it.
  const int64_t shift = newBottom - oldBottom;
  if (newBottom < height) {
    TBitmap shown(width, height);
    TCustomDocView::Paint(shown.Canvas());
    TCanvasStateGuard guard(canvas);
    canvas.IntersectClipRect(TRect{0, static_cast<int32_t>(newBottom), width, height});
    canvas.Draw(0, static_cast<int32_t>(shift), shown);
  }
  if (newBottom > top) {
    const TRect band{0, static_cast<int32_t>(top), width, static_cast<int32_t>(newBottom)};
    TBitmap section(width, band.Height());
    layout.PaintRegion(section.Canvas(), band);
    TCanvasStateGuard guard(canvas);
    canvas.IntersectClipRect(band);
    canvas.Draw(0, band.Top, section);
    // The host's drawing over the document (page edges, annotations) stays.
    if (OnPaint) OnPaint(*this, canvas, false);
  }

  // Composed text is underlined, with the composition's own caret.
  const int preeditItem = layout.PreeditItemNo();
  const bool unicode = layout.GetItem(preeditItem)->IsUnicode();
  const std::u16string_view beforeCaret =
      std::u16string_view(preedit_).substr(0, static_cast<size_t>(std::clamp<int32_t>(preeditCaret_, 0, preedit_.size())));
  const int32_t caretOffs = static_cast<int32_t>(
      unicode ? beforeCaret.size()
              : WideCharToMultiByte(layout.GetStyleCodePage(layout.GetItemStyle(preeditItem)), beforeCaret).size());
  layout.GetDVStyle()->ApplyStyle(canvas, layout.GetItemStyle(preeditItem), BiDiMode());
  canvas.Pen() = TPen{ColorToRGB(clWindowText), 1, psSolid};
  const std::string& text = layout.GetItemTextR(preeditItem);
  const int32_t hOffs = layout.GetHOffs();
  bool caretDrawn = false;
  for (int d = 0; d < layout.DrawItems.Count(); ++d) {
    const TDVDrawLineInfo& info = *layout.DrawItems[d];
    if (info.ItemNo != preeditItem) continue;
    const int32_t left = info.Left - hOffs, bottom = static_cast<int32_t>(info.Top + info.Height - 1 - newOffs);
    canvas.MoveTo(left, bottom);
    canvas.LineTo(left + info.Width, bottom);
    const int32_t from = info.Offs - 1;
    if (caretDrawn || caretOffs < from || caretOffs > from + info.Length) continue;
    const std::string_view piece = std::string_view(text).substr(
        static_cast<size_t>(from) * (unicode ? 2 : 1), static_cast<size_t>(caretOffs - from) * (unicode ? 2 : 1));
    const int32_t x = left + (unicode ? canvas.TextExtentW(DVU_Units(piece)).cx : canvas.TextExtentA(piece).cx);
    canvas.MoveTo(x, bottom - info.Height + 1);
    canvas.LineTo(x, bottom + 1);
    caretDrawn = true;
  }
}

}  // namespace quillet
