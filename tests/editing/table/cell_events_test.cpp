// A table's cells as the editor's host meets them: the items and controls
// of a cell, closed or open in its editor, and the presses in an open cell
// reach the editor's events as the document's own, with the table's item
// number; rows and columns deleted through the table's calls open the cell
// editor again where the user was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_test_util.h"
#include "engine/model/control_item.h"
#include "platform/core/control.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

struct TItemEvent {
  TCustomDocView* Sender;
  TDVItemAction Action;
  TCustomDVItemInfo* Item;
  TCustomDVData* Data;
};
struct TControlEvent {
  TCustomDocView* Sender;
  TDVControlAction Action;
  int ItemNo;
  TControl* Control;
  friend bool operator==(const TControlEvent&, const TControlEvent&) = default;
};

class TableCellEventsTest : public TableEditTest {
 protected:
  // "before" (item 0), then a rows x cols table of the cells a, b, c ... (item 1).
  TDVTableItemInfo& Place(int rows = 2, int cols = 2, bool mergeFirstTwoRows = false) {
    auto t = MakeTable(rows, cols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) AddCellText(*t->GetCells(r, c), std::string(1, static_cast<char>('a' + r * cols + c)));
    for (int c = 0; mergeFirstTwoRows && c < cols; ++c) EXPECT_TRUE(t->Rows.MergeCellsPlain(0, c, 2, 1, true, false));
    TDVTableItemInfo& placed = *t;
    Data().Clear();
    Data().AddNL(ItemText("before", false), kGbk, 0);
    t->ParaNo = 0;
    Data().AddItem("", std::move(t));
    Data().Format();
    Data().UndoList->Clear();
    editor->OnItemAction = [this](TCustomDocView& sender, TDVItemAction action, TCustomDVItemInfo* item, std::string&,
                                  TCustomDVData* data) { items.push_back({&sender, action, item, data}); };
    editor->OnControlAction = [this](TCustomDocView& sender, TDVControlAction action, int itemNo, TControl* control) {
      controls.push_back({&sender, action, itemNo, control});
    };
    return placed;
  }
  void TearDown() override {
    editor->OnItemAction = nullptr;
    editor->OnControlAction = nullptr;
    TableEditTest::TearDown();
  }
  TDVTableInplaceEdit* Edited(const TDVTableItemInfo& t) const {
    int row = -1, col = -1;
    return t.GetEditedCell(row, col);
  }
  // A button in a control item of the data.
  static std::unique_ptr<TDVControlItemInfo> ButtonItem(TCustomDVData& data, TControl*& button) {
    auto control = std::make_unique<TButton>();
    control->SetBounds(0, 0, 40, 20);
    button = control.get();
    return std::make_unique<TDVControlItemInfo>(&data, std::move(control), dvvaBaseline);
  }
  // The events that name an item, as the editor heard of them.
  std::vector<TDVItemAction> ActionsOn(const TCustomDVItemInfo* item) const {
    std::vector<TDVItemAction> out;
    for (const TItemEvent& e : items) {
      EXPECT_EQ(e.Sender, editor.get());
      EXPECT_EQ(e.Data, &Data()) << "the document the table stands in";
      if (e.Item == item) out.push_back(e.Action);
    }
    return out;
  }

  std::vector<TItemEvent> items;
  std::vector<TControlEvent> controls;
};

// A row holding a control goes into the undo list and comes back: the
// editor hears of the control with the table's item number, and of its item.
TEST_F(TableCellEventsTest, AClosedCellsControlIsTheTablesControl) {
  TDVTableItemInfo& t = Place();
  TControl* button = nullptr;
  TDVTableCellData& cell = *t.GetCells(1, 0);
  cell.AddItem("ok", ButtonItem(cell, button));
  const TCustomDVItemInfo* item = cell.GetItem(cell.ItemCount() - 1);
  Data().Format();
  items.clear();
  controls.clear();
  t.DeleteRows(1, 1, false);
  EXPECT_EQ(controls, (std::vector<TControlEvent>{{editor.get(), dvcaMoveToUndoList, 1, button}}));
  EXPECT_EQ(ActionsOn(item), std::vector<TDVItemAction>{dviaMovingToUndoList});
  controls.clear();
  t.DestroyInplace();
  Data().UndoList->Undo(Data());
  EXPECT_EQ(controls, (std::vector<TControlEvent>{{editor.get(), dvcaMoveFromUndoList, 1, button}}));
}

// Typing, an inserted control and its deletion in an open cell: the
// editor hears of each as of its document's own.
TEST_F(TableCellEventsTest, AnOpenCellsItemsAndControlsReachTheEditor) {
  TDVTableItemInfo& t = Place();
  ClickCell(t, 0, 1);
  TDVTableInplaceEdit* cell = Edited(t);
  ASSERT_NE(cell, nullptr);
  items.clear();
  QTest::keyClicks(cell->ClientWidget(), "X");
  QTest::keyClick(cell->ClientWidget(), Qt::Key_Return);
  bool heard = false;
  for (const TItemEvent& e : items) heard = heard || cell->EditData().GetItemNo(e.Item) >= 0;
  EXPECT_TRUE(heard) << "typing in the cell";
  TControl* button = nullptr;
  std::unique_ptr<TDVControlItemInfo> control = ButtonItem(cell->EditData(), button);
  const TCustomDVItemInfo* item = control.get();
  items.clear();
  ASSERT_TRUE(cell->InsertItem("ok", std::move(control)));
  EXPECT_EQ(ActionsOn(item), std::vector<TDVItemAction>{dviaInserting});
  controls.clear();
  QTest::keyClick(cell->ClientWidget(), Qt::Key_Backspace);
  EXPECT_EQ(controls, (std::vector<TControlEvent>{{editor.get(), dvcaMoveToUndoList, 1, button}}));
  EXPECT_EQ(Shape(t), "a bX | c d") << "the control went";
}

