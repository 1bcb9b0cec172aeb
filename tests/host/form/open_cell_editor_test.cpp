// An open table cell is where the user edits: the form's edit items, its
// popup and buttons, the protection dialog, the fill colour, the clipboard
// and the host's read-only switch all act on the cell editor, not on the
// document around it. Driven through the host's control and its form.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "commands/dialogs/fill_color_dialog.h"
#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "engine/style/style_sheet.h"
#include "engine/view/base_form.h"
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/main_form.h"
#include "platform/ui/clipboard.h"
#include "support/scoped_env.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

class OpenCellEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.isValid());
    RegisterTableItem();
    control = std::make_unique<TafxForm>();
    control->SetVisible(true);
    // Wide enough for every tool button to stand on its bar.
    control->Widget()->resize(1600, 800);
    control->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control->Widget()));
  }
  TMainForm& Form() const { return MainFormOf(*control); }
  TDocViewEdit& Editor() const { return Form().DVEditor(); }

  // "before" (in text style bodyStyle), a 2 x 2 table of alpha (in
  // cellStyle), beta / gamma, delta, "after".
  TDVTableItemInfo& PlaceTable(int32_t cellStyle = 0, int32_t bodyStyle = 0) {
    TDVEditDVData& data = Editor().EditData();
    Editor().Clear();
    data.AddNL(ItemText("before", false), bodyStyle, 0);
    auto table = std::make_unique<TDVTableItemInfo>(2, 2, &data);
    const char* texts[] = {"alpha", "beta", "gamma", "delta"};
    for (int i = 0; i < 4; ++i) table->GetCells(i / 2, i % 2)->AddNL(ItemText(texts[i], false), i ? 0 : cellStyle, 0);
    table->BorderWidth = table->CellBorderWidth = 1;
    table->ParaNo = 0;
    TDVTableItemInfo& placed = *table;
    data.AddItem("", std::move(table));
    data.AddNL(ItemText("after", false), 0, 0);
    Editor().Format();
    Editor().ClearUndo();
    Editor().SetFocus();
    return placed;
  }
  // A style of the document's own after the form's: a copy of style 0 as
  // change makes it.
  int32_t AddStyle(const std::function<void(TFontInfo&)>& change) {
    TFontInfos& styles = Form().DVStyle().TextStyles();
    TFontInfo& style = styles.Add();
    style.Assign(styles[0]);
    style.StyleName = "Own";
    change(style);
    return styles.Count() - 1;
  }
  // A click on the first letters of cell (r, c): its editor, open.
  TDVTableInplaceEdit* OpenCell(const TDVTableItemInfo& t, int r, int c) {
    ClickCell(t, r, c, t.CellPadding + 2, t.CellPadding + 4);
    return dynamic_cast<TDVTableInplaceEdit*>(Editor().InplaceTarget());
  }
  // The cell's text selected with the keys.
  static void SelectWithKeys() {
    Key(Qt::Key_Home);
    Key(Qt::Key_End, Qt::ShiftModifier);
  }
  // A drag along the cell's first line, from before its first letter to past its end.
  static void SelectWithMouse(TDVTableInplaceEdit& cell) {
    QWidget* client = cell.ClientWidget();
    const int y = cell.TopMargin + 4;
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, QPoint(cell.LeftMargin, y));
    QTest::mouseMove(client, QPoint(client->width() / 2, y));
    QTest::mouseMove(client, QPoint(client->width() - 2, y));
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, QPoint(client->width() - 2, y));
    QApplication::processEvents();
  }

  // An edit menu item as the open menu shows it.
  QAction* EditItem(const char* name) {
    emit Form().Menu("EditMenu")->aboutToShow();
    return Form().MenuItem(name);
  }
  // The popup's items as a right click on the cell's first letters shows them.
  QMenu* Popup(const TDVTableItemInfo& t, int r, int c) {
    QWidget* client = nullptr;
    const QPoint at = CellPoint(t, r, c, client, t.CellPadding + 2, t.CellPadding + 4);
    QWidget* under = client->childAt(at) ? client->childAt(at) : client;
    QTest::mouseClick(under, Qt::RightButton, Qt::NoModifier, under->mapFrom(client, at));
    QContextMenuEvent request(QContextMenuEvent::Mouse, under->mapFrom(client, at), client->mapToGlobal(at));
    QApplication::sendEvent(under, &request);
    QMenu* popup = Form().PopupMenu();
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    // The keys go back where they were.
    control->Widget()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(control->Widget()));
    return popup;
  }
  bool ButtonEnabled(const char* name) {
    QWidget* button = Form().Control(std::string(name) + "Button");
    EXPECT_NE(button, nullptr) << name;
    return button && button->isVisible() && button->isEnabled();
  }
  void ClickButton(const char* name) {
    ASSERT_TRUE(ButtonEnabled(name)) << name;
    QTest::mouseClick(Form().Control(std::string(name) + "Button"), Qt::LeftButton);
    QApplication::processEvents();
  }
  static std::string CellText(const TDVTableInplaceEdit& cell) {
    std::string text;
    for (int i = 0; i < cell.EditData().ItemCount(); ++i) text += cell.EditData().GetItemTextR(i);
    return text;
  }
  static std::string ClipboardText() {
    return Clipboard().GetAsHandle(CF_TEXT).value_or("");
  }

  QTemporaryDir settings;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  std::unique_ptr<TafxForm> control;
};

