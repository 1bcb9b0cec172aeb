// A reviewer in the main form, through the roads a reviewer takes: a
// tracked deletion over a paragraph's end accepted and rejected from the
// menu, Shift+click, the tool tip naming the reviewer of a change in a
// table cell, the font colour button, and the paste items with nothing the
// editor can read on the clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QToolButton>
#include <memory>
#include <utility>
#include <vector>

#include "commands/actions/action.h"
#include "commands/actions/color_actions.h"
#include "commands/controls/color_popup.h"
#include "commands/dialogs/list_dialog.h"
#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "engine/model/picture_item.h"
#include "engine/style/style_sheet.h"
#include "engine/view/base_form.h"
#include "host/db/db_module.h"
#include "host/form/action_dm.h"
#include "host/form/color_tool_button.h"
#include "host/form/main_form.h"
#include "host/form/table_cells.h"
#include "host/review/reviewer_table.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/qt_color.h"
#include "platform/ui/qt_texts.h"
#include "support/change_tips.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

// An enhanced metafile as drawing programs put one on the clipboard.
QByteArray MetafileBytes() {
  QFile file(QStringLiteral(QUILLET_FIXTURES_DIR "/metafile/shapes.emf"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

class ReviewInForm : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.isValid());
    RegisterTableItem();
    form = std::make_unique<TMainForm>(nullptr, &printer);
    form->Widget()->resize(1000, 700);
    ASSERT_TRUE(ShowActive(form->Widget()));
    form->DbDm().CurUserName = Utf8ToAnsi("张三");
  }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  QWidget* Client() const { return Editor().ClientWidget(); }
  // The document as its text export reads, in UTF-8.
  std::string Text() const {
    TMemoryStream stream;
    EXPECT_TRUE(Editor().SaveTextToStream("", stream, 0, {.TextOnly = true}));
    return AnsiToUtf8(stream.AsString());
  }
  // A fresh document of the typed paragraphs, the caret at its start.
  void Type(const std::vector<QString>& paragraphs) {
    Editor().Clear();
    Editor().Format();
    Editor().SetFocus();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      if (i > 0) QTest::keyClick(Client(), Qt::Key_Return);
      TypeUnnamed(Client(), paragraphs[i]);
    }
    QTest::keyClick(Client(), Qt::Key_Home, Qt::ControlModifier);
  }
  void Trigger(const char* item) {
    QAction* action = form->MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
  }
  // The client point inside item itemNo of the document, dx pixels in.
  QPoint AtItem(int itemNo, int32_t dx = 3) const {
    int32_t left = 0, top = 0;
    EXPECT_TRUE(Editor().GetItemClientCoords(itemNo, left, top));
    return QPoint(left + dx, top + 4);
  }
  // "body", then a 1 x 2 table of "cell" and "other".
  TDVTableItemInfo& PlaceTable() {
    LoadDoc(Editor().EditData(), R"(P0 0"body")");
    auto made = std::make_unique<TDVTableItemInfo>(1, 2, &Editor().EditData());
    AddCellText(*made->GetCells(0, 0), "cell");
    AddCellText(*made->GetCells(0, 1), "other");
    made->ParaNo = 0;
    TDVTableItemInfo& table = *made;
    Editor().EditData().AddItem("", std::move(made));
    Editor().Format();
    return table;
  }
  // An item of 审阅 > 修订 clicked in the open submenu.
  void ChooseTracking(const char* item) {
    emit form->Menu("ToolsMenu")->aboutToShow();
    QMenu* menu = form->MenuItem("TraceChange")->menu();
    menu->popup(form->Widget()->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* action = form->MenuItem(item);
    ASSERT_TRUE(action->isEnabled()) << item;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    ASSERT_FALSE(menu->isVisible());
    QApplication::processEvents();
  }
  std::string CreditOf(const TCustomDVData& data, const std::string& text) const {
    return test::CreditOf(form->Reviewers(), form->DVStyle(), data, text);
  }
  bool AnyStyle(TFontStyles mark) const {
    const TCustomDVData& data = Editor().DVData();
    for (int i = 0; i < data.ItemCount(); ++i)
      if (data.GetItemStyle(i) >= 0 && (form->DVStyle().TextStyles()[data.GetItemStyle(i)].Style & mark)) return true;
    return false;
  }

  QTemporaryDir settings;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
};

