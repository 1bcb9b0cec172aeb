// Tables through the real main form, as its user takes them: a table
// inserted from the menu and typed into with Tab between the cells; every
// command of the table menu from the menu, from its tool button and from
// the popup, with the caret in a cell, over a range of cells and over the
// whole table, nested tables included: each enabled exactly when it
// applies, the document checked after it and after undo; and what is saved
// reads back the same.
#include "host/form/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/controls/spin_edit.h"
#include "commands/dialogs/font_dialog.h"
#include "commands/dialogs/insert_table_dialog.h"
#include "commands/dialogs/integer_dialog.h"
#include "commands/dialogs/item_prop_dialog.h"
#include "commands/dialogs/split_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "engine/view/base_form.h"
#include "engine/style/style_sheet.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/scoped_env.h"
#include "support/table_clicks.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

// Answers the dialog of a Form the next command opens, once act filled
// its fields.
template <class Form>
TModalRunner Answer(std::function<void(Form&)> act, int result = mrOk) {
  return [act, result](TfrmDVBase& shown) {
    auto* form = dynamic_cast<Form*>(&shown);
    if (!form) {
      ADD_FAILURE() << "an unexpected dialog";
      return static_cast<int>(mrCancel);
    }
    // Shown while filled, as its controls expect; the window that was
    // active is again once it closes.
    QWidget* active = QApplication::activeWindow();
    shown.Dialog()->show();
    act(*form);
    shown.Dialog()->hide();
    if (active) {
      active->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(active));
    }
    return result;
  };
}

TModalRunner NoDialog() {
  return [](TfrmDVBase&) {
    ADD_FAILURE() << "no dialog was expected";
    return static_cast<int>(mrCancel);
  };
}

void SetSpin(TDVSpinEdit* spin, int value) { spin->SetValue(value); }

class FormTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.isValid());
    RegisterTableItem();
    form = std::make_unique<TMainForm>(nullptr, &printer);
    // Wide enough for every tool button to stand on its bar.
    form->Widget()->resize(1600, 800);
    ASSERT_TRUE(test::ShowActive(form->Widget()));
    Editor().SetFocus();
  }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  TDVEditDVData& Data() const { return Editor().EditData(); }
  TDVTableItemInfo* Table() const { return TableIn(Data()); }

  // "before", a 3 x 3 table of the cells a .. i, "after"; with nested, cell
  // a holds a 2 x 2 table of w, x, y, z after its text. Nothing to undo.
  TDVTableItemInfo& PlaceTable(bool nested = false) {
    Editor().Clear();
    Data().AddNL(ItemText("before", false), 0, 0);
    auto table = std::make_unique<TDVTableItemInfo>(3, 3, &Data());
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) AddCellText(*table->GetCells(r, c), std::string(1, static_cast<char>('a' + 3 * r + c)));
    if (nested) {
      auto inner = std::make_unique<TDVTableItemInfo>(2, 2, nullptr);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) AddCellText(*inner->GetCells(r, c), std::string(1, static_cast<char>('w' + 2 * r + c)));
      inner->ParaNo = 0;
      table->GetCells(0, 0)->AddItem("", std::move(inner));
    }
    // Ruled as the insert-table command rules its tables.
    table->BorderWidth = table->CellBorderWidth = 1;
    table->ParaNo = 0;
    TDVTableItemInfo& placed = *table;
    Data().AddItem("", std::move(table));
    Data().AddNL(ItemText("after", false), 0, 0);
    Editor().Format();
    Editor().ClearUndo();
    Editor().Modified = false;
    Editor().SetFocus();
    return placed;
  }

  // A table menu item as the open menu shows it.
  QAction* Item(const char* name) {
    emit form->Menu("TableMenu")->aboutToShow();
    return form->MenuItem(name);
  }
  bool Enabled(const char* name) { return Item(name)->isEnabled(); }
  void Menu(const char* name) {
    QAction* item = Item(name);
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
    QApplication::processEvents();
  }
  QWidget* ToolButton(const char* name) {
    const std::string button = std::string_view(name).starts_with("btn") ? name : std::string(name) + "Button";
    return form->Control(button);
  }
  void Button(const char* name) {
    QWidget* button = ToolButton(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  // The popup as a right click at (r, c) of t opens it; its item name run.
  void Popup(const TDVTableItemInfo& t, int r, int c, const char* name) {
    QWidget* client = nullptr;
    const QPoint at = CellPoint(t, r, c, client);
    QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, at);
    QWidget* under = client->childAt(at) ? client->childAt(at) : client;
    QContextMenuEvent request(QContextMenuEvent::Mouse, under->mapFrom(client, at), client->mapToGlobal(at));
    QApplication::sendEvent(under, &request);
    QMenu* popup = form->PopupMenu();
    ASSERT_TRUE(popup->isVisible());
    QAction* item = popup->findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    popup->hide();
    item->trigger();
    QApplication::processEvents();
  }
  void Undo() {
    form->MenuItem("EditUndo")->trigger();
    QApplication::processEvents();
  }

  QTemporaryDir settings;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
};

