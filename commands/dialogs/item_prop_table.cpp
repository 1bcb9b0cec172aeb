// The item-properties dialog's table half: the table page, the selected
// cells and rows, and the spacing and border dialogs it opens.
#include <QDialog>
#include <algorithm>
#include <vector>

#include "commands/dialogs/four_sides_dialog.h"
#include "commands/dialogs/item_prop_parts.h"
#include "commands/dialogs/table_border_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/table_cell.h"
#include "editing/table/table_item.h"
#include "editing/table/table_rows.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// A best width as its unit and magnitude: pixels when positive, per cent
// when negative.
void ShowWidth(TFilledSpin& field, QComboBox* units, int32_t width) {
  // INT32_MIN has no positive int32_t counterpart, so std::abs would overflow on it; it is shown
  // as INT32_MAX instead. A width of 0 leaves the field without a value. Example: -30 fills 30, 50
  // fills 50.
  field.Fill(width == INT32_MIN ? INT32_MAX : std::abs(width), width != 0);
  // Positive picks pixels, negative picks per cent, and 0 clears the unit choice (index -1), so a
  // width typed later can pick pixels by itself.
  units->setCurrentIndex(width > 0 ? TfrmDVItemProp::uPixels : width < 0 ? TfrmDVItemProp::uPercent : -1);
}

// A width field read back: per cent negative and at most 100.
int32_t ReadWidth(int value, QComboBox* units) {
  // Only the per-cent choice negates and clamps: 150 in per cent returns -100, while 150 in pixels
  // returns 150. With no unit chosen the value stays positive, which reads as pixels.
  return units->currentIndex() == TfrmDVItemProp::uPercent ? -std::min(value, 100) : value;
}

// Selected cells of a table that has them, walked with their positions.
template <class Visit>
void ForSelectedCells(const TDVTableItemInfo& table, Visit visit) {
  // The edited cell counts as selected even when IsCellSelected says no, so a caret inside one
  // cell still gives the dialog a cell to work on. Both positions start at -1 so that, if
  // GetEditedCell leaves them as they are, no position matches.
  int editedRow = -1, editedCol = -1;
  table.GetEditedCell(editedRow, editedCol);
  // The walk is row-major, so visits come in ascending row order. SetCells and GetCells rely on
  // this to see each row once, by comparing with the last row seen.
  for (int r = 0; r < table.Rows.Count(); ++r)
    for (int c = 0; c < table.Rows.GetColCount(); ++c) {
      // Positions for which GetCells returns null are skipped.
      TDVTableCellData* cell = table.GetCells(r, c);
      if (cell && (table.IsCellSelected(r, c) || (r == editedRow && c == editedCol))) visit(r, c, *cell);
    }
}

}  // namespace