// ---- a tracked deletion over a paragraph's end ----

TEST_F(ReviewInForm, AcceptedDeletionOverAParagraphEndJoinsAsTheUntrackedOneRejectedGivesItBack) {
  const std::vector<QString> paragraphs = {QString::fromUtf8("Drafts go to the editor for review."),
                                           QString::fromUtf8("打开编辑器时，使用修订模式。")};
  // From the middle of the first paragraph into the second, then Delete.
  const auto deleteOverTheEnd = [&] {
    Type(paragraphs);
    for (int i = 0; i < 22; ++i) QTest::keyClick(Client(), Qt::Key_Right);
    QTest::keyClick(Client(), Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(Editor().SelectionExists());
    QTest::keyClick(Client(), Qt::Key_Delete);
  };
  deleteOverTheEnd();
  const std::string untracked = Text();
  const std::string original = "Drafts go to the editor for review.\r\n打开编辑器时，使用修订模式。";
  ASSERT_EQ(untracked.find("\r\n"), std::string::npos) << untracked << ": one paragraph";

  struct Case {
    const char* item;
    std::string expected;
  };
  for (const Case& c : {Case{"AcceptChange", untracked}, Case{"RejectChange", original}}) {
    SCOPED_TRACE(c.item);
    Type(paragraphs);
    Trigger("StartTrace");
    ASSERT_TRUE(Editor().TraceOn);
    for (int i = 0; i < 22; ++i) QTest::keyClick(Client(), Qt::Key_Right);
    QTest::keyClick(Client(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Client(), Qt::Key_Delete);
    ASSERT_EQ(Text(), original) << "the deletion is marked, not made";
    ASSERT_TRUE(AnyStyle(fsStrikeOut));

    Trigger(c.item);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_FALSE(AnyStyle(fsStrikeOut));
    Trigger("EditUndo");
    EXPECT_EQ(Text(), original);
    EXPECT_TRUE(AnyStyle(fsStrikeOut)) << "undo gives the marks back";
  }
}

// ---- Shift+click ----

TEST_F(ReviewInForm, ShiftClickExtendsTheSelectionFromWhereItStarted) {
  Type({QString::fromUtf8("first paragraph"), QString::fromUtf8("second paragraph")});
  // Before "paragraph" and after "second", where the face in use puts them.
  const auto atOffset = [this](int itemNo, int32_t offs) {
    TDVEditDVData& data = Editor().EditData();
    data.SetCaretAtItem(itemNo, offs);
    return QPoint(data.CaretRect.Left - data.GetHOffs() + 1, data.CaretRect.Top - data.GetVOffs() + 4);
  };
  const QPoint inFirst = atOffset(0, 7), inSecond = atOffset(1, 7);
  // From a caret placed by a click, forward and back; from a dragged
  // selection, its start stays.
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, inFirst);
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, inSecond);
  ASSERT_TRUE(Editor().SelectionExists());
  const std::string forward = AnsiToUtf8(Editor().GetSelText());
  EXPECT_EQ(forward, "paragraph\r\nsecond") << "from the click in the first to the one in the second";

  QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, inSecond);
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, inFirst);
  EXPECT_EQ(AnsiToUtf8(Editor().GetSelText()), forward) << "backward";

  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, AtItem(1, 1));
  EXPECT_EQ(AnsiToUtf8(Editor().GetSelText()), "second") << "a second Shift+click moves the end, the start stays";

  // Delete takes the selection, not one character.
  QTest::keyClick(Client(), Qt::Key_Delete);
  EXPECT_EQ(Text(), "first paragraph\r\n paragraph");
}

// ---- who made a change in a table cell ----

