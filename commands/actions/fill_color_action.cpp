/*
 * Runs the fill-colour command. Gather walks the selection, with IterateProc noting whether text
 * and paragraph backgrounds share one colour and which padding sides agree. Offer lists text,
 * paragraph and, inside a table, cell and table, and preselects one target. ExecuteTarget calls
 * Gather before Offer, shows the modal dialog and hands its choice to Apply.
 */
#include "commands/actions/fill_color_action.h"

#include <QComboBox>
#include <vector>

#include "commands/actions/color_actions.h"
#include "commands/actions/control_panel.h"
#include "commands/dialogs/fill_color_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// The existing cells that are selected, and the one being edited.
std::vector<TDVTableItemInfo::TCellValue> TargetCells(const TDVTableItemInfo& table, TColor color) {
  int editedRow = -1, editedCol = -1;
  table.GetEditedCell(editedRow, editedCol);
  std::vector<TDVTableItemInfo::TCellValue> cells;
  // Positions where GetCells gives null are skipped. Offer passes clNone because it only needs the
  // positions.
  for (int row = 0; row < table.Rows.Count(); ++row)
    for (int col = 0; col < table.Rows.GetColCount(); ++col)
      if (table.GetCells(row, col) &&
          (table.IsCellSelected(row, col) || (row == editedRow && col == editedCol)))
        cells.push_back({row, col, static_cast<int32_t>(color)});
  return cells;
}

}  // namespace

void TdvActionFillColor::IterateProc(TCustomDVData& dvData, int itemNo, int&, TCustomDocViewEdit& editor) {
  const TDVStyle* sheet = editor.Style();
  if (!sheet) return;
  const int32_t styleNo = dvData.GetItemStyle(itemNo);
  // A negative style number marks a non-text item, which adds nothing to the text colour.
  if (styleNo >= 0 && sheet->TextStyles().IsValidIndex(styleNo)) {
    const TColor back = sheet->TextStyles()[styleNo].BackColor;
    if (!textFound_) {
      textFound_ = true;
      textColor_ = back;
    } else if (back != textColor_) {
      textsDiffer_ = true;
    }
  }
  const int32_t paraNo = dvData.GetItemPara(itemNo);
  if (!sheet->ParaStyles().IsValidIndex(paraNo)) return;
  const TDVBackgroundRect& background = sheet->ParaStyles()[paraNo].Background();
  if (!paraFound_) {
    paraFound_ = true;
    paraColor_ = background.Color;
    padding_ = background.BorderOffsets;
    usePadding_.SetAll(true);
    return;
  }
  if (background.Color != paraColor_) parasDiffer_ = true;
  // Compared whatever the colour: an offset shown as common is applied to
  // every paragraph, so it must be common.
  const TDVRect& offsets = background.BorderOffsets;
  // A side stays usable only while every paragraph matches the first: left offsets 4 then 6 clear
  // usePadding_.Left for good.
  if (offsets.Left != padding_.Left) usePadding_.Left = false;
  if (offsets.Top != padding_.Top) usePadding_.Top = false;
  if (offsets.Right != padding_.Right) usePadding_.Right = false;
  if (offsets.Bottom != padding_.Bottom) usePadding_.Bottom = false;
}

void TdvActionFillColor::Gather(TCustomDocViewEdit& editor) {
  // Resetting keeps a second run from mixing in the previous selection's colours.
  textFound_ = paraFound_ = textsDiffer_ = parasDiffer_ = false;
  textColor_ = paraColor_ = clNone;
  padding_ = TDVRect();
  usePadding_.SetAll(true);
  int startNo = -1, endNo = -1;
  GetSelectionBounds(editor, startNo, endNo);
  int data = -1;
  // A negative start means nothing is selected, so both found flags stay false and no colour is
  // preset.
  if (startNo >= 0) IterateDVData(editor.DVData(), editor, data, startNo, endNo);
}

