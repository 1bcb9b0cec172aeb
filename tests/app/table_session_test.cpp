// The demo document's table in the program, as a new user met it: a click
// outside the table leaves the cell and puts the caret where the click
// was, its text kept (a table in a cell too); typing, Enter and paste over
// a selected cell replace its text, while a caret step leaves the cells
// and types where the caret went; the table commands act from the tool
// bar; the format bar follows the caret into a cell and out; text typed
// after the table takes the style of the text around it. What is shown is
// what Ctrl+S stores in the record.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "app/program_window.h"
#include "commands/controls/spin_edit.h"
#include "commands/dialogs/insert_table_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"
#include "engine/view/base_form.h"
#include "host/form/main_form.h"
#include "platform/core/code_page.h"
#include "support/scoped_env.h"
#include "support/table_clicks.h"
#include "window_support.h"

namespace quillet {
namespace {

using test::CellPoint;
using test::ClickCell;
using test::Key;
using test::Shape;
using test::TableIn;
using test::TypeKeys;

// The demo table: its merged heading row, then the roles and what they do.
const std::string kDemoTable = Utf8ToAnsi(
    "文档的流转:1x3 - - | 起草人 审阅人 批注 | 写出初稿 以各自的颜色修订 手写批注与印章");

class TableSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dataHome.isValid());
    RegisterTableItem();
    window = std::make_unique<TProgramWindow>();
    // Wide enough for every tool button to stand on its bar.
    window->Widget()->resize(1600, 900);
    ASSERT_TRUE(test::ShowDefaultStore(*window));
    Editor().SetFocus();
    table = TableIn(Data());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(Shape(*table), kDemoTable);
  }
  TMainForm& Form() const { return window->Form(); }
  TDocViewEdit& Editor() const { return Form().DVEditor(); }
  TDVEditDVData& Data() const { return Editor().EditData(); }
  int TableNo() const { return table->GetMyItemNo(); }
  // The client point of document point (x, y) of the editor.
  QPoint At(int32_t x, int32_t y) const { return QPoint(x - Data().GetHOffs(), y - Data().GetVOffs()); }
  void Click(QPoint at) {
    QTest::mouseClick(Editor().ClientWidget(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }
  // The empty page below the table.
  void ClickBelowTheTable() {
    int32_t left = 0, top = 0;
    ASSERT_TRUE(Data().GetItemCoords(TableNo(), left, top));
    Click(At(left + table->GetWidth() / 2, top + table->GetHeight() + 40));
  }
  // On the last line of the paragraph above the table, dx pixels from its
  // end (past it when positive).
  void ClickOnTheLineAbove(int32_t dx) {
    const TDVDrawLineInfo* last = nullptr;
    for (int d = 0; d < Data().DrawItems.Count(); ++d)
      if (Data().DrawItems[d]->ItemNo == TableNo() - 1) last = Data().DrawItems[d];
    ASSERT_NE(last, nullptr);
    Click(At(last->Left + last->Width + dx, last->Top + last->Height / 2));
  }
  void ClickAfterTheLineAbove() { ClickOnTheLineAbove(12); }
  bool AnyCellSelected() const {
    for (int r = 0; r < table->Rows.Count(); ++r)
      for (int c = 0; c < table->Rows[r]->Count(); ++c)
        if (table->GetCells(r, c) && table->IsCellSelected(r, c)) return true;
    return false;
  }
  void Menu(const char* name) {
    emit Form().Menu("TableMenu")->aboutToShow();
    QAction* item = Form().MenuItem(name);
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
    QApplication::processEvents();
  }
  void Button(const char* name) {
    QWidget* button = Form().Control(std::string(name) + "Button");
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  void Save() {
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Editor().Modified) << "Ctrl+S saved";
  }
  // The table of the record as Ctrl+S stored it, in short, and the text of
  // the record's last item.
  static std::pair<std::string, std::string> Stored() {
    TDVStyle style;
    TCustomDVData stored;
    stored.SetDVStyle(&style);
    test::LoadStored(stored);
    const TDVTableItemInfo* table = TableIn(stored);
    EXPECT_NE(table, nullptr);
    return {table ? Shape(*table) : "", stored.ItemCount() ? stored.GetItemTextR(stored.ItemCount() - 1) : ""};
  }
  const TFontInfo& FontOf(const TCustomDVData& data, int itemNo) const {
    return Editor().Style()->TextStyles()[data.GetItemStyle(itemNo)];
  }
  QString FontSizeShown() const { return static_cast<QComboBox*>(Form().Control("cbFontSize"))->currentText(); }

  QTemporaryDir dataHome;
  test::TScopedEnv dataHomeEnv{"XDG_DATA_HOME", dataHome.path().toStdString()};
  std::unique_ptr<TProgramWindow> window;
  TDVTableItemInfo* table = nullptr;
};

TEST_F(TableSessionTest, AClickBelowTheTableLeavesTheCellWithItsText) {
  ClickCell(*table, 1, 1);
  ASSERT_NE(Editor().InplaceTarget(), nullptr) << "the click opened the cell";
  ClickBelowTheTable();
  EXPECT_EQ(Editor().InplaceTarget(), nullptr);
  EXPECT_FALSE(AnyCellSelected()) << "no cell turned blue";
  EXPECT_EQ(Data().FPartialSelectedItem, nullptr);
  // The caret is where the click was: after the table.
  EXPECT_EQ(Data().GetCurItemNo(), TableNo());
  EXPECT_EQ(Data().GetOffsetInCurItem(), 1);
  Key(Qt::Key_Return);
  TypeKeys("Q");
  EXPECT_EQ(Shape(*table), kDemoTable);
  EXPECT_EQ(Data().GetItemTextR(Data().ItemCount() - 1), "Q");
  // Back in the cell, its text is there, and stored so.
  ClickCell(*table, 1, 1);
  EXPECT_EQ(Shape(*table), kDemoTable);
  Save();
  EXPECT_EQ(Stored(), std::make_pair(kDemoTable, std::string("Q")));
}

// A click past the end of the line above the table, from a cell of the
// table or of a table inside a cell: Backspace and Ctrl+B act on the body.
TEST_F(TableSessionTest, AClickAfterTheLineAboveLeavesTheCellForTheBody) {
  ClickCell(*table, 1, 2);
  {
    TScopedModalRunner runner([](TfrmDVBase&) { return static_cast<int>(mrOk); });
    Menu("InsertTable");
  }
  ASSERT_NE(Editor().InplaceTarget(), nullptr);
  TDVTableItemInfo* inner = TableIn(Editor().InplaceTarget()->EditData());
  ASSERT_NE(inner, nullptr) << "a table in cell 批注";
  const std::string outerShape = Shape(*table), innerShape = Shape(*inner);
  const std::string line = Data().GetItemTextR(TableNo() - 1);
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "from the nested table's cell" : "from a cell");
    if (nested) {
      ClickCell(*table, 1, 2, table->CellPadding + 2, table->CellPadding + 4);
      ASSERT_NE(Editor().InplaceTarget(), nullptr);
      ClickCell(*inner, 0, 0);
    } else {
      ClickCell(*table, 1, 1);
    }
    ASSERT_NE(Editor().InplaceTarget(), nullptr);
    ClickAfterTheLineAbove();
    EXPECT_EQ(Editor().InplaceTarget(), nullptr);
    EXPECT_FALSE(AnyCellSelected());
    EXPECT_EQ(Data().GetCurItemNo(), TableNo() - 1);
    EXPECT_EQ(Data().GetOffsetInCurItem(), Data().GetOffsAfterItem(TableNo() - 1));
  }
  // Backspace takes the line's last character; both tables stay whole.
  Key(Qt::Key_Backspace);
  ASSERT_NE(TableIn(Data()), nullptr);
  EXPECT_EQ(Shape(*table), outerShape);
  EXPECT_EQ(TableIn(*table->GetCells(1, 2)), inner);
  EXPECT_EQ(Shape(*inner), innerShape);
  const std::string shorter = Data().GetItemTextR(TableNo() - 1);
  EXPECT_EQ(shorter, line.substr(0, line.size() - 2)) << "one double-byte character less";
  // Ctrl+B makes what is typed there bold, not the cells.
  Key(Qt::Key_B, Qt::ControlModifier);
  TypeKeys("B");
  const int typed = TableNo() - 1;
  EXPECT_EQ(Data().GetItemTextR(typed), "B");
  EXPECT_TRUE(FontOf(Data(), typed).Style & fsBold);
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(FontOf(*table->GetCells(1, c), 0).Style & fsBold) << c;
}

