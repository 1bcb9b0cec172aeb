/*
 * A dialog edits four integer sides, each of which may be left undefined, with an "equal values"
 * check that keeps all four in step. The layout constructor places the fields in a two-column grid
 * described by a TLayout. The default constructor uses padding captions and a -50..100 range, and
 * TfrmDVSpacing reuses the layout with spacing headings and a -1..30 range. Each field is wrapped
 * in a TFilledSpin whose user-change callback runs SideChanged, and copying_ keeps the copies it
 * makes from feeding back. FourSidesPrompt wraps the form as a function that fills it from a
 * TFourValues, shows it modally and writes the results back only on OK.
 */
#include "commands/dialogs/four_sides_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "commands/controls/spin_edit.h"
#include "commands/dialogs/filled_values.h"
#include "commands/dialogs/form_parts.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

TfrmDVFourSides::TfrmDVFourSides()
    : TfrmDVFourSides(TLayout{QT_TRANSLATE_NOOP("afxQuillet", "Padding"),
                              314,
                              163,
                              QT_TRANSLATE_NOOP("afxQuillet", "Padding"),
                              {QT_TRANSLATE_NOOP("afxQuillet", "&Top:"), QT_TRANSLATE_NOOP("afxQuillet", "&Bottom"),
                               QT_TRANSLATE_NOOP("afxQuillet", "&Left:"), QT_TRANSLATE_NOOP("afxQuillet", "&Right")},
                              -50,
                              100,
                              24}) {
  // The delegated constructor only resizes the dialog; this call also fixes the size for the
  // padding form.
  Dialog()->setFixedSize(314, 163);
}

TfrmDVFourSides::TfrmDVFourSides(const TLayout& layout) {
  QDialog* dialog = Dialog();
  dialog->setWindowTitle(QUiText(layout.Caption));
  dialog->resize(layout.Width, layout.Height);
  // The group stops 104 pixels short of the right edge, leaving the strip where OK and Cancel sit
  // at Width - 88.
  group_ = AddGroup(dialog, "gbSides", layout.Group, {8, 8, layout.Width - 104, layout.Height - 16});
  // kNames and layout.Labels share the side index, so Labels[i] names the field kNames[i].
  static const char* const kNames[4] = {"seTop", "seBottom", "seLeft", "seRight"};
  const int columnWidth = (layout.Width - 120) / 2;
  for (int side = 0; side < 4; ++side) {
    // Sides 0 and 1 share the first column and sides 2 and 3 the second, with rows 32 apart. With
    // Width 314, columnWidth is 97, so side 2 starts at x 105 and its spin at 105 + 97 - 60 = 142.
    const int x = 8 + (side / 2) * columnWidth, y = layout.Top + (side % 2) * 32;
    TDVSpinEdit* edit = AddSpin(group_, kNames[side], layout.Min, layout.Max, {x + columnWidth - 60, y, 52, 22});
    // The label fills the column left of its spin and carries the spin's accelerator.
    AddLabel(group_, nullptr, layout.Labels[side], edit, {x, y + 3, columnWidth - 60, 16});
    sides_[side] = std::make_unique<TFilledSpin>(edit);
    // Every side starts defined at zero.
    sides_[side]->Fill(0);
    sides_[side]->OnUserChange = [this, side] { SideChanged(side); };
  }
  equal_ = new QCheckBox(QUiText(QT_TRANSLATE_NOOP("afxQuillet", "E&qual values")), group_);
  Place(equal_, "cbEqual", {8, layout.Height - 52, 160, 18});
  ok_ = AddResultButton(*this, "btnOk", QT_TRANSLATE_NOOP("afxQuillet", "OK"), mrOk, {layout.Width - 88, 12, 75, 25});
  cancel_ = AddResultButton(*this, "btnCancel", QT_TRANSLATE_NOOP("afxQuillet", "Cancel"), mrCancel,
                            {layout.Width - 88, 44, 75, 25});
  // The order comes from the accessors, so it follows the sides' index constants rather than
  // creation order.
  SetTabOrder({seTop(), seBottom(), seLeft(), seRight(), equal_, ok_, cancel_});
  QObject::connect(equal_, &QCheckBox::clicked, dialog, [this] { EqualClick(); });
}

TfrmDVFourSides::~TfrmDVFourSides() = default;

TDVSpinEdit* TfrmDVFourSides::seTop() const { return sides_[sTop]->Edit(); }
TDVSpinEdit* TfrmDVFourSides::seBottom() const { return sides_[sBottom]->Edit(); }
TDVSpinEdit* TfrmDVFourSides::seLeft() const { return sides_[sLeft]->Edit(); }
TDVSpinEdit* TfrmDVFourSides::seRight() const { return sides_[sRight]->Edit(); }