void TdvActionFillColor::Offer(TfrmDVFillColor& form, TCustomDocViewEdit& editor) {
  form.AddTarget(QT_TRANSLATE_NOOP("afxQuillet", "text"), ftText);
  form.AddTarget(QT_TRANSLATE_NOOP("afxQuillet", "paragraph"), ftParagraph);
  int chosen = -1;
  TCustomDocViewEdit* holder = nullptr;
  if (const TDVTableItemInfo* table = editor.GetCurrentItemEx<TDVTableItemInfo>(holder)) {
    int row = -1, col = -1, rowCount = 0, colCount = 0;
    const bool edited = table->GetEditedCell(row, col) != nullptr;
    const bool cellsSelected = edited || table->GetSelectionRect(row, col, rowCount, colCount);
    if (cellsSelected) {
      form.AddTarget(QT_TRANSLATE_NOOP("afxQuillet", "cell"), ftCell);
      // Only a cell selection without an open cell editor makes cell the chosen target. While a
      // cell is being edited, chosen stays -1 and text or paragraph is picked below.
      if (!edited) {
        chosen = form.cmb->count() - 1;
        const auto cells = TargetCells(*table, clNone);
        // An empty list gives no shared colour; otherwise every cell must equal the first cell's
        // colour.
        bool shared = !cells.empty();
        const TColor first = shared ? table->GetCells(cells[0].Row, cells[0].Col)->Color : clNone;
        for (const auto& cell : cells) shared = shared && table->GetCells(cell.Row, cell.Col)->Color == first;
        if (shared) form.SetChosenColor(first, true);
      }
    }
    form.AddTarget(QT_TRANSLATE_NOOP("afxQuillet", "table"), ftTable);
    if (!cellsSelected) {
      chosen = form.cmb->count() - 1;
      form.SetChosenColor(table->Color, true);
    }
  }
  if (chosen < 0) {
    TCustomDocViewEdit& top = *editor.GetTopLevelEditor();
    // Text sits at index 0 and paragraph at 1. A selection picks text, else the caret's paragraph,
    // and a colour is preset only when all gathered items agreed.
    if (top.SelectionExists()) {
      chosen = 0;
      if (textFound_ && !textsDiffer_) form.SetChosenColor(textColor_, true);
    } else {
      chosen = 1;
      if (paraFound_ && !parasDiffer_) form.SetChosenColor(paraColor_, true);
    }
  }
  form.SetTargetIndex(chosen);
}

void TdvActionFillColor::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* found = GetControl(target);
  if (!found || !found->Style()) return;
  Gather(*found->GetTopLevelEditor());
  TfrmDVFillColor form;
  form.SetColorDialog(DVA_ColorDialog.get());
  Offer(form, *found);
  form.SetPadding(padding_, usePadding_);
  const TControlRef<TCustomDocViewEdit> editor(found);
  // The modal dialog runs the event loop, so the editor is held through TControlRef and checked
  // again. A cancel, an undefined colour or a vanished editor changes nothing.
  if (form.ShowModal() != mrOk || !form.ColorDefined() || !editor.get()) return;
  TDVRect padding;
  TDVBooleanRect usePadding;
  form.GetPadding(padding, usePadding);
  Apply(*editor.get(), form.TargetCode(), form.ChosenColor(), padding, usePadding);
}

void TdvActionFillColor::Apply(TCustomDocViewEdit& editor, int target, TColor color, const TDVRect& padding,
                               const TDVBooleanRect& usePadding) {
  switch (target) {
    case ftTable:
    case ftCell: {
      // Looked up again: the dialog ran the event loop.
      TCustomDocViewEdit* holder = nullptr;
      TDVTableItemInfo* table = editor.GetCurrentItemEx<TDVTableItemInfo>(holder);
      // If the table is no longer current nothing changes. For cells, TargetCells is rerun with
      // the chosen colour so each selected or edited cell receives it.
      if (!table) return;
      // Either is one undoable step that reports the change.
      if (target == ftTable) table->SetProperty("Color", static_cast<int32_t>(color));
      else table->SetCellsProperty("Color", TargetCells(*table, color));
      break;
    }
    case ftParagraph: {
      TdvActionParaColorAndPadding paragraphs;
      // dvacNone runs the action without its own dialog, using the colour and padding sides chosen
      // here.
      paragraphs.UserInterface = dvacNone;
      paragraphs.Color = color;
      paragraphs.SetPadding(padding);
      paragraphs.SetUsePadding(usePadding);
      paragraphs.ExecuteCommand(editor, 0);
      break;
    }
    case ftText: {
      TdvActionFontBackColor text;
      text.UserInterface = dvacNone;
      text.Color = color;
      text.ExecuteCommand(editor, 0);
      break;
    }
    default: break;
  }
}

}  // namespace quillet
