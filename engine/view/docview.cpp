/*
 * Ties window events to the document data. The view builds its embedded controls before its data,
 * and on destruction it stops the autoscroll timer and clears the data. Paint goes through the
 * data's buffered paint, and any exception becomes an error drawing. A left press starts a 100 ms
 * timer that scrolls by the steps MouseMove works out from the pointer's distance past each edge,
 * and then replays the last mouse position. Tab, Enter and focus messages drive the data's Tab
 * navigation. Load and save pass the colour, the background and a layout record of margins, text
 * widths and bidi mode.
 */
#include "engine/view/docview.h"

#include <exception>

#include "engine/stream/layout_info.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/embedded_controls.h"

namespace quillet {

namespace {

constexpr uint32_t kScrollTimerPeriod = 100;

// The autoscroll step for a coordinate past the window's edge: one unit
// within 20 pixels, ten beyond.
int32_t ScrollStep(int32_t v, int32_t size) {
  // Example with size 300: v -21 gives -10, v -5 gives -1, v 310 gives 1 and v 321 gives 10. The
  // 64-bit sum lets a size near INT32_MAX compare without overflow.
  if (v < -20) return -10;
  if (v < 0) return -1;
  if (int64_t{v} > int64_t{size} + 20) return 10;
  if (v <= size) return 0;
  return 1;
}

}  // namespace

// The plain viewer's data; derived views pass their own factory.
TCustomDocView::TCustomDocView(QWidget* parent)
    : TCustomDocView(parent, [](TCustomDocView& view) { return std::make_unique<TDocViewDVData>(view); }) {}

TCustomDocView::TCustomDocView(QWidget* parent,
                               const std::function<std::unique_ptr<TDocViewDVData>(TCustomDocView&)>& makeData) {
  controls_ = std::make_unique<TEmbeddedControls>(*this);
  controls_->OnTabOut = [this](TControl& control, bool backward) { return TabOutOfControl(control, backward); };
  // makeData runs while data_ is still empty, so nothing it does may reach the view's data through
  // the view.
  data_ = makeData(*this);
  SetBorderStyle(bsSingle);
  SetParentWidget(parent);
  SetBounds(0, 0, 100, 40);
}

TCustomDocView::~TCustomDocView() {
  // Set first so that Clear below raises no events; the timer is stopped so that no tick reaches
  // the data after it is freed.
  destroying_ = true;
  DeactivateScrollTimer();
  data_->Clear();
  data_.reset();
}

TColor TCustomDocView::GetColor() const {
  if (Color != clNone) return Color;
  return style_ ? style_->Color : clWindow;
}

void TCustomDocView::SetStyle(TDVStyle* value) {
  // Only repaints when dvoFormatInvalidate is set and never reformats; a caller must call Format
  // after a new style.
  style_ = value;
  data_->SetDVStyle(value);
  if (Options() & dvoFormatInvalidate) Invalidate();
}

void TCustomDocView::SetAllowSelection(bool value) {
  SetOptions(value ? Options() | dvoAllowSelection : Options() & ~TDVOptions{dvoAllowSelection});
}

void TCustomDocView::SetSingleClick(bool value) {
  SetOptions(value ? Options() | dvoSingleClick : Options() & ~TDVOptions{dvoSingleClick});
}

void TCustomDocView::DoOnBackBitmapChange() {
  // Changes made while the data has dvstChangingBkPalette set are ignored here.
  if (data_->State & dvstChangingBkPalette) return;
  FullRedraw = background_.ScrollRequiresFullRedraw();
  background_.UpdatePaletted(DoInPaletteMode(), GetPalette());
  if (Options() & dvoFormatInvalidate) Invalidate();
}

void TCustomDocView::UpdatePaletteInfo() {
  // Every item, then the background, takes the current palette mode before a full repaint.
  for (int i = 0; i < data_->ItemCount(); ++i) data_->GetItem(i)->UpdatePaletteInfo(DoInPaletteMode(), false);
  background_.UpdatePaletted(DoInPaletteMode(), GetPalette());
  Invalidate();
}

const TDVBackground* TCustomDocView::PrintSourceBackground() const {
  // A background of style bsNoBitmap gives a printer no background at all.
  return background_.Style == bsNoBitmap ? nullptr : &background_;
}

void TCustomDocView::SetVSmallStep(int32_t value) {
  // Zero or a negative step is rejected before the division. With DocumentHeight 64000, a step of
  // 2 gives 32000 and is accepted, while a step of 1 gives 64000 and is refused.
  if (value <= 0 || data_->DocumentHeight / value >= 32001) return;
  TDVScroller::SetVSmallStep(value);
}

void TCustomDocView::SetBiDiModeDV(TDVBiDiMode value) {
  // The same mode returns early and avoids a full reformat.
  if (value == BiDiMode()) return;
  TDVScroller::SetBiDiModeDV(value);
  data_->SetBiDiMode(value);
  Format();
}

TDVRTFReaderProperties* TCustomDocView::GetRTFReadProperties() const {
  // The mutable member lets a const getter create the reader, and each call retries while creation
  // still gives none.
  if (!rtfReadProperties_) rtfReadProperties_ = CreateRTFReaderProperties();
  return rtfReadProperties_.get();
}

void TCustomDocView::SetRTFReadProperties(const TDVRTFReaderProperties* value) {
  if (!value) {
    rtfReadProperties_.reset();
  } else if (TDVRTFReaderProperties* own = GetRTFReadProperties()) {
    // When no reader can be created, the value is ignored.
    own->Assign(*value);
  }
}

// ---- formatting ----

void TCustomDocView::Format_(bool onlyResized, bool forceFormat, bool noScroll, TCanvas& canvas) {
  // Without a style sheet nothing is formatted and the controls stay where they are.
  if (!style_) return;
  data_->Format_(onlyResized, forceFormat, noScroll, 0, canvas, false);
  // The controls are placed after formatting, because formatting moves their items.
  PlaceControls();
}

void TCustomDocView::Format() {
  Format_(false, true, false, Canvas());
  if (Options() & dvoFormatInvalidate) Invalidate();
}

// A resize asks only for a resize pass and does not force a full format.
void TCustomDocView::Resize() { Format_(true, false, false, Canvas()); }

void TCustomDocView::Clear() {
  // Stops the timer and the data's temporary state before the items go, so no tick or focus refers
  // to freed items.
  ClearTemporal();
  data_->Clear();
}

void TCustomDocView::ClearTemporal() {
  DeactivateScrollTimer();
  data_->ClearTemporal();
}

void TCustomDocView::ClearSoftPageBreaks() {
  data_->FSoftPageBreaks.reset();
  Invalidate();
}

// ---- painting ----

void TCustomDocView::Paint(TCanvas& canvas) {
  if (!style_) {
    // '\r' separates the lines PaintInfoBox draws.
    PaintInfoBox(canvas, "Style is not defined\rCreate a TDVStyle object and assign it to " + Name + ".Style");
    return;
  }
  // A failure here is shown in the window like one of the document's own.
  try {
    // The controls are placed first. Then come the document, the host's OnPaint, and the XOR
    // feedback last, so it lies over both.
    PlaceControls();
    data_->PaintBuffered(canvas);
    if (OnPaint) OnPaint(*this, canvas, false);
    data_->PaintXorFeedback(canvas);
  } catch (const std::exception& e) {
    DrawPaintError(canvas, e.what());
  } catch (...) {
    // A non-standard exception is reported with an empty message.
    DrawPaintError(canvas, {});
  }
}

void TCustomDocView::PaintInfoBox(TCanvas& canvas, const std::string& text) {
  const TRect client = ClientRect();
  canvas.Brush() = TBrush{ColorToRGB(GetColor()), bsSolid};
  canvas.FillRect(client);
  canvas.Font().Name = "MS Sans Serif";
  canvas.Font().SetSize(8);
  canvas.Font().Style = 0;
  canvas.Font().Color = clWindowText;
  canvas.Brush().Style = bsClear;
  // Each line is the height of "M" plus 2 pixels, so 13-pixel text gives 15-pixel lines.
  const int32_t lineHeight = canvas.TextExtentW(u"M").cy + 2;
  int32_t y = 2;
  size_t start = 0;
  // With `<=`, text ending in '\r' draws a last empty line. For example, "a\r" draws "a", and
  // start becomes 2, equal to the size, which draws "" and stops.
  while (start <= text.size()) {
    const size_t end = text.find('\r', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    canvas.TextOutW(4, y, Utf8ToUtf16(line));
    y += lineHeight;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  canvas.Pen().Color = clWindowText;
  canvas.Rectangle(client);
}

// ---- mouse ----

void TCustomDocView::ActivateScrollTimer() {
  // An active timer is left running so that its period is not restarted.
  if (!ScrollTimerActive()) SetTimer(kScrollTimerId, kScrollTimerPeriod);
}

void TCustomDocView::DeactivateScrollTimer() {
  KillTimer(kScrollTimerId);
  // The steps are zeroed so that a timer started later does not scroll before a move sets them
  // again.
  VScrollDelta = HScrollDelta = 0;
}

void TCustomDocView::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  lastMouse_ = TPoint{x, y};
  lastMouseKnown_ = true;
  if (pendingDblClick_) {
    // The second press of a double click: the word under it first, then the
    // press (which the word selection tells to leave the selection alone).
    pendingDblClick_ = false;
    // The second press selects the word first and only then reaches the data as a press.
    data_->DblClick(x, y);
    if (OnDblClick) OnDblClick(*this);
  }
  // A click gives the focus without moving it among the items.
  if (!data_->GetInplaceEditor() && !Focused()) {
    // Set before SetFocus, so the Tab navigation that WMSetFocus starts leaves the items' focus
    // alone.
    data_->State |= dvstDoNotTab;
    SetFocus();
  }
  data_->MouseDown(button, shift, x, y);
  // Only the left button autoscrolls; its release in MouseUp stops the timer.
  if (button == mbLeft) ActivateScrollTimer();
}

void TCustomDocView::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  lastMouse_ = TPoint{x, y};
  lastMouseKnown_ = true;
  // For example, y -30 with any height gives VScrollDelta -10, and the next tick scrolls up by 10
  // units.
  VScrollDelta = ScrollStep(y, ClientHeight());
  HScrollDelta = ScrollStep(x, ClientWidth());
  data_->MouseMove(shift, x, y);
}

void TCustomDocView::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  lastMouse_ = TPoint{x, y};
  if (button == mbLeft) DeactivateScrollTimer();
  data_->MouseUp(button, shift, x, y);
}

