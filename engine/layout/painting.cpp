// Painting of the laid-out document: the drawing items of the clip band with
// paragraph backgrounds and borders, page breaks, checkpoints, text in its
// styles with selection and hover colouring, and non-text items; the buffered
// paint of a window; the visibility queries and the invalidation requests.
#include <algorithm>
#include <climits>
#include <exception>

#include "engine/layout/formatted_data.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "engine/view/background.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"
#include "platform/ui/control.h"

namespace quillet {

// What one PaintTo call works with.
struct TDVPaintState {
  // Set once by PaintTo and shared by every Paint* helper it calls. The helpers use Canvas and
  // Sheet without checking them, so PaintTo returns before building the state if there is no style
  // sheet.
  TCanvas* Canvas = nullptr;
  TDVStyle* Sheet = nullptr;
  TRect ClipRect;  // client coordinates
  // Document coordinates minus the shifts are canvas coordinates.
  int32_t XShift = 0, YShift = 0;
  // The bottom of the clip in document coordinates. PaintParaBacks compares line tops against it
  // to find the first line that starts below the clip.
  int32_t DocClipBottom = 0;
  // The selection bounds as filled by GetSelBounds. The item painters compare drawing item numbers
  // against StartNo/EndNo, and character positions against the offsets.
  int StartNo = -1, EndNo = -1;
  int32_t StartOffs = 0, EndOffs = 0;
  // These hold only the control-focused flag. Each painter copies them and adds its own selected,
  // hover or current flags, so these base values stay unchanged between items.
  TDVTextDrawStates TextState = 0;
  TDVItemDrawStates ItemState = 0;
  // This is the range of drawing items that gets painted. The defaults make an empty range.
  // PaintTo sets LastDLine to the last item, and PaintParaBacks may lower it.
  int FirstDLine = 0, LastDLine = -1;
  // A value of -1 makes the next text piece call ApplyStyle. PaintNonTextItem resets it to -1
  // after an item whose drawing changes the font.
  int32_t LastDrawnStyle = -1;
  bool Hover = false;  // the text item being painted is the hovered link
  int32_t ClientWidth = 0;

