// Every dialog a user opens from the program's menus, tool bars and popup,
// shown at 1366 x 768 on an X display as it is, with its pages and the
// dialogs its buttons open: all its texts Chinese but for the names the
// interface keeps, none cut short, each access key on one field of a page
// and after its word, every field reached by Tab. Pictures in the build
// folder's shots.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/program_window.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "engine/base/item_types.h"
#include "host/form/main_form.h"
#include "platform/gfx/graphic.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/control.h"
#include "support/scoped_env.h"
#include "window_walk.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

class DialogScreens : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    TMessageQuestion failure;
    ASSERT_TRUE(window.OpenDefaultStore(failure)) << failure.Text;
    window.Widget()->resize(1280, 720);
    ASSERT_TRUE(ShowActive(window.Widget()));
  }
  TMainForm& Form() const { return window.Form(); }
  TDocViewEdit& Editor() const { return Form().DVEditor(); }

  QTemporaryDir home;
  TScopedEnv data{"XDG_DATA_HOME", home.filePath("data").toStdString()};
  TScopedEnv config{"XDG_CONFIG_HOME", home.filePath("config").toStdString()};
  TProgramWindow window;
};

// The first item of the kind in the document.
int FirstItem(const TDocViewEdit& editor, int styleNo) {
  for (int i = 0; i < editor.GetLineCount(); ++i)
    if (editor.GetItemStyle(i) == styleNo) return i;
  return -1;
}

TDVTableItemInfo* FirstTable(const TDocViewEdit& editor) {
  for (int i = 0; i < editor.GetLineCount(); ++i)
    if (auto* table = dynamic_cast<TDVTableItemInfo*>(editor.GetItem(i))) return table;
  return nullptr;
}

// The caret where a click would put it; the form's items follow it.
void CaretInCell(TMainForm& form) {
  TDocViewEdit& editor = form.DVEditor();
  TDVTableItemInfo* table = FirstTable(editor);
  ASSERT_NE(table, nullptr);
  table->CreateInplace(table->GetMyItemNo(), 1, 1, TInplaceCaret::AtStart, TOnCellEditing::Skip);
  ASSERT_NE(editor.InplaceTarget(), nullptr);
  form.FollowCaret();
}

void CaretAtLine(TMainForm& form) {
  TDocViewEdit& editor = form.DVEditor();
  const int at = FirstItem(editor, dvsBreak);
  ASSERT_GE(at, 0);
  editor.SetSelectionBounds(at, 0, at, 0);
  editor.SetFocus();
}

void CaretAtPicture(TMainForm& form) {
  TDocViewEdit& editor = form.DVEditor();
  auto picture = std::make_unique<TBitmap>(120, 80);
  ASSERT_TRUE(editor.InsertPicture("图片", std::move(picture), dvvaBaseline));
  const int at = FirstItem(editor, dvsPicture);
  ASSERT_GE(at, 0);
  editor.SetSelectionBounds(at, 0, at, 0);
  editor.SetFocus();
}

// A button or control of the window by its object name, clicked as the user
// clicks it.
void Click(QWidget& window, const char* name) {
  auto* target = window.findChild<QWidget*>(QString::fromLatin1(name));
  ASSERT_NE(target, nullptr) << name;
  if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->click();
  } else {  // a colour list drops down
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Down);
  }
}

struct DialogCase {
  const char* item;  // the menu, button or popup item chosen
  const char* shot;
  std::function<void(TMainForm&)> prepare;
  std::vector<const char*> inside;  // controls of the dialog that open windows of their own
};