// Only marks the double click; MouseDown handles it on the next press.
void TCustomDocView::DblClick() { pendingDblClick_ = true; }

void TCustomDocView::MouseLeave() {
  // While the mouse is captured the position stays known, so autoscroll still has a pointer to
  // replay.
  if (!HasCapture()) lastMouseKnown_ = false;
  data_->MouseLeave();
}

void TCustomDocView::WMTimer(uint32_t id) {
  if (id != kScrollTimerId) return;
  // A release that never reached the window (the capture went elsewhere)
  // ends the autoscroll too.
  if (!HasCapture()) {
    DeactivateScrollTimer();
    return;
  }
  if (VScrollDelta == 0 && HScrollDelta == 0) return;
  // The 64-bit sums are clamped so that a position near the int32 limits cannot wrap.
  SetVScrollPos(static_cast<int32_t>(std::clamp<int64_t>(int64_t{VPos()} + VScrollDelta, INT32_MIN, INT32_MAX)));
  SetHPos(static_cast<int32_t>(std::clamp<int64_t>(int64_t{HPos()} + HScrollDelta, INT32_MIN, INT32_MAX)));
  // The replayed move extends the selection over what just scrolled in.
  GenerateMouseMove();
}

void TCustomDocView::GenerateMouseMove() {
  // The last position the mouse reported, inside the window or, while a
  // button holds the capture, outside it: a pointer held still past the
  // edge keeps the selection following what scrolls in.
  if (!lastMouseKnown_) return;
  const bool inside = lastMouse_.X >= 0 && lastMouse_.X < ClientWidth() && lastMouse_.Y >= 0 &&
                      lastMouse_.Y < ClientHeight();
  // A position outside the client area counts only while the mouse is captured.
  if (!inside && !HasCapture()) return;
  data_->MouseMove(GetShiftState(), lastMouse_.X, lastMouse_.Y);
}