TEST_F(FormTablesTest, InsertedFromTheMenuTypedWithTabSavedAndReadBack) {
  Editor().Clear();
  Editor().Format();
  Editor().SetFocus();
  TypeKeys("top");
  {
    TScopedModalRunner runner(Answer<TfrmInsTable>([](TfrmInsTable& f) {
      SetSpin(f.seRows(), 3);
      SetSpin(f.seColumns(), 3);
    }));
    Menu("InsertTable");
  }
  TDVTableItemInfo* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Shape(*table), "_ _ _ | _ _ _ | _ _ _");
  ClickCell(*table, 0, 0);
  for (int i = 0; i < 9; ++i) {
    if (i > 0) Key(Qt::Key_Tab);
    TypeKeys(QString(QChar('a' + i)));
  }
  EXPECT_EQ(Shape(*table), "a b c | d e f | g h i");
  // Tab in the last cell goes nowhere.
  Key(Qt::Key_Tab);
  TypeKeys("!");
  EXPECT_EQ(Shape(*table), "a b c | d e f | g h i!");

  // A nested table in cell e, typed into too.
  ClickCell(*table, 1, 1);
  {
    TScopedModalRunner runner(Answer<TfrmInsTable>([](TfrmInsTable& f) {
      SetSpin(f.seRows(), 1);
      SetSpin(f.seColumns(), 2);
    }));
    Menu("InsertTable");
  }
  TCustomDocViewEdit* cell = Editor().InplaceTarget();
  ASSERT_NE(cell, nullptr);
  TDVTableItemInfo* inner = TableIn(cell->EditData());
  ASSERT_NE(inner, nullptr) << "the table went into the cell";
  ClickCell(*inner, 0, 0);
  TypeKeys("p");
  Key(Qt::Key_Tab);
  TypeKeys("q");
  EXPECT_EQ(Shape(*inner), "p q");

  QTemporaryDir dir;
  const std::string file = dir.filePath("tables.esf").toStdString();
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scope{dialogs};
  dialogs.Answers = {File(file)};
  form->MenuItem("FileSave")->trigger();
  EXPECT_FALSE(Editor().Modified) << "saved";
  const std::string saved = DumpTable(*Table());

  TMainForm reopened(nullptr, &printer);
  dialogs.Answers = {File(file)};
  reopened.MenuItem("FileOpen")->trigger();
  TDVTableItemInfo* read = TableIn(reopened.DVEditor().EditData());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(DumpTable(*read), saved);
  EXPECT_EQ(Shape(*read), "a b c | d e f | g h i!");
  const TDVTableItemInfo* readInner = TableIn(*read->GetCells(1, 1));
  ASSERT_NE(readInner, nullptr);
  EXPECT_EQ(Shape(*readInner), "p q");
}

enum TTarget { kCaret, kRange, kWhole };
constexpr const char* kTargetNames[] = {"caret in cell e", "cells a..e selected", "table selected"};

// Puts the target in place on t: the caret in cell (1, 1), cells (0, 0) to
// (1, 1) dragged over, or every cell through the select-table command.
class FormTableCommandsTest : public FormTablesTest {
 protected:
  void Target(TDVTableItemInfo& t, TTarget target) {
    switch (target) {
      case kCaret: ClickCell(t, 1, 1); break;
      case kRange: DragCells(t, 0, 0, 1, 1); break;
      case kWhole:
        ClickCell(t, 1, 1);
        Menu("SelectTable");
        break;
    }
  }
  // The cells the target covers in a 3 x 3 table.
  static bool Covered(TTarget target, int r, int c) {
    return target == kWhole || (target == kCaret ? r == 1 && c == 1 : r <= 1 && c <= 1);
  }
};

