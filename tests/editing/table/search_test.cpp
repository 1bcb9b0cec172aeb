// Search into tables: the cells handed out in reading order, covered
// positions skipped, and the text search finding words inside them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_test_util.h"

namespace quillet::test {
namespace {

class TableSearchTest : public TableEditTest {
 protected:
  // Text, a 3 x 3 table whose middle row's first two cells are merged and
  // whose last column's lower two cells are merged, then text.
  TDVTableItemInfo& Build(const std::vector<std::pair<std::pair<int, int>, std::string>>& cellTexts) {
    auto table = MakeTable(3, 3);
    table->Rows.MergeCellsPlain(1, 0, 1, 2, true, true);
    table->Rows.MergeCellsPlain(1, 2, 2, 1, true, true);
    for (const auto& [at, text] : cellTexts) AddCellText(*table->GetCells(at.first, at.second), text);
    TDVTableItemInfo& t = *table;
    Data().Clear();
    Data().AddNL(ItemText("开头", false), kGbk, 0);
    table->ParaNo = 0;
    Data().AddItem("", std::move(table));
    Data().AddNL(ItemText("结尾", false), kGbk, 0);
    Data().Format();
    return t;
  }

  // The cell open in its editor; -1, -1 when none.
  std::pair<int, int> Edited() const {
    std::pair<int, int> at{-1, -1};
    if (auto* table = dynamic_cast<TDVTableItemInfo*>(Data().GetItem(1))) table->GetEditedCell(at.first, at.second);
    return at;
  }
  std::string CellSelText() const { return editor->GetTopLevelEditor()->EditData().GetSelText(false); }

  static std::vector<std::pair<int, int>> Walk(const TDVTableItemInfo& t, TDVSubDVDataPos from, TDVSubDVDataPos step) {
    std::vector<std::pair<int, int>> cells;
    std::unique_ptr<TDVStoreSubDVData> store;
    for (TCustomDVData* sub = t.GetSubDVData(store, from); sub; sub = t.GetSubDVData(store, step)) {
      const auto* place = dynamic_cast<const TDVTableStoreSubDVData*>(store.get());
      if (!place || sub != t.GetCells(place->Row, place->Col)) {
        ADD_FAILURE() << "the store does not name the cell handed out";
        break;
      }
      cells.emplace_back(place->Row, place->Col);
    }
    return cells;
  }
};

TEST_F(TableSearchTest, CellsInReadingOrderBothWays) {
  const TDVTableItemInfo& t = Build({});
  const std::vector<std::pair<int, int>> order = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
  EXPECT_EQ(Walk(t, dvdFirst, dvdNext), order);
  const std::vector<std::pair<int, int>> backwards(order.rbegin(), order.rend());
  EXPECT_EQ(Walk(t, dvdLast, dvdPrev), backwards);
  // No cell is chosen.
  std::unique_ptr<TDVStoreSubDVData> store;
  EXPECT_EQ(t.GetSubDVData(store, dvdChosenDown), nullptr);
  EXPECT_EQ(t.GetSubDVData(store, dvdNext), nullptr);  // no place to go on from

  TDVTableItemInfo empty(&Data());
  empty.Rows.Reset(0, 0);
  EXPECT_EQ(empty.GetSubDVData(store, dvdFirst), nullptr);
  EXPECT_EQ(empty.GetSubDVData(store, dvdLast), nullptr);
}

TEST_F(TableSearchTest, TextSearchFindsWordsInCells) {
  // Down from the start, the word is only in the last cell; up from the
  // end, only in the first: the search walks past every other cell.
  for (bool down : {true, false}) {
    SCOPED_TRACE(down ? "down" : "up");
    const std::pair<int, int> at = down ? std::make_pair(2, 1) : std::make_pair(0, 0);
    Build({{{0, 1}, "没有"}, {{1, 2}, "猫的影子"}, {at, "一只猫"}});
    if (!down) Data().SetCaretAtItem(2, Data().GetOffsAfterItem(2));
    ASSERT_TRUE(Data().SearchText(down, false, ItemText("一只", false), false));
    EXPECT_EQ(Edited(), at);
    EXPECT_EQ(CellSelText(), ItemText("一只", false));
    EXPECT_FALSE(Data().SearchText(down, false, ItemText("狗", false), false));
  }
}

// A hit in a cell opens it in its editor with the hit selected, as a click
// would open it, so that what is typed next goes there; the next search
// goes on from the editor's selection, in the same cell first.
TEST_F(TableSearchTest, EachHitOpensItsCellAndTheNextSearchGoesOnFromThere) {
  TDVTableItemInfo& t = Build({{{0, 1}, "一猫"}, {{1, 2}, "猫的影子猫"}, {{2, 1}, "一只猫"}});
  const std::string cat = ItemText("猫", false);
  for (auto [row, col] : {std::pair{0, 1}, {1, 2}, {1, 2}, {2, 1}}) {
    ASSERT_TRUE(Data().SearchText(true, false, cat, false)) << row << "," << col;
    EXPECT_EQ(Edited(), std::make_pair(row, col));
    EXPECT_EQ(Data().GetChosenItem(), &t);
    EXPECT_EQ(CellSelText(), cat);
  }
  // The cell opened before is closed, its text back in it.
  EXPECT_EQ(t.GetCells(1, 2)->GetItemTextR(0), ItemText("猫的影子猫", false));
  EXPECT_FALSE(t.GetCells(0, 1)->SelectionExists(false, false));
  EXPECT_FALSE(Data().SearchText(true, false, cat, false));
  EXPECT_EQ(Edited(), std::make_pair(2, 1)) << "nothing found: the editor stays";
  // Up, the hit selected down is found again (the caret is after it), then
  // the one before it, in the cell before.
  for (auto [row, col] : {std::pair{2, 1}, {1, 2}}) {
    ASSERT_TRUE(Data().SearchText(false, false, cat, false));
    EXPECT_EQ(Edited(), std::make_pair(row, col));
  }
  Data().Deselect(nullptr, true);
  EXPECT_EQ(Data().GetChosenDVData(), nullptr);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));
}