// Text selected in a cell, by keys or by mouse, enables 复制, 剪切 and 删除
// in the menu, in the popup and on the bar, and each acts on the cell; the
// caret back in the document's own text disables them again.
TEST_F(OpenCellEditorTest, ASelectionInACellEnablesCopyCutAndDelete) {
  TDVTableItemInfo& t = PlaceTable();
  struct Road {
    const char* how;
    bool mouse;
  };
  for (const Road road : {Road{"keys", false}, Road{"mouse", true}}) {
    SCOPED_TRACE(road.how);
    TDVTableInplaceEdit* cell = OpenCell(t, 0, 0);
    ASSERT_NE(cell, nullptr);
    Key(Qt::Key_Home);
    for (const char* name : {"EditCopy", "EditCut", "EditDelete"}) EXPECT_FALSE(EditItem(name)->isEnabled()) << name;
    road.mouse ? SelectWithMouse(*cell) : SelectWithKeys();
    ASSERT_TRUE(cell->SelectionExists());
    for (const char* name : {"EditCopy", "EditCut", "EditDelete"}) EXPECT_TRUE(EditItem(name)->isEnabled()) << name;
    for (const char* name : {"EditCopy", "EditCut"}) EXPECT_TRUE(ButtonEnabled(name)) << name;
    QMenu* popup = Popup(t, 0, 0);
    for (const char* name : {"pmEditCopy", "pmEditCut", "pmEditDelete"}) {
      QAction* item = popup->findChild<QAction*>(name);
      ASSERT_NE(item, nullptr) << name;
      EXPECT_TRUE(item->isEnabled()) << name;
    }
    Clipboard().Clear();
    EditItem("EditCopy")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ClipboardText(), "alpha");
    EXPECT_EQ(CellText(*cell), "alpha");

    // Another cell, then the document's own text: nothing is selected there.
    ClickCell(t, 1, 1);
    const auto* next = dynamic_cast<TDVTableInplaceEdit*>(Editor().InplaceTarget());
    ASSERT_TRUE(next && next->Row() == 1 && next->Col() == 1);
    EXPECT_FALSE(EditItem("EditCopy")->isEnabled());
    QWidget* client = Editor().ClientWidget();
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(Editor().LeftMargin + 2, Editor().TopMargin + 4));
    QApplication::processEvents();
    ASSERT_EQ(Editor().InplaceTarget(), nullptr);
    for (const char* name : {"EditCopy", "EditCut", "EditDelete"}) EXPECT_FALSE(EditItem(name)->isEnabled()) << name;
    EXPECT_FALSE(ButtonEnabled("EditCopy"));
  }

  // The cut button and the popup's 删除 take the cell's text, nothing else.
  TDVTableInplaceEdit* cell = OpenCell(t, 0, 1);
  ASSERT_NE(cell, nullptr);
  SelectWithKeys();
  Clipboard().Clear();
  ClickButton("EditCut");
  EXPECT_EQ(ClipboardText(), "beta");
  EXPECT_EQ(CellText(*cell), "");
  EXPECT_FALSE(EditItem("EditCut")->isEnabled());
  QTest::qWait(10);  // the bar follows once the window waits for the user
  EXPECT_FALSE(ButtonEnabled("EditCut"));
  cell = OpenCell(t, 1, 0);
  ASSERT_NE(cell, nullptr);
  SelectWithKeys();
  QAction* remove = Popup(t, 1, 0)->findChild<QAction*>("pmEditDelete");
  ASSERT_TRUE(remove && remove->isEnabled());
  remove->trigger();
  QApplication::processEvents();
  EXPECT_EQ(CellText(*cell), "");
  EXPECT_EQ(Shape(t), "alpha _ | _ delta");
  EXPECT_EQ(Editor().EditData().GetItemTextR(0), "before");
}

