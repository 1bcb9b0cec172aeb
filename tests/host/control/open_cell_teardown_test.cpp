// The control's document replaced, renewed or freed while the user types in
// a cell of a table inside a table cell, both cells open and typed in: the
// new document stands alone and the control goes cleanly.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "editing/edit_test_util.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_test_util.h"
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/main_form.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

class OpenCellTeardownTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTableItem();
    control = std::make_unique<TafxForm>();
    control->SetVisible(true);
    control->Widget()->resize(900, 600);
    control->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control->Widget()));
  }
  TDocViewEdit& Editor() const { return MainFormOf(*control).DVEditor(); }

  // "before", then a table whose cell holds "外" and a table holding
  // "内"; the outer cell is clicked and typed in, then the inner one.
  void TypeInTheNestedCell() {
    TDVEditDVData& data = Editor().EditData();
    LoadDoc(data, R"(P0 0"before")");
    auto outer = std::make_unique<TDVTableItemInfo>(1, 1, &data);
    TDVTableCellData& host = *outer->GetCells(0, 0);
    host.BestWidth = 200;
    AddCellText(host, "外");
    auto inner = std::make_unique<TDVTableItemInfo>(1, 1, &host);
    AddCellText(*inner->GetCells(0, 0), "内");
    inner->ParaNo = outer->ParaNo = 0;
    host.AddItem("", std::move(inner));
    TDVTableItemInfo& table = *outer;
    data.AddItem("", std::move(outer));
    Editor().Format();
    ClickCell(table, 0, 0, table.CellPadding + 2, table.CellPadding + 4);
    auto* cell = dynamic_cast<TDVTableInplaceEdit*>(Editor().InplaceTarget());
    ASSERT_NE(cell, nullptr) << "the click opened the outer cell";
    TypeKeys("P");
    TDVTableItemInfo* nested = TableIn(cell->EditData());
    ASSERT_NE(nested, nullptr);
    ClickCell(*nested, 0, 0);
    auto* inside = dynamic_cast<TDVTableInplaceEdit*>(Editor().InplaceTarget());
    ASSERT_TRUE(inside && inside != cell) << "the click opened the inner cell";
    TypeKeys("Q");
    ASSERT_EQ(inside->EditData().GetItemTextR(0), ItemText("内Q", false));
    ASSERT_GT(cell->EditData().UndoList->Count(), 0);
    ASSERT_GT(inside->EditData().UndoList->Count(), 0);
  }

  std::unique_ptr<TafxForm> control;
};

TEST_F(OpenCellTeardownTest, ANewDocumentReplacesTheOpenCells) {
  // What a host hands over, from a control of its own.
  QString replacement;
  {
    TafxForm other;
    LoadDoc(MainFormOf(other).DVEditor().EditData(), R"(P0 0"新的")");
    replacement = other.GetAsciiData();
  }
  struct Case {
    const char* name;
    std::function<void()> replace;
    std::string text;  // of the document that follows
  };
  const Case cases[] = {
      {"PutAsciiData", [&] { control->PutAsciiData(replacement); }, "新的"},
      {"FileNew",
       [&] {
         TScriptedCommonDialogs dialogs;
         TScopedCommonDialogs scope{dialogs};
         dialogs.Answers = {Button(IDNO)};  // not saved
         MainFormOf(*control).MenuItem("FileNew")->trigger();
         EXPECT_EQ(dialogs.Asked.size(), 1u);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(TypeInTheNestedCell());
    c.replace();
    EXPECT_EQ(Editor().InplaceTarget(), nullptr);
    std::string text;
    for (int i = 0; i < Editor().GetLineCount(); ++i) text += Editor().GetItemText(i);
    EXPECT_EQ(text, ItemText(c.text, false));
    EXPECT_EQ(Editor().UndoAction(), dvutNone) << "nothing of the old document to undo";
    // 撤消 is greyed before the user sees the window again.
    QEventLoop idle;
    QTimer::singleShot(50, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_FALSE(MainFormOf(*control).MenuItem("EditUndo")->isEnabled());
    // Typing goes on in the new document.
    Editor().SetFocus();
    TypeKeys("x");
    EXPECT_EQ(Editor().UndoAction(), dvutTyping);
  }
}

TEST_F(OpenCellTeardownTest, TheControlGoesWithTheCellsOpen) {
  ASSERT_NO_FATAL_FAILURE(TypeInTheNestedCell());
  control.reset();
}

}  // namespace
}  // namespace quillet::test