// Presses in an open cell reach the editor at their place in its window,
// with the table's item number: the press that opens the cell once, and
// its release once.
TEST_F(TableCellEventsTest, PressesInAnOpenCellReachTheEditor) {
  TDVTableItemInfo& t = Place();
  struct TPress {
    bool Down;
    TMouseButton Button;
    int ItemNo;
    QPoint At;
    bool operator==(const TPress&) const = default;
  };
  std::vector<TPress> presses;
  editor->OnDVMouseDown = [&](TCustomDocView&, TMouseButton b, TShiftState, int itemNo, int32_t x, int32_t y) {
    presses.push_back({true, b, itemNo, QPoint(x, y)});
  };
  editor->OnDVMouseUp = [&](TCustomDocView&, TMouseButton b, TShiftState, int itemNo, int32_t x, int32_t y) {
    presses.push_back({false, b, itemNo, QPoint(x, y)});
  };
  QWidget* client = nullptr;
  const QPoint opening = CellPoint(t, 1, 1, client, 4, 3);
  QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, opening);
  TDVTableInplaceEdit* cell = Edited(t);
  ASSERT_NE(cell, nullptr);
  // Past the double-click time, a press in the open cell's own window.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QPoint inCell(6, 5);
  QTest::mouseClick(cell->ClientWidget(), Qt::LeftButton, Qt::NoModifier, inCell);
  const QPoint there = inCell + QPoint(cell->Left(), cell->Top());
  EXPECT_EQ(presses, (std::vector<TPress>{{true, mbLeft, 1, opening},
                                          {false, mbLeft, 1, opening},
                                          {true, mbLeft, 1, there},
                                          {false, mbLeft, 1, there}}));
  editor->OnDVMouseDown = nullptr;
  editor->OnDVMouseUp = nullptr;
}

// Rows or columns deleted through the table's own calls: the cell being
// edited opens again where it stands now, its caret kept; one inside the
// band gives way to the cell that takes its place, caret at the start; with
// none open, the band's successor opens. Typing shows where the caret is.
TEST_F(TableCellEventsTest, DeletingRowsOrColumnsOpensTheCellAgain) {
  struct Case {
    const char* name;
    int openRow, openCol;  // -1: none open
    bool mergeFirstTwoRows;
    std::function<void(TDVTableItemInfo&)> call;
    const char* grid;  // after typing Z
  } cases[] = {
      {"row above the open cell", 2, 1, false, [](auto& t) { t.DeleteRows(0, 1, false); }, "d e f | g hZ i"},
      {"the open cell's row", 1, 1, false, [](auto& t) { t.DeleteRows(1, 1, false); }, "a b c | g Zh i"},
      {"a row, none open", -1, -1, false, [](auto& t) { t.DeleteRows(1, 1, false); }, "a b c | Zg h i"},
      {"the last row, none open", -1, -1, false, [](auto& t) { t.DeleteRows(2, 1, false); }, "a b c | Zd e f"},
      {"column left of the open cell", 1, 2, false, [](auto& t) { t.DeleteCols(0, 1, false); }, "b c | e fZ | h i"},
      {"the last column, none open", -1, -1, false, [](auto& t) { t.DeleteCols(2, 1, false); }, "a Zb | d e | g h"},
      {"an empty row above the open cell", 2, 1, true, [](auto& t) { t.DeleteEmptyRows(); }, "ad be cf | g hZ i"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TDVTableItemInfo& t = Place(3, 3, k.mergeFirstTwoRows);
    if (k.openRow >= 0) t.CreateInplace(1, k.openRow, k.openCol, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
    k.call(t);
    TDVTableInplaceEdit* cell = Edited(t);
    ASSERT_NE(cell, nullptr);
    QTest::keyClicks(cell->ClientWidget(), "Z");
    EXPECT_EQ(Shape(t), k.grid);
  }
}

// Editing off: nothing opens; an editor busy with its own change refuses
// the deletion, which changes nothing.
TEST_F(TableCellEventsTest, DeletionOpensNothingWithoutEditingAndWaitsForABusyCell) {
  TDVTableItemInfo& t = Place(3, 3);
  t.Options &= ~dvtoEditing;
  t.DeleteRows(0, 1, false);
  EXPECT_EQ(Edited(t), nullptr);
  t.Options |= dvtoEditing;
  t.CreateInplace(1, 0, 0, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
  std::string raised;
  editor->OnChange = [&](auto&) {
    try {
      t.DeleteRows(1, 1, false);
    } catch (const EDVTableInplaceError& e) {
      raised = e.what();
    }
  };
  QTest::keyClicks(Edited(t)->ClientWidget(), "Z");
  editor->OnChange = nullptr;
  EXPECT_EQ(raised, "Cannot destroy cell inplace editor at this time");
  EXPECT_EQ(Shape(t), "dZ e f | g h i");
}

}  // namespace
}  // namespace quillet::test