void TCustomDocView::AfterVScroll() {
  TDVScroller::AfterVScroll();
  // The controls follow the content, and a replayed move matches the hover and the drag to what is
  // now under the pointer.
  PlaceControls();
  GenerateMouseMove();
  data_->AfterVScroll();
}

void TCustomDocView::AfterHScroll() {
  TDVScroller::AfterHScroll();
  PlaceControls();
  GenerateMouseMove();
}

// ---- keys and focus ----

bool TCustomDocView::IsCopyShortcut(TShiftState shift, TKey key) {
  // Extra Shift is allowed; Alt rules it out.
  return (shift & ssCtrl) && !(shift & ssAlt) && (key == 'C' || key == VK_INSERT);
}

bool TCustomDocView::IsCutShortcut(TShiftState shift, TKey key) {
  // Shift+Delete counts whatever other modifiers are held.
  return ((shift & ssCtrl) && !(shift & ssAlt) && key == 'X') || ((shift & ssShift) && key == VK_DELETE);
}

bool TCustomDocView::IsPasteShortcut(TShiftState shift, TKey key) {
  return ((shift & ssCtrl) && !(shift & ssAlt) && key == 'V') || ((shift & ssShift) && key == VK_INSERT);
}

void TCustomDocView::KeyDown(TKey& key, TShiftState shift) {
  TDVScroller::KeyDown(key, shift);
  const TDVTabNavigationType navigation = TabNavigation();
  if (key == VK_TAB && !(shift & ssAlt) &&
      ((navigation == dvtnTab && !(shift & ssCtrl)) || (navigation == dvtnCtrlTab && (shift & ssCtrl)))) {
    // Clears a click's flag so that a key press always moves the focus.
    data_->State &= ~dvstDoNotTab;
    data_->DoTabNavigation((shift & ssShift) != 0, TDVFocusOrigin{true, false, false, nullptr});
    // Setting key to 0 marks the key as handled.
    key = 0;
  } else if (key == VK_RETURN && data_->TopLevelFocusedItemNo >= 0) {
    data_->ExecuteFocused();
    key = 0;
  } else if (IsCopyShortcut(shift, key)) {
    CopyDef();
    key = 0;
  }
}

