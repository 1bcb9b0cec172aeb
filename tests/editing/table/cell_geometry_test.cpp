// The open cell's geometry: the document scrolls to the caret of a cell
// near the window's bottom, a cell that grows keeps its first line in view,
// and what is put into an open cell widens its column at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_test_util.h"
#include "platform/gfx/graphic.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

class CellGeometryTest : public TableEditTest {
 protected:
  // Lines of "前" until the table after them starts `below` pixels under
  // the window's bottom (negative: its first row is that far inside), then
  // a 1 x 2 table of 60-pixel columns holding "a" and "b", then "后".
  TDVTableItemInfo& PlaceAtTheBottom(int32_t below) {
    for (int lines = 1;; ++lines) {
      auto t = MakeTable(1, 2);
      for (int c = 0; c < 2; ++c) {
        t->GetCells(0, c)->BestWidth = 60;
        AddCellText(*t->GetCells(0, c), c == 0 ? "a" : "b");
      }
      TDVTableItemInfo& table = *t;
      Data().Clear();
      for (int i = 0; i < lines; ++i) Data().AddNL(ItemText("前", false), kGbk, 0);
      t->ParaNo = 0;
      Data().AddItem("", std::move(t));
      Data().AddNL(ItemText("后", false), kGbk, 0);
      Data().Format();
      int32_t left = 0, top = 0;
      EXPECT_TRUE(Data().GetItemCoords(lines, left, top));
      const int32_t limit = editor->ClientHeight() + below;
      if (below < 0 ? top + table.Fmt.Height > limit : top >= limit) return table;
      if (lines > 200) {
        ADD_FAILURE() << "the table never reached the window's bottom";
        return table;
      }
    }
  }
  static TDVTableInplaceEdit* Edited(const TDVTableItemInfo& t) {
    int row = -1, col = -1;
    return t.GetEditedCell(row, col);
  }
  // The open cell's caret lies wholly inside the outer editor's window.
  testing::AssertionResult CaretInWindow(const TDVTableItemInfo& t) {
    TDVTableInplaceEdit* cell = Edited(t);
    if (!cell) return testing::AssertionFailure() << "no cell is open";
    const TDVEditDVData& data = cell->EditData();
    if (!data.CaretShown()) return testing::AssertionFailure() << "the cell shows no caret";
    const QPoint top = cell->ClientWidget()->mapTo(
        editor->ClientWidget(), QPoint(data.CaretRect.Left - data.GetHOffs(), data.CaretRect.Top - data.GetVOffs()));
    const int32_t bottom = top.y() + data.CaretRect.Bottom - data.CaretRect.Top;
    if (top.y() < 0 || bottom > editor->ClientHeight())
      return testing::AssertionFailure() << "the caret spans y " << top.y() << ".." << bottom << " in a window "
                                         << editor->ClientHeight() << " high, the document scrolled to "
                                         << Data().GetVOffs();
    return testing::AssertionSuccess();
  }
};

TEST_F(CellGeometryTest, TheDocumentScrollsToTheCaretOfACellAtTheWindowsBottom) {
  {
    SCOPED_TRACE("Enter typed 25 times in a cell near the bottom");
    TDVTableItemInfo& t = PlaceAtTheBottom(-4);
    ClickCell(t, 0, 0);
    ASSERT_NE(Edited(t), nullptr);
    for (int i = 0; i < 25; ++i) QTest::keyClick(Edited(t)->ClientWidget(), Qt::Key_Return);
    EXPECT_TRUE(CaretInWindow(t));
    EXPECT_GT(Data().GetVOffs(), 0);
  }
  {
    SCOPED_TRACE("Down into a table that starts below the window");
    TDVTableItemInfo& t = PlaceAtTheBottom(2);
    const int last = t.GetMyItemNo() - 1;
    Data().SetSelectionBounds(last, Data().GetOffsAfterItem(last), last, Data().GetOffsAfterItem(last));
    QTest::keyClick(editor->ClientWidget(), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_NE(Edited(t), nullptr);
    EXPECT_TRUE(CaretInWindow(t));
  }
}

TEST_F(CellGeometryTest, ACellThatGrowsKeepsItsFirstLineInView) {
  TDVTableItemInfo& t = PlaceAtTheBottom(-200);
  ClickCell(t, 0, 0);
  TDVTableInplaceEdit* cell = Edited(t);
  ASSERT_NE(cell, nullptr);
  const int32_t rowHeight = t.Fmt.Height;
  QTest::keyClick(cell->ClientWidget(), Qt::Key_End);
  // Words that wrap in a 60-pixel column, line after line.
  QTest::keyClicks(cell->ClientWidget(), "abc def ghi jkl mno pqr stu");
  ASSERT_GT(t.Fmt.Height, rowHeight);
  EXPECT_EQ(cell->VPos(), 0);
  EXPECT_EQ(cell->EditData().GetVOffs(), 0);
  EXPECT_EQ(cell->Height(), t.GetCells(0, 0)->Height);
  // The content's first line stands just inside the cell's padding.
  ASSERT_GT(cell->EditData().DrawItems.Count(), 0);
  EXPECT_EQ(cell->EditData().DrawItems[0]->Top - cell->EditData().GetVOffs(), cell->TopMargin);
}

TEST_F(CellGeometryTest, WhatIsPutIntoAnOpenCellWidensItsColumnAtOnce) {
  TDVTableItemInfo& t = PlaceAtTheBottom(-200);
  ClickCell(t, 0, 0);
  TDVTableInplaceEdit* cell = Edited(t);
  ASSERT_NE(cell, nullptr);
  const int32_t narrow = t.GetCells(0, 0)->GetWidth();
  QTest::keyClick(cell->ClientWidget(), Qt::Key_End);
  ASSERT_TRUE(cell->InsertPicture("", std::make_unique<TBitmap>(150, 4), dvvaBaseline));
  EXPECT_GE(t.GetCells(0, 0)->GetWidth(), 150);
  EXPECT_EQ(cell->Width(), t.GetCells(0, 0)->Width);
  // Taken out again, the column narrows back.
  QTest::keyClick(cell->ClientWidget(), Qt::Key_Backspace);
  EXPECT_EQ(t.GetCells(0, 0)->GetWidth(), narrow);
  ASSERT_TRUE(cell->InsertPicture("", std::make_unique<TBitmap>(150, 4), dvvaBaseline));
  const int32_t open = t.GetCells(0, 0)->GetWidth();
  // Closing the cell changes nothing of its width.
  t.DestroyInplace();
  EXPECT_EQ(t.GetCells(0, 0)->GetWidth(), open);
}

}  // namespace
}  // namespace quillet::test