// What a command does to the table "a b c | d e f | g h i" for each target:
// nullptr: disabled; "grid:" the grid after it; "sel:" the selection after
// it, the grid unchanged; "gone": the table deleted; "valign" and "props":
// the covered cells' alignment, or padding and top border, set. Every
// change is one step that undo takes back.
struct TCommandCase {
  const char* item;
  std::array<const char*, 3> result;
};

const TCommandCase kCommandCases[] = {
    {"InsertRowAbove",
     {"grid:a b c | _ _ _ | d e f | g h i", "grid:_ _ _ | a b c | d e f | g h i",
      "grid:_ _ _ | a b c | d e f | g h i"}},
    {"InsertRowBelow",
     {"grid:a b c | d e f | _ _ _ | g h i", "grid:a b c | d e f | _ _ _ | g h i",
      "grid:a b c | d e f | g h i | _ _ _ | _ _ _"}},
    {"InsertColLeft",
     {"grid:a _ b c | d _ e f | g _ h i", "grid:_ a b c | _ d e f | _ g h i", "grid:_ a b c | _ d e f | _ g h i"}},
    {"InsertColRight",
     {"grid:a b _ c | d e _ f | g h _ i", "grid:a b _ c | d e _ f | g h _ i", "grid:a b c _ | d e f _ | g h i _"}},
    {"DeleteRows", {"grid:a b c | g h i", "grid:g h i", "gone"}},
    {"DeleteCols", {"grid:a c | d f | g i", "grid:c | f | i", "gone"}},
    {"DeleteTable", {"gone", "gone", "gone"}},
    {"MergeCells", {nullptr, "grid:abde:2x2 - c | - - f | g h i", "grid:abcdefghi"}},
    {"SplitCells",
     {"grid:a b:1x2 - c | d e _ f | g h:1x2 - i", "grid:abde:1x2 - c | _:1x2 - f | g h i", "grid:abcdefghi"}},
    {"SelectTable", {"sel:0,0+2,2", "sel:0,0+2,2", "sel:0,0+2,2"}},
    {"SelectRows", {"sel:1,0+0,2", "sel:0,0+1,2", "sel:0,0+2,2"}},
    {"SelectCols", {"sel:0,1+2,0", "sel:0,0+2,1", "sel:0,0+2,2"}},
    {"SelectCells", {"sel:1,1+0,0", nullptr, nullptr}},
    {"TableAlignTop", {"valign", "valign", "valign"}},
    {"TableAlignMiddle", {"valign", "valign", "valign"}},
    {"TableAlignBottom", {"valign", "valign", "valign"}},
    {"btnTableProperties", {"props", "props", "props"}},
};

// The dialog a command opens for a target, answered as a user would.
TModalRunner DialogFor(const std::string& item, TTarget target) {
  if (item == "SplitCells")
    return Answer<TfrmSplit>([target](TfrmSplit& f) {
      // A single cell into two columns; a range merged first into two rows;
      // the whole table merged into one cell.
      if (target != kCaret) f.cbMerge()->setChecked(true);
      SetSpin(f.seColumns(), target == kCaret ? 2 : 1);
      SetSpin(f.seRows(), target == kRange ? 2 : 1);
    });
  if (item == "InsertRowBelow" && target == kWhole)
    return Answer<TfrmInteger>([](TfrmInteger& f) { SetSpin(f.se(), 2); });
  if (item == "btnTableProperties")
    return Answer<TfrmDVItemProp>([](TfrmDVItemProp& f) {
      f.pc()->setCurrentIndex(TfrmDVItemProp::pgTable);
      SetSpin(f.seCellPadding(), 9);
      f.pc()->setCurrentIndex(TfrmDVItemProp::pgCells);
      // The top border of the selected cells off.
      f.BorderButton(TfrmDVItemProp::sdTop)->click();
    });
  return NoDialog();
}

TDVCellVAlign AlignOf(const std::string& item) {
  return item == "TableAlignTop" ? dvcTop : item == "TableAlignMiddle" ? dvcMiddle : dvcBottom;
}