// Spin ranges are: table width 1..1000, padding 0..30, spacing -1..30. The lower bound lets the
// spacing field hold -1.
void TfrmDVItemProp::BuildTablePage() {
  QGroupBox* group = AddGroup(d_->pages[pgTable], "gbTableSize", " 表格 ", {8, 8, 390, 210});
  d_->tableWidth = std::make_unique<TFilledSpin>(AddSpin(group, "seTableWidth", 1, 1000, {140, 22, 70, 22}));
  AddLabel(group, "lblTableWidth", "宽度(&W):", seTableWidth(), {12, 25, 120, 16});
  d_->twType = AddCombo(group, "cmbTWType",
                        {QT_TRANSLATE_NOOP("afxQuillet", "Percent"), QT_TRANSLATE_NOOP("afxQuillet", "Pixels")},
                        {218, 22, 90, 22});
  PlaceColorCombo(cmbTableColor, group, "cmbTableColor", {140, 54, 140, 24});
  AddLabel(group, "lblTableColor", "填充色(&F):", cmbTableColor.Widget(), {12, 58, 120, 16});
  d_->cellPadding = std::make_unique<TFilledSpin>(AddSpin(group, "seCellPadding", 0, 30, {140, 88, 70, 22}));
  AddLabel(group, "lblCellPadding", "单元格边距(&C):", seCellPadding(), {12, 91, 120, 16});
  d_->cellSpacing = std::make_unique<TFilledSpin>(AddSpin(group, "seCellSpacing", -1, 30, {140, 120, 70, 22}));
  AddLabel(group, "lblCellSpacing", "单元格间距(&S):", seCellSpacing(), {12, 123, 120, 16});
  d_->spacing = AddButton(group, "btnSpacing", "更多(&M)...", {218, 119, 100, 25});
  d_->tableBorder = AddButton(group, "btnTableBorder", "表格边框(&T)...", {12, 164, 150, 25});
  d_->cellBorder = AddButton(group, "btnCellBorder", "单元格边框(&B)...", {176, 164, 150, 25});
  SetTabOrder({seTableWidth(), d_->twType, cmbTableColor.Widget(), seCellPadding(), seCellSpacing(), d_->spacing,
               d_->tableBorder, d_->cellBorder});

  // Typing a width while no unit is chosen selects pixels. Without this, GetTable would drop the
  // width, since it writes a nonzero width only when a unit is chosen. The visibility check
  // ignores changes made while the page is filled before it is shown.
  d_->tableWidth->OnUserChange = [this] {
    if (Dialog()->isVisible() && !seTableWidth()->Indeterminate() && d_->twType->currentIndex() < 0)
      d_->twType->setCurrentIndex(uPixels);
  };
  // One spacing typed here overwrites all four spacing members, so distinct values set through the
  // More dialog are replaced once the user edits this field.
  d_->cellSpacing->OnUserChange = [this] {
    if (!Dialog()->isVisible() || seCellSpacing()->Indeterminate()) return;
    CellHSpacing = CellVSpacing = BorderHSpacing = BorderVSpacing = d_->cellSpacing->ReadInt().Value;
  };
  // The dialog is the context object, so these connections end with it.
  QObject::connect(d_->spacing, &QPushButton::clicked, Dialog(), [this] { btnSpacingClick(); });
  QObject::connect(d_->tableBorder, &QPushButton::clicked, Dialog(), [this] { btnTableBorderClick(); });
  QObject::connect(d_->cellBorder, &QPushButton::clicked, Dialog(), [this] { btnCellBordersClick(); });
}

