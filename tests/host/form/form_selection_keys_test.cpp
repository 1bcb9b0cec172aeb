// Selecting with the keyboard in the main form, as a user does it: typed
// lines, a click into the second, then Shift with the arrows, Home, End or
// Ctrl (by words, also through a style change inside a word). The form's
// commands follow every caret move; the selection being made must survive
// them, and copy, delete, typing and bold then act on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <string>

#include "editing/control/editor.h"
#include "editing/table/table_test_util.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "host/form/main_form.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/fake_printer_device.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

class FormSelectionKeys : public testing::Test {
 public:
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(keys, key, mods); }

 protected:
  void SetUp() override {
    RegisterTableItem();
    form = std::make_unique<TMainForm>(nullptr, &printer);
    form->Widget()->resize(1000, 700);
    ASSERT_TRUE(test::ShowActive(form->Widget()));
    Editor().SetFocus();
    keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    QTest::keyClicks(keys, "first line here");
    QTest::keyClick(keys, Qt::Key_Return);
    QTest::keyClicks(keys, "second line here");
    // The caret ends the second line: its stops give where "second l" ends.
    TDVEditDVData& data = Editor().EditData();
    ASSERT_EQ(data.CharEnds.size(), 17u);
    const TDVDrawLineInfo& line = *data.DrawItems[data.CaretDrawItemNo];
    const QPoint at(data.CharEnds[8].X - data.GetHOffs(), line.Top + line.Height / 2 - data.GetVOffs());
    QTest::mouseClick(Editor().ClientWidget(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(data.GetOffsetInCurItem(), 9) << "the click put the caret after \"second l\"";
  }

  TDocViewEdit& Editor() const { return form->DVEditor(); }

  std::string Text() const {
    TMemoryStream stream;
    EXPECT_TRUE(Editor().SaveTextToStream("", stream, 0, {.TextOnly = true}));
    return stream.AsString();
  }
  // The text of the bold items.
  std::string BoldText() const {
    const TDVEditDVData& data = Editor().EditData();
    std::string bold;
    for (int i = 0; i < data.ItemCount(); ++i)
      if (const int32_t styleNo = data.GetItemStyle(i);
          styleNo >= 0 && (Editor().Style()->TextStyles()[styleNo].Style & fsBold))
        bold += data.GetItem(i)->IsUnicode() ? Utf16ToUtf8(DVU_Units(data.GetItemTextR(i))) : data.GetItemTextR(i);
    return bold;
  }

  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
  QWidget* keys = nullptr;
};

const std::string kTyped = "first line here\r\nsecond line here";

struct SelectCase {
  const char* name;
  std::function<void(FormSelectionKeys&)> keys;
  const char* selected;  // empty: the word step's, whatever its stop
};

void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class FormSelection : public FormSelectionKeys, public testing::WithParamInterface<SelectCase> {};

TEST_P(FormSelection, CopiesAndDeletesWhatTheKeysSelected) {
  const SelectCase& c = GetParam();
  c.keys(*this);
  ASSERT_TRUE(Editor().SelectionExists());
  const std::string selected = Editor().GetSelText();
  if (*c.selected) {
    EXPECT_EQ(selected, c.selected);
  }
  // The anchor stays where the click put it: the selection is the text
  // between it and the caret.
  const size_t anchor = kTyped.find("second l") + 8;
  size_t from = std::string::npos;
  if (kTyped.compare(anchor, selected.size(), selected) == 0) from = anchor;
  else if (selected.size() <= anchor && kTyped.compare(anchor - selected.size(), selected.size(), selected) == 0)
    from = anchor - selected.size();
  ASSERT_NE(from, std::string::npos) << selected;

  QApplication::clipboard()->clear();
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), selected) << "Ctrl+C";
  Key(Qt::Key_Delete);
  std::string rest = kTyped;
  rest.erase(from, selected.size());
  EXPECT_EQ(Text(), rest) << "Delete took the selection";
}

const SelectCase kSelectCases[] = {
    {"ShiftRightThrice", [](FormSelectionKeys& t) { for (int i = 0; i < 3; ++i) t.Key(Qt::Key_Right, Qt::ShiftModifier); }, "ine"},
    {"ShiftLeftTwice", [](FormSelectionKeys& t) { for (int i = 0; i < 2; ++i) t.Key(Qt::Key_Left, Qt::ShiftModifier); }, " l"},
    {"ShiftEnd", [](FormSelectionKeys& t) { t.Key(Qt::Key_End, Qt::ShiftModifier); }, "ine here"},
    {"ShiftHome", [](FormSelectionKeys& t) { t.Key(Qt::Key_Home, Qt::ShiftModifier); }, "second l"},
    {"ShiftUp", [](FormSelectionKeys& t) { t.Key(Qt::Key_Up, Qt::ShiftModifier); }, ""},
    {"CtrlShiftRight", [](FormSelectionKeys& t) { t.Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier); },
     "ine "},
    {"ShiftRightThenCtrlShiftRight",
     [](FormSelectionKeys& t) {
       t.Key(Qt::Key_Right, Qt::ShiftModifier);
       t.Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
     },
     "ine "},
    {"CtrlShiftLeftTwice",
     [](FormSelectionKeys& t) { for (int i = 0; i < 2; ++i) t.Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier); },
     "second l"},
};

INSTANTIATE_TEST_SUITE_P(Keys, FormSelection, testing::ValuesIn(kSelectCases),
                         [](const testing::TestParamInfo<SelectCase>& info) { return info.param.name; });

TEST_F(FormSelectionKeys, TypingReplacesAndBoldTakesTheSelection) {
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(BoldText(), "ine");
  EXPECT_EQ(Text(), kTyped);
  QTest::keyClicks(keys, "X");
  EXPECT_EQ(Text(), "first line here\r\nsecond lX here");
}

// A word typed partly in bold: Ctrl+Left goes to its start in one step,
// and Ctrl+Shift+Right selects all of it.
TEST_F(FormSelectionKeys, CtrlArrowsTakeAWordWithAStyleChangeWhole) {
  Key(Qt::Key_End);
  Key(Qt::Key_B, Qt::ControlModifier);
  QTest::keyClicks(keys, "xy");
  ASSERT_EQ(BoldText(), "xy");
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_FALSE(Editor().SelectionExists());
  Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Editor().GetSelText(), "herexy");
}

TEST_F(FormSelectionKeys, ShiftBackToTheAnchorSelectsNothingAndAPlainArrowDropsTheSelection) {
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_FALSE(Editor().SelectionExists());
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right);
  EXPECT_FALSE(Editor().SelectionExists());
  EXPECT_EQ(Editor().EditData().GetOffsetInCurItem(), 11);
}

}  // namespace
}  // namespace quillet::test