TEST_F(ReviewInForm, ACellsChangeNamesItsReviewerOnHoverOpenOrClosed) {
  TDVTableItemInfo& table = PlaceTable();
  Trigger("StartTrace");
  const std::string expected =
      "张三  插入的内容\n时间:" + AnsiToUtf8(form->Reviewers().Slot(form->Reviewers().CurUserNo()).Time);

  // The reviewer types in the cell: the hint over the new text, cell open.
  ClickCell(table, 0, 0, 3, 6);
  int row = -1, col = -1;
  TDVTableInplaceEdit* cell = table.GetEditedCell(row, col);
  ASSERT_NE(cell, nullptr);
  TypeKeys("added");
  const QPoint added = PointOfText(*cell, cell->EditData(), "added");
  EXPECT_EQ(ToolTipAt(cell->ClientWidget(), added), expected) << "open";
  // The mouse rests: the tip shows; over text that is no change it goes.
  QHelpEvent rest(QEvent::ToolTip, added, cell->ClientWidget()->mapToGlobal(added));
  QApplication::sendEvent(cell->ClientWidget(), &rest);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), expected);
  EXPECT_EQ(ToolTipAt(cell->ClientWidget(), PointOfText(*cell, cell->EditData(), "cell")), "")
      << "the cell's own text is nobody's change";
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));

  // Closed: the same text seen through the table.
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, AtItem(0));
  ASSERT_EQ(table.GetEditedCell(row, col), nullptr);
  EXPECT_EQ(ToolTipAt(Client(), PointOfText(Editor(), *table.GetCells(0, 0), "added")), expected) << "closed";
  EXPECT_EQ(ToolTipAt(Client(), PointOfText(Editor(), *table.GetCells(0, 0), "cell")), "");
  EXPECT_EQ(ToolTipAt(Client(), AtItem(0)), "") << "the body text is nobody's change";
}

// Tracking started or stopped while a cell is open holds for what is typed
// there next, as in the rest of the document; the cell stays open.
TEST_F(ReviewInForm, TrackingStartedOrStoppedWithACellOpenHoldsInTheCell) {
  TDVTableItemInfo& table = PlaceTable();
  ClickCell(table, 0, 0, 3, 6);
  int row = -1, col = -1;
  TDVTableInplaceEdit* cell = table.GetEditedCell(row, col);
  ASSERT_NE(cell, nullptr);

  ChooseTracking("StartTrace");
  ASSERT_EQ(table.GetEditedCell(row, col), cell);
  TypeKeys("new");
  EXPECT_EQ(CreditOf(cell->EditData(), "new"), "张三");
  ChooseTracking("StopTrace");
  ASSERT_EQ(table.GetEditedCell(row, col), cell);
  TypeKeys("X");
  EXPECT_EQ(CreditOf(cell->EditData(), "X"), "") << "typed with tracking off";
  EXPECT_EQ(Shape(table), "newXcell other");
}

// ---- accept and reject of a selection in a table cell ----

// The mark of every change typed into the document, nested cells and the
// open cell editors included: "text:I" inserted, ":N" plain; a change gone
// is left out.
void AddChanges(const TCustomDVData& data, const TDVStyle& sheet, std::string& s) {
  for (int i = 0; i < data.ItemCount(); ++i) {
    if (const auto* table = dynamic_cast<const TDVTableItemInfo*>(data.GetItem(i))) {
      int row = -1, col = -1;
      const TDVTableInplaceEdit* open = table->GetEditedCell(row, col);
      for (int r = 0; r < table->Rows.Count(); ++r)
        for (int c = 0; c < table->Rows[r]->Count(); ++c)
          if (const TDVTableCellData* cell = table->GetCells(r, c))
            AddChanges(open && r == row && c == col ? static_cast<const TCustomDVData&>(open->EditData()) : *cell,
                       sheet, s);
      continue;
    }
    const std::string text = AnsiToUtf8(data.GetItemTextR(i));
    if (data.GetItemStyle(i) < 0 || (text != "word" && !text.ends_with("改"))) continue;
    s += (s.empty() ? "" : " ") + text + ((sheet.TextStyles()[data.GetItemStyle(i)].Style & fsUnderline) ? ":I" : ":N");
  }
}
std::string Changes(const TCustomDVData& data, const TDVStyle& sheet) {
  std::string s;
  AddChanges(data, sheet, s);
  return s;
}

