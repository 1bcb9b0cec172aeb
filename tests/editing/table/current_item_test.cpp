// The item of a kind at the caret, looked for from the innermost open cell
// editor outwards: a nested table is found in the cell editor that holds
// it, not the outer table; the current picture is the one in the open cell.
#include <gtest/gtest.h>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_cell.h"
#include "editing/table/table_test_util.h"
#include "engine/model/picture_item.h"

namespace quillet::test {
namespace {

class CurrentItemTest : public TableEditTest {};

TEST_F(CurrentItemTest, TableAtTheCaretIsTheInnermostWithItsEditor) {
  auto outerTable = MakeTable(2, 2);
  AddCellText(*outerTable->GetCells(0, 0), "a");
  auto nestedTable = MakeTable(1, 2);
  AddCellText(*nestedTable->GetCells(0, 0), "n");
  TDVTableItemInfo& nested = *nestedTable;
  nestedTable->ParaNo = 0;
  outerTable->GetCells(1, 1)->AddItem("", std::move(nestedTable));
  TDVTableItemInfo& outer = PlaceInEditor(std::move(outerTable));
  TCustomDocViewEdit* holder = editor.get();

  editor->SetSelectionBounds(0, 1, 0, 1);
  EXPECT_EQ(editor->GetCurrentItemEx<TDVTableItemInfo>(holder), &outer);
  EXPECT_EQ(holder, editor.get());

  outer.CreateInplace(0, 0, 0, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
  int row = -1, col = -1;
  EXPECT_EQ(editor->GetCurrentItemEx<TDVTableItemInfo>(holder), &outer) << "from the text of a cell";
  EXPECT_EQ(holder, editor.get());

  outer.CreateInplace(0, 1, 1, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
  TDVTableInplaceEdit* cellEditor = outer.GetEditedCell(row, col);
  ASSERT_NE(cellEditor, nullptr);
  nested.CreateInplace(0, 0, 0, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
  ASSERT_NE(nested.GetEditedCell(row, col), nullptr);
  EXPECT_EQ(editor->GetCurrentItemEx<TDVTableItemInfo>(holder), &nested);
  EXPECT_EQ(holder, cellEditor);
  // A kind nothing in the chain has.
  EXPECT_EQ(editor->GetCurrentItemEx<TDVBreakItemInfo>(holder), nullptr);
  EXPECT_EQ(holder, nullptr);
}

TEST_F(CurrentItemTest, TheCurrentPictureIsTheOneInTheOpenCell) {
  auto table = MakeTable(1, 2);
  AddCellText(*table->GetCells(0, 0), "a");
  TDVTableCellData& cell = *table->GetCells(0, 1);
  cell.Clear();
  auto picture = std::make_unique<TDVGraphicItemInfo>(&cell, std::make_unique<TBitmap>(4, 4), dvvaBaseline);
  picture->ParaNo = 0;
  cell.AddItem("", std::move(picture));
  TDVTableItemInfo& placed = PlaceInEditor(std::move(table));
  placed.CreateInplace(0, 0, 1, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
  int row = -1, col = -1;
  TDVTableInplaceEdit* cellEditor = placed.GetEditedCell(row, col);
  ASSERT_NE(cellEditor, nullptr);
  cellEditor->SetSelectionBounds(0, 1, 0, 1);

  editor->ConvertToHotPicture(-1);
  ASSERT_EQ(placed.GetEditedCell(row, col), cellEditor);
  EXPECT_EQ(cellEditor->EditData().GetItemStyle(0), dvsHotPicture);
  EXPECT_EQ(editor->EditData().GetItemStyle(0), dvsTable);
  editor->ConvertToPicture(-1);
  EXPECT_EQ(cellEditor->EditData().GetItemStyle(0), dvsPicture);
}

}  // namespace
}  // namespace quillet::test
