/*
 * Implements the scrolling window. It keeps the vertical position in VSmallStep units and the
 * horizontal one in pixels, in model_, and passes the ranges to the bars through UpdateScrollBars
 * and SetBars. Each position change moves the window's pixels and every child window through
 * ScrollContents, then fires the scrolled callback. Keyboard, wheel and scroll-bar messages become
 * model-computed targets, which are clamped and passed to SetVPos or SetHPos. It also tracks the
 * chosen sub-document and its in-place editor, releasing the old ones before new ones are
 * recorded.
 */
#include "engine/view/scroller.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/layout/formatted_data.h"
#include "platform/core/scoped_value.h"

namespace quillet {

namespace {

constexpr int32_t kDefSmallStep = 10;
constexpr int32_t kMaxChildTop = 10000;
// Written to a bar that is not shown; SetBars compares against it so a bar already in this state
// is not set again.
constexpr TScrollInfo kHiddenBar{0, 1, 2, 0};

// Clamps instead of wrapping: a Tag of INT32_MAX - 5 moved by 100 stays at INT32_MAX.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// A Tag of 25000 gives Top 10000, and a Tag of -300 gives Top -300.
void DV_Tag2Y(TChildWindow& control) { control.SetTop(std::clamp(control.Tag(), -kMaxChildTop, kMaxChildTop)); }

int32_t DV_GetYByTag(const TChildWindow& control) { return control.Tag(); }

TDVScroller::TDVScroller() : TCustomControl(true) {
  SetTabStop(true);
  ApplyFrame();
  // Set before the bar update, which divides the client height by it.
  model_.SmallStep = kDefSmallStep;
  UpdateScrollBars(ClientWidth(), ClientHeight() / model_.SmallStep, true, true);
}

TDVScroller::~TDVScroller() = default;

void TDVScroller::UpdateScrollBars(int32_t xs, int32_t ys, bool disableNoScroll, bool updateH) {
  if (!Widget()) return;
  // A nested call, such as one from the owner's resize handling, is stored for the running loop
  // rather than recursing.
  if (updatingBars_) {
    pending_ = TPendingBars{xs, ys, disableNoScroll, updateH};
    return;
  }
  TScopedValue<bool> guard(updatingBars_, true);
  // Showing or hiding one bar changes the client area that the other bar's
  // page (and the owner's layout) depends on: the bars are set again until
  // the client area stays, a few times at most since a bar can only come or
  // go. A request the owner makes meanwhile (from its resize handling)
  // replaces the sizes.
  TPendingBars bars{xs, ys, disableNoScroll, updateH};
  for (int pass = 0; pass < 3; ++pass) {
    const int32_t width = ClientWidth(), height = ClientHeight();
    SetBars(bars.xs, bars.ys, bars.disableNoScroll, bars.updateH);
    // A pending request always takes the next pass, even if the client size held.
    if (pending_) {
      bars = *pending_;
      pending_.reset();
    } else if (ClientWidth() == width && ClientHeight() == height) {
      break;
    }
  }
  // A request still pending after the third pass is dropped.
  pending_.reset();
}

// The horizontal size in pixels is set against ClientWidth, and the vertical size in units against
// ClientHeight; the model derives each bar's maximum and page.
void TDVScroller::SetBars(int32_t xs, int32_t ys, bool disableNoScroll, bool updateH) {
  if (updateH) {
    model_.SetHRange(xs, ClientWidth());
    if (hScrollVisible_)
      SetScrollInfo(sbHorizontal, {0, model_.HScrollMax, model_.HScrollPage, model_.HPos}, false);
    else if (GetScrollInfo(sbHorizontal) != kHiddenBar)
      SetScrollInfo(sbHorizontal, kHiddenBar, false);
  }
  model_.SetVRange(ys, ClientHeight());
  // Only the vertical bar can be kept shown while disabled, and only when both disableNoScroll and
  // VDisableNoScroll are true.
  if (vScrollVisible_)
    SetScrollInfo(sbVertical, {0, model_.VScrollMax, model_.VScrollPage, model_.VPos},
                  disableNoScroll && VDisableNoScroll);
  else if (GetScrollInfo(sbVertical) != kHiddenBar)
    SetScrollInfo(sbVertical, kHiddenBar, false);
}

void TDVScroller::SetVPos(int32_t value, bool redraw) {
  if (!Widget()) return;
  const int32_t old = model_.VPos;
  // A shown bar clamps through SetScrollPos and returns the accepted position; a hidden one is
  // clamped by the model.
  model_.VPos = vScrollVisible_ ? SetScrollPos(sbVertical, value) : model_.ClampV(value);
  if (model_.VPos == old) return;
  // Going from unit 5 to unit 8 with a step of 10 moves the contents by -30 pixels.
  ScrollContents(0, (int64_t{old} - model_.VPos) * model_.SmallStep, redraw);
  AfterVScroll();
}

void TDVScroller::SetHPos(int32_t value) {
  if (!Widget()) return;
  const int32_t old = model_.HPos;
  model_.HPos = hScrollVisible_ ? SetScrollPos(sbHorizontal, value) : model_.ClampH(value);
  if (model_.HPos == old) return;
  // Horizontal moves are in pixels and are always painted.
  ScrollContents(int64_t{old} - model_.HPos, 0, true);
  AfterHScroll();
}

void TDVScroller::ScrollContents(int64_t dx, int64_t dy, bool redraw) {
  for (TChildWindow& child : ChildWindows()) {
    // The child's Tag takes the true shift and its Top is derived from that Tag; Left is moved
    // directly.
    child.SetTag(Saturate(child.Tag() + dy));
    DV_Tag2Y(child);
    child.SetLeft(Saturate(child.Left() + dx));
  }
  if (!redraw) return;
  if (FullRedraw) {
    Refresh();
    return;
  }
  // Pixels are copied only when the shift is smaller than the client area on both axes: with a
  // 400-pixel-high client, dy = -500 invalidates everything. Update then paints the exposed area
  // at once.
  if (std::llabs(dx) < ClientWidth() && std::llabs(dy) < ClientHeight())
    ScrollWindow(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
  else
    Invalidate();
  Update();
}

void TDVScroller::SetVSmallStep(int32_t value) {
  // Keeps the divisions in ScrollTo and the constructor from dividing by zero.
  if (value >= 1) model_.SmallStep = value;
}

void TDVScroller::SetVScrollVisible(bool value) {
  // The current sizes are reapplied, since the client area changes with the bar.
  vScrollVisible_ = value;
  UpdateScrollBars(model_.XSize, model_.YSize, true, true);
}

void TDVScroller::SetHScrollVisible(bool value) {
  hScrollVisible_ = value;
  UpdateScrollBars(model_.XSize, model_.YSize, true, true);
}

void TDVScroller::SetBorderStyle(TBorderStyle value) {
  borderStyle_ = value;
  ApplyFrame();
}

void TDVScroller::SetUseXPThemes(bool value) {
  useXPThemes_ = value;
  ApplyFrame();
}

void TDVScroller::ApplyFrame() {
  // The style draws a single border when themes are on, a sunken edge otherwise.
  SetFrame(borderStyle_ == bsNone ? fkNone : useXPThemes_ ? fkThemed : fkSunken);
}

void TDVScroller::SetBiDiModeDV(TDVBiDiMode value) {
  if (value == biDiMode_) return;
  biDiMode_ = value;
  // Right-to-left moves the vertical bar to the left side.
  SetLeftScrollBar(value == dvbdRightToLeft);
}

void TDVScroller::SetDoInPaletteMode(TDVPaletteAction value) {
  if (value == doInPaletteMode_) return;
  doInPaletteMode_ = value;
  UpdatePaletteInfo();
}

void TDVScroller::AfterVScroll() {
  if (OnVScrolled) OnVScrolled(*this);
}

void TDVScroller::AfterHScroll() {
  if (OnHScrolled) OnHScrolled(*this);
}

void TDVScroller::KeyDown(TKey& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  TScrollBarKind bar;
  TScrollCode code;
  // Only keys that KeyScrollCode maps to a bar scroll, and they go through the same path as
  // scroll-bar messages.
  if (!KeyboardScroll || !KeyScrollCode(key, bar, code)) return;
  if (bar == sbVertical) WMVScroll(code, 0);
  else WMHScroll(code, 0);
}

void TDVScroller::WMSetFocus(TFocusReason reason) {
  TCustomControl::WMSetFocus(reason);
  if (inplaceEditor_ && inplaceEditor_->CanFocus()) inplaceEditor_->SetFocus();
}

bool TDVScroller::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  TCustomControl::DoMouseWheelDown(shift, mousePos);
  // A WheelStep of 0 turns the wheel off and reports the event as not handled.
  if (model_.WheelStep == 0) return false;
  SetVScrollPos(model_.ClampV(model_.WheelTarget(true)));
  return true;
}

bool TDVScroller::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  TCustomControl::DoMouseWheelUp(shift, mousePos);
  if (model_.WheelStep == 0) return false;
  SetVScrollPos(model_.ClampV(model_.WheelTarget(false)));
  return true;
}

void TDVScroller::WMVScroll(TScrollCode code, int32_t pos) {
  // The model may give no target for a code; in that case nothing moves.
  if (const auto target = model_.VScrollTarget(code, pos, ClientHeight())) SetVPos(model_.ClampV(*target), true);
}

void TDVScroller::WMHScroll(TScrollCode code, int32_t pos) {
  if (const auto target = model_.HScrollTarget(code, pos)) SetHPos(model_.ClampH(*target));
}

// ---- the chosen sub-document ----

bool TDVScroller::InplaceEditorBusy() const {
  // Walks the chain of nested editors; any Busy one makes the answer true.
  for (const TDVScroller* open = inplaceEditor_; open; open = open->GetInplaceEditor())
    if (open->Busy()) return true;
  return false;
}

void TDVScroller::DestroyInplaceEditor() {
  // Cleared before the delete, so code reached from the editor's destruction sees no editor.
  TDVScroller* editor = std::exchange(inplaceEditor_, nullptr);
  if (!editor) return;
  // Freed with the focus, the editor would leave the keys to no one (a save
  // closes it while the user types): they come back to the view it edited.
  const bool hadFocus = editor->ContainsFocus();
  delete editor;
  if (hadFocus) SetFocus();
}

void TDVScroller::AssignChosenDVData(TCustomDVData* dvData, TCustomDVItemInfo* item) {
  // A different sub-document first loses its editor and is released; the same one only gets its
  // item updated.
  if (dvData != chosenDVData_) {
    DestroyInplaceEditor();
    UnassignChosenDVData(chosenDVData_);
  }
  chosenDVData_ = dvData;
  chosenItem_ = item;
}

void TDVScroller::UnassignChosenDVData(TCustomDVData* dvData) {
  // Ignores a null current value and any argument other than the current sub-document.
  if (!chosenDVData_ || dvData != chosenDVData_) return;
  // Forgotten first: what the release does may ask for the chosen one again.
  TCustomDVData* data = chosenDVData_;
  TCustomDVItemInfo* item = chosenItem_;
  chosenDVData_ = nullptr;
  chosenItem_ = nullptr;
  // Only formatted data can be deselected.
  if (auto* formatted = dynamic_cast<TCustomDVFormattedData*>(data); formatted && !ScrollerDestroying())
    formatted->Deselect(nullptr, false);
  // The item cleans up even while the window is going away.
  if (item) item->CleanUpChosen();
}

}  // namespace quillet