TEST_F(FormTableCommandsTest, EachCommandForEachTargetFromTheMenuAndItsButton) {
  const std::string original = "a b c | d e f | g h i";
  for (const TCommandCase& c : kCommandCases) {
    const std::string item = c.item;
    for (TTarget target : {kCaret, kRange, kWhole}) {
      const char* expected = c.result[target];
      for (bool button : {false, true}) {
        if (button && !ToolButton(c.item)) continue;
        SCOPED_TRACE(item + ", " + kTargetNames[target] + (button ? ", tool button" : ", menu"));
        TDVTableItemInfo& t = PlaceTable();
        Target(t, target);
        ASSERT_EQ(Enabled(c.item), expected != nullptr);
        if (button) {
          EXPECT_EQ(ToolButton(c.item)->isEnabled(), expected != nullptr);
        }
        if (!expected) continue;
        const int undoBefore = Data().UndoList->Count();
        {
          TScopedModalRunner runner(DialogFor(item, target));
          if (button)
            Button(c.item);
          else
            Menu(c.item);
        }
        const std::string result = expected;
        TDVTableItemInfo* now = Table();
        if (result == "gone") {
          EXPECT_EQ(now, nullptr);
          EXPECT_EQ(Data().GetItemTextR(0), "before");
          EXPECT_EQ(Data().GetItemTextR(Data().ItemCount() - 1), "after");
        } else {
          ASSERT_EQ(now, &t);
        }
        if (result.starts_with("grid:")) {
          EXPECT_EQ(Shape(t), result.substr(5));
        }
        if (result.starts_with("sel:")) {
          EXPECT_EQ(Sel(t), result.substr(4));
          EXPECT_EQ(Shape(t), original);
          int row = -1, col = -1;
          EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
          continue;
        }
        if (result == "valign" || result == "props") {
          for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
              const TDVTableCellData& cell = *t.GetCells(r, col);
              const bool covered = Covered(target, r, col);
              if (result == "valign") {
                EXPECT_EQ(cell.VAlign == AlignOf(item), covered) << r << "," << col;
              } else {
                EXPECT_EQ(cell.VisibleBorders.Top, !covered) << r << "," << col;
              }
            }
        }
        if (result == "props") {
          EXPECT_EQ(t.CellPadding, 9);
        }
        EXPECT_TRUE(Editor().Modified);
        EXPECT_EQ(Data().UndoList->Count(), undoBefore + 1) << "one step";
        Undo();
        ASSERT_EQ(Table(), &t);
        EXPECT_EQ(Shape(t), original) << "after undo";
        EXPECT_EQ(t.CellPadding, 1);
        for (int r = 0; r < 3; ++r)
          for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(t.GetCells(r, col)->VAlign, dvcVDefault);
            EXPECT_TRUE(t.GetCells(r, col)->VisibleBorders.Top);
          }
      }
    }
  }
}

// Deleting rows or columns leaves the caret in the table, at the start of
// the cell that took the place of the deleted band's first cell: typing
// goes on there.
TEST_F(FormTableCommandsTest, AfterDeletingRowsOrColumnsTheCaretIsInTheTable) {
  struct Case {
    const char* item;
    TTarget target;
    int row, col;  // of the cell then open
    const char* grid;  // after typing Z
  } cases[] = {
      {"DeleteRows", kCaret, 1, 0, "a b c | Zg h i"},
      {"DeleteRows", kRange, 0, 0, "Zg h i"},
      {"DeleteCols", kCaret, 0, 1, "a Zc | d f | g i"},
      {"DeleteCols", kRange, 0, 0, "Zc | f | i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + ", " + kTargetNames[c.target]);
    TDVTableItemInfo& t = PlaceTable();
    Target(t, c.target);
    Menu(c.item);
    int row = -1, col = -1;
    ASSERT_NE(t.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.row, c.col));
    EXPECT_EQ(Data().FPartialSelectedItem, nullptr);
    TypeKeys("Z");
    EXPECT_EQ(Shape(t), c.grid);
  }
}

// Alt and the menu's letter give the menu bar the keys; the table menu
// still offers and runs the commands for the cell the caret is in.
TEST_F(FormTableCommandsTest, TheMenuOpenedFromTheKeyboardActsOnTheCell) {
  TDVTableItemInfo& t = PlaceTable();
  ClickCell(t, 1, 1);
  Key(Qt::Key_A, Qt::AltModifier);
  QMenu* menu = form->Menu("TableMenu");
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
  EXPECT_TRUE(form->MenuItem("InsertRowBelow")->isEnabled());
  EXPECT_FALSE(form->MenuItem("MergeCells")->isEnabled());
  // Down to "在下方插入行", then Enter.
  QAction* below = form->MenuItem("InsertRowBelow");
  for (int i = 0; i < 30 && menu->activeAction() != below; ++i) QTest::keyClick(menu, Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), below);
  QTest::keyClick(menu, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Shape(t), "a b c | d e f | _ _ _ | g h i");
}