// A reviewer selects part of one change (in the body, in a cell, in a
// nested cell) and accepts or rejects it through 审阅 > 修订: that change
// alone is decided, whole, as in body text, and the changes elsewhere
// (other cells, the body, much of it out of sight) stay as they are; one
// undo step gives it back. With a cell open and nothing selected, the
// whole document is reviewed as before.
TEST_F(ReviewInForm, AcceptOrRejectActsOnTheSelectionAlsoInACell) {
  // "body", then a table of "cell", "other" and a cell holding a 1 x 1
  // table of "inner".
  LoadDoc(Editor().EditData(), R"(P0 0"body")");
  auto made = std::make_unique<TDVTableItemInfo>(1, 3, &Editor().EditData());
  AddCellText(*made->GetCells(0, 0), "cell");
  AddCellText(*made->GetCells(0, 1), "other");
  TDVTableCellData& host = *made->GetCells(0, 2);
  auto nested = std::make_unique<TDVTableItemInfo>(1, 1, &host);
  AddCellText(*nested->GetCells(0, 0), "inner");
  nested->ParaNo = 0;
  TDVTableItemInfo& inner = *nested;
  host.AddItem("", std::move(nested));
  made->ParaNo = 0;
  TDVTableItemInfo& table = *made;
  Editor().EditData().AddItem("", std::move(made));
  Editor().Format();
  Trigger("StartTrace");
  // Each change typed at its place's start; the body's at its end.
  const auto openCell = [&](int col) {
    ClickCell(table, 0, col, 3, 6);
    if (col == 2) ClickCell(inner, 0, 0, 3, 6);
    Key(Qt::Key_Home);
  };
  const char* const typed[] = {"甲改", "乙改", "丙改"};
  for (int col = 0; col < 3; ++col) {
    openCell(col);
    TypeUnnamed(QApplication::focusWidget(), QString::fromUtf8(typed[col]));
  }
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, AtItem(0));
  QTest::keyClick(Client(), Qt::Key_End);
  QTest::keyClicks(Client(), "word");
  const std::string all = "word:I 甲改:I 乙改:I 丙改:I";
  ASSERT_EQ(Changes(Editor().EditData(), form->DVStyle()), all);

  struct Case {
    const char* where;
    int col;            // the cell opened; -1 for the body
    bool select;        // 改 (the body: "or") selected, else the caret there
    const char* accepted, *rejected;
  };
  const Case cases[] = {
      {"body", -1, true, "word:N 甲改:I 乙改:I 丙改:I", "甲改:I 乙改:I 丙改:I"},
      {"cell", 0, true, "word:I 甲改:N 乙改:I 丙改:I", "word:I 乙改:I 丙改:I"},
      {"nested cell", 2, true, "word:I 甲改:I 乙改:I 丙改:N", "word:I 甲改:I 乙改:I"},
      {"cell, nothing selected", 1, false, "word:N 甲改:N 乙改:N 丙改:N", ""},
  };
  for (const Case& c : cases) {
    for (const bool accept : {true, false}) {
      SCOPED_TRACE(std::string(c.where) + (accept ? ", accepted" : ", rejected"));
      // Each case starts from the typed changes, as the last one's undo left them.
      if (!Editor().TraceOn) Trigger("StartTrace");
      if (c.col < 0) {
        QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, AtItem(0));
        QTest::keyClick(Client(), Qt::Key_End);
        QTest::keyClick(Client(), Qt::Key_Left);
        if (c.select) {
          QTest::keyClick(Client(), Qt::Key_Left, Qt::ShiftModifier);
          QTest::keyClick(Client(), Qt::Key_Left, Qt::ShiftModifier);
        }
      } else {
        openCell(c.col);
        Key(Qt::Key_Right);
        if (c.select) Key(Qt::Key_Right, Qt::ShiftModifier);
      }
      ASSERT_EQ(Editor().GetTopLevelEditor()->SelectionExists(), c.select);

      ChooseTracking(accept ? "AcceptChange" : "RejectChange");
      EXPECT_EQ(Changes(Editor().EditData(), form->DVStyle()), accept ? c.accepted : c.rejected);
      EXPECT_FALSE(Editor().TraceOn);
      Trigger("EditUndo");
      EXPECT_EQ(Changes(Editor().EditData(), form->DVStyle()), all) << "one undo step";
    }
  }
}

// ---- the font colour button ----

