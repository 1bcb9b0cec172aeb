// The host's cell access on an editor offscreen: tables counted at top
// level only, cells read, written, cleared and made read-only, addresses
// that name no cell, the cell being edited kept in editing, tracking marks,
// and the keys the keyboard hook reports.
#include "host/form/table_cells.h"

#include <QtTest/QTest>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_test_util.h"
#include "host/review/reviewer_table.h"
#include "host/review/revision_tracking.h"
#include "platform/core/code_page.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"

namespace quillet::test {
namespace {

// Over 80 characters: the reader must not wrap it.
const std::string kLong(100, 'w');

// Each test starts from the same two-table document, which TableEditTest's editor holds, with
// revision tracking and the cell accessor both made over that editor; the helpers address tables
// the way the host does, by a 1-based top-level number, a row and a column.
class TableCellsTest : public TableEditTest {
 protected:
  void SetUp() override {
    TableEditTest::SetUp();
    // Tracking and the cell accessor are made over the editor before PlaceDocument fills its data,
    // and every later PlaceDocument call reuses the same two objects.
    tracking = std::make_unique<TRevisionTracking>(*editor, reviewers, state);
    cells = std::make_unique<TTableCells>(*editor);
    PlaceDocument();
  }
  void TearDown() override {
    // Tracking is released before the base teardown runs, ahead of the editor it was made over.
    tracking.reset();
    TableEditTest::TearDown();
  }

  // Text, table 1 (3 x 4: (0,0) "abc", (0,1) two lines, (0,2) a long
  // value, (1,1) a nested table, others "r.c"), text, table 2 (2 x 2,
  // (1,0) merged over its row).
  void PlaceDocument() {
    // Every cell first gets "row.column", e.g. (2,3) holds "2.3", which later tests expect as the
    // cell's text after their inserts.
    auto first = MakeTable(3, 4);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) AddCellText(*first->GetCells(r, c), std::to_string(r) + "." + std::to_string(c));
    // ReplaceCell clears before adding, so (0,0) reads "abc" alone rather than "0.0abc".
    ReplaceCell(*first->GetCells(0, 0), "abc");
    ReplaceCell(*first->GetCells(0, 1), "第一");
    // A second line is added to (0,1), so reading it shows the line ending between the two.
    first->GetCells(0, 1)->AddNL(ItemText("第二", false), kGbk, 0);
    ReplaceCell(*first->GetCells(0, 2), kLong);
    // The nested 1 x 1 table goes after the "1.1" text of (1,1), so reading that cell gives
    // "1.1\r\ninner\r\n".
    TDVTableCellData& host = *first->GetCells(1, 1);
    auto inner = std::make_unique<TDVTableItemInfo>(1, 1, &host);
    AddCellText(*inner->GetCells(0, 0), "inner");
    inner->ParaNo = 0;
    host.AddItem("", std::move(inner));
    auto second = MakeTable(2, 2);
    AddCellText(*second->GetCells(0, 0), "t2");
    // Row 1's two cells become one at (1,0), which leaves (1,1) covered: reads of it give "" and
    // writes raise.
    EXPECT_TRUE(second->MergeCells(1, 0, 1, 2, true));
    AddCellText(*second->GetCells(1, 0), "m");
    // Clearing first lets the loop tests call PlaceDocument again and start from the same
    // document; the order is text, table 1, text, table 2.
    Data().Clear();
    Data().AddNL(ItemText("前", false), kGbk, 0);
    first->ParaNo = second->ParaNo = 0;
    Data().AddItem("", std::move(first));
    Data().AddNL(ItemText("中", false), kGbk, 0);
    Data().AddItem("", std::move(second));
    Data().Format();
  }
  static void ReplaceCell(TDVTableCellData& cell, const std::string& utf8) {
    cell.Clear();
    AddCellText(cell, utf8);
  }

  // GetTable is not checked for null here, so Table is only used with 1 or 2.
  TDVTableItemInfo& Table(int num) { return *TTableCells::GetTable(Data(), num); }
  void Open(int num, int row, int col) {
    // The open cell keeps its caret where it was, so text typed into it lands before "2.3"
    // ("Q2.3").
    Table(num).CreateInplace(Table(num).GetMyItemNo(), row, col, TInplaceCaret::Kept, TOnCellEditing::Skip);
  }
  // "num:row,col" of the open cell editor, "none" without one.
  std::string Edited() const {
    // Stay -1 unless GetTableNRC reports an open cell editor.
    int num = -1, row = -1, col = -1;
    if (!cells->GetTableNRC(num, row, col)) return "none";
    return std::to_string(num) + ":" + std::to_string(row) + "," + std::to_string(col);
  }
  TDVTableInplaceEdit* CellEditor(int num) {
    int row = -1, col = -1;
    // Only the editor is wanted; the row and column it reports are dropped.
    return Table(num).GetEditedCell(row, col);
  }
  // The accessor returns ANSI text; converting it to UTF-8 lets the cases compare with UTF-8
  // literals.
  std::string Read(int num, int row, int col) const { return AnsiToUtf8(cells->GetTableContent(num, row, col)); }