// The page moves when the window's width changes: an open cell's editor
// stays over its cell.
TEST_F(FormTablesTest, AnOpenCellStaysOverItsCellWhenThePageMoves) {
  TDVTableItemInfo& t = PlaceTable();
  ClickCell(t, 1, 1);
  TCustomDocViewEdit* cell = Editor().InplaceTarget();
  ASSERT_NE(cell, nullptr);
  for (int width : {1200, 1500}) {
    form->Widget()->resize(width, 800);
    QApplication::processEvents();
    QWidget* client = nullptr;
    const QPoint corner = CellPoint(t, 1, 1, client, 0, 0);
    EXPECT_EQ(cell->Widget()->geometry().topLeft(), client->mapTo(cell->Widget()->parentWidget(), corner))
        << width;
  }
}

// A row added from the menu, its dialog closed by Enter, then a click into
// the new row's first cell and Chinese typed at once: every character lands
// there, the cell that was open keeps its one paragraph, a new cell never
// holds more than one line and the new row is as high as the others.
TEST_F(FormTablesTest, ANewRowTakesWhatIsTypedAtOnceInTheCellClicked) {
  TDVTableItemInfo& t = PlaceTable();
  ClickCell(t, 2, 1);
  ASSERT_NE(Editor().InplaceTarget(), nullptr);
  {
    TScopedModalRunner runner(Answer<TfrmInteger>([](TfrmInteger& f) {
      QWidget* focus = f.Dialog()->focusWidget();
      QTest::keyClick(focus ? focus : f.Dialog(), Qt::Key_Return);
    }));
    Menu("InsertRowBelow");
  }
  ASSERT_EQ(t.Rows.Count(), 4);
  ClickCell(t, 3, 0);
  TCustomDocViewEdit* cell = Editor().InplaceTarget();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(DescribeDoc(cell->EditData()), "P0 0\"\"");
  TypeUnnamed(QApplication::focusWidget(), QString::fromUtf8("插入"));
  QApplication::processEvents();
  EXPECT_EQ(Shape(t), "a b c | d e f | g h i | " + ItemText("插入", false) + " _ _");
  EXPECT_EQ(cell->EditData().ItemCount(), 1);
  EXPECT_EQ(t.GetCells(3, 0)->Height, t.GetCells(2, 0)->Height);
  ClickCell(t, 3, 1);
  EXPECT_EQ(Shape(t), "a b c | d e f | g h i | " + ItemText("插入", false) + " _ _");
  EXPECT_EQ(t.GetCells(2, 1)->ItemCount(), 1);
  EXPECT_LE(t.GetCells(3, 0)->ItemCount(), 1);
  EXPECT_EQ(t.GetCells(3, 1)->Height, t.GetCells(2, 1)->Height);
}

// The first row of the box with dark ink, borders left out; -1 for none.
int FirstInkRow(const QImage& image) {
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = 4; x < image.width() - 4; ++x)
      if (qGray(image.pixel(x, y)) < 128) return y;
  return -1;
}

// Typing that wraps in an open cell grows its row: the cell's first line
// stays where the closed cell draws it, not shifted up under the border.
TEST_F(FormTablesTest, AnOpenCellThatGrowsDrawsItsFirstLineWhereTheClosedCellDoes) {
  TDVTableItemInfo& t = PlaceTable();
  ClickCell(t, 1, 1);
  TCustomDocViewEdit* cell = Editor().InplaceTarget();
  ASSERT_NE(cell, nullptr);
  Key(Qt::Key_End);
  TypeKeys(QString("wrapping words ").repeated(30));
  const TDVEditDVData& typed = cell->EditData();
  ASSERT_GT(typed.DrawItems[typed.DrawItems.Count() - 1]->Top, typed.DrawItems[0]->Top) << "nothing wrapped";
  QWidget* client = nullptr;
  const TDVTableCellData& box = *t.GetCells(1, 1);
  const QRect area(CellPoint(t, 1, 1, client, 0, 0), QSize(box.Width, box.Height));
  const QImage open = client->grab(area).toImage();
  // A click in the text above the table closes the cell.
  int32_t left = 0, top = 0;
  ASSERT_TRUE(Data().GetItemCoords(0, left, top));
  QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(left + 2, top + 4 - Data().GetVOffs()));
  QApplication::processEvents();
  ASSERT_EQ(Editor().InplaceTarget(), nullptr);
  const QImage closed = client->grab(area).toImage();
  ASSERT_GE(FirstInkRow(closed), 0);
  EXPECT_EQ(FirstInkRow(open), FirstInkRow(closed));
}