// Each control on this page has a touched flag, reset by SetCells and set by user actions here.
// GetCells writes a property only when its flag is set, so mixed values the user did not touch
// stay per cell.
void TfrmDVItemProp::BuildCellsPage() {
  QWidget* page = d_->pages[pgCells];
  d_->gbCellBorder = AddGroup(page, "gbCellBorder", " 边框 ", {8, 8, 390, 100});
  AddLabel(d_->gbCellBorder, "lblVisibleSides", "可视边:", nullptr, {12, 24, 60, 16});
  // The order top, left, right, bottom must match the order of the sides lambda in SetCells, since
  // index s means the same side in both.
  static const char* const kSides[4][3] = {{"btnTop", "T", "顶边 (Ctrl+T)"},
                                           {"btnLeft", "L", "左边 (Ctrl+L)"},
                                           {"btnRight", "R", "右边 (Ctrl+R)"},
                                           {"btnBottom", "B", "底边 (Ctrl+B)"}};
  for (int side = 0; side < 4; ++side) {
    QToolButton* button = new QToolButton(d_->gbCellBorder);
    button->setObjectName(kSides[side][0]);
    button->setText(Q(kSides[side][1]));
    button->setToolTip(Q(kSides[side][2]));
    button->setCheckable(true);
    button->setGeometry(12 + side * 30, 44, 28, 28);
    // autoRaise serves as the mixed marker. SetCells turns it on for a side that differs among the
    // selected cells, and GetCells leaves that side per cell while it is still on.
    d_->sides[side] = button;
    // A click makes a mixed side the user's.
    QObject::connect(button, &QToolButton::clicked, Dialog(), [this, button] {
      button->setAutoRaise(false);
      d_->sidesTouched = true;
    });
  }
  PlaceColorCombo(cmbCellBorderColor, d_->gbCellBorder, "cmbCellBorderColor", {260, 20, 120, 24});
  d_->cellBorderColorLabel =
      AddLabel(d_->gbCellBorder, "lblCellBorderColor", QT_TRANSLATE_NOOP("afxQuillet", "C&olor:"),
               cmbCellBorderColor.Widget(), {150, 24, 106, 16});
  PlaceColorCombo(cmbCellBorderLightColor, d_->gbCellBorder, "cmbCellBorderLightColor", {260, 56, 120, 24});
  d_->cellBorderLightColorLabel = AddLabel(d_->gbCellBorder, "lblCellBorderLightColor", "高亮色(&L):",
                                           cmbCellBorderLightColor.Widget(), {150, 60, 106, 16});
  // FDefCellColorD records whether the user picked the combo's auto colour. UpdateCellBorders then
  // keeps such a combo in step with the table's cell border colour, and GetCells writes it as
  // clNone.
  cmbCellBorderColor.OnColorChange = [this](TDVColorCombo& c) {
    d_->cellBorderColorTouched = true;
    FDefCellColorD = c.ChosenColor() == c.AutoColor();
  };
  cmbCellBorderLightColor.OnColorChange = [this](TDVColorCombo& c) {
    d_->cellBorderLightColorTouched = true;
    FDefCellColorL = c.ChosenColor() == c.AutoColor();
  };

  QGroupBox* cells = AddGroup(page, "gbCells", " 设置  ", {8, 116, 390, 120});
  d_->cbCellWidth = AddCheck(cells, "cbCellWidth", "首选宽度(&W):", {12, 24, 130, 18});
  d_->cellBestWidth = std::make_unique<TFilledSpin>(AddSpin(cells, "seCellBestWidth", 1, 2000, {150, 22, 70, 22}));
  d_->cellBWType = AddCombo(cells, "cmbCellBWType",
                            {QT_TRANSLATE_NOOP("afxQuillet", "Percent"), QT_TRANSLATE_NOOP("afxQuillet", "Pixels")},
                            {228, 22, 90, 22});
  d_->cbCellHeight = AddCheck(cells, "cbCellHeight", "最小高度(&H):", {12, 56, 130, 18});
  d_->cellBestHeight = std::make_unique<TFilledSpin>(AddSpin(cells, "seCellBestHeight", 1, 2000, {150, 54, 70, 22}));
  AddLabel(cells, "lblPixels", QT_TRANSLATE_NOOP("afxQuillet", "Pixels"), nullptr, {228, 57, 90, 16});
  PlaceColorCombo(cmbCellColor, cells, "cmbCellColor", {150, 86, 140, 24});
  AddLabel(cells, "lblCellColor", "填充色(&F):", cmbCellColor.Widget(), {12, 90, 130, 16});
  // The group's item index is the cell VAlign value itself: SetCells shows first->VAlign as the
  // index, and GetCells writes the index back as VAlign.
  SetUpVAlignGroup(rgCellVAlign, page, "rgCellVAlign", " 垂直排列 ", {"顶部(&T)", "中部(&C)", "底部(&B)", "默认(&D)"},
                   {8, 244, 390, 110});
  SetTabOrder({d_->sides[0], d_->sides[1], d_->sides[2], d_->sides[3], cmbCellBorderColor.Widget(),
               cmbCellBorderLightColor.Widget(), d_->cbCellWidth, seCellBestWidth(), d_->cellBWType,
               d_->cbCellHeight, seCellBestHeight(), cmbCellColor.Widget(), rgCellVAlign.Widget()});

  // touch builds a handler that sets the given flag only while the dialog is visible and never
  // clears it. Changes made while controls are filled before showing therefore do not count as the
  // user's.
  const auto touch = [this](bool& flag) { return [this, &flag] { flag = Dialog()->isVisible() || flag; }; };
  QObject::connect(d_->cbCellWidth, &QCheckBox::clicked, Dialog(), touch(d_->cellWidthTouched));
  QObject::connect(d_->cellBWType, &QComboBox::activated, Dialog(), touch(d_->cellWidthTouched));
  QObject::connect(d_->cbCellHeight, &QCheckBox::clicked, Dialog(), touch(d_->cellHeightTouched));
  d_->cellBestWidth->OnUserChange = [this] {
    d_->cellWidthTouched = true;
    // A width typed without a unit is in pixels.
    if (Dialog()->isVisible() && !seCellBestWidth()->Indeterminate() && d_->cellBWType->currentIndex() < 0)
      d_->cellBWType->setCurrentIndex(uPixels);
  };
  // Height has no unit combo, so the plain touch handler is enough.
  d_->cellBestHeight->OnUserChange = touch(d_->cellHeightTouched);
  cmbCellColor.OnColorChange = [this](TDVColorCombo&) { d_->cellColorTouched = true; };
  rgCellVAlign.OnClick = [this](TDVPictureRadioGroup&) { d_->cellAlignTouched = true; };
}