void TfrmDVFourSides::SetValues(int left, int top, int right, int bottom, bool fLeft, bool fTop, bool fRight,
                                bool fBottom) {
  sides_[sLeft]->Fill(left, fLeft);
  sides_[sTop]->Fill(top, fTop);
  sides_[sRight]->Fill(right, fRight);
  sides_[sBottom]->Fill(bottom, fBottom);
  // The check is ticked only when all four values and all four defined flags agree; 5, 5, 5, 5
  // with one side undefined stays unticked.
  equal_->setChecked(left == top && top == right && right == bottom && fLeft == fTop && fTop == fRight &&
                     fRight == fBottom);
}

void TfrmDVFourSides::GetValues(int& left, int& top, int& right, int& bottom, bool& fLeft, bool& fTop,
                                bool& fRight, bool& fBottom) const {
  // An undefined side leaves its value as the caller had it.
  const auto read = [this](int side, int& value, bool& defined) {
    const TDefined<int> read = sides_[side]->ReadInt();
    defined = read.Defined;
    if (defined) value = read.Value;
  };
  read(sLeft, left, fLeft);
  read(sTop, top, fTop);
  read(sRight, right, fRight);
  read(sBottom, bottom, fBottom);
}

void TfrmDVFourSides::EqualClick() {
  // Unticking changes nothing; only ticking sets the fields to a common value.
  if (!equal_->isChecked()) return;
  int sum = 0;
  // The average truncates: 4, 6, 8, 10 sum to 28 and each side gets 7, while 1, 1, 1, 2 gives 1.
  for (const auto& side : sides_) sum += side->ReadInt().Value;
  // With copying_ set, SideChanged returns at once if these writes reach it.
  copying_ = true;
  for (const auto& side : sides_) side->Edit()->SetValue(sum / 4);
  copying_ = false;
}

void TfrmDVFourSides::SideChanged(int side) {
  // Skips propagation during its own copying, when the check is off, and before the dialog is
  // shown, so SetValues filling the fields never spreads one side to the others.
  if (copying_ || !equal_->isChecked() || !Dialog()->isVisible()) return;
  copying_ = true;
  TDVSpinEdit* source = sides_[side]->Edit();
  for (const auto& other : sides_) {
    if (other->Edit() == source) continue;
    // An undefined source makes each other field undefined; otherwise they take its value.
    if (source->Indeterminate()) other->Edit()->SetIndeterminate(true);
    else other->Edit()->SetValue(source->Value());
  }
  copying_ = false;
}

TfrmDVSpacing::TfrmDVSpacing()
    : TfrmDVFourSides(
          TLayout{QT_TRANSLATE_NOOP("afxQuillet", "Cell Spacing"),
                  366,
                  191,
                  QT_TRANSLATE_NOOP("afxQuillet", " Spacing "),
                  {QT_TRANSLATE_NOOP("afxQuillet", "&Horizontal:"), QT_TRANSLATE_NOOP("afxQuillet", "&Vertical:"),
                   QT_TRANSLATE_NOOP("afxQuillet", "H&orizontal:"), QT_TRANSLATE_NOOP("afxQuillet", "V&ertical:")},
                  -1,
                  30,
                  44}) {
  // The two pairs under their headings.
  AddLabel(gbSides(), "lblBetweenCells", QT_TRANSLATE_NOOP("afxQuillet", "Between cells"), nullptr, {8, 22, 120, 16});
  // The second heading sits at 8 + (366 - 120) / 2 = 131, the x of the constructor's second
  // column.
  AddLabel(gbSides(), "lblFromBorder", QT_TRANSLATE_NOOP("afxQuillet", "From table border to cells"), nullptr,
           {8 + (366 - 120) / 2, 22, 120, 16});
}

// Each call of the returned function builds a fresh form on the stack.
TFourValuesPrompt FourSidesPrompt() {
  return [](const std::string& caption, const std::string& groupCaption, TFourValues& values) {
    TfrmDVFourSides form;
    // An empty caption or group caption keeps the form's own.
    if (!caption.empty()) form.Dialog()->setWindowTitle(QUiText(caption));
    if (!groupCaption.empty()) form.gbSides()->setTitle(QUiText(groupCaption));
    const TDVRect& v = values.Values;
    const TDVBooleanRect& d = values.Defined;
    form.SetValues(v.Left, v.Top, v.Right, v.Bottom, d.Left, d.Top, d.Right, d.Bottom);
    // Any result other than mrOk returns false and leaves values as they were.
    if (form.ShowModal() != mrOk) return false;
    TDVRect& out = values.Values;
    TDVBooleanRect& defined = values.Defined;
    form.GetValues(out.Left, out.Top, out.Right, out.Bottom, defined.Left, defined.Top, defined.Right,
                   defined.Bottom);
    return true;
  };
}

}  // namespace quillet