void TCustomDocView::Copy() { data_->Copy(GetColor(), &background_); }

bool TCustomDocView::CopyDef() { return data_->CopyDef(GetColor(), &background_); }

TDlgCodes TCustomDocView::WMGetDlgCode() {
  TDlgCodes codes = DLGC_WANTARROWS;
  if (TabNavigation() != dvtnNone) {
    codes |= DLGC_WANTTAB;
    // While an item is focused the window asks for all keys, so Enter reaches KeyDown instead of
    // the dialog.
    if (data_->TopLevelFocusedDVData) codes |= DLGC_WANTALLKEYS;
  }
  return codes;
}

void TCustomDocView::WMSetFocus(TFocusReason reason) {
  TDVScroller::WMSetFocus(reason);
  if (TabNavigation() != dvtnNone) {
    TDVFocusOrigin origin;
    if (reason == frTab || reason == frBacktab) {
      origin.Given = true;
      origin.FromOutside = true;
    } else {
      // Focus from any other reason keeps the items' focus as it was.
      data_->State |= dvstDoNotTab;  // from no window: a click, the window activated
    }
    data_->DoTabNavigation(reason == frBacktab, origin);
  }
  // A repaint is needed only when the inactive selection colours differ from the active ones.
  if (style_ && (style_->InactiveSelColor != style_->SelColor || style_->InactiveSelTextColor != style_->SelTextColor))
    Invalidate();
}