// A size chosen in the tool bar's box with the caret in a cell gives the
// focus back to the cell: its caret is drawn, and what is typed goes there.
TEST_F(FormTablesTest, AfterTheToolBarsSizeBoxTheOpenCellHasTheFocus) {
  TDVTableItemInfo& t = PlaceTable();
  ClickCell(t, 1, 1);
  TCustomDocViewEdit* cell = Editor().InplaceTarget();
  ASSERT_NE(cell, nullptr);
  auto* size = static_cast<QComboBox*>(form->Control("cbFontSize"));
  size->setFocus();
  ASSERT_FALSE(cell->Focused());
  size->lineEdit()->selectAll();
  QTest::keyClicks(size->lineEdit(), QStringLiteral("14"));
  QTest::keyClick(size->lineEdit(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(cell->Focused());
  EXPECT_TRUE(cell->CaretVisible());
  EXPECT_FALSE(Editor().CaretVisible());
  TypeKeys(QStringLiteral("Q"));
  EXPECT_NE(Grid(t).find('Q'), std::string::npos) << Grid(t);
}

// The formatting commands over selected cells: Ctrl+B makes a selected
// cell bold, and the font dialog gathers what the selected cells' text has
// in common, a bold cell beside a plain one leaving bold open.
TEST_F(FormTablesTest, FormattingCommandsSeeTheSelectedCells) {
  TDVTableItemInfo& t = PlaceTable();
  ClickCell(t, 1, 1);
  Menu("SelectCells");
  Key(Qt::Key_B, Qt::ControlModifier);
  const auto bold = [&](int r, int c) {
    return (form->DVStyle().TextStyles()[t.GetCells(r, c)->GetItemStyle(0)].Style & fsBold) != 0;
  };
  EXPECT_TRUE(bold(1, 1));
  EXPECT_FALSE(bold(1, 0));
  DragCells(t, 1, 0, 1, 1);
  bool asked = false;
  TScopedModalRunner runner(Answer<TfrmDVFont>(
      [&](TfrmDVFont& f) {
        asked = true;
        const TFontDialogValues values = f.GetValues();
        EXPECT_FALSE(values.Bold.Defined) << "a bold cell and a plain one";
        EXPECT_TRUE(values.Size.Defined);
        EXPECT_EQ(values.Size.Value, form->DVStyle().TextStyles()[0].Size);
      },
      mrCancel));
  form->MenuItem("FontAdvance")->trigger();
  EXPECT_TRUE(asked);
}

TEST_F(FormTableCommandsTest, AlignmentButtonsShowTheCoveredCellsAlignment) {
  TDVTableItemInfo& t = PlaceTable();
  ClickCell(t, 1, 1);
  Menu("TableAlignBottom");
  ClickCell(t, 1, 1);
  EXPECT_TRUE(Item("TableAlignBottom")->isChecked());
  EXPECT_TRUE(static_cast<QToolButton*>(ToolButton("TableAlignBottom"))->isChecked());
  EXPECT_FALSE(Item("TableAlignTop")->isChecked());
  // Over cells of mixed alignments, none is down.
  DragCells(t, 1, 0, 1, 1);
  EXPECT_FALSE(Item("TableAlignBottom")->isChecked());
  EXPECT_FALSE(static_cast<QToolButton*>(ToolButton("TableAlignBottom"))->isChecked());
}

TEST_F(FormTableCommandsTest, InsertTableAndTheGridFollowTheirOwnRules) {
  TDVTableItemInfo& t = PlaceTable();
  // Outside any table only inserting a table and the grid lines apply.
  Editor().SetSelectionBounds(0, 1, 0, 1);
  QApplication::processEvents();
  for (const TCommandCase& c : kCommandCases) EXPECT_FALSE(Enabled(c.item)) << c.item;
  EXPECT_TRUE(Enabled("InsertTable"));
  // Over selected cells a table cannot go in; in a cell it can.
  DragCells(t, 0, 0, 1, 1);
  EXPECT_FALSE(Enabled("InsertTable"));
  ClickCell(t, 1, 1);
  EXPECT_TRUE(Enabled("InsertTable"));
  // The grid lines go off and on again from the menu and the button, whatever the target.
  const TPenStyle shown = DocViewTableGridStyle;
  ASSERT_NE(shown, psClear);
  Menu("btnGridLines");
  EXPECT_EQ(DocViewTableGridStyle, psClear);
  EXPECT_FALSE(Item("btnGridLines")->isChecked());
  Button("btnGridLines");
  EXPECT_EQ(DocViewTableGridStyle, shown);
  EXPECT_TRUE(Item("btnGridLines")->isChecked());
}

TEST_F(FormTableCommandsTest, ThePopupsTablePropertiesActsOnEachTarget) {
  for (TTarget target : {kCaret, kRange, kWhole}) {
    SCOPED_TRACE(kTargetNames[target]);
    TDVTableItemInfo& t = PlaceTable();
    Target(t, target);
    TScopedModalRunner runner(DialogFor("btnTableProperties", target));
    Popup(t, 1, 1, "pmTableProperties");
    EXPECT_EQ(t.CellPadding, 9);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(t.GetCells(r, c)->VisibleBorders.Top, !Covered(target, r, c));
    }
  }
}

// A table in cell a: with the caret in one of its cells, over two of its
// cells and over all of it, the commands act on it and leave the outer
// table as it was.
TEST_F(FormTableCommandsTest, NestedTablesTakeTheCommands) {
  struct Case {
    const char* item;
    TTarget target;
    const char* grid;  // of the nested table; nullptr: it is gone
  } cases[] = {
      {"InsertRowBelow", kCaret, "w x | _ _ | y z"},
      {"DeleteCols", kCaret, "x | z"},
      {"MergeCells", kRange, "wx:1x2 - | y z"},
      {"InsertColLeft", kRange, "_ w x | _ y z"},
      {"DeleteRows", kWhole, nullptr},
      {"TableAlignMiddle", kWhole, "w x | y z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + ", " + kTargetNames[c.target]);
    TDVTableItemInfo& outer = PlaceTable(true);
    // Into cell a by its text, then into the nested table's cell (0, 0).
    ClickCell(outer, 0, 0, 6, outer.CellPadding + 4);
    TCustomDocViewEdit* cell = Editor().InplaceTarget();
    ASSERT_NE(cell, nullptr);
    TDVTableItemInfo* inner = TableIn(cell->EditData());
    ASSERT_NE(inner, nullptr);
    switch (c.target) {
      case kCaret: ClickCell(*inner, 0, 0); break;
      case kRange: DragCells(*inner, 0, 0, 0, 1); break;
      case kWhole:
        ClickCell(*inner, 0, 0);
        Menu("SelectTable");
        EXPECT_EQ(Sel(*inner), "0,0+1,1");
        break;
    }
    {
      TScopedModalRunner runner(NoDialog());
      Menu(c.item);
    }
    EXPECT_EQ(Shape(outer), "a b c | d e f | g h i");
    ASSERT_EQ(outer.Rows.Count(), 3);
    int row = -1, col = -1;
    const TDVTableInplaceEdit* open = outer.GetEditedCell(row, col);
    TDVTableItemInfo* now =
        TableIn(open ? static_cast<const TCustomDVData&>(open->EditData()) : *outer.GetCells(0, 0));
    if (!c.grid) {
      EXPECT_EQ(now, nullptr);
      continue;
    }
    ASSERT_EQ(now, inner);
    EXPECT_EQ(Shape(*inner), c.grid);
    if (std::string(c.item) == "TableAlignMiddle") {
      for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < 2; ++col) EXPECT_EQ(inner->GetCells(r, col)->VAlign, dvcMiddle);
      }
    }
    Undo();
    EXPECT_EQ(Shape(*inner), "w x | y z") << "after undo";
  }
}