TEST_F(DialogScreens, EveryDialogSpeaksChineseAndShowsItsTextsWhole) {
  const std::vector<DialogCase> cases = {
      {"FileOpen", "open", {}, {}},
      {"FileSaveAs", "save-as", {}, {}},
      {"FileImport", "import", {}, {}},
      {"FileExport", "export", {}, {}},
      {"InsertFile", "insert-file", {}, {}},
      {"InsertPictureFromFile", "insert-picture", {}, {}},
      {"BackPic", "background", {}, {}},
      {"btnSumbol", "seal", {}, {}},
      {"FilePageSetup", "page-setup", {}, {"HdrFontBut", "PrinterSetupBut", "SetDefaultBut"}},
      {"FilePrintPreview", "preview", {}, {}},
      {"FilePrint", "print", {}, {}},
      {"EditPasteSpecial", "paste-special", [](TMainForm&) { QApplication::clipboard()->setText("文字"); }, {}},
      {"EditFind", "find", {}, {}},
      {"EditReplace", "replace", {}, {}},
      {"Fonts", "font", {}, {}},
      {"FontAdvance", "font-advanced", {}, {"cmbColor"}},
      {"Paras", "paragraph", {}, {}},
      {"ParaBorder", "paragraph-border", {}, {"btnOffsets", "btnPadding", "btnColor"}},
      {"FillColorBtn", "fill-color", {}, {"btnColor"}},
      {"InsertTable", "insert-table", {}, {}},
      {"SplitCells", "split-cells", CaretInCell, {}},
      {"btnTableProperties", "table-properties", CaretInCell, {"btnSpacing", "btnTableBorder", "btnCellBorder"}},
      {"pmItemProperties", "line-properties", CaretAtLine, {}},
      {"pmItemProperties", "picture-properties", CaretAtPicture, {}},
      {"PostilProperties", "pen", {}, {"cmbLineColor"}},
      {"ToolsProtectDoc", "protect", {}, {}},
      {"version", "about", {}, {}},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.shot);
    window.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.Widget()));
    if (c.prepare) c.prepare(Form());
    QAction* item = Form().MenuItem(c.item);
    ASSERT_NE(item, nullptr) << c.item;
    if (std::string_view(c.item).starts_with("pm")) {
      // The popup sets its items' states as it opens.
      QMenu* popup = Form().PopupMenu();
      popup->popup(window.Widget()->mapToGlobal(QPoint(300, 300)));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
      popup->hide();
    }
    ASSERT_TRUE(item->isEnabled()) << c.item;
    TLook found;
    const bool shown =
        WithNewWindow([&] { item->trigger(); },
                      [&](QWidget& dialog) {
                        TLook look = LookAt(dialog, c.shot);
                        for (const char* inside : c.inside) {
                          const std::string name = std::string(c.shot) + "." + inside;
                          EXPECT_TRUE(WithNewWindow([&] { Click(dialog, inside); },
                                                    [&](QWidget& inner) {
                                                      const TLook more = LookAt(inner, name);
                                                      look.foreign.insert(look.foreign.end(), more.foreign.begin(),
                                                                          more.foreign.end());
                                                      look.cut.insert(look.cut.end(), more.cut.begin(), more.cut.end());
                                                      look.keys.insert(look.keys.end(), more.keys.begin(),
                                                                       more.keys.end());
                                                    }))
                              << name;
                        }
                        found = std::move(look);
                      });
    EXPECT_TRUE(shown) << c.item;
    for (const std::string& text : found.foreign) ADD_FAILURE() << "not Chinese: " << text;
    for (const std::string& text : found.cut) ADD_FAILURE() << "cut short: " << text;
    for (const std::string& text : found.keys) ADD_FAILURE() << "access key: " << text;
    if (TDVTableItemInfo* table = FirstTable(Editor())) table->DestroyInplace();
  }
}

// 字体（常用） shows the face the tool bar shows: the document's name for it,
// not the installed face that stands in for it.
TEST_F(DialogScreens, TheCommonFontDialogShowsTheFaceOfTheToolBar) {
  const QString toolBar = qobject_cast<QComboBox*>(Form().Control("cbFontName"))->currentText();
  ASSERT_EQ(toolBar, QString::fromUtf8("宋体"));
  QString shown;
  EXPECT_TRUE(WithNewWindow([&] { Form().MenuItem("Fonts")->trigger(); },
                            [&](QWidget& dialog) {
                              if (auto* families = dialog.findChild<QListWidget*>("lstFamily"))
                                shown = families->currentItem() ? families->currentItem()->text() : QString();
                            }));
  EXPECT_EQ(shown, toolBar);
}

}  // namespace
}  // namespace quillet::test