TEST_F(ReviewInForm, TheFontColourButtonAppliesTheColourItShowsItsArrowChoosesAnother) {
  Type({QString::fromUtf8("one two three")});
  auto* button = qobject_cast<QToolButton*>(form->Control("FontColorBtn"));
  ASSERT_NE(button, nullptr);
  const auto& command = static_cast<const TdvActionCustomColor&>(*form->Commands().Action("dvActionFontColor1"));
  // The colour of the text at item offset at, and the colour the button's
  // bar shows.
  // The item and caret offset of a character offset in the one paragraph.
  const auto where = [this](int32_t offset, int& itemNo) {
    const TCustomDVData& data = Editor().DVData();
    int32_t start = 0;
    for (itemNo = 0; itemNo + 1 < data.ItemCount(); ++itemNo) {
      const auto length = static_cast<int32_t>(data.GetItemTextR(itemNo).size());
      if (offset < start + length) break;
      start += length;
    }
    return offset - start + 1;
  };
  const auto colorAt = [&](int32_t offset) {
    int itemNo = 0;
    where(offset, itemNo);
    return ColorToRGB(form->DVStyle().TextStyles()[Editor().DVData().GetItemStyle(itemNo)].Color);
  };
  const auto shown = [button] {
    const QImage image = button->icon().pixmap(32, 32).toImage();
    return FromQColor(image.pixelColor(16, 30));
  };
  const auto select = [&](int32_t from, int32_t to) {
    int fromItem = 0, toItem = 0;
    const int32_t fromOffs = where(from, fromItem), toOffs = where(to - 1, toItem) + 1;
    // Selected as the user does, in the editor that has the keys (the
    // window active again once the palette has gone).
    ASSERT_TRUE(ShowActive(form->Widget()));
    Editor().SetFocus();
    Editor().SetSelectionBounds(fromItem, fromOffs, toItem, toOffs);
    QApplication::processEvents();
  };
  const TColor black = ColorToRGB(clWindowText), red = 0x0000FF;
  EXPECT_EQ(command.Color, clWindowText) << "the command's own colour to start";
  EXPECT_EQ(shown(), black);

  // The arrow: the palette under the button; its red goes on "one".
  select(0, 3);
  const QRect arrow = static_cast<TColorToolButton*>(button)->ArrowRect();
  ASSERT_TRUE(arrow.isValid());
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, arrow.center());
  TfrmColor* picker = command.ColorPicker();
  ASSERT_NE(picker, nullptr) << "the palette dropped down";
  int redButton = -1;
  for (int i = 0; i < picker->ButtonCount(); ++i)
    if (picker->ColorButton(i)->toolTip() == "Red") redButton = i;
  ASSERT_GE(redButton, 0);
  QTest::mouseClick(picker->ColorButton(redButton), Qt::LeftButton);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(command.ColorPicker(), nullptr);
  EXPECT_EQ(colorAt(0), red);
  EXPECT_EQ(colorAt(4), black);
  EXPECT_EQ(shown(), red) << "the bar shows the chosen colour";

  // The button itself: the colour it shows, on "three", no palette.
  select(8, 13);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(arrow.left() / 2, button->height() / 2));
  EXPECT_EQ(command.ColorPicker(), nullptr);
  EXPECT_EQ(colorAt(8), red);
  EXPECT_EQ(colorAt(4), black);
  EXPECT_EQ(Text(), "one two three");
}

// ---- paste with nothing the editor reads ----