// A click on the text of the line above the table, which shares the
// table's paragraph: closing the cell lays that paragraph out again, and
// the click still lands in the line.
TEST_F(TableSessionTest, AClickOnTheLineAboveLeavesTheCellForThatLine) {
  const std::string line = Data().GetItemTextR(TableNo() - 1);
  ClickCell(*table, 1, 1);
  ASSERT_NE(Editor().InplaceTarget(), nullptr);
  ClickOnTheLineAbove(-3);
  EXPECT_EQ(Editor().InplaceTarget(), nullptr);
  EXPECT_EQ(Data().GetCurItemNo(), TableNo() - 1);
  TypeKeys("Q");
  EXPECT_EQ(Shape(*table), kDemoTable);
  const std::string typed = Data().GetItemTextR(TableNo() - 1);
  EXPECT_EQ(typed.size(), line.size() + 1);
  EXPECT_EQ(typed.substr(0, line.size() - 2), line.substr(0, line.size() - 2)) << "at the line's end";
}

// Over a selected cell (or cells) what is typed, a Tab, a line break and a paste
// replace the text; the first selected cell takes it and keeps the caret.
TEST_F(TableSessionTest, InputOverSelectedCellsReplacesTheirText) {
  struct Case {
    const char* what;
    bool range;  // 起草人 and 审阅人 selected, else 审阅人 alone
    std::function<void()> input;
    std::string row;  // the second row after it
  } cases[] = {
      {"typed", false, [] { TypeKeys("QR"); }, "起草人 QR 批注"},
      {"Enter", false, [] { Key(Qt::Key_Return); }, "起草人 _ 批注"},
      {"pasted", false,
       [] {
         QApplication::clipboard()->setText("pasted");
         Key(Qt::Key_V, Qt::ControlModifier);
       },
       "起草人 pasted 批注"},
      {"typed over two cells", true, [] { TypeKeys("QR"); }, "QR _ 批注"},
      {"Tab", false, [] { Key(Qt::Key_Tab); },
       "起草人 " + std::string(std::max<int>(Editor().Style()->SpacesInTab, 1), ' ') + " 批注"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickCell(*table, 1, 1);
    if (c.range)
      test::DragCells(*table, 1, 0, 1, 1);
    else
      Menu("SelectCells");
    ASSERT_EQ(Editor().InplaceTarget(), nullptr);
    ASSERT_TRUE(table->IsCellSelected(1, 1)) << "the cell is selected";
    c.input();
    const std::string expected = Utf8ToAnsi(
        TUtf8View(std::string("文档的流转:1x3 - - | ") + c.row + " | 写出初稿 以各自的颜色修订 手写批注与印章"));
    EXPECT_EQ(Shape(*table), expected);
    TCustomDocViewEdit* cell = Editor().InplaceTarget();
    ASSERT_NE(cell, nullptr) << "the caret is in the first selected cell";
    EXPECT_EQ(static_cast<TDVTableInplaceEdit*>(cell)->Col(), c.range ? 0 : 1);
    // What the cell shows is stored.
    Save();
    EXPECT_EQ(Stored().first, expected);
    // Undo brings the cells' text back.
    for (int i = 0; i < 3 && Shape(*table) != kDemoTable; ++i) Form().MenuItem("EditUndo")->trigger();
    EXPECT_EQ(Shape(*table), kDemoTable);
  }
}

// A caret step leaves selected cells (or a selected table) as they are and
// takes the caret where it goes: what is typed next lands there.
TEST_F(TableSessionTest, ACaretStepFromSelectedCellsTypesWhereTheCaretWent) {
  const std::string title = Data().GetItemTextR(0);
  struct Case {
    const char* what;
    bool wholeTable;
    Qt::Key key;
    int item;  // where "Z" lands: 0 the title, -1 a new last line
  } cases[] = {
      {"Ctrl+Home over two cells", false, Qt::Key_Home, 0},
      {"Ctrl+Home over the table", true, Qt::Key_Home, 0},
      {"Ctrl+End over the table", true, Qt::Key_End, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickCell(*table, 1, 1);
    if (c.wholeTable)
      Menu("SelectTable");
    else
      test::DragCells(*table, 1, 0, 1, 1);
    ASSERT_TRUE(table->IsCellSelected(1, 0));
    Key(c.key, Qt::ControlModifier);
    EXPECT_FALSE(AnyCellSelected());
    TypeKeys("Z");
    EXPECT_EQ(Editor().InplaceTarget(), nullptr);
    EXPECT_EQ(Shape(*table), kDemoTable);
    if (c.item == 0)
      EXPECT_EQ(Data().GetItemTextR(0), "Z" + title);
    else
      EXPECT_EQ(Data().GetItemTextR(Data().ItemCount() - 1), "Z");
    Form().MenuItem("EditUndo")->trigger();
    ASSERT_EQ(Data().GetItemTextR(0), title);
  }
}

// Typing in a cell gives undo something to do, on a fresh start and after
// everything before was undone; the button takes the cell's text back.
TEST_F(TableSessionTest, TypingInACellLightsUndo) {
  QWidget* undo = Form().Control("EditUndoButton");
  ASSERT_NE(undo, nullptr);
  for (const bool afterUndoingAll : {false, true}) {
    SCOPED_TRACE(afterUndoingAll ? "after undoing all" : "fresh");
    if (afterUndoingAll) {
      Key(Qt::Key_Home, Qt::ControlModifier);
      TypeKeys("T");
      while (undo->isEnabled()) QTest::mouseClick(undo, Qt::LeftButton);
    }
    ASSERT_FALSE(undo->isEnabled());
    ClickCell(*table, 1, 1);
    TypeKeys("Q");
    ASSERT_NE(Shape(*table), kDemoTable);
    EXPECT_TRUE(undo->isEnabled());
    Button("EditUndo");
    EXPECT_EQ(Shape(*table), kDemoTable);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(Form().MenuItem("EditRedo")->isEnabled());
  }
}

TEST_F(TableSessionTest, TheToolBarsTableButtonsAct) {
  // The caret in 审阅人: a row below it.
  ClickCell(*table, 1, 1);
  Button("InsertRowBelow");
  EXPECT_EQ(Shape(*table), Utf8ToAnsi("文档的流转:1x3 - - | 起草人 审阅人 批注 | _ _ _ | "
                                      "写出初稿 以各自的颜色修订 手写批注与印章"));
  // Two cells dragged over: one cell of both.
  test::DragCells(*table, 3, 0, 3, 1);
  Button("MergeCells");
  const std::string merged = Utf8ToAnsi(
      "文档的流转:1x3 - - | 起草人 审阅人 批注 | _ _ _ | 写出初稿以各自的颜色修订:1x2 - 手写批注与印章");
  EXPECT_EQ(Shape(*table), merged);
  Save();
  EXPECT_EQ(Stored().first, merged);
}

TEST_F(TableSessionTest, TheFormatBarFollowsTheCaretIntoACellAndOut) {
  QWidget* bold = Form().Control("FontBoldButton");
  // The title, 20 points bold.
  Click(At(40, Data().DrawItems[0]->Top + Data().DrawItems[0]->Height / 2));
  ASSERT_EQ(FontSizeShown(), "20");
  ASSERT_TRUE(Form().MenuItem("FontBold")->isChecked());
  ClickCell(*table, 1, 1);
  EXPECT_EQ(FontSizeShown(), "12");
  EXPECT_FALSE(Form().MenuItem("FontBold")->isChecked());
  EXPECT_FALSE(bold->property("checked").toBool());
  Key(Qt::Key_Tab);
  EXPECT_EQ(FontSizeShown(), "12");
  Click(At(40, Data().DrawItems[0]->Top + Data().DrawItems[0]->Height / 2));
  EXPECT_EQ(FontSizeShown(), "20");
  EXPECT_TRUE(bold->property("checked").toBool());
  // Over selected cells it shows their text; Ctrl+B makes it bold.
  test::DragCells(*table, 2, 0, 2, 1);
  ASSERT_TRUE(table->IsCellSelected(2, 1));
  EXPECT_EQ(FontSizeShown(), "12");
  EXPECT_FALSE(bold->property("checked").toBool());
  Key(Qt::Key_B, Qt::ControlModifier);
  for (int c = 0; c < 3; ++c) EXPECT_EQ((FontOf(*table->GetCells(2, c), 0).Style & fsBold) != 0, c < 2) << c;
}

TEST_F(TableSessionTest, TextTypedAfterTheTableTakesTheStyleAroundIt) {
  Key(Qt::Key_Home, Qt::ControlModifier);
  ASSERT_EQ(FontSizeShown(), "20") << "the caret in the title";
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Return);
  TypeKeys("after");
  const int last = Data().ItemCount() - 1;
  ASSERT_EQ(Data().GetItemTextR(last), "after");
  EXPECT_EQ(Data().GetItemStyle(last), Data().GetItemStyle(TableNo() - 1)) << "the body's style";
  EXPECT_EQ(FontOf(Data(), last).Size, 12);
  EXPECT_FALSE(FontOf(Data(), last).Style & fsBold);
  EXPECT_EQ(FontSizeShown(), "12");
}

}  // namespace
}  // namespace quillet
