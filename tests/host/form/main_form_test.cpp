// The main form offscreen, driven by its component names as a host drives
// it: menu control, the popup's tracking items, the page geometry with and
// without a printer that answers, annotation mode in and out, the keys that
// reach a cell editor or the annotations, and a printed PDF with its page
// texts.
#include "host/form/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <random>

#include "commands/dialogs/page_setup.h"
#include "commands/dialogs/text_options.h"
#include "commands/settings_file.h"
#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "engine/print/pdf_pages.h"
#include "engine/print/preview_dialog.h"
#include "engine/print/print_component.h"
#include "engine/print/print_preview.h"
#include "engine/style/style_sheet.h"
#include "engine/view/base_form.h"
#include "engine/text/item_text.h"
#include "host/annotation/postil.h"
#include "host/annotation/postil_binding.h"
#include "host/db/db_module.h"
#include "host/form/table_cells.h"
#include "host/review/document_record.h"
#include "host/review/reviewer_table.h"
#include "platform/core/beep.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/gfx/qt_printer_device.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/scoped_env.h"
#include "tests/host/annotation/postil_test_support.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

// Creates the main form over a fake printer, with its settings folder pointed at a temporary
// directory so that saved page-setup defaults start empty and stay within the test.
class MainFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // The form starts with the page-setup defaults of the settings folder.
    ASSERT_TRUE(settings.isValid());
    // The table item type is registered before the form exists, so tables can be built in its
    // documents.
    RegisterTableItem();
    form = std::make_unique<TMainForm>(nullptr, &printer);
    // At 1000 pixels the editor is wider than the page, which the gutter test needs to find a
    // positive gutter.
    form->Widget()->resize(1000, 700);
  }
  void Show() {
    ASSERT_TRUE(test::ShowActive(form->Widget()));
  }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  TDVEditDVData& Data() const { return Editor().EditData(); }
  // Text, a 2 x 2 table, text.
  TDVTableItemInfo& PlaceTable() {
    LoadDoc(Data(), R"(P0 0"before")");
    auto table = std::make_unique<TDVTableItemInfo>(2, 2, &Data());
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) AddCellText(*table->GetCells(r, c), std::to_string(r) + "." + std::to_string(c));
    table->ParaNo = 0;
    // The reference is taken before ownership of the table moves into the document.
    TDVTableItemInfo& placed = *table;
    Data().AddItem("", std::move(table));
    // Lays the new table out, so cell editors and clicks have positions to work with.
    Editor().Format();
    return placed;
  }
  // Presses, moves in four equal steps and releases. From (40,40) to (120,80) it passes (60,50),
  // (80,60) and (100,70) before reaching (120,80).
  void Stroke(QPoint from, QPoint to) {
    QWidget* client = Editor().ClientWidget();
    QTest::mousePress(client, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(client, from + (to - from) * i / 4);
    QTest::mouseRelease(client, Qt::LeftButton, {}, to);
  }
  size_t Strokes() const {
    size_t n = 0;
    // Counts annotation lines that begin with "QPM;": rfind from position 0 only matches at the
    // start.
    for (const std::string& line : form->qvPostil().NewPostil()) n += line.rfind("QPM;", 0) == 0;
    return n;
  }

  QTemporaryDir settings;
  // Declared after settings, so that the directory exists before its path is exported.
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  // Declared before form, which holds a pointer to it; the form is therefore destroyed first.
  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
};

