// Find and replace in the main form as a reviewer uses them: Ctrl+F or
// Ctrl+H, the text typed into the dialog, Enter or its buttons, Escape; then
// keys, the input method and Ctrl+V on what was found in a table cell, a
// phrase found across a tracked insertion, and Replace All taken back and
// done again with one Ctrl+Z and one Ctrl+Y.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/actions/find_actions.h"
#include "commands/dialogs/find_dialog.h"
#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "engine/style/style_sheet.h"
#include "host/control/document_exchange.h"
#include "host/db/db_module.h"
#include "host/form/action_dm.h"
#include "host/form/main_form.h"
#include "host/review/reviewer_table.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/ui/common_dialogs.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

class FindInForm : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.isValid());
    RegisterTableItem();
    form = std::make_unique<TMainForm>(nullptr, &printer);
    form->Widget()->resize(1000, 700);
    ASSERT_TRUE(ShowActive(form->Widget()));
    form->DbDm().CurUserName = Utf8ToAnsi("张三");
    TFontInfo& bold = form->DVStyle().TextStyles().Add();
    bold.Assign(form->DVStyle().TextStyles()[0]);
    bold.Style = fsBold;
    boldStyle = form->DVStyle().TextStyles().Count() - 1;
  }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  TCustomDocViewEdit& Top() const { return *Editor().GetTopLevelEditor(); }
  QWidget* Keys() const { return QApplication::focusWidget(); }
  void Track(bool on) {
    if (Editor().TraceOn != on) Trigger(on ? "StartTrace" : "StopTrace");
  }
  void Trigger(const char* item) {
    QAction* action = form->MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
  }
  // The body's paragraphs (UTF-8; a "|" starts a bold item), then a table
  // of one row whose cells hold the texts the same way, then "结尾".
  void Place(const std::vector<std::string>& paragraphs, const std::vector<std::string>& cells) {
    TDVEditDVData& data = Editor().EditData();
    Editor().Clear();
    const auto add = [this](TCustomDVData& into, const std::string& text) {
      bool bold = false, first = true;
      for (size_t from = 0;; bold = true) {
        const size_t bar = text.find('|', from);
        into.AddNL(Utf8ToAnsi(TUtf8View(text.substr(from, bar - from))), bold ? boldStyle : 0, first ? 0 : -1);
        first = false;
        if (bar == std::string::npos) break;
        from = bar + 1;
      }
    };
    for (const std::string& p : paragraphs) add(data, p);
    auto made = std::make_unique<TDVTableItemInfo>(1, static_cast<int>(cells.size()), &data);
    for (size_t c = 0; c < cells.size(); ++c) {
      TDVTableCellData& cell = *made->GetCells(0, static_cast<int>(c));
      cell.Clear();
      add(cell, cells[c]);
    }
    made->ParaNo = 0;
    table = made.get();
    data.AddItem("", std::move(made));
    data.AddNL(Utf8ToAnsi("结尾"), 0, 0);
    Editor().Format();
    Editor().SetFocus();
    QTest::keyClick(Keys(), Qt::Key_Home, Qt::ControlModifier);
  }
  // The dialog's window away, the form active again with its focus.
  void BackToTheForm() {
    form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form->Widget(); }));
  }
  // Ctrl+F, the text typed, Enter, Escape.
  void Find(const QString& what) {
    QTest::keyClick(Keys(), Qt::Key_F, Qt::ControlModifier);
    auto* find = static_cast<TdvActionFind*>(form->Commands().Action("dvActionFind1"));
    TdvaFindDialog* dialog = find->FindDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->edtFind()->selectAll();
    TypeUnnamed(dialog->edtFind(), what);
    QTest::keyClick(dialog->edtFind(), Qt::Key_Return);
    QTest::keyClick(dialog->edtFind(), Qt::Key_Escape);
    ASSERT_FALSE(dialog->Showing());
    BackToTheForm();
  }
  // Ctrl+H, the texts typed, the direction clicked, 全部替换; what the
  // summary said.
  std::string ReplaceAll(const QString& what, const QString& with, bool down = true) {
    dialogs.Asked.clear();
    QTest::keyClick(Keys(), Qt::Key_H, Qt::ControlModifier);
    auto* replace = static_cast<TdvActionReplace*>(form->Commands().Action("dvActionReplace1"));
    TdvaReplaceDialog* dialog = replace->ReplaceDialog();
    if (!dialog) {
      ADD_FAILURE() << "no replace dialog";
      return {};
    }
    dialog->edtFind()->selectAll();
    TypeUnnamed(dialog->edtFind(), what);
    dialog->edtReplace()->selectAll();
    TypeUnnamed(dialog->edtReplace(), with);
    QTest::mouseClick(down ? dialog->rbDown() : dialog->rbUp(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(dialog->rbDown()->isChecked(), down);
    QTest::mouseClick(dialog->btnReplaceAll(), Qt::LeftButton);
    QTest::keyClick(dialog->edtFind(), Qt::Key_Escape);
    BackToTheForm();
    std::string said;
    for (const auto& asked : dialogs.Asked)
      if (const auto* m = std::get_if<TMessageQuestion>(&asked.Question)) said = m->Text;
    return said;
  }
  std::u16string Exported() const { return TDocumentExchange(form->Record()).ExportToText(); }
  // The items of the document the caret is in, each with its mark: "~"
  // struck out (a tracked deletion), "+" underlined in the reviewer's
  // colour (the reviewer's insertion), "*" bold.
  std::string Marked() const {
    const TDVEditDVData& data = Top().EditData();
    const TColor reviewer = form->Reviewers().Slot(form->Reviewers().CurUserNo()).Color;
    std::string s;
    for (int i = 0; i < data.ItemCount(); ++i) {
      if (i > 0) s += data.IsParaStart(i) ? " / " : "|";
      s += AnsiToUtf8(data.GetItemTextR(i));
      const int32_t style = data.GetItemStyle(i);
      if (style < 0) continue;
      const TFontInfo& font = form->DVStyle().TextStyles()[style];
      if (font.Style & fsStrikeOut) s += "~";
      if ((font.Style & fsUnderline) && font.Color == reviewer) s += "+";
      if (font.Style & fsBold) s += "*";
    }
    return s;
  }
  // The document's DVF; without its style sheet (which a tracked change
  // adds to and undo leaves) unless whole.
  std::string Dvf(bool whole) const {
    TDocViewEdit& editor = Editor();
    const TDVFOptions options = editor.DVFOptions();
    if (!whole) editor.SetDVFOptions(options & ~(dvfoSaveTextStyles | dvfoSaveParaStyles));
    TMemoryStream stream;
    EXPECT_TRUE(editor.DVData().SaveDVFToStream(stream, false, clNone, nullptr, nullptr));
    editor.SetDVFOptions(options);
    // Without the reviewer lines that an export writes ahead of it.
    std::string bytes = stream.AsString();
    while (bytes.starts_with("QV;")) bytes.erase(0, bytes.find('\n') + 1);
    return bytes;
  }

  QTemporaryDir settings;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scopedDialogs{dialogs};
  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
  TDVTableItemInfo* table = nullptr;
  int32_t boldStyle = 0;
};

// ---- what follows a find in a cell ----

TEST_F(FindInForm, KeysAfterFindActOnTheTextFoundInACell) {
  const auto type = [this] { TypeUnnamed(Keys(), QString::fromUtf8("终稿")); };
  const auto compose = [this] {
    QInputMethodEvent preedit("zhonggao", {});
    QApplication::sendEvent(Keys(), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("终稿"));
    QApplication::sendEvent(Keys(), &commit);
  };
  const auto paste = [this] {
    QGuiApplication::clipboard()->setText(QString::fromUtf8("终稿"));
    QTest::keyClick(Keys(), Qt::Key_V, Qt::ControlModifier);
  };
  struct Road {
    const char* name;
    std::function<void()> put;
    const char* untracked;  // the cell afterwards
    const char* tracked;
  } roads[] = {
      {"keys", type, "写出终稿", "写出|初稿~|终稿+"},
      {"input method", compose, "写出终稿", "写出|初稿~|终稿+"},
      {"Ctrl+V", paste, "写出终稿", "写出|初稿~|终稿+"},
      {"Backspace", [this] { QTest::keyClick(Keys(), Qt::Key_Backspace); }, "写出", "写出|初稿~"},
      {"Delete", [this] { QTest::keyClick(Keys(), Qt::Key_Delete); }, "写出", "写出|初稿~"},
  };
  for (const Road& road : roads)
    for (bool tracked : {false, true}) {
      SCOPED_TRACE(std::string(road.name) + (tracked ? ", tracked" : ""));
      Place({"正文开头"}, {"写出初稿", "以各自的颜色修订"});
      Track(tracked);
      Find(QString::fromUtf8("初稿"));
      ASSERT_NE(&Top(), &Editor()) << "the cell is open for editing";
      EXPECT_EQ(AnsiToUtf8(Top().EditData().GetSelText(false)), "初稿");
      EXPECT_TRUE(Top().ContainsFocus()) << "the keys go to the cell";
      road.put();
      QApplication::processEvents();
      const std::string expected = tracked ? road.tracked : road.untracked;
      EXPECT_EQ(Marked(), expected);
      std::string plain = expected;
      std::erase_if(plain, [](char c) { return c == '|' || c == '~' || c == '+'; });
      EXPECT_NE(Utf16ToUtf8(Exported()).find("\n" + plain + "\r\n"), std::string::npos) << Utf16ToUtf8(Exported());
    }
}

// ---- a phrase over a tracked insertion ----

TEST_F(FindInForm, ReplaceAllFindsAPhraseAcrossATrackedInsertionAndUndoesInOneStep) {
  Place({"审阅文本"}, {"写出初稿|abc"});
  // A reviewer inserts "修订" inside the body's text.
  Track(true);
  QTest::keyClick(Keys(), Qt::Key_Right);
  QTest::keyClick(Keys(), Qt::Key_Right);
  TypeUnnamed(Keys(), QString::fromUtf8("修订"));
  Track(false);
  ASSERT_EQ(Marked().rfind("审阅|修订+|文本 / ", 0), 0u) << Marked();
  QTest::keyClick(Keys(), Qt::Key_Home, Qt::ControlModifier);
  const std::string before = Dvf(true);
  const std::u16string exported = Exported();

  // Each replaced in the style of the match's first item: the body's plain
  // text, the cell's plain text before its bold run.
  EXPECT_EQ(ReplaceAll(QString::fromUtf8("阅修"), QString::fromUtf8("读改")), "1个字符串被替换");
  EXPECT_EQ(Marked().rfind("审读改|订+|文本 / ", 0), 0u) << Marked();
  QTest::keyClick(Keys(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(ReplaceAll(QString::fromUtf8("稿ab"), QString::fromUtf8("稿AB")), "1个字符串被替换");
  EXPECT_EQ(Marked(), "写出初稿AB|c*");
  const std::string text = Utf16ToUtf8(Exported());
  EXPECT_NE(text.find("审读改订文本"), std::string::npos) << text;
  EXPECT_NE(text.find("写出初稿ABc"), std::string::npos) << text;

  QTest::keyClick(Keys(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(Keys(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Exported(), exported);
  EXPECT_EQ(Dvf(true), before);
}

// ---- from within a cell ----

TEST_F(FindInForm, ReplaceAllFromACellGoesOnFromTheOtherEndUpToThatPlaceInTheCell) {
  for (bool down : {true, false}) {
    SCOPED_TRACE(down ? "down" : "up");
    Place({"审阅一"}, {"审阅二", "审阅和审阅", "审阅三"});
    const std::string before = Dvf(true);
    // The caret after "审阅和" in the middle cell.
    ClickCell(*table, 0, 1, table->CellPadding + 1, -1);
    ASSERT_NE(&Top(), &Editor());
    for (int i = 0; i < 3; ++i) QTest::keyClick(Keys(), Qt::Key_Right);
    dialogs.Answers = {{true, {}, IDYES}};
    EXPECT_EQ(ReplaceAll(QString::fromUtf8("审阅"), QString::fromUtf8("X"), down), "5 个字符串被替换");
    EXPECT_EQ(dialogs.Asked.size(), 2u) << "asked whether to go on from the other end";
    const std::string text = Utf16ToUtf8(Exported());
    EXPECT_NE(text.find("X一\r\nX二\r\nX和X\r\nX三"), std::string::npos) << text;
    // Both rounds are one step.
    QTest::keyClick(Keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Dvf(true), before);
  }
}

// ---- one step to undo ----

TEST_F(FindInForm, ReplaceAllInBodyAndCellsIsOneStepToUndoAndToRedo) {
  for (bool tracked : {false, true}) {
    SCOPED_TRACE(tracked ? "tracked" : "untracked");
    Place({"初稿一", "初稿二|初稿", "三初稿"}, {"写出初稿", "无", "初稿与初稿"});
    Track(tracked);
    const std::string before = Dvf(!tracked);
    const int steps = Editor().EditData().UndoList->Count();
    EXPECT_EQ(ReplaceAll(QString::fromUtf8("初稿"), QString::fromUtf8("定稿")), "7 个字符串被替换");
    const std::string replaced = Dvf(!tracked);
    const std::string text = Utf16ToUtf8(Exported());
    EXPECT_EQ(text.find(tracked ? "初稿定稿一" : "定稿一"), 0u) << text;
    EXPECT_NE(text.find(tracked ? "写出初稿定稿" : "写出定稿"), std::string::npos) << text;
    EXPECT_EQ(Editor().EditData().UndoList->Count(), steps + 1);

    QTest::keyClick(Keys(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Dvf(!tracked), before) << "one Ctrl+Z";
    EXPECT_TRUE(DrawingIsFresh(Editor().EditData()));
    QTest::keyClick(Keys(), Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Dvf(!tracked), replaced) << "one Ctrl+Y";
    EXPECT_TRUE(DrawingIsFresh(Editor().EditData()));
  }
}

}  // namespace
}  // namespace quillet::test