TEST_F(TableSearchTest, AMatchCrossesTheItemsOfACellNotItsEdge) {
  TDVTableItemInfo& t = Build({{{0, 0}, "写出初稿"}, {{0, 1}, "abc"}});
  t.GetCells(0, 0)->AddNL("abc", kGbk, -1);
  Data().Format();
  ASSERT_TRUE(Data().SearchTextW(true, false, u"稿ab", false));
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  EXPECT_EQ(CellSelText(), ItemText("稿", false) + "ab");
  Data().Deselect(nullptr, true);
  Data().SetCaretAtItem(0, 1);
  EXPECT_FALSE(Data().SearchTextW(true, false, u"cab", false)) << "from one cell into the next";
}

// A hit in a table inside a cell opens the outer cell, then the inner one
// over the hit, so what is typed next replaces it there.
TEST_F(TableSearchTest, AHitInATableInsideACellOpensItsCellInsideTheOuterOne) {
  TDVTableItemInfo& t = Build({{{0, 0}, "外"}});
  TDVTableCellData& host = *t.GetCells(0, 0);
  auto made = std::make_unique<TDVTableItemInfo>(1, 2, &host);
  AddCellText(*made->GetCells(0, 1), "一只猫");
  made->ParaNo = 0;
  TDVTableItemInfo& inner = *made;
  host.AddItem("", std::move(made));
  Data().Format();
  ASSERT_TRUE(Data().SearchText(true, false, ItemText("猫", false), false));
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  int row = -1, col = -1;
  ASSERT_NE(inner.GetEditedCell(row, col), nullptr);
  EXPECT_EQ(std::make_pair(row, col), std::make_pair(0, 1));
  EXPECT_EQ(editor->GetTopLevelEditor(), inner.GetEditedCell(row, col));
  EXPECT_EQ(CellSelText(), ItemText("猫", false));
  ASSERT_TRUE(editor->InsertText(ItemText("狗", false)));
  EXPECT_EQ(inner.GetEditedCell(row, col)->EditData().GetItemTextR(0), ItemText("一只狗", false));
  // Both close, each handing its history out, while the editor is whole.
  Data().Deselect(nullptr, true);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));
  EXPECT_EQ(inner.GetCells(0, 1)->GetItemTextR(0), ItemText("一只狗", false));
}

}  // namespace
}  // namespace quillet::test