// Runs `act` on the modal dialog the next trigger opens.
void OnNextDialog(std::function<void(QWidget& dialog)> act) {
  // A zero timer fires once the trigger has entered the dialog's modal loop, when the dialog is
  // the active modal widget.
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

template <class T>
T* Child(QWidget& dialog, const char* name) {
  // A missing child is reported as a test failure, and the null pointer is still returned to the
  // caller.
  T* child = dialog.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST_F(MainFormTest, MenuControlSetsTheItemAndItsButtonByName) {
  Show();
  struct Case {
    const char* name;
    bool enable, visible;
  };
  // The last case enables and shows FilePrint again, so every case starts from a known state for
  // the next.
  for (const Case& c : {Case{"FilePrint", false, true}, Case{"FilePrint", true, false},
                        Case{"BeginComment", false, false}, Case{"FilePrint", true, true}}) {
    SCOPED_TRACE(c.name);
    form->MenuControl(c.name, c.enable, c.visible);
    QAction* item = form->MenuItem(c.name);
    ASSERT_NE(item, nullptr);
    // A hidden item cannot be triggered, so it reads as disabled too.
    EXPECT_EQ(item->isEnabled(), c.enable && c.visible);
    EXPECT_EQ(item->isVisible(), c.visible);
    // Each item's toolbar button is found under the item's name followed by "Button".
    QWidget* button = form->Control(std::string(c.name) + "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isEnabled(), c.enable);
    EXPECT_EQ(button->isHidden(), !c.visible);
  }
  // A box is no menu item: nothing changes, and the caller hears so.
  EXPECT_FALSE(form->MenuControl("cbFontName", false, false));
  EXPECT_TRUE(form->Control("cbFontName")->isEnabled());
  EXPECT_TRUE(form->Control("cbFontName")->isVisible());
  EXPECT_FALSE(form->MenuControl("NoSuchItem", false, false));
}

TEST_F(MainFormTest, HidingTraceChangeHidesThePopupsFourTrackingItems) {
  const char* const tracking[] = {"popStartTrace", "popAcceptChange", "popRejectChange", "popStopTrace"};
  // StopTrace is disabled but visible; the popup's copy has to follow this when it opens.
  form->MenuControl("StopTrace", false, true);
  // Emitting aboutToShow makes the popup bring its items into line with the menu, just as opening
  // it would.
  emit form->PopupMenu()->aboutToShow();
  for (const char* name : tracking) EXPECT_TRUE(form->MenuItem(name)->isVisible()) << name;
  EXPECT_FALSE(form->MenuItem("popStopTrace")->isEnabled());
  EXPECT_TRUE(form->MenuItem("popStartTrace")->isEnabled());

  // Hiding TraceChange hides all four tracking items of the popup, while the comment items stay
  // visible.
  form->MenuControl("TraceChange", true, false);
  emit form->PopupMenu()->aboutToShow();
  for (const char* name : tracking) EXPECT_FALSE(form->MenuItem(name)->isVisible()) << name;
  EXPECT_TRUE(form->MenuItem("popBeginComment")->isVisible());
}

TEST(ScreenPageSize, PrinterPageLessMarginsAtScreenResolution) {
  struct Case {
    const char* what;
    TFakePrinterSetup setup;
    TRect marginsMM;
    std::optional<TSize> size;
  };
  // A printer that reports no resolution, and below one that reports no page width. Neither yields
  // a size.
  TFakePrinterSetup silent;
  silent.PixelsPerInchX = 0;
  TFakePrinterSetup noPage;
  noPage.PageWidth = 0;
  const Case cases[] = {
      // 20 mm is 472 printer pixels, 100 of them beyond the printable edge.
      {"A4 at 600 dpi, 20 mm", {}, {20, 20, 20, 20}, TSize{643, 972}},
      // Margins inside the unprintable edge count as none.
      {"margins under the edge", {}, {2, 2, 2, 2}, TSize{762, 1091}},
      {"no resolution", silent, {20, 20, 20, 20}, std::nullopt},
      {"no page", noPage, {20, 20, 20, 20}, std::nullopt},
  };
  for (const Case& c : cases) {
    TFakePrinterDevice device(c.setup);
    // The same resolution of 96 is passed for both axes.
    EXPECT_EQ(ScreenPageSize(device, c.marginsMM, 96, 96), c.size) << c.what;
  }
}

TEST_F(MainFormTest, PageIsCentredWithAGutterAndFallsBackWithoutAPrinter) {
  Show();
  // Recomputes the page and margins for the shown editor's size.
  form->DVEditorResize();
  EXPECT_EQ(form->PageTextSize(), (TSize{643, 972}));
  // The gutter is half of the width left over beside the 643-pixel page, which centres the page.
  const int32_t gutter = (Editor().ClientWidth() - 643) / 2;
  EXPECT_GT(gutter, 0);
  EXPECT_EQ(form->Gutter(), gutter);
  EXPECT_EQ(Editor().LeftMargin, gutter);
  EXPECT_EQ(Editor().MinTextWidth, 643);
  EXPECT_EQ(Editor().ClientWidth() - Editor().RightMargin - gutter, 643) << "lines wrap at the page's edge";
  // The annotation layer is shifted by the same gutter, so strokes stay aligned with the page.
  EXPECT_EQ(form->qvPostil().LeftOffset(), gutter);
  EXPECT_TRUE(form->MenuItem("FilePrint")->isEnabled());

  // An editor narrower than the page shows it from its left edge.
  form->Widget()->resize(400, 500);
  QApplication::processEvents();
  form->DVEditorResize();
  EXPECT_EQ(form->Gutter(), 0);

  // A printer with no resolution on either axis: the form falls back to a fixed page size and
  // disables printing and preview.
  TFakePrinterSetup silent;
  silent.PixelsPerInchX = silent.PixelsPerInchY = 0;
  TFakePrinterDevice mute(silent);
  TMainForm noPrinter(nullptr, &mute);
  noPrinter.DVEditorResize();
  EXPECT_EQ(noPrinter.PageTextSize(), kFallbackPageSize);
  EXPECT_FALSE(noPrinter.MenuItem("FilePrint")->isEnabled());
  EXPECT_FALSE(noPrinter.MenuItem("FilePrintPreview")->isEnabled());
}

TEST_F(MainFormTest, PrintingLeavesTheEditorsMarginsAloneEvenWhenCancelled) {
  Show();
  LoadDoc(Data(), R"(P0 0"text")");
  form->DVEditorResize();
  const int32_t margin = Editor().LeftMargin;
  ASSERT_GT(margin, 0);
  // No answers are queued, so the print dialog comes back cancelled. It is still asked exactly
  // once.
  TScriptedCommonDialogs dialogs;  // the print dialog is cancelled
  dialogs.Printers = {"Fake"};
  TScopedCommonDialogs scoped(dialogs);
  form->MenuItem("FilePrint")->trigger();
  EXPECT_EQ(dialogs.Asked.size(), 1u);
  // Printing must not leave its own margins on the editor, even when it stops at the dialog.
  EXPECT_EQ(Editor().LeftMargin, margin);
}

TEST_F(MainFormTest, AnnotationModeInAndOutKeepsTheEditorAndTables) {
  Show();
  TDVTableItemInfo& table = PlaceTable();
  // Cell editing, row sizing and column selection are turned on so that annotation mode has
  // options to clear and restore.
  table.Options = dvtoEditing | dvtoRowSizing | dvtoColSelect;
  const TDVTableOptions tableOptions = table.Options;
  // A cell editor is open as annotation mode starts; entering the mode has to close it.
  table.CreateInplace(table.GetMyItemNo(), 1, 1, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
  ASSERT_NE(Editor().InplaceTarget(), nullptr);
  const TDVOptions options = Editor().Options();

  // Annotation mode makes the editor read-only and unselectable, closes the cell editor and
  // removes the table's editing options.
  form->BeginCommentClick();
  EXPECT_TRUE(form->Annotating());
  EXPECT_TRUE(Editor().ReadOnly);
  EXPECT_FALSE(Editor().AllowSelection());
  EXPECT_EQ(Editor().InplaceTarget(), nullptr);
  EXPECT_EQ(table.Options & (dvtoEditing | dvtoRowSizing | dvtoColSelect), 0);
  EXPECT_FALSE(form->MenuItem("BeginComment")->isEnabled());
  EXPECT_TRUE(form->MenuItem("EndComment")->isEnabled());

  // Leaving the mode restores the editor's options and the table's options exactly, but reopens no
  // cell editor.
  form->EndCommentClick();
  EXPECT_FALSE(form->Annotating());
  EXPECT_FALSE(Editor().ReadOnly);
  EXPECT_EQ(Editor().Options(), options);
  EXPECT_EQ(table.Options, tableOptions);
  EXPECT_EQ(Editor().InplaceTarget(), nullptr) << "no cell editor opens";
  EXPECT_TRUE(form->MenuItem("BeginComment")->isEnabled());
  EXPECT_FALSE(form->MenuItem("EndComment")->isEnabled());

  // A read-only editor stays read-only.
  Editor().SetReadOnly(true);
  form->BeginCommentClick();
  form->EndCommentClick();
  EXPECT_TRUE(Editor().ReadOnly);
}

TEST_F(MainFormTest, CtrlZInAnnotationModeTakesBackStrokesNotText) {
  Show();
  Editor().InsertText("typed");
  // The number of text undo steps, which pen-mode keys must not change.
  const int textUndo = Data().UndoList->Count();
  ASSERT_GT(textUndo, 0);
  form->BeginCommentClick();
  Stroke(QPoint(40, 40), QPoint(120, 80));
  Stroke(QPoint(40, 120), QPoint(120, 160));
  ASSERT_EQ(Strokes(), 2u);
  // In annotation mode Ctrl+Z takes back the last stroke, and Ctrl+Y puts it back.
  QTest::keyClick(form->Widget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Strokes(), 1u);
  QTest::keyClick(form->Widget(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Strokes(), 2u);
  EXPECT_EQ(Data().UndoList->Count(), textUndo);
  EXPECT_NE(Editor().GetItemText(0).find("typed"), std::string::npos);
  form->EndCommentClick();
  // After the mode ends, Ctrl+Z reaches the text history again and leaves the strokes alone.
  QTest::keyClick(form->Widget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Data().UndoList->Count(), textUndo - 1);
  EXPECT_EQ(Strokes(), 2u);
}

// In pen mode 撤消 and 恢复, their buttons and Ctrl+Z and Ctrl+Y follow the
// strokes and seals: enabled exactly when there is one to take back or to
// put back, whatever the text's history holds.
TEST_F(MainFormTest, PenModeUndoAndRedoFollowWhatTheyCanTakeBackAndPutBack) {
  Show();
  Editor().InsertText("typed");
  QWidget* client = Editor().ClientWidget();
  const auto states = [&] {
    std::string s;
    // Four flags in a fixed order: menu undo, menu redo, undo button, redo button. "1010" means
    // undo is enabled in both places and redo in neither.
    for (const char* name : {"EditUndo", "EditRedo"}) s += form->MenuItem(name)->isEnabled() ? '1' : '0';
    for (const char* name : {"EditUndoButton", "EditRedoButton"}) s += form->Control(name)->isEnabled() ? '1' : '0';
    return s;
  };
  const auto key = [&](Qt::Key k) { QTest::keyClick(form->Widget(), k, Qt::ControlModifier); };
  form->MenuItem("BeginComment")->trigger();
  EXPECT_EQ(states(), "0000") << "no stroke yet, though the text has an undo";
  Stroke(QPoint(40, 40), QPoint(120, 80));
  // A stroke can be taken back and nothing can be put back.
  EXPECT_EQ(states(), "1010");
  key(Qt::Key_Z);
  EXPECT_EQ(Strokes(), 0u);
  EXPECT_EQ(states(), "0101");
  key(Qt::Key_Z);  // nothing to take back: neither a stroke nor the text
  EXPECT_NE(Editor().GetItemText(0).find("typed"), std::string::npos);
  EXPECT_EQ(states(), "0101");
  key(Qt::Key_Y);
  EXPECT_EQ(Strokes(), 1u);
  EXPECT_EQ(states(), "1010");
  Stroke(QPoint(40, 120), QPoint(120, 160));
  // With two strokes, one is taken back: one remains to undo and one to redo, so all four are
  // enabled.
  form->MenuItem("EditUndo")->trigger();
  EXPECT_EQ(states(), "1111");
  // Pressing the pen starts a stroke that can be taken back and leaves
  // nothing to put back.
  QTest::mousePress(client, Qt::LeftButton, {}, QPoint(200, 40));
  EXPECT_EQ(states(), "1010");
  QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(240, 80));
  EXPECT_EQ(states(), "1010");
  EXPECT_EQ(Strokes(), 2u);
  // Out of pen mode they follow the text again.
  form->MenuItem("EndComment")->trigger();
  // Out of pen mode the typed text can be undone and nothing redone.
  EXPECT_EQ(states(), "1010");
}

// Strokes, seals and their undo are changes of the document: the close
// question of new asks for them instead of dropping them unasked.
// 文件 → 打开 on a file that does not read (cut off, empty, random bytes),
// over a document with a stroke and a seal: the document, its annotations,
// the window's title and its modified state stay as they were, and the
// message names the file and why it did not read.
TEST_F(MainFormTest, AFailedOpenKeepsTheDocumentItsAnnotationsTitleAndModifiedState) {
  Show();
  LoadDoc(Data(), R"(P0 0"kept")");
  Editor().Format();
  QTemporaryDir dir;
  // The document is first saved as kept.esf, so that the window has a file name and a title to
  // keep.
  const std::string kept = dir.filePath("kept.esf").toStdString();
  {
    TScriptedCommonDialogs dialogs;
    TScopedCommonDialogs scope{dialogs};
    dialogs.Answers = {File(kept, 1)};
    form->MenuItem("FileSaveAs")->trigger();
  }
  ASSERT_EQ(form->Widget()->windowTitle().toStdString(), "kept.esf - Quillet 2.0");
  // Registers a 40 x 30 seal bitmap under the name "seal". AddTuZhang then places it with the next
  // click.
  TMemoryStream seal = BitmapFile(*SealBitmap(40, 30));
  ASSERT_TRUE(form->qvPostil().PutBmp("seal", seal));
  form->BeginCommentClick();
  Stroke(QPoint(60, 60), QPoint(160, 90));
  form->AddTuZhang("seal");
  QTest::mouseClick(Editor().ClientWidget(), Qt::LeftButton, {}, QPoint(220, 140));
  form->EndCommentClick();
  const std::vector<std::string> annotations = form->qvPostil().NewPostil();
  ASSERT_EQ(Strokes(), 1u);
  // A "QPT;" line is present, which the test takes as the seal having been placed.
  ASSERT_TRUE(std::any_of(annotations.begin(), annotations.end(),
                          [](const std::string& line) { return line.rfind("QPT;", 0) == 0; }));
  ASSERT_TRUE(Editor().Modified);
  const QString title = form->Widget()->windowTitle();
  const std::string document = DescribeDoc(Data());

  const auto write = [&](const char* name, const std::string& bytes) {
    const std::string path = dir.filePath(name).toStdString();
    TMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())).SaveToFile(path);
    return path;
  };
  TMemoryStream whole;
  whole.LoadFromFile(kept);
  // 300 pseudo-random bytes from a fixed seed of 49, so every run reads the same bytes.
  std::string random(300, '\0');
  std::mt19937 bytes(49);
  for (char& b : random) b = static_cast<char>(bytes());
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {write("cut.esf", whole.AsString().substr(0, whole.GetSize() / 2)), "不完整：在文档结束之前就断了"},
      {write("empty.esf", ""), "是空的（0 字节）"},
      {write("random.esf", random), "不是本程序的文档"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TScriptedCommonDialogs dialogs;
    TScopedCommonDialogs scope{dialogs};
    // No to saving the changes first, then the file.
    dialogs.Answers = {Button(IDNO), File(c.path, 1)};
    QAction* open = form->MenuItem("FileOpen");
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    // Three questions: whether to save, the file to open, and the error message.
    ASSERT_EQ(dialogs.Asked.size(), 3u);
    const auto& message = std::get<TMessageQuestion>(dialogs.Asked.back().Question);
    EXPECT_EQ(message.Text, "加载过程中出错：“" + c.path + "”" + c.reason + "。当前文档没有改变。");
    EXPECT_EQ(message.Icon, MB_ICONERROR);
    EXPECT_EQ(DescribeDoc(Data()), document);
    EXPECT_EQ(form->qvPostil().NewPostil(), annotations);
    EXPECT_EQ(form->Widget()->windowTitle(), title);
    EXPECT_TRUE(Editor().Modified);
  }
}

TEST_F(MainFormTest, DrawingMakesTheCloseQuestionAsk) {
  Show();
  form->BeginCommentClick();
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"Stroke", [&] { Stroke(QPoint(40, 40), QPoint(120, 80)); }},
      {"UndoOfAStroke",
       [&] {
         Stroke(QPoint(40, 40), QPoint(120, 80));
         // Cleared after the stroke so that only the undo of that stroke can set it again.
         Editor().Modified = false;
         QTest::keyClick(form->Widget(), Qt::Key_Z, Qt::ControlModifier);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor().Modified = false;
    c.draw();
    EXPECT_TRUE(Editor().Modified);
    const std::vector<std::string> drawn = form->qvPostil().NewPostil();
    TScriptedCommonDialogs dialogs;
    TScopedCommonDialogs scope{dialogs};
    // Cancelling the close question keeps the document and its strokes.
    dialogs.Answers = {Button(IDCANCEL)};
    form->MenuItem("FileNew")->trigger();
    // The only question is the save question, shown because strokes count as changes.
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    EXPECT_EQ(dialogs.Asked[0].Kind, TScriptedCommonDialogs::dkMessage);
    EXPECT_EQ(form->qvPostil().NewPostil(), drawn);
  }
}

TEST_F(MainFormTest, CtrlVPastesIntoTheOpenCellEditor) {
  Show();
  TDVTableItemInfo& table = PlaceTable();
  // Opens the cell editor on row 0, column 1.
  table.CreateInplace(table.GetMyItemNo(), 0, 1, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
  TCustomDocViewEdit* cell = Editor().InplaceTarget();
  ASSERT_NE(cell, nullptr);
  QApplication::clipboard()->setText("pasted");
  QTest::keyClick(form->Widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_NE(form->TableCells().GetTableContent(1, 0, 1).find("pasted"), std::string::npos);
  // The outer document's first item is unchanged, so the paste landed only in the cell.
  EXPECT_EQ(Editor().GetItemText(0), "before");
}

TEST_F(MainFormTest, BoldFromTheMenuFollowsTheCaretBack) {
  Show();
  LoadDoc(Data(), R"(P0 0"plain")");
  Editor().SelectAll();
  // Bold is applied to the whole selected text.
  form->MenuItem("FontBold")->trigger();
  ASSERT_TRUE(form->MenuItem("FontBold")->isChecked());
  EXPECT_TRUE(form->Control("FontBoldButton")->property("checked").toBool());
  // Moves the caret to the start of "plain", which is bold now. FollowCaret must then leave the
  // menu item checked.
  Data().SetSelectionBounds(0, 1, 0, 1);
  form->FollowCaret();
  EXPECT_TRUE(form->MenuItem("FontBold")->isChecked());
  const auto* size = static_cast<QComboBox*>(form->Control("cbFontSize"));
  // The size box shows the size of the text style at the caret.
  EXPECT_EQ(size->currentText().toInt(), form->DVStyle().TextStyles()[Editor().CurTextStyleNo()].Size);
}

TEST_F(MainFormTest, PicturesFromTheMenuAreNamedForTrackingOnAndOff) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string bmp = dir.path().toStdString() + "/p.bmp";
  TBitmap(8, 8).SaveToFile(bmp);
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped(dialogs);
  const auto insert = [&] {
    TFileQuestion chosen;
    chosen.FileName = bmp;
    dialogs.Answers = {{true, chosen}};
    form->MenuItem("InsertPictureFromFile")->trigger();
  };
  LoadDoc(Data(), R"(P0 0"x")");
  // Offset 1 places the caret at the start of "x"; the first picture goes in there.
  Data().SetSelectionBounds(0, 1, 0, 1);
  insert();
  // The reviewer's name is set before tracking starts, and the second picture is named for that
  // reviewer.
  form->DbDm().CurUserName = Utf8ToAnsi("审阅甲");
  form->StartTraceClick();
  insert();
  std::vector<std::string> names;
  for (int i = 0; i < Data().ItemCount(); ++i)
    if (Data().GetItemStyle(i) == dvsPicture) names.push_back(AnsiToUtf8(Data().GetItemTextR(i)));
  EXPECT_EQ(names, (std::vector<std::string>{"图片", "审阅甲插入的图片"}));
}

// As the reviewer's user: tracked typing, then typing and a paste after
// tracking stopped. Only the tracked text is the reviewer's change.
TEST_F(MainFormTest, TextTypedOrPastedAfterTrackingStopsIsPlain) {
  Show();
  Editor().SetFocus();
  QWidget* keys = QApplication::focusWidget();
  ASSERT_NE(keys, nullptr);
  // Typed before tracking starts, so this text is plain.
  QTest::keyClicks(keys, "start ");
  form->DbDm().CurUserName = Utf8ToAnsi("李四");
  form->MenuItem("StartTrace")->trigger();
  QTest::keyClicks(keys, "tracked");
  form->MenuItem("StopTrace")->trigger();
  ASSERT_FALSE(Editor().TraceOn);
  QTest::keyClicks(keys, " plain");
  QApplication::clipboard()->setText(" pasted");
  QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
  Editor().SelectAll();
  EXPECT_EQ(Editor().GetSelText(), "start tracked plain pasted");

  // Each run of text with its look: only "tracked" is underlined in the
  // first reviewer's colour.
  const TFontInfos& styles = form->DVStyle().TextStyles();
  std::string marked, plain;
  for (int i = 0; i < Data().ItemCount(); ++i) {
    const TFontInfo& style = styles[Data().GetItemStyle(i)];
    // Unicode items store UTF-16 bytes and the others store ANSI; each is decoded to UTF-8 its own
    // way.
    const std::string text = Data().GetItem(i)->IsUnicode() ? Utf16ToUtf8(DVU_Units(Data().GetItemTextR(i)))
                                                            : AnsiToUtf8(Data().GetItemTextR(i));
    // A run counts as marked when it is underlined or struck out, or when it is in the first
    // reviewer's colour.
    const bool mark = (style.Style & (fsUnderline | fsStrikeOut)) || style.Color == TReviewerTable::kPalette[0];
    (mark ? marked : plain) += text;
  }
  EXPECT_EQ(marked, "tracked");
  // Two spaces remain: the one typed before "tracked" and the one typed after tracking stopped.
  EXPECT_EQ(plain, "start  plain pasted");

  // Rejecting removes the tracked insertion and leaves the plain text.
  form->MenuItem("RejectChange")->trigger();
  Editor().SelectAll();
  EXPECT_EQ(Editor().GetSelText(), "start  plain pasted");
}

// "bbbb" protected through the protection dialog against change and
// deletion: neither tracked keys nor typing touch it, each refusal beeps,
// and accepting changes afterwards leaves it as it was.
TEST_F(MainFormTest, ProtectedTextRefusesTrackedDeletionAndTypingWithABeep) {
  Show();
  int beeps = 0;
  SetSystemBeepHandler([&beeps] { ++beeps; });
  // Puts the default beep handler back when the test leaves by any path, including a failed
  // ASSERT.
  struct TBeepsOff {
    ~TBeepsOff() { SetSystemBeepHandler({}); }
  } beepsOff;
  Editor().SetFocus();
  QWidget* keys = QApplication::focusWidget();
  ASSERT_NE(keys, nullptr);
  const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(keys, k, mods); };
  // Home followed by offset presses of the Right key. caretAt(5) in "aa bbbb cc" lands between the
  // second and third "b".
  const auto caretAt = [&](int offset) {
    key(Qt::Key_Home);
    for (int i = 0; i < offset; ++i) key(Qt::Key_Right);
  };
  // Reads the whole text through a select-all, then collapses the selection so the caret keys that
  // follow start clean.
  const auto text = [&] {
    Editor().SelectAll();
    const std::string all = Editor().GetSelText();
    Data().CaretMoveBack();
    return all;
  };
  QTest::keyClicks(keys, "aa bbbb cc");
  // The caret is placed before "bbbb", and four shifted Right presses select exactly that word.
  caretAt(3);
  for (int i = 0; i < 4; ++i) key(Qt::Key_Right, Qt::ShiftModifier);
  OnNextDialog([](QWidget& dialog) {
    for (const char* name : {"cbModifyProtect", "cbDeleteProtect"}) {
      QCheckBox* box = Child<QCheckBox>(dialog, name);
      // Clicks 8 pixels from the box's left edge, halfway down its height, to tick each box.
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    }
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  form->MenuItem("ToolsProtectDoc")->trigger();
  // The protection dialog had focus, so the main window and the editor are made active again
  // before the keys are sent.
  form->Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  Editor().SetFocus();

  form->DbDm().CurUserName = Utf8ToAnsi("李四");
  form->MenuItem("StartTrace")->trigger();
  struct Refusal {
    const char* what;
    int caret;
    std::function<void()> keys;
  };
  const Refusal refusals[] = {
      {"tracked Backspace", 5, [&] { key(Qt::Key_Backspace); }},
      {"tracked Delete", 5, [&] { key(Qt::Key_Delete); }},
      {"tracked deletion of the selection", 3,
       [&] {
         for (int i = 0; i < 4; ++i) key(Qt::Key_Right, Qt::ShiftModifier);
         key(Qt::Key_Delete);
       }},
      {"tracked typing", 5, [&] { QTest::keyClicks(keys, "x"); }},
  };
  const auto refuse = [&](const Refusal& r) {
    SCOPED_TRACE(r.what);
    caretAt(r.caret);
    beeps = 0;
    r.keys();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(text(), "aa bbbb cc");
    // A refused tracked deletion must not leave a strike-out on any item either.
    for (int i = 0; i < Data().ItemCount(); ++i)
      EXPECT_FALSE(form->DVStyle().TextStyles()[Data().GetItemStyle(i)].Style & fsStrikeOut) << i;
  };
  for (const Refusal& r : refusals) refuse(r);
  // Accepting changes leaves the protected text as it was; after that, tracking is expected to be
  // off.
  form->MenuItem("AcceptChange")->trigger();
  EXPECT_EQ(text(), "aa bbbb cc");
  ASSERT_FALSE(Editor().TraceOn);
  // Untracked typing into the protected word is refused with one beep as well.
  refuse({"typing", 5, [&] { QTest::keyClicks(keys, "x"); }});
}

// Margins typed in centimetres, a header, kept as defaults: the page
// narrows, the dialog shows them again, and the next start begins with them.
TEST_F(MainFormTest, PageSetupKeepsWhatWasSetAndTheDefaultsLast) {
  Show();
  form->DVEditorResize();
  // The page text width before the new margins, which the 3 cm margin must make narrower.
  const int32_t wide = form->PageTextSize().cx;
  TScriptedCommonDialogs dialogs;
  // The one message the dialog raises along the way is answered with Yes.
  dialogs.Answers = {Button(IDYES)};
  TScopedCommonDialogs scoped(dialogs);
  OnNextDialog([](QWidget& dialog) {
    // With centimetres chosen, a left margin of 3 becomes 30 mm. The right margin keeps its
    // default of 20.
    Child<QRadioButton>(dialog, "CentBut")->click();
    Child<QLineEdit>(dialog, "LeftEdit")->setText("3");
    Child<QLineEdit>(dialog, "HeaderEdit")->setText("页眉文字");
    Child<QPushButton>(dialog, "SetDefaultBut")->click();
    Child<QPushButton>(dialog, "OKBut")->click();
  });
  form->MenuItem("FilePageSetup")->trigger();
  EXPECT_EQ(form->DVPrint().LeftMarginMM(), 30);
  EXPECT_EQ(form->DVPrint().RightMarginMM(), 20);
  EXPECT_EQ(form->PageOptions().Header, "页眉文字");
  EXPECT_LT(form->PageTextSize().cx, wide);

  // Reopens page setup on the given form, switches to centimetres, reads the left margin and the
  // header, and cancels.
  const auto shown = [](TMainForm& shownBy) {
    std::string left, header;
    OnNextDialog([&](QWidget& dialog) {
      Child<QRadioButton>(dialog, "CentBut")->click();
      left = Child<QLineEdit>(dialog, "LeftEdit")->text().toStdString();
      header = Child<QLineEdit>(dialog, "HeaderEdit")->text().toStdString();
      Child<QPushButton>(dialog, "CancelBut")->click();
    });
    shownBy.MenuItem("FilePageSetup")->trigger();
    return left + " " + header;
  };
  EXPECT_EQ(shown(*form), "3 页眉文字");

  // A new form reads the defaults that were set, so it starts with the 30 mm margin and the
  // header.
  TMainForm restarted(nullptr, &printer);
  EXPECT_EQ(restarted.DVPrint().LeftMarginMM(), 30);
  EXPECT_EQ(restarted.PageOptions().Header, "页眉文字");
  EXPECT_EQ(shown(restarted), "3 页眉文字");
}

// Margins are typed as the dialog shows them, in millimetres, and kept as
// defaults; margins that leave the text no room are refused with the dialog
// open; a file that holds such margins (508 mm, inches taken for
// millimetres) starts the next program with the defaults and prints, and
// a header style text the file's table lacks leaves the header plain.
TEST_F(MainFormTest, MarginsAreMillimetresAndAlwaysLeaveTheTextRoom) {
  Show();
  form->DVEditorResize();
  const TSize page = form->PageTextSize();
  TScriptedCommonDialogs dialogs;
  // OK dismisses the refusal message and Yes answers the set-default step.
  dialogs.Answers = {Button(IDOK), Button(IDYES)};
  TScopedCommonDialogs scoped(dialogs);
  OnNextDialog([](QWidget& dialog) {
    auto* left = Child<QLineEdit>(dialog, "LeftEdit");
    // A left margin of 200 mm plus the right margin of 20 mm is 220 mm, more than A4's 210 mm
    // width, so OK is refused.
    left->setText("200");
    Child<QPushButton>(dialog, "OKBut")->click();
    // The dialog stays open with the offending value selected, ready to be typed over.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(left->selectedText().toStdString(), "200");
    left->setText("20");
    Child<QLineEdit>(dialog, "TopEdit")->setText("25");
    Child<QPushButton>(dialog, "SetDefaultBut")->click();
    Child<QPushButton>(dialog, "OKBut")->click();
  });
  form->MenuItem("FilePageSetup")->trigger();
  ASSERT_EQ(dialogs.Asked.size(), 2u);
  EXPECT_EQ(std::get<TMessageQuestion>(dialogs.Asked[0].Question).Text,
            "页边距太大，纸上没有留下正文的位置：左右页边距合计 220 毫米，而纸宽只有 210 毫米（纵向）。"
            "左右页边距合计不能超过 200 毫米。");
  EXPECT_EQ(form->DVPrint().LeftMarginMM(), 20);
  EXPECT_EQ(form->DVPrint().TopMarginMM(), 25);
  // The left margin ends at 20 mm again, so the page text width is unchanged.
  EXPECT_EQ(form->PageTextSize().cx, page.cx);
  TDVSettingsFile ini("PageSetup.ini");
  EXPECT_EQ(ini.ReadString("Margin", "MarginLeft", ""), "20");
  EXPECT_EQ(ini.ReadString("Margin", "MarginTop", ""), "25");

  // Every margin is set to 508 mm in the settings file, far more than the sheet holds, so the next
  // form must fall back to 20 mm.
  for (const char* key : {"MarginLeft", "MarginRight", "MarginTop", "MarginBot"})
    ini.WriteString("Margin", key, "508");
  // A header style text that the test expects to be ignored, leaving the header font plain.
  ini.WriteString("Header", "HeaderFontStyle", "fsbold");
  TMainForm restarted(nullptr, &printer);
  restarted.Widget()->resize(1000, 700);
  ASSERT_TRUE(test::ShowActive(restarted.Widget()));
  restarted.DVEditorResize();
  const TDVPrint& print = restarted.DVPrint();
  EXPECT_EQ(print.LeftMarginMM(), 20);
  EXPECT_EQ(print.RightMarginMM(), 20);
  EXPECT_EQ(print.TopMarginMM(), 20);
  EXPECT_EQ(print.BottomMarginMM(), 20);
  EXPECT_EQ(restarted.PageTextSize(), page);
  EXPECT_EQ(restarted.PageOptions().HeaderFont.Style, 0);
  LoadDoc(restarted.DVEditor().EditData(), R"(P0 0"printed")");
  restarted.DVEditor().Format();
  dialogs.Printers = {"PDF"};
  dialogs.Answers = {{true, TPrintQuestion{}}};
  restarted.MenuItem("FilePrint")->trigger();
  // The restarted form prints its one-paragraph document onto exactly one page.
  EXPECT_EQ(printer.Pages().size(), 1u);
}

// A document read from a record belongs to no file: 另存为 and the close
// question offer it as "新文件.esf", the name the file commands give a new
// document, under the form's own filter.
TEST_F(MainFormTest, ADocumentFromARecordIsOfferedAsANewFile) {
  Show();
  LoadDoc(Data(), R"(P0 0"from the record")");
  TMemoryStream stored;
  // Saves the document into a record and loads it back under a record name, so it no longer
  // belongs to a file.
  form->Record().SaveToStream(stored);
  stored.SetPosition(0);
  form->Record().LoadFromStream(stored, "记录");
  Editor().SetFocus();
  // Typing a character marks the document modified, so the close question will be asked.
  QTest::keyClicks(QApplication::focusWidget(), "x");
  ASSERT_TRUE(Editor().Modified);
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped(dialogs);
  // Checks that question k is a save dialog offering the form's own filter and extension, and
  // returns the name it offers.
  const auto offered = [&](size_t k) {
    EXPECT_EQ(dialogs.Asked.at(k).Kind, TScriptedCommonDialogs::dkSave);
    const auto& question = std::get<TFileQuestion>(dialogs.Asked.at(k).Question);
    EXPECT_NE(question.Filter.find("*.esf"), std::string::npos) << question.Filter;
    EXPECT_EQ(question.DefaultExt, "esf");
    return question.FileName;
  };
  dialogs.Answers = {Cancel()};
  form->MenuItem("FileSaveAs")->trigger();
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(offered(0), "新文件.esf");

  dialogs.Asked.clear();
  // Yes to saving, then the save dialog is cancelled. The close query must then refuse, and the
  // document stays modified.
  dialogs.Answers = {Button(IDYES), Cancel()};
  EXPECT_FALSE(form->FormCloseQuery());
  ASSERT_EQ(dialogs.Asked.size(), 2u);
  EXPECT_EQ(std::get<TMessageQuestion>(dialogs.Asked[0].Question).Text, "是否保存对 新文件.esf 的修改?");
  EXPECT_EQ(offered(1), "新文件.esf");
  EXPECT_TRUE(Editor().Modified);
}

// 横向 chosen in page setup turns the page the editor lays out, the
// preview's page and the printed PDF's pages (842 by 595 points, the
// lines running across the turned sheet); the next page setup shows it, and
// 纵向 turns it back.
TEST_F(MainFormTest, LandscapeReachesTheEditorThePreviewAndThePdf) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdfinfo");
  QUILLET_REQUIRE_POPPLER_TOOL("pdftotext");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.path() + "/turned.pdf";
  // A real Qt printer device that writes to the PDF file, so pages and words can be read back.
  TQtPrinterDevice pdf;
  pdf.SetOutputFileName(file.toStdString());
  TMainForm turned(nullptr, &pdf);
  turned.Widget()->resize(1400, 700);
  ASSERT_TRUE(test::ShowActive(turned.Widget()));
  std::string words;
  // Sixty words fill several lines, so line length shows the page width.
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  LoadDoc(turned.DVEditor().EditData(), "P0 0\"" + words + "\"");
  turned.DVEditorResize();
  const TSize portrait = turned.PageTextSize();
  TScriptedCommonDialogs dialogs;
  dialogs.Printers = {"PDF"};
  TScopedCommonDialogs scoped(dialogs);
  // Returns whether landscape was already checked when the dialog opened, then picks the given
  // orientation and confirms.
  const auto pageSetup = [&](const char* orientation) {
    bool shownLandscape = false;
    OnNextDialog([&](QWidget& dialog) {
      shownLandscape = Child<QRadioButton>(dialog, "LandBut")->isChecked();
      Child<QRadioButton>(dialog, orientation)->click();
      Child<QPushButton>(dialog, "OKBut")->click();
    });
    turned.MenuItem("FilePageSetup")->trigger();
    return shownLandscape;
  };
  EXPECT_FALSE(pageSetup("LandBut"));
  EXPECT_TRUE(pdf.Landscape());
  // The sheet the margins must leave room on, as it is named, turned or not.
  EXPECT_EQ(UprightPaper(pdf).WidthMM, 210);
  EXPECT_EQ(UprightPaper(pdf).HeightMM, 297);
  // 297 - 40 mm across, where there were 210 - 40.
  const TSize across = turned.PageTextSize();
  // With 20 mm margins, landscape text is 297 - 40 = 257 mm wide against 170 mm in portrait, so
  // the width grows by 257/170.
  EXPECT_NEAR(across.cx * 1.0 / portrait.cx, 257.0 / 170, 0.01);
  EXPECT_NEAR(across.cy * 1.0 / portrait.cy, 170.0 / 257, 0.01);

  QImage shown;
  int32_t pageWidth = 0, pageHeight = 0;
  {
    // Stands in for the preview's modal run: it measures and grabs the preview page, then closes
    // it with Cancel.
    TScopedModalRunner preview([&](TfrmDVBase& dialog) {
      auto& form = static_cast<TfrmDVPreview&>(dialog);
      form.Dialog()->resize(1000, 800);
      form.Dialog()->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Dialog()));
      TDVPrintPreview& control = form.dvpp();
      pageWidth = control.PageWidth();
      pageHeight = control.PageHeight();
      shown = control.ClientWidget()->grab().toImage();
      form.Dialog()->hide();
      return static_cast<int>(mrCancel);
    });
    turned.MenuItem("FilePrintPreview")->trigger();
  }
  EXPECT_NEAR(pageWidth * 1.0 / pageHeight, 297.0 / 210, 0.01);
  // The white sheet on the preview's grey.
  QRect white;
  // The bounding box of all pure white pixels, which is the sheet against the grey background.
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == qRgb(255, 255, 255)) white |= QRect(x, y, 1, 1);
  EXPECT_NEAR(white.width(), pageWidth, 4);
  EXPECT_NEAR(white.height(), pageHeight, 4);

  dialogs.Answers = {{true, TPrintQuestion{}}};
  turned.MenuItem("FilePrint")->trigger();
  const auto sizes = PdfPageSizes(file);
  ASSERT_FALSE(sizes.empty());
  for (const auto& [width, height] : sizes) {
    // 842 by 595 points is A4 turned sideways, at 72 points to the inch.
    EXPECT_NEAR(width, 842, 0.5);
    EXPECT_NEAR(height, 595, 0.5);
  }
  // Lines run past where a portrait sheet ends, to 20 mm from the edge.
  const std::vector<std::vector<PdfWordBox>> printed = PdfWordBoxes(file);
  ASSERT_FALSE(printed.empty());
  double right = 0;
  for (const PdfWordBox& word : printed[0]) right = std::max(right, word.Right);
  // Beyond 720 points is past the 595-point width of an upright sheet. Below 842 minus 20 mm
  // (about 56.7 points), plus 2 points of slack.
  EXPECT_GT(right, 720);
  EXPECT_LT(right, 842 - 20 / 25.4 * 72 + 2);

  // This time the dialog opens with landscape checked, and portrait restores the original page
  // size.
  EXPECT_TRUE(pageSetup("PortBut"));
  EXPECT_FALSE(pdf.Landscape());
  EXPECT_EQ(turned.PageTextSize(), portrait);
}

