/*
 * A paragraph-format dialog that shows a paragraph's alignment, indents, spacing and line spacing,
 * lets the user edit them against a live preview, and hands back what the controls hold. SetValues
 * fills the controls and records both the values and the control states it produced (filled_ and
 * the filled* members). GetValues compares each control with that record, so an untouched field
 * returns exactly the value it came with, undefined included. Control events go to small handlers
 * that keep the first-line and left indents consistent and then call UpdateSample. UpdateSample
 * copies the controls, at half scale, into the preview's second paragraph style. The handlers do
 * nothing while the dialog is hidden, and adjusting_ stops the two indent handlers from setting
 * off each other.
 */
#include "commands/dialogs/para_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <cmath>

#include "commands/controls/spin_edit.h"
#include "commands/dialogs/font_signs.h"
#include "commands/dialogs/form_parts.h"
#include "commands/resource_strings.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"
#include "platform/core/scoped_value.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/image_list.h"

namespace quillet {

namespace {

// The line-spacing list: single, one and a half, double, then a multiple.
constexpr int32_t kListSpacings[] = {100, 150, 200};
constexpr int kMultiple = 3;

// Maps a percentage to its list item; any value not in the list, e.g. 120, gets kMultiple, the
// "multiple" item.
int SpacingItem(int32_t spacing) {
  for (int i = 0; i < kMultiple; ++i)
    if (kListSpacings[i] == spacing) return i;
  return kMultiple;
}

// The pictures of the alignment choices (0-3) and of the first-line choices
// (4 positive, 5 hanging): lines of text as each lays them out.
TCustomImageList& ParagraphPictures() {
  // The list is static and filled on the first call only; later calls find Count() > 0 and return
  // it as it is.
  constexpr int kSide = 24, kLines = 5, kPictures = 6;
  static TCustomImageList pictures(kSide, kSide);
  if (pictures.Count() > 0) return pictures;
  constexpr int32_t kWidths[kLines] = {20, 14, 18, 12, 16};
  TBitmap strip(kSide * kPictures, kSide);  // white, the transparent colour
  TCanvas& canvas = strip.Canvas();
  canvas.Brush() = TBrush{0x404040, bsSolid};
  const auto line = [&](int picture, int row, int32_t from, int32_t to) {
    // Each text line is a 2-pixel bar whose top is 3 + row * 4, so the five rows run from y 3 to y
    // 21 within the 24-pixel side.
    const int32_t top = 3 + row * 4;
    canvas.FillRect(Rect(picture * kSide + from, top, picture * kSide + to, top + 2));
  };
  for (int row = 0; row < kLines; ++row) {
    const int32_t width = kWidths[row];
    line(0, row, 2, 2 + width);
    // Right-aligned: width 14 gives a bar from 8 to 22.
    line(1, row, kSide - 2 - width, kSide - 2);
    // Centred: width 14 gives a bar from 5 to 19.
    line(2, row, (kSide - width) / 2, (kSide - width) / 2 + width);
    // Justified: every row spans 2 to 22 except the last, which keeps its own width.
    line(3, row, 2, row == kLines - 1 ? 2 + width : kSide - 2);
    // Picture 4 starts the first row at 8 and the rest at 2; picture 5 does the reverse and so
    // shows a hanging first line.
    line(4, row, row == 0 ? 8 : 2, kSide - 2);
    line(5, row, row == 0 ? 2 : 8, kSide - 2);
  }
  pictures.Add(strip, clWhite);
  return pictures;
}

}  // namespace

// Builds the controls at fixed places and wires their events. It then fills the preview with three
// copies of the sample text, of which only the middle one uses the "Main" styles that UpdateSample
// edits.
TfrmDVPara::TfrmDVPara() {
  QDialog* form = Dialog();
  form->setObjectName(QStringLiteral("frmDVPara"));
  form->setWindowTitle(QStringLiteral("段落"));
  form->setFixedSize(460, 401);

  Place(gbAlignment, form, "gbAlignment", {8, 4, 444, 92});
  gbAlignment.SetCaption(" 对齐方式 ");
  gbAlignment.SetColumns(4);
  gbAlignment.SetMargin(2);
  gbAlignment.Square = true;
  gbAlignment.Images = &ParagraphPictures();
  AddPictureItems(gbAlignment, {"居左(&L)", "居右(&R)", "局中(&C)", "两边对齐(&J)"});

  auto* gbIndent = AddGroup(form, "gbIndent", " 缩进 ", {8, 100, 444, 84});
  seLeftIndent = AddSpin(gbIndent, "seLeftIndent", 0, 1000, {88, 20, 56, 22});
  AddLabel(gbIndent, nullptr, "左缩进(&E):", seLeftIndent, {8, 24, 0, 0});
  seRightIndent = AddSpin(gbIndent, "seRightIndent", 0, 1000, {88, 52, 56, 22});
  AddLabel(gbIndent, nullptr, "右缩进(&G):", seRightIndent, {8, 56, 0, 0});
  // Holds only the magnitude; the sign comes from which of the two first-line options is checked.
  seFirstLineIndent = AddSpin(gbIndent, "seFirstLineIndent", 0, 100, {240, 20, 48, 22});
  AddLabel(gbIndent, nullptr, "缩进量(&F):", seFirstLineIndent, {160, 24, 0, 0});
  // The last argument picks picture 4 or 5 from ParagraphPictures.
  PlaceOption(rbPositive, gbIndent, "首行缩进(&I)", "rbPositive", {296, 12, 70, 68}, 4);
  PlaceOption(rbNegative, gbIndent, "悬挂缩进(&H)", "rbNegative", {370, 12, 70, 68}, 5);
  rbPositive.Images = rbNegative.Images = &ParagraphPictures();

  auto* gbSpacing = AddGroup(form, "gbSpacing", " 间距 ", {8, 188, 444, 84});
  seSpaceBefore = AddSpin(gbSpacing, "seSpaceBefore", 0, 100, {64, 20, 44, 22});
  AddLabel(gbSpacing, nullptr, "段前(&B):", seSpaceBefore, {8, 24, 0, 0});
  seSpaceAfter = AddSpin(gbSpacing, "seSpaceAfter", 0, 100, {64, 52, 44, 22});
  AddLabel(gbSpacing, nullptr, "段后(&A):", seSpaceAfter, {8, 56, 0, 0});
  cmbLineSpacing =
      AddCombo(gbSpacing, "cmbLineSpacing", {"单倍行距", "1.5倍行距", "双倍行距", "多倍行距"}, {200, 20, 110, 22});
  AddLabel(gbSpacing, nullptr, "行距(&S):", cmbLineSpacing, {140, 24, 0, 0});
  // A multiple of single spacing, from 1 to 100 in steps of 0.5, so it must accept fractions.
  seLineSpacingValue = AddSpin(gbSpacing, "seLineSpacingValue", 1, 100, {364, 20, 60, 22});
  seLineSpacingValue->Increment = 0.5;
  seLineSpacingValue->IntegerValue = false;
  AddLabel(gbSpacing, nullptr, "值(&V):", seLineSpacingValue, {320, 24, 0, 0});

  auto* gbSample = AddGroup(form, "gbSample", " 样本 ", {8, 276, 444, 88});
  dv = std::make_unique<TDialogPreview>(gbSample, 428, 64);
  dv->View().SetBounds(8, 18, 428, 64);
  dv->View().Widget()->setObjectName(QStringLiteral("dv"));
  dv->View().SetTabStop(false);

  AddOkCancel(*this, 288, 370, btnOk, btnCancel);
  // GetValues reads the spins through these wrappers, and their OnUserChange hooks call the
  // handlers below.
  filledLeft_ = std::make_unique<TFilledSpin>(seLeftIndent);
  filledRight_ = std::make_unique<TFilledSpin>(seRightIndent);
  filledFirst_ = std::make_unique<TFilledSpin>(seFirstLineIndent);
  filledBefore_ = std::make_unique<TFilledSpin>(seSpaceBefore);
  filledAfter_ = std::make_unique<TFilledSpin>(seSpaceAfter);
  filledLineValue_ = std::make_unique<TFilledSpin>(seLineSpacingValue);
  SetTabOrder({gbAlignment.Widget(), seLeftIndent, seRightIndent, seFirstLineIndent, rbPositive.Widget(),
               rbNegative.Widget(), seSpaceBefore, seSpaceAfter, cmbLineSpacing, seLineSpacingValue, btnOk,
               btnCancel});

  AddThemedControl(&dv->View());
  AddThemedControl([this](bool value) { gbAlignment.SetUseXPThemes(value); });
  for (TDVPictureRadioButton* button : {&rbPositive, &rbNegative})
    AddThemedControl([button](bool value) { button->SetUseXPThemes(value); });
  FormCreate();

  dv->AddTextStyle("Peripheral Text", frSample, 6, clGray);
  dv->AddTextStyle("Main Text", frSample, 6, clInfoText);
  dv->AddParaStyle("Peripheral");
  dv->AddParaStyle("Main").Background().Color = clInfoBk;
  const std::string sample = LoadResString(dvrsSampleLong);
  // The middle paragraph takes text and paragraph style 1, which is the one UpdateSample changes.
  dv->AddText(sample, 0, 0);
  dv->AddText(sample, 1, 1);
  dv->AddText(sample, 0, 0);
  dv->Reformat();

  gbAlignment.OnClick = [this](TDVPictureRadioGroup&) { UpdateSample(); };
  // A double click on an alignment picture accepts the dialog at once.
  gbAlignment.OnDblClickItem = [this](TDVPictureRadioGroup&, int) { Close(mrOk); };
  filledLeft_->OnUserChange = [this] { LeftIndentChange(); };
  filledFirst_->OnUserChange = [this] { FirstLineChange(); };
  for (TFilledSpin* field : {filledRight_.get(), filledBefore_.get(), filledAfter_.get()})
    field->OnUserChange = [this] { UpdateSample(); };
  rbPositive.OnClick = [this](TDVPictureRadioButton&) { FirstLineClick(rbPositive, rbNegative); };
  rbNegative.OnClick = [this](TDVPictureRadioButton&) { FirstLineClick(rbNegative, rbPositive); };
  rbPositive.OnDblClick = rbNegative.OnDblClick = [this](TDVPictureRadioButton&) { Close(mrOk); };
  // Qt emits activated only for a user choice, so the setCurrentIndex calls in SetValues and
  // LineSpacingValueChange do not reach LineSpacingClick.
  QObject::connect(cmbLineSpacing, &QComboBox::activated, form, [this] { LineSpacingClick(); });
  filledLineValue_->OnUserChange = [this] { LineSpacingValueChange(); };
  // The handlers skip their work while the dialog is hidden, so the preview is first built from
  // the filled values here.
  OnShow = [this] { UpdateSample(); };
}

TfrmDVPara::~TfrmDVPara() = default;

bool TfrmDVPara::Shown() const { return Dialog()->isVisible(); }

void TfrmDVPara::SetValues(const TParaDialogValues& values) {
  filled_ = values;
  gbAlignment.SetItemIndex(values.Alignment.Defined ? values.Alignment.Value : -1);
  // The index is read back from the group rather than taken from the value, so that GetValues
  // compares like with like.
  filledAlignment_ = gbAlignment.ItemIndex();
  filledLeft_->Fill(values.LeftIndent.Value, values.LeftIndent.Defined);
  filledRight_->Fill(values.RightIndent.Value, values.RightIndent.Defined);
  // For example, -20 fills 20 and checks the hanging option, while 0 checks neither option.
  const TSignedMagnitude first = SplitSign(values.FirstIndent.Value);
  filledFirst_->Fill(first.Magnitude, values.FirstIndent.Defined);
  // This tests Value > 0 rather than the sign, so a zero indent leaves both options clear.
  rbPositive.SetChecked(values.FirstIndent.Defined && values.FirstIndent.Value > 0);
  rbNegative.SetChecked(values.FirstIndent.Defined && first.Negative);
  filledPositive_ = rbPositive.Checked();
  filledNegative_ = rbNegative.Checked();
  filledBefore_->Fill(values.SpaceBefore.Value, values.SpaceBefore.Defined);
  filledAfter_->Fill(values.SpaceAfter.Value, values.SpaceAfter.Defined);
  // For example, 150 gives item 1; 120 gives item 3 with the value field at 1.2; an undefined
  // spacing gives -1, which selects no item.
  const int item = values.LineSpacing.Defined ? SpacingItem(values.LineSpacing.Value) : -1;
  cmbLineSpacing->setCurrentIndex(item);
  filledLineSpacing_ = item;
  // The value field counts as defined only for the multiple item.
  filledLineValue_->Fill(values.LineSpacing.Value / 100.0, item == kMultiple);
}

TParaDialogValues TfrmDVPara::GetValues() const {
  TParaDialogValues v;
  const int alignment = gbAlignment.ItemIndex();
  // An unchanged selection returns the filled entry, including an undefined one.
  if (alignment == filledAlignment_) v.Alignment = filled_.Alignment;
  else if (alignment >= 0) v.Alignment = {static_cast<TDVAlignment>(alignment), true};
  v.LeftIndent = filledLeft_->ReadInt();
  v.RightIndent = filledRight_->ReadInt();
  // The first-line indent is rebuilt only if its number or either option changed; a blank field
  // then leaves it at the default.
  if (!filledFirst_->Touched() && rbPositive.Checked() == filledPositive_ &&
      rbNegative.Checked() == filledNegative_) {
    v.FirstIndent = filled_.FirstIndent;
  } else {
    const TDefined<int> first = filledFirst_->ReadInt();
    if (first.Defined) v.FirstIndent = {JoinSign(first.Value, rbNegative.Checked()), true};
  }
  v.SpaceBefore = filledBefore_->ReadInt();
  v.SpaceAfter = filledAfter_->ReadInt();
  const int item = cmbLineSpacing->currentIndex();
  // An unchanged item and an untouched value field return the filled spacing. Without this, a
  // filled value such as 120 would be rebuilt from the field instead.
  if (item == filledLineSpacing_ && !filledLineValue_->Touched()) {
    v.LineSpacing = filled_.LineSpacing;
  } else if (item >= 0 && item < kMultiple) {
    v.LineSpacing = {kListSpacings[item], true};
  } else if (item == kMultiple) {
    const TDefined<double> multiple = filledLineValue_->Read();
    // Rounding turns 1.5 into 150 and keeps a product such as 114.999… from truncating to 114.
    if (multiple.Defined) v.LineSpacing = {static_cast<int32_t>(std::lround(multiple.Value * 100)), true};
  }
  return v;
}

void TfrmDVPara::UpdateSample() {
  if (!Shown()) return;
  // Style 1 is the "Main" paragraph style, which only the middle sample paragraph uses.
  TParaInfo& para = dv->Style().ParaStyles()[1];
  const int alignment = gbAlignment.ItemIndex();
  // With no alignment chosen the preview shows left alignment.
  para.Alignment = alignment < 0 ? dvaLeft : static_cast<TDVAlignment>(alignment);
  // Drawn at half scale.
  para.SpaceBefore = para.Background().BorderOffsets.Top = SampleValue(*seSpaceBefore) / 2;
  para.SpaceAfter = para.Background().BorderOffsets.Bottom = SampleValue(*seSpaceAfter) / 2;
  para.LeftIndent = SampleValue(*seLeftIndent) / 2;
  para.RightIndent = SampleValue(*seRightIndent) / 2;
  // The sign is applied before halving, so a magnitude of 10 with the hanging option checked
  // becomes half of the joined value.
  para.FirstIndent = JoinSign(SampleValue(*seFirstLineIndent), rbNegative.Checked()) / 2;
  const int item = cmbLineSpacing->currentIndex();
  if (item >= 0 && item < kMultiple) para.LineSpacing = kListSpacings[item];
  else if (item == kMultiple)
    para.LineSpacing = static_cast<int32_t>(std::lround(seLineSpacingValue->CheckValue(seLineSpacingValue->Value()) * 100));
  dv->Reformat();
}

// With a hanging first line, the left indent must stay at least the first-line magnitude above
// MinValue. For example, with a minimum of 0, a first line of 10 and a left indent of 4, the left
// indent is set to 10.
void TfrmDVPara::RaiseLeftIndent() {
  const int first = SampleValue(*seFirstLineIndent);
  if (rbNegative.Checked() && SampleValue(*seLeftIndent) - first < seLeftIndent->MinValue)
    seLeftIndent->SetValue(seLeftIndent->MinValue + first);
}

void TfrmDVPara::FirstLineChange() {
  if (!Shown() || adjusting_) return;
  // SetValue on the other spin fires its handler again; the scoped flag stops that until this
  // handler returns.
  TScopedValue<bool> adjusting(adjusting_, true);
  // A blank or zero value clears both options, while a nonzero value with neither option checked
  // selects the positive one.
  if (seFirstLineIndent->Indeterminate() || SampleValue(*seFirstLineIndent) == 0) {
    rbPositive.SetChecked(false);
    rbNegative.SetChecked(false);
  } else if (!rbPositive.Checked() && !rbNegative.Checked()) {
    rbPositive.SetChecked(true);
  }
  RaiseLeftIndent();
  UpdateSample();
}

// The reverse of RaiseLeftIndent: lowering the left indent under a hanging first line shrinks the
// first line instead. For example, with a minimum of 0, a first line of 10 and a left indent of 6,
// the first line becomes 6.
void TfrmDVPara::LeftIndentChange() {
  if (!Shown() || adjusting_) return;
  TScopedValue<bool> adjusting(adjusting_, true);
  const int left = SampleValue(*seLeftIndent);
  if (rbNegative.Checked() && left - SampleValue(*seFirstLineIndent) < seLeftIndent->MinValue)
    seFirstLineIndent->SetValue(left - seLeftIndent->MinValue);
  UpdateSample();
}

void TfrmDVPara::FirstLineClick(TDVPictureRadioButton& clicked, TDVPictureRadioButton& other) {
  if (!Shown()) return;
  // The two options are not in one exclusive group, so the other one is cleared here.
  other.SetChecked(false);
  {
    // The 0 put in the empty field is the click's own: it must not clear
    // the button just checked.
    TScopedValue<bool> adjusting(adjusting_, true);
    if (seFirstLineIndent->Indeterminate()) seFirstLineIndent->SetValue(0);
    // Only a hanging first line can push the left indent up.
    if (&clicked == &rbNegative) RaiseLeftIndent();
  }
  UpdateSample();
}

void TfrmDVPara::LineSpacingClick() {
  if (!Shown()) return;
  // A fixed item blanks the value field, and choosing the multiple item with a blank field starts
  // it at 3.
  if (cmbLineSpacing->currentIndex() != kMultiple) seLineSpacingValue->SetIndeterminate(true);
  else if (seLineSpacingValue->Indeterminate()) seLineSpacingValue->SetValue(3);
  UpdateSample();
}

void TfrmDVPara::LineSpacingValueChange() {
  if (!Shown()) return;
  // Entering a value selects the multiple item; a blank value leaves the current choice as it is.
  if (!seLineSpacingValue->Indeterminate()) cmbLineSpacing->setCurrentIndex(kMultiple);
  UpdateSample();
}

}  // namespace quillet