// The protection dialog opened with the caret in cell text shows that
// text's protection; OK with nothing changed leaves the text its style.
TEST_F(OpenCellEditorTest, TheProtectionDialogReadsAndKeepsTheCellTextsStyle) {
  const int32_t guarded = AddStyle([](TFontInfo& style) { style.Protection = dvprDeleteProtect; });
  const TDVStyle& sheet = Form().DVStyle();
  TDVTableItemInfo& t = PlaceTable(guarded);
  TDVTableInplaceEdit* cell = OpenCell(t, 0, 0);
  ASSERT_NE(cell, nullptr);
  SelectWithKeys();
  ASSERT_EQ(cell->CurTextStyleNo(), guarded);
  int shown = -1;
  bool answered = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    shown = 0;
    const char* boxes[] = {"cbStyleProtect",     "cbModifyProtect",   "cbDeleteProtect",    "cbConcateProtect",
                           "cbDVFInsertProtect", "cbDoNotAutoSwitch", "cbParaStartProtect", "cbStickingProtect"};
    for (int i = 0; i < 8; ++i) {
      auto* box = dialog->findChild<QCheckBox*>(boxes[i]);
      ASSERT_NE(box, nullptr) << boxes[i];
      shown |= box->isChecked() << i;
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    answered = true;
  });
  Form().MenuItem("ToolsProtectDoc")->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(shown, dvprDeleteProtect);
  ASSERT_EQ(Editor().InplaceTarget(), cell);
  EXPECT_EQ(CellText(*cell), "alpha");
  EXPECT_EQ(cell->EditData().GetItemStyle(0), guarded);
  EXPECT_EQ(sheet.TextStyles()[cell->EditData().GetItemStyle(0)].Protection, dvprDeleteProtect);
}

// Text copied with Ctrl+C in a cell arrives in another control's document
// with Ctrl+V, in its look, as the same text copied from the body does,
// also in a style the other document does not have.
TEST_F(OpenCellEditorTest, CtrlCInACellPastesIntoAnotherDocument) {
  const int32_t own = AddStyle([](TFontInfo& style) {
    style.Size = 16;
    style.Color = clRed;
  });
  TDVTableItemInfo& t = PlaceTable(own, own);
  struct Source {
    const char* what;
    bool inCell;
  };
  for (const Source source : {Source{"body", false}, Source{"cell", true}}) {
    SCOPED_TRACE(source.what);
    if (source.inCell) {
      ASSERT_NE(OpenCell(t, 0, 0), nullptr);
      SelectWithKeys();
    } else {
      Editor().EditData().SetSelectionBounds(0, 1, 0, 7);
      Editor().Invalidate();
    }
    Clipboard().Clear();
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Clipboard().HasFormat(RegisterClipboardFormat("DocView Format")));

    // A control of its own, with the form's styles only.
    TafxForm other;
    other.SetVisible(true);
    other.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.Widget()));
    TDocViewEdit& target = MainFormOf(other).DVEditor();
    target.SetFocus();
    Key(Qt::Key_V, Qt::ControlModifier);
    target.SelectAll();
    EXPECT_EQ(target.GetSelText(), source.inCell ? "alpha" : "before");
    const TCustomDVData& pasted = target.EditData();
    ASSERT_GT(pasted.ItemCount(), 0);
    const TFontInfo& look = MainFormOf(other).DVStyle().TextStyles()[pasted.GetItemStyle(0)];
    EXPECT_TRUE(look.IsEqual(Form().DVStyle().TextStyles()[own], 0));
    control->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control->Widget()));
  }
}