TEST_F(MainFormTest, PrintedPdfCarriesPageNumbersHeaderAndFooter) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdftotext");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.path() + "/doc.pdf";
  TQtPrinterDevice pdf;
  pdf.SetOutputFileName(file.toStdString());
  TMainForm pdfForm(nullptr, &pdf);
  // The test expects these three paragraphs to come out on three pages.
  LoadDoc(pdfForm.DVEditor().EditData(), R"(P0 0"one" P0 ^ 0"two" P0 ^ 0"three")");
  pdfForm.DVEditor().Format();
  TTextOptions& options = pdfForm.PageOptions();
  options.Header = "Header line";
  options.Footer = "Footer line";
  TScriptedCommonDialogs dialogs;
  dialogs.Printers = {"PDF"};
  TPrintQuestion all;
  dialogs.Answers = {{true, all}};
  TScopedCommonDialogs scoped(dialogs);
  pdfForm.MenuItem("FilePrint")->trigger();

  const std::vector<std::vector<std::string>> pages = PdfPages(file);
  ASSERT_EQ(pages.size(), 3u);
  std::string second;
  // Joins the second page's words with spaces for the substring checks.
  for (const std::string& word : pages[1]) second += (second.empty() ? "" : " ") + word;
  for (const char* text : {"two", "Header line", "Footer line"})
    EXPECT_NE(second.find(text), std::string::npos) << text << " in: " << second;
  // pdftotext runs Chinese characters together, spaces or not.
  std::string packed = second;
  // The page-number text is matched with every space removed, since pdftotext spaces Chinese
  // characters unevenly.
  std::erase(packed, ' ');
  EXPECT_NE(packed.find("第2页共3页"), std::string::npos) << second;
}

}  // namespace
}  // namespace quillet::test
