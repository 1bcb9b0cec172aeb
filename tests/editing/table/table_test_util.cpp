/*
 * Builds tables for the table tests, places them in the fixture's editor or in a new viewer, and
 * turns them into text to compare. DumpTable writes each name in kTableProps as name=value. It
 * then writes one line per row, with one bracketed entry per position, and reads an open cell's
 * items from its in-place editor rather than from the cell. Both Place methods set ParaNo to 0,
 * add the table under an empty name and format. They return a reference taken before ownership
 * moves into the document.
 */
#include "editing/table/table_test_util.h"

#include <QtTest/QTest>

#include "editing/table/inplace_editor.h"
#include "support/table_clicks.h"

namespace quillet::test {

namespace {

const char* const kTableProps[] = {"BestWidth", "Color", "BorderWidth", "BorderColor", "BorderLightColor",
                                   "BorderStyle", "BorderVSpacing", "BorderHSpacing", "CellBorderWidth",
                                   "CellBorderColor", "CellBorderLightColor", "CellPadding", "CellBorderStyle",
                                   "VRuleWidth", "VRuleColor", "HRuleWidth", "HRuleColor", "CellVSpacing",
                                   "CellHSpacing", "VOutermostRule", "HOutermostRule"};
const char* const kCellProps[] = {"Color", "BorderColor", "BorderLightColor", "BestWidth", "BestHeight",
                                  "VisibleBorders", "VAlign"};

}  // namespace

std::string DumpTable(const TDVTableItemInfo& table) {
  // Both stay -1 unless GetEditedCell fills them. The editor text is used only when that call also
  // returns a non-null editor.
  int editedRow = -1, editedCol = -1;
  const TDVTableInplaceEdit* open = table.GetEditedCell(editedRow, editedCol);
  std::string s;
  for (const char* name : kTableProps) {
    // Starts at 0, so a property that the lookup leaves unset prints as 0.
    int32_t v = 0;
    table.GetIntPropertyByName(name, v);
    s += std::string(name) + "=" + std::to_string(v) + " ";
  }
  for (int r = 0; r < table.Rows.Count(); ++r) {
    s += "\n";
    for (int c = 0; c < table.Rows[r]->Count(); ++c) {
      const TDVTableCellData* cell = table.GetCells(r, c);
      // A position with no cell of its own prints as [-], with no spans or properties.
      if (!cell) {
        s += "[-]";
        continue;
      }
      s += "[" + std::to_string(cell->RowSpan) + "x" + std::to_string(cell->ColSpan);
      for (const char* name : kCellProps) {
        int32_t v = 0;
        cell->GetIntPropertyByName(name, v);
        s += " " + std::to_string(v);
      }
      s += " " + (open && r == editedRow && c == editedCol ? DescribeDoc(open->EditData()) : DescribeDoc(*cell)) + "]";
    }
  }
  return s;
}

std::string Grid(const TDVTableItemInfo& t) { return Shape(t); }

void UndoKey(QWidget* widget) {
  QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Z, QString(QChar(0x1A)), Qt::ControlModifier);
}

void AddCellText(TDVTableCellData& cell, const std::string& utf8) { cell.AddNL(ItemText(utf8, false), kGbk, 0); }

void TableEditTest::SetUp() {
  EditTest::SetUp();
  RegisterTableItem();
}

std::unique_ptr<TDVTableItemInfo> TableEditTest::MakeTable(int rows, int cols) {
  return std::make_unique<TDVTableItemInfo>(rows, cols, &Data());
}

TDVTableItemInfo& TableEditTest::PlaceInEditor(std::unique_ptr<TDVTableItemInfo> table) {
  TDVTableItemInfo& t = *table;
  // Clearing first leaves the table as the document's only item.
  Data().Clear();
  table->ParaNo = 0;
  Data().AddItem("", std::move(table));
  Data().Format();
  return t;
}

TDVTableItemInfo& TableEditTest::PlaceInViewer(std::unique_ptr<TDVTableItemInfo> table) {
  viewer = std::make_unique<TDocView>();
  viewer->SetStyle(&sheet);
  viewer->SetBounds(0, 0, 400, 300);
  viewer->Show();
  // Taken before the move, because table is empty afterwards. The reference stays valid while the
  // viewer's data owns the table.
  TDVTableItemInfo& t = *table;
  table->ParaNo = 0;
  viewer->DVData().AddItem("", std::move(table));
  viewer->Format();
  return t;
}

}  // namespace quillet::test