// 填充颜色 on the open cell, or on the table while a cell of no colour of
// its own is open, shows at once in the open cell.
TEST_F(OpenCellEditorTest, FillColourRecoloursTheOpenCellAtOnce) {
  TDVTableItemInfo& t = PlaceTable();
  const auto fill = [&](TFillTarget target, TColor color) {
    TScopedModalRunner runner([&](TfrmDVBase& shown) {
      auto& form = static_cast<TfrmDVFillColor&>(shown);
      const int index = form.cmb->findData(static_cast<int>(target));
      EXPECT_GE(index, 0);
      form.cmb->setCurrentIndex(index);
      form.SetChosenColor(color, true);
      form.btnOk->click();
      return form.ModalResult() == mrOk ? static_cast<int>(mrOk) : 0;
    });
    ClickButton("FillColorBtn");
  };
  // The cell editor's own background as drawn, away from its text.
  const auto drawn = [](TDVTableInplaceEdit& cell) {
    const QImage shot = cell.Widget()->grab().toImage();
    const QColor c = shot.pixelColor(shot.width() - 3, shot.height() - 3);
    return static_cast<TColor>(c.red() | c.green() << 8 | c.blue() << 16);
  };
  struct Case {
    const char* what;
    int col;
    TFillTarget target;
    TColor color, cellColor, tableColor;
  };
  const TColor white = t.Color;
  for (const Case& c : {Case{"cell", 0, ftCell, 0x0000FF, 0x0000FF, white},
                        Case{"table, a cell of no colour", 1, ftTable, 0x00FF00, clNone, 0x00FF00},
                        Case{"table, a cell of its own colour", 0, ftTable, 0xFF0000, 0x0000FF, 0xFF0000}}) {
    SCOPED_TRACE(c.what);
    TDVTableInplaceEdit* cell = OpenCell(t, 0, c.col);
    ASSERT_NE(cell, nullptr);
    ASSERT_NO_FATAL_FAILURE(fill(c.target, c.color));
    ASSERT_EQ(Editor().InplaceTarget(), cell) << "the cell stays open";
    EXPECT_EQ(t.GetCells(0, c.col)->Color, c.cellColor);
    EXPECT_EQ(t.Color, c.tableColor);
    const TColor expected = c.cellColor != clNone ? c.cellColor : c.tableColor;
    EXPECT_EQ(cell->Color, expected);
    EXPECT_EQ(drawn(*cell), expected);
  }
}

// The host's ReadOnly set while a cell is open makes the cell read-only as
// well: 粘贴 is disabled in the menu, on the bar and in the popup, and
// Ctrl+V changes nothing.
TEST_F(OpenCellEditorTest, HostReadOnlyDisablesPasteInTheOpenCell) {
  TDVTableItemInfo& t = PlaceTable();
  TDVTableInplaceEdit* cell = OpenCell(t, 0, 0);
  ASSERT_NE(cell, nullptr);
  Clipboard().Clear();
  Clipboard().SetAsHandle(CF_TEXT, "pasted");
  ASSERT_TRUE(EditItem("EditPaste")->isEnabled());
  control->SetReadOnly(true);
  ASSERT_EQ(Editor().InplaceTarget(), cell);
  EXPECT_FALSE(EditItem("EditPaste")->isEnabled());
  EXPECT_FALSE(ButtonEnabled("EditPaste"));
  QAction* paste = Popup(t, 0, 0)->findChild<QAction*>("pmEditPaste");
  ASSERT_NE(paste, nullptr);
  EXPECT_FALSE(paste->isEnabled());
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(CellText(*cell), "alpha");

  control->SetReadOnly(false);
  EXPECT_TRUE(EditItem("EditPaste")->isEnabled());
}

}  // namespace
}  // namespace quillet::test