// A drag from a cell merged over two columns down to the cell under its
// first column selects both columns: the cell under the second is lit as
// well, and 合并单元格 merges the four.
TEST_F(FormTableCommandsTest, ADragFromAMergedCellTakesItsWholeWidth) {
  TDVTableItemInfo& t = PlaceTable();
  ASSERT_TRUE(t.MergeCells(0, 0, 1, 2, true));
  Editor().ClearUndo();
  ASSERT_EQ(Shape(t), "ab:1x2 - c | d e f | g h i");
  DragCells(t, 0, 0, 1, 0);
  EXPECT_TRUE(t.IsCellSelected(1, 1));
  EXPECT_FALSE(t.IsCellSelected(1, 2));
  // On screen: a corner of e is filled as d's, unlike f's.
  const auto pixel = [&](int r, int c) {
    const TDVTableCellData& cell = *t.GetCells(r, c);
    QWidget* client = nullptr;
    const QPoint at = CellPoint(t, r, c, client, cell.Width - 3, cell.Height - 3);
    return client->grab().toImage().pixel(at);
  };
  EXPECT_EQ(pixel(1, 1), pixel(1, 0));
  EXPECT_NE(pixel(1, 2), pixel(1, 0));
  ASSERT_TRUE(Enabled("MergeCells"));
  Menu("MergeCells");
  EXPECT_EQ(Shape(t), "abde:2x2 - c | - - f | g h i");
}