  // The subtraction is done in 64 bits and passed through Clamp32, so it cannot overflow. For
  // example, docX 260 with XShift 250 gives 10.
  int32_t X(int32_t docX) const { return Clamp32(int64_t{docX} - XShift); }
  int32_t Y(int32_t docY) const { return Clamp32(int64_t{docY} - YShift); }
};

// The canvas origin is the clip's top-left corner, so each shift combines the scroll offset and
// the clip position. For example, hOffs 200 and clipRect.Left 50 give XShift 250, and document x
// 260 lands at canvas x 10.
void TCustomDVFormattedData::PaintTo(TCanvas& canvas, const TRect& clipRect) {
  TDVStyle* sheet = GetDVStyle();
  // Without a style sheet nothing is drawn, not even the end-of-document checkpoint.
  if (!sheet) return;
  TDVPaintState ps;
  ps.Canvas = &canvas;
  ps.Sheet = sheet;
  ps.ClipRect = clipRect;
  GetSelBounds(ps.StartNo, ps.EndNo, ps.StartOffs, ps.EndOffs, true);
  const int64_t hOffs = GetHOffs(), vOffs = GetVOffs();
  ps.XShift = Clamp32(hOffs + clipRect.Left);
  ps.YShift = Clamp32(vOffs + clipRect.Top);
  ps.DocClipBottom = Clamp32(vOffs + clipRect.Bottom);
  // With a clear brush, text output does not fill its box. This keeps the paragraph and text
  // backgrounds painted before the items visible.
  canvas.Brush().Style = bsClear;
  if (ParentFocusedEx()) {
    ps.TextState = dvtsControlFocused;
    ps.ItemState = dvidsControlFocused;
  }
  ps.ClientWidth = ParentClientWidth();
  const TDVOptions options = GetOptions();

  // Slots emptied by a partial reformatting that did not finish hold no
  // drawing item: nothing is painted until the layout is whole again.
  const int count = DrawItems.MarkedCount() > 0 ? 0 : DrawItems.Count();
  if (count > 0) {
    // GetFirstVisible may return a value outside the list, so the clamp keeps the first painted
    // line a valid index.
    ps.FirstDLine = std::clamp(GetFirstVisible(ps.YShift), 0, count - 1);
    ps.LastDLine = count - 1;
    // The order matters. PaintParaBacks may lower LastDLine, which the later steps read. All
    // backgrounds and soft page breaks are drawn before the items, so the items appear on top.
    PaintParaBacks(ps);
    PaintTextBacks(ps);
    PaintSoftPageBreaks(ps);
    for (int i = ps.FirstDLine; i <= ps.LastDLine; ++i) {
      const TDVDrawLineInfo* d = DrawItems[i];
      const TCustomDVItemInfo* item = GetItem(d->ItemNo);
      // An item split over several drawing items gets its page break and checkpoint only at its
      // first piece.
      const bool firstOfItem = i == 0 || DrawItems[i - 1]->ItemNo != d->ItemNo;
      if (firstOfItem && item->PageBreakBefore() && (options & dvoShowPageBreaks))
        sheet->DrawPageBreak(canvas, Clamp32(int64_t{ps.Y(d->Top)} - 1), ps.XShift, dvpbPageBreak, ps.ClientWidth);
      if (firstOfItem && item->Checkpoint && (options & dvoShowCheckpoints))
        sheet->DrawCheckpoint(canvas, ps.X(d->Left), ps.Y(d->Top), d->ItemNo, ps.XShift, item->Checkpoint->RaiseEvent,
                              ps.ClientWidth);
      // A non-negative StyleNo is a text style index. A negative one marks an item that paints
      // itself.
      if (item->StyleNo >= 0)
        PaintTextItem(ps, i);
      else
        PaintNonTextItem(ps, i);
    }
  }
  // A checkpoint not tied to an item is drawn at the document's height, with item number -1.
  if (const TDVCPInfo* cp = NotAddedCP(); cp && (options & dvoShowCheckpoints))
    sheet->DrawCheckpoint(canvas, -1, ps.Y(DocumentHeight), -1, ps.XShift, cp->RaiseEvent, ps.ClientWidth);
}

// Walks the drawing items, groups them into paragraphs, and draws each decorated paragraph's
// background and border over the paragraph's whole line box. The walk also finds where painting
// can stop, so it must run before the other painters.
void TCustomDVFormattedData::PaintParaBacks(TDVPaintState& ps) {
  TDVStyle& sheet = *ps.Sheet;
  const int count = DrawItems.Count();
  // A paragraph starts at the first drawing item of an item that can begin a border. Later pieces
  // of the same item never start one.
  auto startsPara = [this](int i) {
    return i == 0 ||
           (DrawItems[i]->ItemNo != DrawItems[i - 1]->ItemNo && GetItem(DrawItems[i]->ItemNo)->CanBeBorderStart());
  };
  // A paragraph that begins above the clip still gets its whole background.
  int i = ps.FirstDLine;
  while (i > 0 && !startsPara(i)) --i;
  // The walk, and the painting, end with the first line that starts below
  // the clip; a line is taken whole, as a tall object on it may reach up
  // into the clip while its first piece starts below.
  bool belowBottom = false;
  while (i < count) {
    const TDVDrawLineInfo* d = DrawItems[i];
    // Once a line starting below the clip has been passed, the next new line ends the walk.
    // Drawing item i-1 becomes the last one painted.
    if (belowBottom && d->FromNewLine) {
      ps.LastDLine = std::min(ps.LastDLine, i - 1);
      return;
    }
    const TCustomDVItemInfo* item = GetItem(d->ItemNo);
    // Only a paragraph's first drawing item carries its decoration. Break items and items with an
    // invalid ParaNo are not decorated.
    const bool decorated = startsPara(i) && item->StyleNo != dvsBreak && sheet.ParaStyles().IsValidIndex(item->ParaNo);
    const TParaInfo* para = decorated ? &sheet.ParaStyles()[item->ParaNo] : nullptr;
    // There is nothing to draw without a border, a background colour or a custom handler. Such a
    // line is still checked against the clip bottom before moving on.
    if (!para || (para->Border().Style == dvbNone && para->Background().Color == clNone && !sheet.OnDrawParaBack)) {
      if (d->Top >= ps.DocClipBottom) belowBottom = true;
      ++i;
      continue;
    }
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    do {
      const TDVDrawLineInfo* p = DrawItems[i];
      // Inside a decorated paragraph the walk goes on to its end, so the rectangle covers the
      // whole paragraph. LastDLine is still lowered here.
      if (belowBottom && p->FromNewLine) ps.LastDLine = std::min(ps.LastDLine, i - 1);
      if (p->Top >= ps.DocClipBottom) belowBottom = true;
      top = std::min<int64_t>(top, p->Top);
      // The bottom includes the extra space below each line, so the background closes any gap
      // before the next paragraph.
      bottom = std::max<int64_t>(bottom, int64_t{p->Top} + p->Height + p->ExtraSpaceBelow);
      ++i;
    } while (i < count && !startsPara(i));
    int64_t left = int64_t{GetLeftMargin()} + para->LeftIndent;
    // A negative first indent hangs the first line to the left, so the background starts at that
    // line's edge.
    if (para->FirstIndent < 0) left += para->FirstIndent;
    const int64_t right = int64_t{GetAreaWidth()} - GetRightMargin() - para->RightIndent;
    const TRect r{Clamp32(left - ps.XShift), Clamp32(top - ps.YShift), Clamp32(right - ps.XShift),
                  Clamp32(bottom - ps.YShift)};
    // PrepareDraw adjusts only the copy used for the background. The border is drawn around the
    // unadjusted rectangle.
    TRect prepared = r;
    para->Background().PrepareDraw(prepared);
    // The item at this point is the paragraph's first item, found before the grouping loop, so its
    // ParaNo is the paragraph's.
    sheet.DrawParaBack(*ps.Canvas, item->ParaNo, prepared);
    para->Border().Draw(r, *ps.Canvas);
  }
}

void TCustomDVFormattedData::PaintTextBacks(TDVPaintState& ps) {
  TDVStyle& sheet = *ps.Sheet;
  // Text backgrounds come only from a custom handler. Without one, the step is skipped.
  if (!sheet.OnDrawTextBack) return;
  for (int i = ps.FirstDLine; i <= ps.LastDLine; ++i) {
    const TDVDrawLineInfo* d = DrawItems[i];
    const TCustomDVItemInfo* item = GetItem(d->ItemNo);
    if (item->StyleNo < 0) continue;
    // This is the hover test PaintTextItem uses too. The item must have a jump style, hover
    // drawing must be on, and the hovered jump id must match the item's.
    const bool hover = sheet.TextStyles()[item->StyleNo].Jump && (State & dvstDrawHover) &&
                       LastJumpMovedAbove != -1 && LastJumpMovedAbove == item->JumpID;
    sheet.DrawTextBack(*ps.Canvas, d->ItemNo, item->StyleNo, this, ps.X(d->Left), ps.Y(d->Top), d->Width, d->Height,
                       hover ? dvtsHover : 0);
  }
}

void TCustomDVFormattedData::PaintSoftPageBreaks(TDVPaintState& ps) {
  if (!FSoftPageBreaks || !(GetOptions() & dvoShowPageBreaks)) return;
  // A soft break in an item above the first painted line is skipped without being mapped.
  const int firstItem = DrawItems[ps.FirstDLine]->ItemNo;
  for (const TDVSoftPageBreakInfo& brk : *FSoftPageBreaks) {
    // Breaks are in item order; one left over from an older layout may name
    // an item that is gone.
    if (brk.ItemNo < firstItem || brk.ItemNo >= ItemCount()) continue;
    int d = -1;
    int32_t drawOffs = 0;
    Item2DrawItem(brk.ItemNo, brk.Offset, d, drawOffs);
    // A break whose position maps to no drawing item is skipped.
    if (d < 0) continue;
    // Breaks are in item order, so once one falls past the last painted line the rest do too.
    if (d > ps.LastDLine) break;
    const int32_t extra = brk.ExtraData >= 0 ? GetItem(brk.ItemNo)->GetSoftPageBreakDY(brk.ExtraData) : 0;
    // A break at the very top of the document with no extra offset is not drawn.
    if (d == 0 && extra == 0) continue;
    ps.Sheet->DrawPageBreak(*ps.Canvas, Clamp32(int64_t{ps.Y(DrawItems[d]->Top)} - 1 + extra), ps.XShift,
                            dvpbSoftPageBreak, ps.ClientWidth);
  }
}

// Has three cases: a piece outside the selection, a fully selected piece, or a partly selected
// piece drawn unselected and then overdrawn with its selected characters.
void TCustomDVFormattedData::PaintTextItem(TDVPaintState& ps, int drawItemNo) {
  TDVStyle& sheet = *ps.Sheet;
  TCanvas& canvas = *ps.Canvas;
  const TDVDrawLineInfo* d = DrawItems[drawItemNo];
  const TCustomDVItemInfo* item = GetItem(d->ItemNo);
  const int32_t styleNo = item->StyleNo;
  // Consecutive pieces of one style keep the font that is selected.
  if (styleNo != ps.LastDrawnStyle) {
    ps.LastDrawnStyle = styleNo;
    sheet.ApplyStyle(canvas, styleNo, GetParaBiDiMode(item->ParaNo));
  }
  const TFontInfo& font = sheet.TextStyles()[styleNo];
  ps.Hover = font.Jump && (State & dvstDrawHover) && LastJumpMovedAbove != -1 && LastJumpMovedAbove == item->JumpID;
  const std::string text = DrawItems.GetString(drawItemNo, *this);
  const bool complete = (State & dvstCompletelySelected) != 0;
  // Here the piece lies entirely outside the selection range.
  if (!complete && (drawItemNo < ps.StartNo || drawItemNo > ps.EndNo)) {
    PaintTextPiece(ps, drawItemNo, d->Left, d->Width, 1, text, true, true, false, true);
    return;
  }
  // Offsets are 1-based caret positions. For example, with Length 5, StartOffs 1 and EndOffs 6,
  // the selection spans all five characters.
  if (complete || ((drawItemNo > ps.StartNo || ps.StartOffs <= 1) && (drawItemNo < ps.EndNo || d->Length < ps.EndOffs))) {
    PaintTextPiece(ps, drawItemNo, d->Left, d->Width, 1, text, true, true, true, true);
    return;
  }
  // Partly selected: the whole piece, then the selected characters over it.
  PaintTextPiece(ps, drawItemNo, d->Left, d->Width, 1, text, true, true, false, true);
  // Here EndOffs is the caret after the last selected character. With Length 10, StartOffs 3 and
  // EndOffs 6, characters 3 to 5 are selected, so count is 3.
  const int startChar = drawItemNo == ps.StartNo && ps.StartOffs > 1 ? ps.StartOffs : 1;
  const int endChar = drawItemNo == ps.EndNo && ps.EndOffs <= d->Length ? ps.EndOffs - 1 : d->Length;
  // Equal offsets select nothing. For example, StartOffs 4 and EndOffs 4 give endChar 3.
  if (endChar < startChar) return;
  const TDVItemOptions options = item->ItemOptions;
  // Widths are measured on the text as displayed after capitalization. The copy passed on to be
  // drawn is taken from the unconverted text.
  const std::string shown = DV_ReturnCapitalized(text, font);
  if (GetItemBiDiMode(d->ItemNo) != dvbdUnspecified) {
    // Mixed-direction text: the selected characters may lie in several runs.
    sheet.ApplyStyleColor(canvas, styleNo, ps.TextState | dvtsSelected | (ps.Hover ? dvtsHover : 0), false);
    // If the mixed-direction drawer reports failure, painting falls through to the width-based
    // path below.
    if (DVU_DrawSelectedTextEx(ps.X(Clamp32(int64_t{d->Left} + d->SpaceBefore)), ps.Y(d->Top), d->Height, shown,
                               canvas, startChar, endChar, options, true))
      return;
  }
  const int codePage = GetStyleCodePage(styleNo);
  // This is the width of the characters before startChar, which moves the selected part right from
  // the piece's left edge.
  const int32_t prefix =
      startChar > 1 ? DVU_TextWidth(DVU_Copy(shown, 1, startChar - 1, options, codePage), canvas, options) : 0;
  const int count = endChar - startChar + 1;
  // Only a custom text handler gets to know the width of the piece.
  const int32_t width =
      sheet.OnDrawStyleText ? DVU_TextWidth(DVU_Copy(shown, startChar, count, options, codePage), canvas, options)
                            : 0;
  // Passing wholePiece false tells PaintTextPiece the width is partial. Item start and end flags
  // apply only when the selection reaches the piece's edges.
  PaintTextPiece(ps, drawItemNo, Clamp32(int64_t{d->Left} + prefix), width, startChar,
                 DVU_Copy(text, startChar, count, options, codePage), startChar <= 1, d->Length <= endChar, true,
                 false);
}

// Builds the text draw state and places the piece for DrawStyleText. The item-start and item-end
// flags are worked out only when a custom handler will read them.
void TCustomDVFormattedData::PaintTextPiece(TDVPaintState& ps, int drawItemNo, int32_t left, int32_t width,
                                            int startChar, const std::string& text, bool drawItemStart,
                                            bool drawItemEnd, bool selected, bool wholePiece) {
  TDVStyle& sheet = *ps.Sheet;
  const TDVDrawLineInfo* d = DrawItems[drawItemNo];
  const TCustomDVItemInfo* item = GetItem(d->ItemNo);
  TDVTextDrawStates state = ps.TextState;
  if (selected) state |= dvtsSelected;
  if (ps.Hover) state |= dvtsHover;
  if (sheet.OnDrawStyleText) {
    if (drawItemStart) {
      state |= dvtsDrawItemStart;
      // Offs 1 means the piece begins at the item's first character.
      if (d->Offs == 1) state |= dvtsItemStart;
    }
    if (drawItemEnd) {
      state |= dvtsDrawItemEnd;
      // The piece ends the item when its last character is the item's last. For example, Offs 4
      // and Length 3 end at character 6 of a 6-character item.
      if (int64_t{d->Offs} + d->Length - 1 == DVU_Length(GetItemTextR(d->ItemNo), item->ItemOptions))
        state |= dvtsItemEnd;
    }
  }
  sheet.ApplyStyleColor(*ps.Canvas, item->StyleNo, state, false);
  // The justification gap before the piece belongs to its first character.
  int32_t spaceBefore = 0;
  // A piece at the drawing item's start draws from Left and passes the gap as spaceBefore, and a
  // partial one gets the gap added to its width. Any other piece moves right past the gap. For
  // example, Left 100, prefix 20 and SpaceBefore 8 put it at 128.
  if (drawItemStart) {
    spaceBefore = d->SpaceBefore;
    if (!wholePiece) width = Clamp32(int64_t{width} + d->SpaceBefore);
  } else {
    left = Clamp32(int64_t{left} + d->SpaceBefore);
    if (wholePiece) width = Clamp32(int64_t{width} - d->SpaceBefore);
  }
  // This is the character's position within the whole item. For example, Offs 4 and startChar 3
  // give 6.
  sheet.DrawStyleText(text, *ps.Canvas, d->ItemNo, Clamp32(int64_t{d->Offs} + startChar - 1), item->StyleNo, this,
                      spaceBefore, ps.X(left), ps.Y(d->Top), width, d->Height, state, false, false);
}

void TCustomDVFormattedData::PaintNonTextItem(TDVPaintState& ps, int drawItemNo) {
  const TDVDrawLineInfo* d = DrawItems[drawItemNo];
  const TCustomDVItemInfo* item = GetItem(d->ItemNo);
  TDVItemDrawStates state = ps.ItemState;
  // Offset 0 is before the object and 1 after it: a selection that ends
  // before it or starts after it leaves it out.
  const bool selected = (State & dvstCompletelySelected) ||
                        (ps.StartNo <= drawItemNo && drawItemNo <= ps.EndNo &&
                         !(drawItemNo == ps.EndNo && ps.EndOffs == 0) &&
                         !(drawItemNo == ps.StartNo && ps.StartOffs == 1));
  if (selected) state |= dvidsSelected;
  if ((State & dvstDrawHover) && LastJumpMovedAbove != -1 && item->JumpID == LastJumpMovedAbove) state |= dvidsHover;
  if (item == FActiveItem) state |= dvidsCurrent;
  // A full-width item gets a right edge and a clip rectangle in canvas coordinates, whose origin
  // is the clip's corner.
  if (!item->GetBoolValue(dvbpFullWidth)) {
    item->Paint(ps.X(d->Left), ps.Y(d->Top), *ps.Canvas, state, ps.Sheet, d);
  } else {
    const int64_t width = (GetOptions() & dvoClientTextWidth) ? GetWidth() : GetAreaWidth();
    const int32_t right = Clamp32(width - GetRightMargin() - ps.XShift);
    const TRect clip = Rect(0, 0, ps.ClipRect.Width(), ps.ClipRect.Height());
    item->PaintFullWidth(ps.X(d->Left), right, ps.Y(d->Top), *ps.Canvas, state, ps.Sheet, clip, d);
  }
  // This makes the next text piece reapply its style on the changed canvas font.
  if (item->GetBoolValue(dvbpDrawingChangesFont)) ps.LastDrawnStyle = -1;
}

// Fills the area first, with the background object if there is one or a solid colour otherwise,
// then paints the document over it.
void TCustomDVFormattedData::PaintRegion(TCanvas& canvas, const TRect& clip) {
  if (const TDVBackground* background = GetBackground()) {
    background->Draw(canvas, clip, GetHOffs(), GetVOffs(), GetWidth(), GetHeight(), GetColor());
  } else {
    // The canvas is a buffer the size of the clip, so the fill starts at 0,0.
    canvas.Brush() = TBrush{ColorToRGB(GetColor()), bsSolid};
    canvas.FillRect(Rect(0, 0, clip.Width(), clip.Height()));
  }
  PaintTo(canvas, clip);
}

// Paints into a bitmap the size of the clip and copies it to the clip's corner. If painting
// throws, whatever was drawn is still copied and an error line is written over it.
void TCustomDVFormattedData::PaintBuffered(TCanvas& canvas) {
  const TRect clip = canvas.ClipRect();
  if (clip.IsEmpty()) return;
  std::unique_ptr<TBitmap> buffer;
  bool failed = false;
  std::string message;
  try {
    buffer = std::make_unique<TBitmap>(clip.Width(), clip.Height());
    PaintRegion(buffer->Canvas(), clip);
  } catch (const std::exception& e) {
    failed = true;
    message = e.what();
  } catch (...) {
    failed = true;
  }
  if (buffer) canvas.Draw(clip.Left, clip.Top, *buffer);
  if (failed) DrawPaintError(canvas, message);
}

void DrawPaintError(TCanvas& canvas, const std::string& message) {
  canvas.Font().Name = "Arial";
  canvas.Font().SetSize(10);
  canvas.Font().Style = 0;
  canvas.Font().Color = clRed;
  canvas.Brush() = TBrush{clWhite, bsSolid};
  canvas.TextOutW(0, 0, Utf8ToUtf16("Error:" + message));
}

int TCustomDVFormattedData::GetFirstItemVisible() const {
  const int count = DrawItems.Count();
  if (count == 0) return -1;
  // GetDrawItemNo may return a value outside the list, so the clamp keeps it a valid index.
  return DrawItems[std::clamp(GetDrawItemNo(GetVOffs(), gdinFirstVisible), 0, count - 1)]->ItemNo;
}

int TCustomDVFormattedData::GetLastItemVisible() const {
  const int count = DrawItems.Count();
  if (count == 0) return -1;
  // The bottom of the view in document coordinates is computed in 64 bits before clamping.
  const int32_t bottom = Clamp32(int64_t{GetVOffs()} + GetHeight());
  return DrawItems[std::clamp(GetDrawItemNo(bottom, gdinLastVisible), 0, count - 1)]->ItemNo;
}

TCustomControl* TCustomDVFormattedData::GetParentWindow() const {
  const TCustomDVData* root = GetRootData();
  // Data that is its own root, or whose root is not formatted data, gets no window. Otherwise the
  // root is asked.
  auto* formatted = root == this ? nullptr : dynamic_cast<const TCustomDVFormattedData*>(root);
  return formatted ? formatted->GetParentWindow() : nullptr;
}

bool TCustomDVFormattedData::ParentFocusedEx() const {
  const TCustomControl* window = GetParentWindow();
  return window && window->Focused();
}

int32_t TCustomDVFormattedData::ParentClientWidth() const {
  const TCustomControl* window = GetParentWindow();
  // Without a window, the data's own width stands in.
  return window ? window->ClientWidth() : GetWidth();
}

void TCustomDVFormattedData::Invalidate() {
  if (TCustomControl* window = GetParentWindow()) window->Invalidate();
}

void TCustomDVFormattedData::Refresh() {
  if (TCustomControl* window = GetParentWindow()) window->Refresh();
}

void TCustomDVFormattedData::UpdateView() {
  if (TCustomControl* window = GetParentWindow()) window->Update();
}

void TCustomDVFormattedData::InvalidateRect(const TRect& r) {
  TCustomControl* window = GetParentWindow();
  // Rectangles are sent only to a window that has a widget.
  if (window && window->Widget()) window->InvalidateRect(r);
}

void TCustomDVFormattedData::InvalidateJumpRect(int32_t jumpId) {
  TCustomControl* window = GetParentWindow();
  if (!window) return;
  const TDVStyle* sheet = GetDVStyle();
  // With FullRedraw the whole window is repainted. Otherwise only the jump's areas are, grown 5
  // pixels on every side.
  if (sheet && sheet->FullRedraw) {
    window->Invalidate();
  } else {
    const int64_t hOffs = GetHOffs(), vOffs = GetVOffs();
    for (const auto& jump : Jumps) {
      if (jump->Id != jumpId) continue;
      // This converts to client coordinates. For example, a jump at 100,200 with vOffs 150 and
      // hOffs 0, 50×20 in size, gives 95,45,155,75.
      const int64_t left = jump->Left - hOffs - 5, top = jump->Top - vOffs - 5;
      InvalidateRect(Rect(Clamp32(left), Clamp32(top), Clamp32(left + jump->Width + 10),
                          Clamp32(top + jump->Height + 10)));
    }
  }
  // The invalidated area is painted right away rather than left pending.
  window->Update();
}

void TCustomDVFormattedData::MouseLeave() {
  if (!(GetFlags() & dvflUseJumps)) return;
  // The jump id is read before ClearLastJump, so its old area can be repainted without the hover
  // colouring.
  const int32_t jumpId = LastDVDataMovedAbove ? LastDVDataMovedAbove->LastJumpMovedAbove : -1;
  ClearLastJump();
  if (jumpId != -1) InvalidateJumpRect(jumpId);
}

}  // namespace quillet