// Shows the table page alone, or together with the rows and cells pages. The table's values are
// copied into the dialog's members, which the spacing and border dialogs edit and GetTable writes
// back. SetCells may hide the rows and cells pages again when nothing is selected.
void TfrmDVItemProp::SetTable(TDVTableItemInfo& table, bool tableOnly) {
  if (tableOnly) ShowPages({pgTable});
  else ShowPages({pgTable, pgRows, pgCells});
  ShowWidth(*d_->tableWidth, d_->twType, table.BestWidth);
  cmbTableColor.SetChosenColor(table.Color);
  d_->cellPadding->Fill(table.CellPadding);
  CellHSpacing = table.CellHSpacing;
  CellVSpacing = table.CellVSpacing;
  BorderHSpacing = table.BorderHSpacing;
  BorderVSpacing = table.BorderVSpacing;
  // ShowSpacing must follow the four assignments, since it compares them.
  ShowSpacing();
  BorderWidth = table.BorderWidth;
  BorderStyle = table.BorderStyle;
  BorderColorD = table.BorderColor;
  BorderColorL = table.BorderLightColor;
  CellBorderWidth = table.CellBorderWidth;
  CellBorderStyle = table.CellBorderStyle;
  CellBorderColorD = table.CellBorderColor;
  CellBorderColorL = table.CellBorderLightColor;
  // SetCells comes last because UpdateCellBorders, which it ends with, reads the cell border
  // members assigned just above.
  if (!tableOnly) SetCells(table);
}

void TfrmDVItemProp::ShowSpacing() {
  // Example: spacings 2, 2, 2, 2 show 2. Spacings 2, 2, 0, 2 make the second Fill argument false,
  // so the field shows no single number, and the four members keep their own values until the user
  // types one.
  const bool equal = CellHSpacing == CellVSpacing && CellVSpacing == BorderHSpacing && BorderHSpacing == BorderVSpacing;
  d_->cellSpacing->Fill(CellHSpacing, equal);
}

// Resets every touched flag and both default-colour flags, then compares each selected cell with
// the first one. A property that differs anywhere is shown mixed: a partial check, an
// indeterminate combo, index -1 or a raised side button. Row alignment is compared once per row.
void TfrmDVItemProp::SetCells(TDVTableItemInfo& table) {
  d_->hasSelection = false;
  d_->rowAlignTouched = d_->cellWidthTouched = d_->cellHeightTouched = d_->cellColorTouched =
      d_->cellAlignTouched = d_->sidesTouched = d_->cellBorderColorTouched = d_->cellBorderLightColorTouched = false;
  FDefCellColorD = FDefCellColorL = true;
  bool mixedWidth = false, mixedHeight = false, mixedColor = false, mixedAlign = false;
  bool mixedSide[4] = {}, mixedBorderColor = false, mixedBorderLight = false;
  const TDVTableCellData* first = nullptr;
  int rowChoice = -1, lastRow = -1;
  bool mixedRows = false;
  const auto sides = [](const TDVTableCellData& c) {
    const TDVBooleanRect& v = c.VisibleBorders;
    return std::array<bool, 4>{v.Top, v.Left, v.Right, v.Bottom};
  };
  ForSelectedCells(table, [&](int r, int, const TDVTableCellData& cell) {
    if (r != lastRow) {
      lastRow = r;
      const TDVCellVAlign a = table.Rows[r]->VAlign;
      // Row alignment becomes the row radio index: middle is 1, bottom is 2, any other value is 0.
      const int choice = a == dvcMiddle ? 1 : a == dvcBottom ? 2 : 0;
      if (rowChoice < 0) rowChoice = choice;
      else if (choice != rowChoice) mixedRows = true;
    }
    // The first visited cell is the reference and sets none of the mixed flags.
    if (!first) {
      first = &cell;
      return;
    }
    mixedWidth = mixedWidth || cell.BestWidth != first->BestWidth;
    mixedHeight = mixedHeight || cell.BestHeight != first->BestHeight;
    mixedColor = mixedColor || cell.Color != first->Color;
    mixedAlign = mixedAlign || cell.VAlign != first->VAlign;
    for (int s = 0; s < 4; ++s) mixedSide[s] = mixedSide[s] || sides(cell)[s] != sides(*first)[s];
    mixedBorderColor = mixedBorderColor || cell.BorderColor != first->BorderColor;
    mixedBorderLight = mixedBorderLight || cell.BorderLightColor != first->BorderLightColor;
  });
  // With no selected or edited cell, only the table page remains and hasSelection stays false, so
  // GetTable skips GetCells.
  if (!first) {
    ShowPages({pgTable});
    return;
  }
  d_->hasSelection = true;
  ShowWidth(*d_->cellBestWidth, d_->cellBWType, first->BestWidth);
  // A best width of 0 means none, so the box is unchecked. Example: a first cell at 0 and another
  // at 40 give a partial check.
  d_->cbCellWidth->setCheckState(mixedWidth ? Qt::PartiallyChecked : first->BestWidth ? Qt::Checked : Qt::Unchecked);
  // A height of 0 or less shows as no value.
  d_->cellBestHeight->Fill(first->BestHeight, first->BestHeight > 0);
  d_->cbCellHeight->setCheckState(mixedHeight ? Qt::PartiallyChecked
                                  : first->BestHeight > 0 ? Qt::Checked
                                                          : Qt::Unchecked);
  cmbCellColor.SetChosenColor(first->Color);
  cmbCellColor.SetIndeterminate(mixedColor);
  // Index -1 leaves no alignment chosen when the cells differ.
  rgCellVAlign.SetItemIndex(mixedAlign ? -1 : first->VAlign);
  for (int s = 0; s < 4; ++s) {
    d_->sides[s]->setChecked(!mixedSide[s] && sides(*first)[s]);
    // A mixed side shows unchecked and raised until the user clicks it.
    d_->sides[s]->setAutoRaise(mixedSide[s]);
  }
  cmbCellBorderColor.SetChosenColor(first->BorderColor);
  cmbCellBorderColor.SetIndeterminate(mixedBorderColor);
  cmbCellBorderLightColor.SetChosenColor(first->BorderLightColor);
  cmbCellBorderLightColor.SetIndeterminate(mixedBorderLight);
  // A colour follows the default only when the cells agree on clNone. Until UpdateCellBorders
  // replaces it, the combo still shows the first cell's colour.
  FDefCellColorD = !mixedBorderColor && first->BorderColor == clNone;
  FDefCellColorL = !mixedBorderLight && first->BorderLightColor == clNone;
  rgRowVAlign.SetItemIndex(mixedRows ? -1 : rowChoice);
  UpdateCellBorders();
}