void TCustomDocView::WMKillFocus(TFocusReason reason) {
  TDVScroller::WMKillFocus(reason);
  // No autoscroll without the focus: the drag that drove it is over.
  DeactivateScrollTimer();
  if (style_ && (style_->InactiveSelColor != style_->SelColor || style_->InactiveSelTextColor != style_->SelTextColor))
    Invalidate();
}

// ---- load and save ----

TDVLayoutInfo TCustomDocView::CreateLayoutInfo() const {
  TDVLayoutInfo layout;
  layout.LeftMargin = LeftMargin;
  layout.RightMargin = RightMargin;
  layout.TopMargin = TopMargin;
  layout.BottomMargin = BottomMargin;
  layout.MinTextWidth = MinTextWidth;
  layout.MaxTextWidth = MaxTextWidth;
  layout.BiDiMode = BiDiMode();
  return layout;
}

void TCustomDocView::ApplyLayoutInfo(const TDVLayoutInfo& layout) {
  LeftMargin = layout.LeftMargin;
  RightMargin = layout.RightMargin;
  TopMargin = layout.TopMargin;
  BottomMargin = layout.BottomMargin;
  MinTextWidth = layout.MinTextWidth;
  MaxTextWidth = layout.MaxTextWidth;
  // The scroller's and the data's setters are called directly, so loading skips the reformat that
  // this class's SetBiDiModeDV would do.
  TDVScroller::SetBiDiModeDV(layout.BiDiMode);
  data_->SetBiDiMode(layout.BiDiMode);
}

bool TCustomDocView::AfterLoad(bool ok, const TDVLayoutInfo& layout) {
  // The layout is applied only when loading succeeded and the file carried one.
  if (ok && layout.Loaded) ApplyLayoutInfo(layout);
  return ok;
}

bool TCustomDocView::LoadDVF(const std::string& fileName) {
  TDVLayoutInfo layout;
  return AfterLoad(data_->LoadDVF(fileName, Color, &background_, &layout), layout);
}

bool TCustomDocView::LoadDVFFromStream(TStream& stream) {
  TDVLayoutInfo layout;
  return AfterLoad(data_->LoadDVFFromStream(stream, Color, &background_, &layout), layout);
}

bool TCustomDocView::InsertDVFFromStream(TStream& stream, int index) {
  // An insertion reads no background and no layout, so the view's settings stay.
  return data_->InsertDVFFromStream(stream, index, Color, nullptr, nullptr, false);
}

bool TCustomDocView::SaveDVF(const std::string& fileName, bool selectionOnly) {
  const TDVLayoutInfo layout = CreateLayoutInfo();
  // The colour saved is the one GetColor resolves, not the Color field.
  return data_->SaveDVF(fileName, selectionOnly, GetColor(), &background_, &layout);
}

bool TCustomDocView::SaveDVFToStream(TStream& stream, bool selectionOnly) {
  const TDVLayoutInfo layout = CreateLayoutInfo();
  return data_->SaveDVFToStream(stream, selectionOnly, GetColor(), &background_, &layout);
}

bool TCustomDocView::SaveRTF(const std::string& fileName, bool selectionOnly) {
  return data_->SaveRTF(fileName, selectionOnly, GetColor(), &background_);
}

