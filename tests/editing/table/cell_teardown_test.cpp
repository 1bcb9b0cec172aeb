// The document going while cell editors are open inside each other, each
// with history of its own: the editors close as it goes, their histories
// with them, and nothing reaches an editor or document already gone.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_test_util.h"
#include "platform/core/stream.h"
#include "support/shown_window.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

class CellTeardownTest : public TableEditTest {
 protected:
  // A table whose cell holds "外", "甲" and a table whose cell holds "内",
  // "乙". Each cell is opened in turn, the outer one first, typed in at its
  // start and its second paragraph joined to the first, which deletes "甲"
  // and "乙": the two items are held by the editors' undo records.
  void OpenNestedWithHistory() {
    auto t = MakeTable(1, 1);
    TDVTableCellData& host = *t->GetCells(0, 0);
    AddCellText(host, "外");
    AddCellText(host, "甲");
    auto inner = std::make_unique<TDVTableItemInfo>(1, 1, &host);
    AddCellText(*inner->GetCells(0, 0), "内");
    AddCellText(*inner->GetCells(0, 0), "乙");
    inner->ParaNo = 0;
    host.AddItem("", std::move(inner));
    TDVTableItemInfo& outer = PlaceInEditor(std::move(t));
    outer.CreateInplace(0, 0, 0, TInplaceCaret::AtStart, TOnCellEditing::Skip);
    auto* cell = dynamic_cast<TDVTableInplaceEdit*>(editor->InplaceTarget());
    ASSERT_NE(cell, nullptr);
    QTest::keyClicks(cell->ClientWidget(), "ab");
    DeleteSecondParagraph(cell->EditData());
    ASSERT_EQ(cell->EditData().GetItemTextR(0), ItemText("ab外", false));
    ASSERT_EQ(DescribeDoc(cell->EditData()).find("甲"), std::string::npos);
    TDVTableItemInfo* nestedTable = TableIn(cell->EditData());
    ASSERT_NE(nestedTable, nullptr);
    nestedTable->CreateInplace(nestedTable->GetMyItemNo(), 0, 0, TInplaceCaret::AtStart, TOnCellEditing::Skip);
    auto* nested = dynamic_cast<TDVTableInplaceEdit*>(editor->InplaceTarget());
    ASSERT_TRUE(nested && nested != cell);
    QTest::keyClicks(nested->ClientWidget(), "cd");
    DeleteSecondParagraph(nested->EditData());
    ASSERT_EQ(DescribeDoc(nested->EditData()), "P0 0\"cd内\"");
  }
  void DeleteSecondParagraph(TDVEditDVData& cellData) {
    cellData.SetSelectionBounds(0, cellData.GetOffsAfterItem(0), 1, cellData.GetOffsAfterItem(1));
    ASSERT_TRUE(editor->DeleteSelection());
  }
  // Texts of the items announced as destroyed from now on.
  void HearDestroyedItems() {
    editor->OnItemAction = [this](TCustomDocView&, TDVItemAction action, TCustomDVItemInfo*, std::string& text,
                                  TCustomDVData*) {
      if (action == dviaDestroying) destroyed.push_back(text);
    };
  }
  int TimesDestroyed(const std::string& utf8) const {
    return static_cast<int>(std::count(destroyed.begin(), destroyed.end(), ItemText(utf8, false)));
  }

  std::vector<std::string> destroyed;
};

TEST_F(CellTeardownTest, ClearingOrLoadingClosesTheNestedCellsAndTheirHistory) {
  TDocViewEdit other;
  other.SetStyle(&sheet);
  LoadDoc(other.EditData(), R"(P0 0"新")");
  TMemoryStream saved;
  ASSERT_TRUE(other.SaveDVFToStream(saved, false));
  struct Case {
    const char* name;
    std::function<void()> replace;
    std::string doc;
  };
  const Case cases[] = {
      {"Clear", [&] { Data().Clear(); }, ""},
      {"LoadDVFFromStream",
       [&] {
         saved.SetPosition(0);
         ASSERT_TRUE(editor->LoadDVFFromStream(saved));
       },
       R"(P0 0"新")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenNestedWithHistory());
    destroyed.clear();
    HearDestroyedItems();
    c.replace();
    EXPECT_EQ(editor->GetInplaceEditor(), nullptr);
    EXPECT_EQ(Doc(), c.doc);
    EXPECT_EQ(Data().UndoList->Count() + Data().RedoList->Count(), 0);
    // The items the records held go once, announced like any other.
    EXPECT_EQ(TimesDestroyed("甲"), 1);
    EXPECT_EQ(TimesDestroyed("乙"), 1);
  }
}

// The editor freed with the cells open: they close while it is still an
// editor, as part of a document that goes, telling the host nothing.
TEST_F(CellTeardownTest, DestroyingTheEditorClosesTheNestedCellsFirst) {
  ASSERT_TRUE(ShowActive(editor->Widget()));
  ASSERT_NO_FATAL_FAILURE(OpenNestedWithHistory());
  ASSERT_TRUE(editor->InplaceTarget()->ContainsFocus());
  HearDestroyedItems();
  int heard = 0;
  editor->OnChange = [&](TCustomDocView&) { ++heard; };
  editor->OnSelect = [&](TCustomDocView&) { ++heard; };
  editor->OnCaretMove = [&](TCustomDocView&) { ++heard; };
  editor->OnCurTextStyleChanged = [&](TCustomDocView&) { ++heard; };
  editor->OnCurParaStyleChanged = [&](TCustomDocView&) { ++heard; };
  editor.reset();
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(TimesDestroyed("甲"), 1);
  EXPECT_EQ(TimesDestroyed("乙"), 1);
}

}  // namespace
}  // namespace quillet::test