// Shows the cell border group only when cell borders have a width. The plain colour style shows
// one combo labelled as colour; the raised and lowered colour styles show both, the first labelled
// as shadow colour; other styles show neither. Auto colours track the table's cell border colours,
// and a combo on its default takes the new auto colour unless it is mixed.
void TfrmDVItemProp::UpdateCellBorders() {
  d_->gbCellBorder->setVisible(CellBorderWidth != 0);
  if (CellBorderWidth == 0) return;
  const bool colour = CellBorderStyle == dvtbColor;
  const bool both = CellBorderStyle == dvtbRaisedColor || CellBorderStyle == dvtbLoweredColor;
  cmbCellBorderColor.Widget()->setVisible(colour || both);
  d_->cellBorderColorLabel->setVisible(colour || both);
  cmbCellBorderLightColor.Widget()->setVisible(both);
  d_->cellBorderLightColorLabel->setVisible(both);
  d_->cellBorderColorLabel->setText(
      QUiText(colour ? QT_TRANSLATE_NOOP("afxQuillet", "C&olor:") : QT_TRANSLATE_NOOP("afxQuillet", "&Shadow color:")));
  cmbCellBorderColor.SetAutoColor(CellBorderColorD);
  cmbCellBorderLightColor.SetAutoColor(CellBorderColorL);
  if (FDefCellColorD && !cmbCellBorderColor.Indeterminate()) cmbCellBorderColor.SetChosenColor(CellBorderColorD);
  if (FDefCellColorL && !cmbCellBorderLightColor.Indeterminate())
    cmbCellBorderLightColor.SetChosenColor(CellBorderColorL);
}