  TReviewerTable reviewers;
  TTrackingFormState state;
  std::unique_ptr<TRevisionTracking> tracking;
  std::unique_ptr<TTableCells> cells;
};

// ---- reading and counting ----

TEST_F(TableCellsTest, ReadsACellAsTheTextWriterWritesIt) {
  struct Case {
    int num, row, col;
    std::string expected;
  };
  // The table number counts top-level tables only, so the second table is 2 even with a table
  // nested inside table 1.
  const Case cases[] = {
      {1, 0, 0, "abc"},
      {1, 0, 1, "第一\r\n第二"},  // its line ending kept
      {1, 0, 2, kLong},            // never wrapped
      {1, 2, 3, "2.3"},
      {1, 1, 1, "1.1\r\ninner\r\n"},  // a nested table writes its rows
      {2, 0, 0, "t2"},                // the nested table is not counted
      {2, 1, 0, "m"},
      {2, 1, 1, ""},  // covered by the merged cell: a host reading cell by cell goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.num << ":" << c.row << "," << c.col);
    EXPECT_EQ(Read(c.num, c.row, c.col), c.expected);
  }
  // Numbering starts at 1 and there are two tables, so 0 and 3 give null.
  EXPECT_EQ(TTableCells::GetTable(Data(), 3), nullptr);
  EXPECT_EQ(TTableCells::GetTable(Data(), 0), nullptr);
}

TEST_F(TableCellsTest, ReadingTheCellBeingEditedGivesItsTextAndKeepsItOpen) {
  Open(1, 2, 3);
  QTest::keyClicks(CellEditor(1)->ClientWidget(), "Q");
  // Reading the open cell returns its live text, typing included.
  EXPECT_EQ(Read(1, 2, 3), "Q2.3");
  EXPECT_EQ(Read(1, 0, 0), "abc");
  EXPECT_EQ(Edited(), "1:2,3");
}

// ---- addresses that name no cell ----

TEST_F(TableCellsTest, AddressesThatNameNoCellChangeNothing) {
  enum Answer {
    kQuiet,    // no table at all: "" and false
    kRaises,   // a table without that position
    kCovered,  // a merged cell covers it: reads "", a change raises
  };
  struct Address {
    const char* what;
    int num, row, col;
    Answer answer;
  };
  const Address bad[] = {
      {"table 0", 0, 0, 0, kQuiet},
      {"beyond the tables", 3, 0, 0, kQuiet},
      {"negative table", -1, 0, 0, kQuiet},
      {"negative row", 1, -1, 0, kRaises},
      {"negative column", 1, 0, -1, kRaises},
      {"row past the grid", 1, 3, 0, kRaises},
      {"column past the grid", 1, 0, 4, kRaises},
      {"column past the grid beside a merged cell", 2, 1, 2, kRaises},
      {"under a merged cell", 2, 1, 1, kCovered},
      {"huge row", 1, 1 << 30, 0, kRaises},
  };
  // The snapshot is taken with the cell opened once and a selection set; the cell is then opened
  // again with the same selection, which each bad address must leave as it is.
  Open(1, 2, 3);
  CellEditor(1)->EditData().SetSelectionBounds(0, 1, 0, 2);
  const std::string before = DvfBytes(Data());
  Open(1, 2, 3);
  CellEditor(1)->EditData().SetSelectionBounds(0, 1, 0, 2);
  for (const Address& a : bad) {
    SCOPED_TRACE(a.what);
    // Only kRaises throws on a read; kQuiet and kCovered both read as "".
    if (a.answer == kRaises)
      EXPECT_THROW(cells->GetTableContent(a.num, a.row, a.col), ETableCellError);
    else
      EXPECT_EQ(cells->GetTableContent(a.num, a.row, a.col), "");
    // With no such table the writes just return false; a table missing the position, or a covered
    // cell, raises instead.
    if (a.answer == kQuiet) {
      EXPECT_FALSE(cells->InsertTableContent("x", a.num, a.row, a.col));
      EXPECT_FALSE(cells->ClearTableCell(a.num, a.row, a.col));
      EXPECT_FALSE(cells->SetCellReadOnly(a.num, a.row, a.col));
    } else {
      EXPECT_THROW(cells->InsertTableContent("x", a.num, a.row, a.col), ETableCellError);
      EXPECT_THROW(cells->ClearTableCell(a.num, a.row, a.col), ETableCellError);
      EXPECT_THROW(cells->SetCellReadOnly(a.num, a.row, a.col), ETableCellError);
    }
    EXPECT_EQ(Edited(), "1:2,3");
    int start = -1, end = -1;
    int32_t startOffs = -1, endOffs = -1;
    // The bounds come back as start item, end item, then their offsets, and are reordered here to
    // match the SetSelectionBounds(0, 1, 0, 2) call above.
    CellEditor(1)->EditData().StoreSelBounds(start, end, startOffs, endOffs, true);
    EXPECT_EQ(std::tie(start, startOffs, end, endOffs), std::make_tuple(0, 1, 0, 2));
  }
  // The message says where, in UTF-8 as every host error's.
  try {
    // The covered cell is written once more to check the error text, caught through EHostError.
    cells->InsertTableContent("x", 2, 1, 1);
    ADD_FAILURE() << "write";
  } catch (const EHostError& e) {
    EXPECT_STREQ(e.what(), "表格 2 第 1 行第 1 列被合并的单元格覆盖");
    EXPECT_EQ(e.Detail(), "Table 2, row 1, column 1 lies under a merged cell");
  }
  // After every refused call the document bytes match the snapshot and no beep was made.
  EXPECT_EQ(DvfBytes(Data()), before);
  EXPECT_EQ(beeps, 0);
}

// ---- writing ----

// The editor would take a NUL for a line break, so the cell would hold
// another text: the text is refused before anything changes.
TEST_F(TableCellsTest, ATextWithANulIsRefusedAndTheCellKept) {
  const std::string before = DvfBytes(Data());
  Open(1, 2, 3);
  // The NUL sits in the middle, alone, and at the end of the text; each must be refused.
  for (const std::string& text : {std::string("a\0b", 3), std::string(1, '\0'), std::string("ab\0", 3)}) {
    try {
      cells->InsertTableContent(text, 1, 0, 0);
      ADD_FAILURE() << "taken";
    } catch (const ETableCellError& e) {
      EXPECT_STREQ(e.what(), "文本含有空字符（U+0000），单元格不能保存它。单元格没有改变。");
    }
  }
  EXPECT_EQ(Read(1, 0, 0), "abc");
  EXPECT_EQ(Edited(), "1:2,3");
  EXPECT_EQ(DvfBytes(Data()), before);
  // Line breaks of its own the text keeps as lines of the cell.
  EXPECT_TRUE(cells->InsertTableContent("x\r\ny", 1, 0, 0));
  EXPECT_EQ(Read(1, 0, 0), "x\r\nyabc");
}

// Whatever cell was open beforehand, including the cell written and one in the other table, is
// open again after the insert into (1,2,2).
TEST_F(TableCellsTest, InsertKeepsTheCellThatWasBeingEditedInEditing) {
  struct Case {
    const char* what;
    int num, row, col;  // opened before; num 0: none
    std::string after;
  };
  const Case cases[] = {
      {"none", 0, 0, 0, "none"},
      {"row and column past 0", 1, 2, 3, "1:2,3"},
      {"row 0", 1, 0, 3, "1:0,3"},
      {"column 0", 1, 2, 0, "1:2,0"},
      {"the cell written", 1, 2, 2, "1:2,2"},
      {"another table's", 2, 0, 0, "2:0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceDocument();
    if (c.num > 0) Open(c.num, c.row, c.col);
    // The host passes ANSI text, hence the conversion of the UTF-8 literal.
    ASSERT_TRUE(cells->InsertTableContent(Utf8ToAnsi("填"), 1, 2, 2));
    EXPECT_EQ(Edited(), c.after);
    EXPECT_EQ(Read(1, 2, 2), "填2.2");
  }
}

TEST_F(TableCellsTest, TheCaretOfTheCellBeingEditedComesBack) {
  Open(1, 2, 3);
  // Items and offsets (0,2)-(0,3) of "2.3" select ".", which must be the selection again after the
  // insert elsewhere.
  CellEditor(1)->EditData().SetSelectionBounds(0, 2, 0, 3);
  ASSERT_TRUE(cells->InsertTableContent("x", 1, 0, 0));
  EXPECT_EQ(Read(1, 0, 0), "xabc");
  ASSERT_EQ(Edited(), "1:2,3");
  EXPECT_EQ(AnsiToUtf8(CellEditor(1)->GetSelText()), ".");
  // A caret without a selection, as typing at the end leaves it.
  Table(1).CreateInplace(Table(1).GetMyItemNo(), 2, 3, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
  QTest::keyClicks(CellEditor(1)->Widget(), "z");
  ASSERT_EQ(Read(1, 2, 3), "2.3z");
  // After the insert into another cell, typing "w" must follow "z", so the caret at the end was
  // kept.
  ASSERT_TRUE(cells->InsertTableContent("y", 1, 0, 0));
  ASSERT_EQ(Edited(), "1:2,3");
  QTest::keyClicks(CellEditor(1)->Widget(), "w");
  EXPECT_EQ(Read(1, 2, 3), "2.3zw");
}

TEST_F(TableCellsTest, InsertIsOneUndoableStep) {
  // The whole two-line insert must undo and redo as one step for the helper's round trip to hold.
  EXPECT_TRUE(UndoRedoRoundTrip(Data(), [&] { cells->InsertTableContent("a\r\nb", 1, 0, 0); }));
  EXPECT_EQ(Read(1, 0, 0), "a\r\nbabc");
}

TEST_F(TableCellsTest, TheHostsFillingLeavesNothingToUndo) {
  Open(1, 2, 3);
  // The host variant changes the cell without leaving an undo action.
  ASSERT_TRUE(cells->InsertTableContentForHost("x", 1, 0, 0));
  EXPECT_EQ(Edited(), "1:2,3");
  EXPECT_EQ(editor->UndoAction(), dvutNone);
  EXPECT_EQ(Read(1, 0, 0), "xabc");
}

TEST_F(TableCellsTest, WithTrackingTheInsertedTextIsMarked) {
  // Tracking is started under reviewer "A"; the inserted item should take the first palette
  // colour.
  tracking->StartTrace("A");
  ASSERT_TRUE(cells->InsertTableContent("new", 1, 2, 1));
  const TDVTableCellData& cell = *Table(1).GetCells(2, 1);
  ASSERT_GE(cell.ItemCount(), 2) << DescribeDoc(cell) << " " << Read(1, 2, 1);
  // Item 0 is the new text, underlined and coloured; item 1 is the old "2.1", which stays
  // unmarked.
  const TFontInfo& inserted = sheet.TextStyles()[cell.GetItem(0)->StyleNo];
  EXPECT_EQ(cell.GetItemTextR(0), ItemText("new", sheet.TextStyles()[cell.GetItem(0)->StyleNo].Unicode));
  EXPECT_TRUE(inserted.Style & fsUnderline);
  EXPECT_EQ(inserted.Color, TReviewerTable::kPalette[0]);
  EXPECT_FALSE(sheet.TextStyles()[cell.GetItem(1)->StyleNo].Style & fsUnderline);
}

TEST_F(TableCellsTest, ACallFromInsideTheCellEditorsOwnChangeIsRefused) {
  Open(1, 2, 3);
  int calls = 0;
  bool result = true;
  // Closing the cell editor here would free it under its own change.
  editor->OnChange = [&](TCustomDocView&) {
    ++calls;
    // With ||, ClearTableCell runs only when the insert returned false, so a false result shows
    // both calls were refused.
    result = cells->InsertTableContent("x", 1, 0, 0) || cells->ClearTableCell(1, 2, 3);
  };
  QTest::keyClicks(CellEditor(1)->ClientWidget(), "Q");
  editor->OnChange = {};
  EXPECT_GE(calls, 1);
  EXPECT_FALSE(result);
  EXPECT_EQ(Edited(), "1:2,3");
  EXPECT_EQ(Read(1, 2, 3), "Q2.3");
  EXPECT_EQ(Read(1, 0, 0), "abc");
}

// ---- read-only and clearing ----

TEST_F(TableCellsTest, AReadOnlyCellRefusesTypingAndClearingStillEmptiesIt) {
  // Each item of the cell gets modify protection in its style; no cell editor is left open.
  ASSERT_TRUE(cells->SetCellReadOnly(1, 0, 1));
  EXPECT_EQ(Edited(), "none");
  const TDVTableCellData& cell = *Table(1).GetCells(0, 1);
  for (int i = 0; i < cell.ItemCount(); ++i)
    EXPECT_NE(sheet.TextStyles()[cell.GetItem(i)->StyleNo].Protection & dvprModifyProtect, 0) << i;
  EXPECT_EQ(Read(1, 0, 2), kLong);  // other cells untouched

  Open(1, 0, 1);
  // The protected text takes no typing, so the cell still reads its two lines.
  QTest::keyClicks(CellEditor(1)->ClientWidget(), "X");
  EXPECT_EQ(Read(1, 0, 1), "第一\r\n第二");

  // Clearing ignores the protection and keeps the cell open for editing.
  ASSERT_TRUE(cells->ClearTableCell(1, 0, 1));
  EXPECT_EQ(Read(1, 0, 1), "");
  EXPECT_EQ(Edited(), "1:0,1");
  // What is typed now is not protected.
  QTest::keyClicks(CellEditor(1)->ClientWidget(), "Y");
  EXPECT_EQ(Read(1, 0, 1), "Y");
}

TEST_F(TableCellsTest, ClearingAnEmptyCellSucceedsQuietly) {
  // The second clear finds the cell already empty and still returns true without a beep.
  ASSERT_TRUE(cells->ClearTableCell(1, 2, 0));
  EXPECT_EQ(Read(1, 2, 0), "");
  EXPECT_TRUE(cells->ClearTableCell(1, 2, 0));
  EXPECT_EQ(beeps, 0);
}

TEST_F(TableCellsTest, AReadOnlyEditorRefusesTheWritesAndKeepsTheOpenCell) {
  Open(1, 2, 3);
  // The read-only editor refuses inserts and protection alike; ClearTableCell is not checked here.
  editor->SetReadOnly(true);
  EXPECT_FALSE(cells->InsertTableContent("x", 1, 0, 0));
  EXPECT_FALSE(cells->SetCellReadOnly(1, 0, 0));
  EXPECT_EQ(Read(1, 0, 0), "abc");
  EXPECT_EQ(Edited(), "1:2,3");
}

// ---- the keyboard hook ----

TEST_F(TableCellsTest, CtrlShiftSTellsWhereTheCaretIsInATable) {
  struct Case {
    const char* what;
    int num, row, col;  // opened; num 0: none
    int key;
    bool ctrl, shift;
    std::string message;  // "" none
  };
  // The message gives the table number and the row and column as the Open call gave them, with no
  // offset; lower-case 's' is taken as well.
  const Case cases[] = {
      {"upper case", 1, 2, 3, 'S', true, true, "这是第1个表格的第2行，第3列。"},
      {"lower case", 1, 0, 0, 's', true, true, "这是第1个表格的第0行，第0列。"},
      {"second table", 2, 1, 0, 'S', true, true, "这是第2个表格的第1行，第0列。"},
      {"outside a table", 0, 0, 0, 'S', true, true, ""},
      {"without Shift", 1, 2, 3, 'S', true, false, ""},
      {"without Ctrl", 1, 2, 3, 'S', false, true, ""},
      {"another key", 1, 2, 3, 'D', true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceDocument();
    if (c.num > 0) Open(c.num, c.row, c.col);
    TScriptedCommonDialogs dialogs;
    TScopedCommonDialogs scope(dialogs);
    cells->KbHookKeyboardMessage(c.key, c.ctrl, c.shift);
    // When no message is expected, no question may reach the dialogs at all.
    if (c.message.empty()) {
      EXPECT_TRUE(dialogs.Asked.empty());
      continue;
    }
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    const auto& question = std::get<TMessageQuestion>(dialogs.Asked[0].Question);
    EXPECT_EQ(question.Text, c.message);
    EXPECT_EQ(question.Buttons, MB_OK);
    EXPECT_EQ(question.Icon, MB_ICONINFORMATION);
  }
}

TEST_F(TableCellsTest, CtrlAAndCtrlCActWhereTheCaretIs) {
  Open(1, 2, 3);
  // Ctrl+A inside the open cell selects only that cell's text, and Ctrl+C copies it as CF_TEXT.
  cells->KbHookKeyboardMessage('a', true, false);
  EXPECT_EQ(AnsiToUtf8(CellEditor(1)->GetSelText()), "2.3");
  Clipboard().Clear();
  cells->KbHookKeyboardMessage('C', true, false);
  EXPECT_EQ(AnsiToUtf8(Clipboard().GetAsHandle(CF_TEXT).value_or("")), "2.3");

  // With no cell open, the keys act on the main editor, and only with Ctrl held.
  Table(1).DestroyInplace();
  cells->KbHookKeyboardMessage('A', false, false);  // without Ctrl nothing
  EXPECT_FALSE(editor->SelectionExists());
  cells->KbHookKeyboardMessage('A', true, false);
  EXPECT_TRUE(editor->SelectionExists());
}

}  // namespace
}  // namespace quillet::test