// A table pasted from RTF without spacing has its borders glued (-1): the
// table properties dialog shows it, OK keeps it, the table is laid out as
// before, and the saved file reads back glued.
TEST_F(FormTablesTest, AGluedTableKeepsItsSpacingThroughTheDialogAndTheFile) {
  InstallRTFReader();  // as the library's start-up does
  Editor().Clear();
  Editor().Format();
  Editor().SetFocus();
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
  const std::string border = "\\brdrs\\brdrw15";
  for (const char* row : {"a\\cell b\\cell", "c\\cell d\\cell"}) {
    rtf += "\\trowd\\trbrdrt\\brdrs\\brdrw30\\trbrdrl\\brdrs\\brdrw30\\trbrdrb\\brdrs\\brdrw30"
           "\\trbrdrr\\brdrs\\brdrw30";
    for (int x : {1500, 3000})
      rtf += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border +
             "\\cellx" + std::to_string(x);
    rtf += std::string("\\pard\\intbl ") + row + "\\row";
  }
  rtf += "\\pard\\par}";
  Clipboard().Clear();
  Clipboard().SetAsHandle(RegisterClipboardFormat("Rich Text Format"), rtf);
  form->MenuItem("EditPaste")->trigger();
  QApplication::processEvents();
  TDVTableItemInfo* t = Table();
  ASSERT_NE(t, nullptr);
  const auto spacings = [](const TDVTableItemInfo& table) {
    return std::vector<int32_t>{table.CellHSpacing, table.CellVSpacing, table.BorderHSpacing, table.BorderVSpacing};
  };
  const std::vector<int32_t> glued{-1, -1, -1, -1};
  ASSERT_EQ(spacings(*t), glued);
  ASSERT_GT(t->CellBorderWidth, 0);
  const auto places = [](const TDVTableItemInfo& table) {
    std::vector<int32_t> out{table.GetWidth(), table.GetHeight()};
    for (int r = 0; r < table.Rows.Count(); ++r)
      for (int c = 0; c < table.Rows.GetColCount(); ++c) {
        const TDVTableCellData& cell = *table.GetCells(r, c);
        out.insert(out.end(), {cell.Left, cell.Top, cell.Width, cell.Height});
      }
    return out;
  };
  const std::vector<int32_t> laidOut = places(*t);
  ClickCell(*t, 0, 0);
  {
    TScopedModalRunner runner(Answer<TfrmDVItemProp>([](TfrmDVItemProp& f) {
      f.pc()->setCurrentIndex(TfrmDVItemProp::pgTable);
      EXPECT_FALSE(f.seCellSpacing()->Indeterminate());
      EXPECT_EQ(f.seCellSpacing()->AsInteger(), -1);
    }));
    Menu("btnTableProperties");
  }
  EXPECT_EQ(spacings(*t), glued);
  EXPECT_EQ(places(*t), laidOut);

  QTemporaryDir dir;
  const std::string file = dir.filePath("glued.esf").toStdString();
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scope{dialogs};
  dialogs.Answers = {File(file)};
  form->MenuItem("FileSave")->trigger();
  TMainForm reopened(nullptr, &printer);
  dialogs.Answers = {File(file)};
  reopened.MenuItem("FileOpen")->trigger();
  const TDVTableItemInfo* read = TableIn(reopened.DVEditor().EditData());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(spacings(*read), glued);
}

}  // namespace
}  // namespace quillet::test
