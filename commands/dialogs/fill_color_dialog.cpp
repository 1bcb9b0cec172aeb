/*
 * Builds the fill-colour dialog: a colour grid with a label and a more-colours button, a padding
 * button, and a combo that picks what the fill applies to. A TBackColorChoice holds the colour.
 * Grid changes reach it only while the dialog is visible, and OK closes the dialog only once a
 * colour is defined. Before showing, the caller adds targets with AddTarget and sets the colour
 * and padding; afterwards it reads the padding back with GetPadding. TargetChange enables the
 * padding button only for the paragraph target.
 */
#include "commands/dialogs/fill_color_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "commands/dialogs/form_parts.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

TfrmDVFillColor::TfrmDVFillColor() {
  QDialog* form = Dialog();
  form->setObjectName(QStringLiteral("frmDVFillColor"));
  form->setWindowTitle(QStringLiteral("填充色"));
  form->setFixedSize(280, 239);

  auto* group = AddGroup(form, "gbFill", " 填充色 ", {8, 8, 264, 150});
  SetUpBackColorGrid(dvcg, group);
  lblColor = AddLabel(group, "lblColor", "", nullptr, {8, 128, 248, 18});
  btnColor = AddButton(group, "btnColor", "更多颜色(&M)...", {152, 20, 104, 25});
  btnPadding = AddButton(group, "btnPadding", QT_TRANSLATE_NOOP("afxQuillet", "&Padding..."), {152, 52, 104, 25});
  cmb = AddCombo(form, "cmb", {}, {96, 168, 176, 22});
  AddLabel(form, nullptr, "应用至(&A):", cmb, {8, 172, 0, 0});
  // OK decides in its handler.
  AddOkCancel(*this, 112, 206, btnOk, btnCancel, false);
  SetTabOrder({dvcg.Widget(), btnColor, btnPadding, cmb, btnOk, btnCancel});

  AddThemedControl([this](bool value) { dvcg.SetFlat(value); });
  FormCreate();

  backColor_ = std::make_unique<TBackColorChoice>(dvcg, *lblColor);
  // Starts undefined, so OK is refused until the user or SetChosenColor defines a colour.
  backColor_->SetColor(clNone, false);
  dvcg.OnColorChange = [this](TDVColorGrid&) {
    // Grid reports that arrive while the dialog is hidden, such as those caused by filling it, are
    // dropped.
    if (Shown()) backColor_->GridChanged();
  };
  QObject::connect(btnColor, &QPushButton::clicked, form, [this] { backColor_->MoreColors(ColorDialogInUse()); });
  QObject::connect(btnOk, &QPushButton::clicked, form, [this] { OkClick(); });
  QObject::connect(cmb, &QComboBox::currentIndexChanged, form, [this] { TargetChange(); });
  QObject::connect(btnPadding, &QPushButton::clicked, form, [this] {
    // With no handler set, the button does nothing.
    if (FourValuesPrompt) FourValuesPrompt("", "", padding_);
  });
  // Each showing sets the padding button for the current target, even when the target was chosen
  // before the dialog appeared.
  OnShow = [this] { TargetChange(); };
}

TfrmDVFillColor::~TfrmDVFillColor() = default;

bool TfrmDVFillColor::Shown() const { return Dialog()->isVisible(); }

TColorDialog& TfrmDVFillColor::ColorDialogInUse() {
  TColorDialog* given = colorDialog_.get();
  // A dialog given in colorDialog_ is used first; otherwise the form's own ColorDialog1.
  return given ? *given : ColorDialog1;
}

void TfrmDVFillColor::SetChosenColor(TColor value, bool defined) { backColor_->SetColor(value, defined); }

void TfrmDVFillColor::SetPadding(const TDVRect& values, const TDVBooleanRect& defined) { padding_ = {values, defined}; }

void TfrmDVFillColor::GetPadding(TDVRect& values, TDVBooleanRect& defined) const {
  values = padding_.Values;
  defined = padding_.Defined;
}

void TfrmDVFillColor::AddTarget(const std::string& caption, TFillTarget code) {
  cmb->addItem(QUiText(caption), static_cast<int>(code));
}

void TfrmDVFillColor::SetTargetIndex(int index) { cmb->setCurrentIndex(index); }

int TfrmDVFillColor::TargetCode() const {
  // -1 when the combo has no current item; otherwise the TFillTarget code that AddTarget stored
  // with the item.
  return cmb->currentIndex() < 0 ? -1 : cmb->currentData().toInt();
}

void TfrmDVFillColor::TargetChange() { btnPadding->setEnabled(TargetCode() == ftParagraph); }

void TfrmDVFillColor::OkClick() {
  // An undefined colour keeps the dialog open behind an error message.
  if (backColor_->Defined()) {
    Close(mrOk);
    return;
  }
  CommonDialogs().MessageBox({QT_TRANSLATE_NOOP("afxQuillet", "Please select a color"),
                              QT_TRANSLATE_NOOP("afxQuillet", "Color"), MB_OK, MB_ICONERROR});
}

}  // namespace quillet
