#include "editing/control/editor.h"

#include "engine/base/doc_view_error.h"
#include "engine/style/style_sheet.h"
#include "platform/ui/application.h"

namespace quillet {

TCustomDocViewEdit::TCustomDocViewEdit(QWidget* parent)
    : TCustomDocViewEdit(parent, [](TCustomDocViewEdit& editor) { return std::make_unique<TDVEditDVData>(editor); }) {}

TCustomDocViewEdit::TCustomDocViewEdit(QWidget* parent, const TMakeEditData& makeData)
    // The base calls the factory while it is being built: the data gets this
    // editor as it is, not the base downcast to a type it is not yet.
    : TCustomDocView(parent, [this, &makeData](TCustomDocView&) -> std::unique_ptr<TDocViewDVData> {
        return makeData(*this);
      }) {
  // Hyperlinks work only while read-only or forced (SetReadOnly,
  // BuildJumpsCoords), and partial
  // reformatting reads line bottoms back from the drawing items, which the
  // external leading would widen.
  Flags = static_cast<TDVFlags>((Flags | dvflRootEditor) & ~(dvflUseJumps | dvflUseExternalLeading));
  // The keys that scroll a viewer move the caret, which keeps itself in view.
  KeyboardScroll = false;
  SetImeEnabled(true);
  // Tab is the editor's to type (with dvoWantTabs) or the form's to move
  // the focus by; the document never takes the focus from item to item.
  TCustomDocView::SetTabNavigation(dvtnNone);
}

void TCustomDocViewEdit::SetTabNavigation(TDVTabNavigationType value) {
  if (value != dvtnNone) throw EDocViewError("Not supported in editor");
}

TCustomDocViewEdit::~TCustomDocViewEdit() {
  MarkDestroying();
  // An open cell editor, and any open inside it, gives its items and
  // history back to this editor while it is still one: once the view's
  // own teardown clears the document, this is an editor no more.
  DestroyInplaceEditor();
  // The records announce the items they hold while the editor still answers.
  EditData().UndoList->Clear();
  EditData().RedoList->Clear();
}

bool TCustomDocViewEdit::BeforeChange(bool fromOutside) {
  const bool allowed = !GetReadOnly() && Style() && (fromOutside || !EditData().FCaptureMouseItem);
  if (!allowed) {
    EditData().Beep();
    return false;
  }
  if (OnChanging) OnChanging(*this);
  return true;
}

void TCustomDocViewEdit::DoChange(bool clearRedo) {
  Modified = true;
  if (clearRedo) EditData().RedoList->Clear();
  if (OnChange) OnChange(*this);
}

bool TCustomDocViewEdit::DeleteSelection() {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->DeleteSelection();
  if (!BeforeChange(false)) return false;
  const bool deleted = DeleteSelectionTraced();
  Refresh();
  return deleted;
}

bool TCustomDocViewEdit::ItemPartlySelected() const {
  const TCustomDVItemInfo* item = EditData().FPartialSelectedItem;
  return item && item->PartiallySelected();
}

TCustomDocViewEdit* TCustomDocViewEdit::OpenForInput() {
  TCustomDVItemInfo* item = EditData().FPartialSelectedItem;
  if (!item || !DeleteSelection()) return nullptr;
  if (EditData().FPartialSelectedItem == item && item->OpenPartiallySelectedForInput())
    if (TCustomDocViewEdit* cell = InplaceTarget()) return cell;
  EditData().Beep();
  return nullptr;
}

void TCustomDocViewEdit::CutDef() {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->CutDef();
  if (CopyDef()) DeleteSelection();
}

TCustomDocViewEdit* TCustomDocViewEdit::GetTopLevelEditor() const {
  auto* editor = const_cast<TCustomDocViewEdit*>(this);
  while (auto* inner = dynamic_cast<TCustomDocViewEdit*>(editor->GetInplaceEditor())) editor = inner;
  return editor;
}

TCustomDocViewEdit& TCustomDocViewEdit::UndoEditor(bool redo) const {
  auto* found = const_cast<TCustomDocViewEdit*>(this);
  for (TCustomDocViewEdit* e = found; e; e = dynamic_cast<TCustomDocViewEdit*>(e->GetInplaceEditor()))
    if ((redo ? e->RedoAction() : e->UndoAction()) != dvutNone) found = e;
  return *found;
}

void TCustomDocViewEdit::Undo() { GetTopLevelEditor()->UndoOwn(); }

void TCustomDocViewEdit::Redo() { GetTopLevelEditor()->RedoOwn(); }

void TCustomDocViewEdit::UndoOwn() {
  TDVEditDVData& data = EditData();
  if (GetReadOnly() || data.UndoList->Count() == 0) {
    data.Beep();
    return;
  }
  data.UndoList->Undo(data);
  DoChange(false);
  Refresh();
  FocusAfterUndo();
}

void TCustomDocViewEdit::RedoOwn() {
  TDVEditDVData& data = EditData();
  if (GetReadOnly() || data.RedoList->Count() == 0) {
    data.Beep();
    return;
  }
  data.RedoList->Redo(data);
  DoChange(false);
  Refresh();
  FocusAfterUndo();
}

void TCustomDocViewEdit::FocusAfterUndo() {
  // An undo that opened a cell leaves the caret in it.
  if (TCustomDocViewEdit* top = GetTopLevelEditor(); top != this)
    top->SetFocus();
  else
    SetFocusSilent();
}

// ---- read-only and the current styles ----

void TCustomDocViewEdit::SetReadOnly(bool value) {
  if (ReadOnly == value) return;
  ReadOnly = value;
  if (value)
    EditData().BuildJumpsCoords(true);
  else
    EditData().ClearJumpsCoords();
  // The open cell editors answer with this state.
  for (TCustomDocViewEdit* e = this; e; e = dynamic_cast<TCustomDocViewEdit*>(e->GetInplaceEditor())) {
    TDVEditDVData& data = e->EditData();
    if (data.CaretOffs >= 0 && data.CaretOffs < static_cast<int32_t>(data.CharEnds.size()))
      data.ChangeCaret({.KeepStyles = true});
    e->Invalidate();
  }
}

void TCustomDocViewEdit::SetCurTextStyleNo(int32_t styleNo) {
  TDVEditDVData& data = EditData();
  const bool forced = (data.State & dvstForceStyleChangeEvent) != 0;
  if (styleNo == data.FCurTextStyleNo && !forced) return;
  data.State &= ~dvstForceStyleChangeEvent;
  data.FCurTextStyleNo = styleNo;
  CurTextStyleChange();
}

void TCustomDocViewEdit::SetCurParaStyleNo(int32_t paraNo) {
  TDVEditDVData& data = EditData();
  const bool forced = (data.State & dvstForceStyleChangeEvent) != 0;
  if (paraNo == data.FCurParaStyleNo && !forced) return;
  data.State &= ~dvstForceStyleChangeEvent;
  data.FCurParaStyleNo = paraNo;
  CurParaStyleChange();
}

void TCustomDocViewEdit::CurTextStyleChange() {
  if (Style() && !Destroying() && OnCurTextStyleChanged) OnCurTextStyleChanged(*this);
}

void TCustomDocViewEdit::CurParaStyleChange() {
  if (Style() && !Destroying() && OnCurParaStyleChanged) OnCurParaStyleChanged(*this);
}

// ---- the caret ----

void TCustomDocViewEdit::AfterCaretMove() {
  RestartCaretBlink();
  if (OnCaretMove && !Destroying()) OnCaretMove(*this);
}

TRect TCustomDocViewEdit::CaretClientRect() const {
  const TRect& r = EditData().CaretRect;
  const int32_t h = EditData().GetHOffs(), v = EditData().GetVOffs();
  return TRect{r.Left - h, r.Top - v, r.Right - h, r.Bottom - v};
}

void TCustomDocViewEdit::InvalidateCaret() {
  // Where it was painted last and where it stands now.
  InvalidateRect(paintedCaret_);
  InvalidateRect(CaretClientRect());
}

void TCustomDocViewEdit::RestartCaretBlink() {
  caretOn_ = true;
  InvalidateCaret();
  const int period = CaretBlinkTime();
  if (Focused() && period > 0)
    SetTimer(kCaretTimerId, static_cast<uint32_t>(period));
  else
    KillTimer(kCaretTimerId);
}

void TCustomDocViewEdit::Paint(TCanvas& canvas) {
  TCustomDocView::Paint(canvas);
  PaintPreedit(canvas);
  // While composing the composition draws its own caret.
  if (!preedit_.empty() || !CaretVisible() || !EditData().CaretShown()) return;
  paintedCaret_ = CaretClientRect();
  canvas.Brush() = TBrush{ColorToRGB(clWindowText), bsSolid};
  canvas.FillRect(paintedCaret_);
}

void TCustomDocViewEdit::WMTimer(uint32_t id) {
  if (id != kCaretTimerId) {
    TCustomDocView::WMTimer(id);
    return;
  }
  caretOn_ = !caretOn_;
  InvalidateCaret();
}

TDocViewUnicodeInput DocViewUnicodeInput = dvuiStandard;

void TCustomDocViewEdit::WMSetFocus(TFocusReason reason) {
  TCustomDocView::WMSetFocus(reason);
  RestartCaretBlink();
}

void TCustomDocViewEdit::WMKillFocus(TFocusReason reason) {
  TCustomDocView::WMKillFocus(reason);
  KillTimer(kCaretTimerId);
  InvalidateCaret();
  if (Destroying()) return;
  // Ctrl may be released where the editor cannot hear it (in the dialog a
  // Ctrl shortcut opened): the links it made live go with the focus, so
  // that a plain click back here does not follow one. A cell's data clears
  // its table's editor's too; read-only editors keep theirs. The pointer
  // is asked again only when links went, so the I-beam replaces the hand.
  TDVEditDVData& data = EditData();
  const TDVFlags flags = data.GetFlags();
  data.ClearJumpsCoords();
  if (data.GetFlags() != flags) GenerateMouseMove();
}

void TCustomDocViewEdit::WMInputLangChange(uint8_t charset) {
  TDVStyle* sheet = Style();
  if (!(EditorOptions & dvoAutoSwitchLang) || !sheet || DVData().DrawItems.Count() == 0) return;
  TFontInfos& styles = sheet->TextStyles();
  const int32_t current = CurTextStyleNo();
  if (current < 0 || current >= styles.Count() || styles[current].Unicode) return;
  int found = styles.FindStyleWithCharset(current, charset);
  if (found < 0) {
    TFontInfo& copy = styles.Add();
    copy.Assign(styles[current]);
    copy.Standard = false;
    copy.Charset = charset;
    found = styles.Count() - 1;
  }
  SetCurTextStyleNo(found);
}

}  // namespace quillet