TEST_F(ReviewInForm, PasteItemsFollowWhatTheClipboardHolds) {
  InstallRTFReader();  // as the library's start-up does
  Type({QString::fromUtf8("text")});
  const auto holding = [](const char* mime, const QByteArray& data) {
    auto* content = new QMimeData;
    content->setData(QString::fromLatin1(mime), data);
    QGuiApplication::clipboard()->setMimeData(content);
    QApplication::processEvents();
  };
  const auto states = [this] {
    emit form->Menu("EditMenu")->aboutToShow();
    emit form->PopupMenu()->aboutToShow();
    std::string s;
    for (const char* name : {"EditPaste", "EditPasteSpecial", "pmEditPaste"})
      s += form->MenuItem(name)->isEnabled() ? '1' : '0';
    s += form->Control("EditPasteButton")->isEnabled() ? '1' : '0';
    return s;
  };
  // Whoever put it there, the items are enabled exactly when Ctrl+V pastes.
  const struct {
    const char* mime;  // nothing: an empty clipboard
    QByteArray data;
    bool pastes;
  } contents[] = {
      {"text/rtf", "{\\rtf1\\ansi rich\\par}", true},
      {"text/plain", "plain", true},
      {"image/emf", MetafileBytes(), true},
      {"text/html", "<b>bold</b>", false},  // only markup the editor cannot read
      {nullptr, {}, false},
  };
  for (const auto& c : contents) {
    SCOPED_TRACE(c.mime ? c.mime : "empty");
    Type({QString::fromUtf8("text")});
    if (c.mime) {
      holding(c.mime, c.data);
    } else {
      QGuiApplication::clipboard()->setMimeData(new QMimeData);
      QApplication::processEvents();
    }
    // The bar follows the clipboard by itself, before any menu opens.
    EXPECT_EQ(form->Control("EditPasteButton")->isEnabled(), c.pastes);
    EXPECT_EQ(states(), c.pastes ? "1111" : "0000");
    // Greyed, the shortcut reaches the editor, which pastes nothing either
    // (the platform gives Ctrl+V the control character as its text).
    const int items = Editor().DVData().ItemCount();
    QTest::sendKeyEvent(QTest::Click, Client(), Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(Text() != "text" || Editor().DVData().ItemCount() != items, c.pastes) << Text();
  }
  // The items paste into the editor wherever the focus is (here the font
  // box), and follow the clipboard meanwhile.
  form->Control("cbFontName")->setFocus();
  holding("text/rtf", "{\\rtf1\\ansi rich\\par}");
  EXPECT_EQ(states(), "1111");
  holding("text/html", "<b>bold</b>");
  EXPECT_EQ(states(), "0000");
  Editor().SetFocus();

  // A host's disabling outlasts the clipboard's changes.
  form->MenuControl("EditPaste", false, true);
  holding("text/plain", "plain");
  EXPECT_EQ(states(), "0110") << "the popup's item is the command's own";
}

// 选择性粘贴 with a metafile and text on the clipboard lists the metafile as
// the dialog lists its other formats, in Chinese; chosen, the metafile goes
// in as a picture, byte for byte.
TEST_F(ReviewInForm, PasteSpecialOffersAMetafileAndPastesItAsAPicture) {
  const TChineseQtTexts texts;
  ASSERT_TRUE(texts.ProgramInstalled());
  Type({QString::fromUtf8("text")});
  auto* content = new QMimeData;
  content->setData(QStringLiteral("image/emf"), MetafileBytes());
  content->setText(QStringLiteral("words"));
  QGuiApplication::clipboard()->setMimeData(content);
  QApplication::processEvents();
  std::vector<std::pair<std::string, int>> listed;
  TScopedModalRunner runner([&](TfrmDVBase& dialog) {
    auto& list = static_cast<TfrmDVList&>(dialog);
    for (int i = 0; i < list.lst()->count(); ++i) {
      const QListWidgetItem* item = list.lst()->item(i);
      listed.emplace_back(item->text().toStdString(), item->data(Qt::UserRole).toInt());
      if (item->data(Qt::UserRole).toInt() == pfMetafile) list.lst()->setCurrentRow(i);
    }
    return int(mrOk);
  });
  Trigger("EditPasteSpecial");
  const std::vector<std::pair<std::string, int>> expected = {{"文本", 3}, {"Unicode 文本", 4}, {"图元文件", 6}};
  EXPECT_EQ(listed, expected);
  const TCustomDVData& data = Editor().DVData();
  const TMetafile* pasted = nullptr;
  for (int i = 0; i < data.ItemCount() && !pasted; ++i)
    if (const auto* picture = dynamic_cast<const TDVGraphicItemInfo*>(data.GetItem(i)))
      pasted = dynamic_cast<const TMetafile*>(picture->Image.get());
  ASSERT_NE(pasted, nullptr) << "a metafile picture";
  EXPECT_TRUE(pasted->Enhanced());
  TMemoryStream saved;
  pasted->SaveToStream(saved);
  EXPECT_EQ(QByteArray::fromStdString(saved.AsString()), MetafileBytes());
  EXPECT_EQ(Text().find("words"), std::string::npos) << "not pasted as text";
}

}  // namespace
}  // namespace quillet::test