bool TCustomDocView::SaveRTFToStream(TStream& stream, bool selectionOnly) {
  return data_->SaveRTFToStream(stream, selectionOnly, GetColor(), &background_);
}

// Only rtf_ec_OK counts as success.
bool TCustomDocView::LoadRTF(const std::string& fileName) { return data_->LoadRTF(fileName) == rtf_ec_OK; }

bool TCustomDocView::LoadRTFFromStream(TStream& stream) { return data_->LoadRTFFromStream(stream) == rtf_ec_OK; }

bool TCustomDocView::SaveHTML(const std::string& fileName, const std::string& title, const std::string& imagesPrefix,
                              TDVSaveOptions options) {
  // The margins are given in the order left, top, right, bottom.
  const TDVHTMLMargins margins{LeftMargin, TopMargin, RightMargin, BottomMargin};
  return data_->SaveHTML(fileName, title, imagesPrefix, options, GetColor(), &background_, margins);
}

bool TCustomDocView::SaveHTMLEx(const std::string& fileName, const std::string& title,
                                const std::string& imagesPrefix, const std::string& extraStyles,
                                const std::string& externalCSS, TDVSaveOptions options) {
  const TDVHTMLMargins margins{LeftMargin, TopMargin, RightMargin, BottomMargin};
  return data_->SaveHTMLEx(fileName, title, imagesPrefix, extraStyles, externalCSS, options, GetColor(),
                           &background_, margins);
}

bool TCustomDocView::LoadText(const std::string& fileName, int32_t styleNo, int32_t paraNo, bool asSingleParagraph) {
  return data_->LoadText(fileName, styleNo, paraNo, asSingleParagraph);
}

bool TCustomDocView::LoadTextW(const std::string& fileName, int32_t styleNo, int32_t paraNo,
                               bool defAsSingleParagraph) {
  return data_->LoadTextW(fileName, styleNo, paraNo, defAsSingleParagraph);
}

bool TCustomDocView::SaveText(const std::string& fileName, int lineWidth) {
  return data_->SaveText(fileName, lineWidth, false);
}

bool TCustomDocView::SaveTextW(const std::string& fileName, int lineWidth) {
  // The last argument chooses the wide-text variant of the same data call.
  return data_->SaveText(fileName, lineWidth, true);
}

bool TCustomDocView::SaveTextToStream(const std::string& path, TStream& stream, int lineWidth,
                                      TTextSaveOptions options) {
  return data_->SaveTextToStream(path, stream, lineWidth, options);
}

void TCustomDocView::AssignEvents(const TCustomDocView& source) {
  // Copies each handler named below into this view.
  OnJump = source.OnJump;
  OnDVMouseMove = source.OnDVMouseMove;
  OnSaveComponentToFile = source.OnSaveComponentToFile;
  OnURLNeeded = source.OnURLNeeded;
  OnDVDblClick = source.OnDVDblClick;
  OnDVRightClick = source.OnDVRightClick;
  OnDVMouseUp = source.OnDVMouseUp;
  OnDVMouseDown = source.OnDVMouseDown;
  OnControlAction = source.OnControlAction;
  OnItemAction = source.OnItemAction;
  OnDVFPictureNeeded = source.OnDVFPictureNeeded;
  OnDVFControlNeeded = source.OnDVFControlNeeded;
  OnDVFImageListNeeded = source.OnDVFImageListNeeded;
  OnCheckpointVisible = source.OnCheckpointVisible;
  OnCopy = source.OnCopy;
  OnHTMLSaveImage = source.OnHTMLSaveImage;
  OnSaveRTFExtra = source.OnSaveRTFExtra;
  OnSaveHTMLExtra = source.OnSaveHTMLExtra;
  OnPaint = source.OnPaint;
  OnSelect = source.OnSelect;
  OnDblClick = source.OnDblClick;
  OnVScrolled = source.OnVScrolled;
  OnHScrolled = source.OnHScrolled;
}

}  // namespace quillet