// Maps the spacings onto the spacing dialog's left, top, right and bottom slots as border H, cell
// H, border V and cell V. Afterwards only the values the dialog flags as set are taken back.
void TfrmDVItemProp::btnSpacingClick() {
  TfrmDVSpacing spacing;
  spacing.SetValues(BorderHSpacing, CellHSpacing, BorderVSpacing, CellVSpacing, true, true, true, true);
  if (spacing.ShowModal() != mrOk) return;
  // Starting from the current values means a slot that GetValues leaves alone still holds a known
  // number.
  int left = BorderHSpacing, top = CellHSpacing, right = BorderVSpacing, bottom = CellVSpacing;
  bool fLeft, fTop, fRight, fBottom;
  spacing.GetValues(left, top, right, bottom, fLeft, fTop, fRight, fBottom);
  if (fLeft) BorderHSpacing = left;
  if (fTop) CellHSpacing = top;
  if (fRight) BorderVSpacing = right;
  if (fBottom) CellVSpacing = bottom;
  ShowSpacing();
}

// The table border members change only on OK. No control on the table page shows them, so nothing
// needs a refresh afterwards.
void TfrmDVItemProp::btnTableBorderClick() {
  TfrmDVTableBrdr border;
  border.Dialog()->setWindowTitle(QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Table Border")));
  border.ColorDialog = ColorDialog;
  border.SetData(BorderStyle, BorderColorL, BorderColorD, BorderWidth);
  if (border.ShowModal() == mrOk) border.GetData(BorderStyle, BorderColorL, BorderColorD, BorderWidth);
}

// These values decide which cell border controls show, so UpdateCellBorders runs after OK.
void TfrmDVItemProp::btnCellBordersClick() {
  TfrmDVTableBrdr border;
  border.Dialog()->setWindowTitle(QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Default Cells Borders")));
  border.ColorDialog = ColorDialog;
  border.SetData(CellBorderStyle, CellBorderColorL, CellBorderColorD, CellBorderWidth);
  if (border.ShowModal() != mrOk) return;
  border.GetData(CellBorderStyle, CellBorderColorL, CellBorderColorD, CellBorderWidth);
  UpdateCellBorders();
}

// Applies the dialog inside one undo group of kind dvutModifyItem, with group mode on during the
// writes. If a write throws, group mode is switched off before the exception propagates.
void TfrmDVItemProp::GetTable(TCustomDocViewEdit& editor, TDVTableItemInfo& table) {
  editor.BeginUndoGroup(dvutModifyItem);
  editor.SetUndoGroupMode(true);
  try {
    const TDefined<int> width = d_->tableWidth->ReadInt();
    // An empty or zero width clears the best width, while a nonzero width with no unit chosen
    // writes nothing. Example: 40 in per cent writes -40.
    if (!width.Defined || width.Value == 0) table.SetProperty("BestWidth", 0);
    else if (d_->twType->currentIndex() >= 0) table.SetProperty("BestWidth", ReadWidth(width.Value, d_->twType));
    // An indeterminate colour is not written.
    if (!cmbTableColor.Indeterminate()) table.SetProperty("Color", static_cast<int32_t>(cmbTableColor.ChosenColor()));
    const TDefined<int> padding = d_->cellPadding->ReadInt();
    // An empty padding field leaves the table's padding unchanged.
    if (padding.Defined) table.SetProperty("CellPadding", padding.Value);
    // A spacing of -1 keeps glued borders glued.
    const std::pair<const char*, int32_t> kept[] = {
        {"CellHSpacing", CellHSpacing},
        {"CellVSpacing", CellVSpacing},
        {"BorderHSpacing", BorderHSpacing},
        {"BorderVSpacing", BorderVSpacing},
        {"BorderWidth", BorderWidth},
        {"BorderStyle", BorderStyle},
        {"BorderColor", static_cast<int32_t>(BorderColorD)},
        {"BorderLightColor", static_cast<int32_t>(BorderColorL)},
        {"CellBorderWidth", CellBorderWidth},
        {"CellBorderStyle", CellBorderStyle},
        {"CellBorderColor", static_cast<int32_t>(CellBorderColorD)},
        {"CellBorderLightColor", static_cast<int32_t>(CellBorderColorL)},
    };
    // These members are written every time, changed or not, since SetTable filled them from the
    // table.
    for (const auto& [name, value] : kept) table.SetProperty(name, value);
    // Cells are written only when SetCells found a selection and the cells page is still shown.
    if (d_->hasSelection && PageVisible(pgCells)) GetCells(table);
  } catch (...) {
    editor.SetUndoGroupMode(false);
    throw;
  }
  editor.SetUndoGroupMode(false);
}

// Collects one entry per selected cell for each property the user touched, then writes each
// property with a single SetCellsProperty call. Visible borders are set cell by cell, because each
// cell keeps its own sides that are still mixed.
void TfrmDVItemProp::GetCells(TDVTableItemInfo& table) {
  std::vector<TDVTableItemInfo::TCellValue> widths, heights, colors, aligns, borderColors, lightColors;
  std::vector<std::pair<std::pair<int, int>, TDVBooleanRect>> borders;
  std::vector<int> rows;
  const bool bordersShown = CellBorderWidth != 0;
  const TDefined<int> bestWidth = d_->cellBestWidth->ReadInt();
  const TDefined<int> bestHeight = d_->cellBestHeight->ReadInt();
  ForSelectedCells(table, [&](int r, int c, const TDVTableCellData& cell) {
    // Rows arrive in ascending order, so comparing with the last pushed row records each row once.
    if (rows.empty() || rows.back() != r) rows.push_back(r);
    // A width is written only when the box is fully checked; an empty field then writes 0.
    if (d_->cellWidthTouched && d_->cbCellWidth->checkState() == Qt::Checked)
      widths.push_back({r, c, bestWidth.Defined ? ReadWidth(bestWidth.Value, d_->cellBWType) : 0});
    if (d_->cellHeightTouched && d_->cbCellHeight->checkState() == Qt::Checked)
      heights.push_back({r, c, bestHeight.Defined ? bestHeight.Value : 0});
    if (d_->cellColorTouched && !cmbCellColor.Indeterminate())
      colors.push_back({r, c, static_cast<int32_t>(cmbCellColor.ChosenColor())});
    if (d_->cellAlignTouched && rgCellVAlign.ItemIndex() >= 0) aligns.push_back({r, c, rgCellVAlign.ItemIndex()});
    // With a cell border width of 0 the border group is hidden, so neither sides nor border
    // colours are written.
    if (!bordersShown) return;
    if (d_->sidesTouched) {
      TDVBooleanRect v = cell.VisibleBorders;
      // A side still mixed keeps each cell's own.
      const auto side = [&](TSide s, bool& field) {
        if (!d_->sides[s]->autoRaise()) field = d_->sides[s]->isChecked();
      };
      side(sdTop, v.Top);
      side(sdLeft, v.Left);
      side(sdRight, v.Right);
      side(sdBottom, v.Bottom);
      borders.push_back({{r, c}, v});
    }
    const auto border = [&](TDVColorCombo& combo, bool touched, std::vector<TDVTableItemInfo::TCellValue>& out) {
      // A combo hidden for the current style, or left mixed, writes nothing.
      if (!touched || !combo.Widget()->isVisibleTo(d_->gbCellBorder) || combo.Indeterminate()) return;
      // Choosing the auto colour stores clNone, so the cell follows the table's cell border
      // colour.
      const TColor color = combo.ChosenColor() == combo.AutoColor() ? clNone : combo.ChosenColor();
      out.push_back({r, c, static_cast<int32_t>(color)});
    };
    border(cmbCellBorderColor, d_->cellBorderColorTouched, borderColors);
    border(cmbCellBorderLightColor, d_->cellBorderLightColorTouched, lightColors);
  });
  const std::pair<const char*, const std::vector<TDVTableItemInfo::TCellValue>*> sets[] = {
      {"BestWidth", &widths}, {"BestHeight", &heights},           {"Color", &colors},
      {"VAlign", &aligns},    {"BorderColor", &borderColors}, {"BorderLightColor", &lightColors}};
  // Empty lists are skipped, so an untouched property makes no call at all.
  for (const auto& [name, values] : sets)
    if (!values->empty()) table.SetCellsProperty(name, *values);
  for (const auto& [at, v] : borders) table.SetCellVisibleBorders(v, at.first, at.second);
  // Rows take the user's alignment only; an untouched group writes nothing.
  if (d_->rowAlignTouched && rgRowVAlign.ItemIndex() >= 0 && PageVisible(pgRows)) {
    // Maps radio indexes 0, 1 and 2 back to top, middle and bottom, the inverse of the mapping in
    // SetCells.
    static constexpr TDVCellVAlign kRowAlign[3] = {dvcTop, dvcMiddle, dvcBottom};
    table.SetRowsVAlign(rows, kRowAlign[rgRowVAlign.ItemIndex()]);
  }
}

}  // namespace quillet
