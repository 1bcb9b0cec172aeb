// The command base on real editors: which editor a command works on, the
// items a selection covers, the walk through selected cells, references that
// clear when their object goes, the partner lookup and the settings panel.
#include "commands/actions/action.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "commands/actions/control_panel.h"
#include "commands/actions/dispatcher.h"
#include "editing/control/editor.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_cell.h"
#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"

namespace quillet::test {
namespace {

// Two editors in a window and a plain control beside them.
struct EditorsFixture {
  // Builds one window with the two editors side by side and the plain control under them. The
  // first editor gets three items, numbered 0 to 2, and the selection tests count on that
  // numbering. The window is shown and made active so that later SetFocus calls really move the
  // focus.
  EditorsFixture() {
    window.resize(400, 300);
    for (TDocViewEdit* e : {&first, &second}) {
      e->SetStyle(&sheet);
      e->SetParentWidget(&window);
    }
    first.SetBounds(0, 0, 200, 150);
    second.SetBounds(200, 0, 200, 150);
    plain.SetParentWidget(&window);
    plain.SetBounds(0, 160, 100, 30);
    plain.SetTabStop(true);
    first.AddNL("abc", 0, 0);
    first.AddNL("def", 0, -1);
    first.AddNL("ghi", 0, 0);
    first.Format();
    second.AddNL("x", 0, 0);
    second.Format();
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowExposed(&window);
  }
  // DVA_DefaultControl is a global. Clearing it here stops a default set by one case from leaking
  // into the next fixture.
  ~EditorsFixture() { DVA_DefaultControl = nullptr; }
  TDVStyle sheet;
  QWidget window;
  TDocViewEdit first, second;
  // A control that can take the focus but is not an editor, so GetControl has to pass over it.
  struct TPlain : TCustomControl {} plain;
};

// Each case sets an own control, a default control or a focus, in any mix. Together the cases show
// the order GetControl follows: the own control first, then the default editor, then the focused
// editor. A cell editor is read as the editor that holds its table.
TEST(CommandTarget, Resolution) {
  struct Case {
    const char* what;
    bool ownControl, defaultControl;
    int focus;  // 0 first, 1 second, 2 the plain control, 3 a cell editor in
                // first, 4 a cell editor of a table inside that cell
    int expected;  // the editor GetControl gives: 0, 1 or -1 for none
  } cases[] = {
      {"the focused editor", false, false, 1, 1},
      {"a focused control that is no editor", false, false, 2, -1},
      {"the default editor before the focused one", false, true, 1, 0},
      {"the default editor with nothing focused that is one", false, true, 2, 0},
      {"the own control before everything", true, false, 0, 1},
      {"a cell editor stands for its editor", false, false, 3, 0},
      {"a nested cell editor too", false, false, 4, 0},
      {"the default editor before a cell editor", false, true, 4, 0},
  };
  // Each case gets a new fixture and a new action, so no focus, default or own control carries
  // over.
  for (const Case& c : cases) {
    EditorsFixture f;
    TdvAction action;
    if (c.ownControl) action.SetControl(&f.second);
    if (c.defaultControl) DVA_DefaultControl = &f.first;
    // A 1 x 2 table whose first cell holds a 1 x 2 table, both cells open.
    auto outer = std::make_unique<TDVTableItemInfo>(1, 2, &f.first.DVData());
    // The inner table gets no data of its own here; it only gets a home when it is added to the
    // outer table's first cell.
    auto inner = std::make_unique<TDVTableItemInfo>(1, 2, nullptr);
    outer->ParaNo = inner->ParaNo = 0;
    // References are taken before the moves below, because the unique_ptrs are empty once the
    // tables are handed to their new owners.
    TDVTableItemInfo& table = *outer;
    TDVTableItemInfo& nested = *inner;
    nested.GetCells(0, 0)->AddNL("n", 0, 0);
    nested.GetCells(0, 1)->AddNL("m", 0, 0);
    table.GetCells(0, 0)->AddItem("", std::move(inner));
    table.GetCells(0, 1)->AddNL("t", 0, 0);
    f.first.AddItem("", std::move(outer));
    f.first.Format();
    TCustomControl* cellEditor = nullptr;
    TCustomControl* nestedEditor = nullptr;
    // The focus given to a cell editor goes on to a cell open in it: the
    // nested one is opened only for its own case.
    int row = -1, col = -1;
    if (c.focus >= 3) {
      // Opens the outer table's cell (0,0), the one that holds the nested table, and keeps that
      // cell editor as the focus for cases 3 and 4.
      table.CreateInplace(3, 0, 0, TInplaceCaret::Kept, TOnCellEditing::Ask);
      cellEditor = table.GetEditedCell(row, col);
      ASSERT_NE(cellEditor, nullptr) << c.what;
    }
    if (c.focus == 4) {
      nested.CreateInplace(0, 0, 1, TInplaceCaret::Kept, TOnCellEditing::Ask);
      nestedEditor = nested.GetEditedCell(row, col);
      ASSERT_NE(nestedEditor, nullptr) << c.what;
    }
    // Entries 3 and 4 are null unless the matching cell editor was opened. The case's focus index
    // only points at an entry that its own setup opened.
    TCustomControl* focus[] = {&f.first, &f.second, &f.plain, cellEditor, nestedEditor};
    focus[c.focus]->SetFocus();
    // If the focus did not land where the case says, the GetControl checks below would test some
    // other control, so the case stops here.
    ASSERT_EQ(FocusedControl(), focus[c.focus]) << c.what;
    TDocViewEdit* editors[] = {&f.first, &f.second};
    // An expected value of -1 means no editor. Any other value picks the first or second editor
    // from the array.
    EXPECT_EQ(action.GetControl(FocusedControl()), c.expected < 0 ? nullptr : editors[c.expected]) << c.what;
    EXPECT_EQ(action.HandlesTarget(FocusedControl()), c.expected >= 0) << c.what;
    // UpdateNow runs the action's update straight away, so isEnabled can be checked against the
    // same target result.
    action.UpdateNow();
    EXPECT_EQ(action.isEnabled(), c.expected >= 0) << c.what;
  }
}

TEST(CommandTarget, ExecutesOnlyWithAnEditor) {
  struct TCounting : TdvAction {
    std::vector<TCustomDocViewEdit*> ran;
    // Records the editor that GetControl resolves, so the check shows which editor each run acted
    // on.
    void ExecuteTarget(TCustomControl* target) override { ran.push_back(GetControl(target)); }
  };
  EditorsFixture f;
  TCounting action;
  f.plain.SetFocus();
  // With the plain control focused there is no editor to act on, so this trigger must not reach
  // ExecuteTarget; only the second trigger is recorded.
  action.trigger();
  f.second.SetFocus();
  action.trigger();
  EXPECT_EQ(action.ran, (std::vector<TCustomDocViewEdit*>{&f.second}));
}

// Commands and their dispatcher given a home editor (a host's control among
// several) heed no other editor: another one focused is no target, and its
// events are left unchained; a cell editor open in the home is the home's.
TEST(CommandTarget, AHomedCommandAndDispatcherHeedOnlyTheirEditor) {
  struct TCounting : TdvAction {
    using TdvAction::TdvAction;
    std::vector<TCustomDocViewEdit*> ran;
    void ExecuteTarget(TCustomControl* target) override { ran.push_back(GetControl(target)); }
  };
  EditorsFixture f;
  QObject module;
  // The action and the dispatcher share the module as owner. The heap action is deleted together
  // with the module.
  auto* action = new TCounting(&module);
  action->SetHome(&f.first);
  TdvActionDispatcher dispatcher(&module);
  dispatcher.SetHome(&f.first);
  auto table = std::make_unique<TDVTableItemInfo>(1, 2, &f.first.DVData());
  table->ParaNo = 0;
  TDVTableItemInfo& placed = *table;
  f.first.AddItem("", std::move(table));
  f.first.Format();
  placed.CreateInplace(3, 0, 0, TInplaceCaret::Kept, TOnCellEditing::Ask);
  int row = -1, col = -1;
  TCustomControl* cell = placed.GetEditedCell(row, col);
  ASSERT_NE(cell, nullptr);

  // With its home set to the first editor, the action stays disabled while the second editor has
  // the focus. The dispatcher also leaves the second editor's OnChange empty.
  f.second.SetFocus();
  EXPECT_FALSE(action->isEnabled());
  EXPECT_FALSE(f.second.OnChange) << "another control's editor is left alone";
  // This trigger runs nothing, because the second editor is not the home; the recorded list holds
  // only the later run.
  action->trigger();
  // The open cell belongs to the home editor's table, so focusing it enables the action, and the
  // run is made against the first editor.
  cell->SetFocus();
  EXPECT_TRUE(action->isEnabled());
  action->trigger();
  EXPECT_EQ(action->ran, (std::vector<TCustomDocViewEdit*>{&f.first}));
}

TEST(CommandTarget, FreedControlAndDefaultReadAsNone) {
  // The editor lives on the heap so it can be destroyed in the middle of the test.
  auto editor = std::make_unique<TDocViewEdit>();
  TdvAction action;
  action.SetControl(editor.get());
  DVA_DefaultControl = editor.get();
  TDVAControlPanel panel;
  EXPECT_EQ(panel.DefaultControl(), editor.get());
  // Destroying the editor clears every reference to it: the action's control, the global default
  // (read through get()) and the panel's view of that default.
  editor.reset();
  EXPECT_EQ(action.Control(), nullptr);
  EXPECT_EQ(DVA_DefaultControl.get(), nullptr);
  EXPECT_EQ(panel.DefaultControl(), nullptr);
  {
    TColorDialog dialog;
    panel.SetColorDialog(&dialog);
    EXPECT_EQ(DVA_ColorDialog.get(), &dialog);
  }
  EXPECT_EQ(panel.ColorDialog(), nullptr);
}

// Uses the fixture's items 0 "abc", 1 "def" and 2 "ghi". Offset 1 is before an item's first
// character and offset 4 is after the last character of "abc". Example: a selection from (0,4) to
// (2,2) takes nothing from item 0, so from is 1, and it covers the "g" of item 2, so to is 2. When
// nothing is left, from ends above to.
TEST(SelectionBounds, ItemsACoveredSelectionCounts) {
  struct Case {
    const char* what;
    int startItem, startOffs, endItem, endOffs;
    int from, to;
  } cases[] = {
      {"starts at an item's end", 0, 4, 2, 2, 1, 2},
      {"ends at an item's start", 0, 2, 2, 1, 0, 1},
      {"both", 0, 4, 2, 1, 1, 1},
      {"nothing left", 0, 4, 1, 1, 1, 0},
      {"a caret between two items: the item it stands in", 1, 1, 1, 1, -2, -2},
      {"backwards is normalised", 2, 2, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    EditorsFixture f;
    f.first.SetSelectionBounds(c.startItem, c.startOffs, c.endItem, c.endOffs);
    // -5 is a value that no case expects, so an output GetSelectionBounds did not write shows up
    // as a failure.
    int from = -5, to = -5;
    GetSelectionBounds(f.first, from, to);
    // -2 marks the caret case. The expected value there is the editor's current item, read after
    // the bounds are set.
    if (c.from == -2) {
      const int caretItem = f.first.EditData().GetCurItemNo();
      EXPECT_EQ(std::make_pair(from, to), std::make_pair(caretItem, caretItem)) << c.what;
      continue;
    }
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(c.from, c.to)) << c.what;
  }
}

// Records the walk; stops after `limit` items.
struct TRecordingAction : TdvAction {
  // Each visited item as a pair: the data that holds it and its index in that data.
  std::vector<std::pair<const TCustomDVData*, int>> visited;
  size_t limit = 1000;
  void IterateProc(TCustomDVData& dvData, int itemNo, int& data, TCustomDocViewEdit&) override {
    visited.emplace_back(&dvData, itemNo);
    // Writing the item index into data leaves data at the last item visited, which the tests read
    // back.
    data = itemNo;
  }
  // Returns false once limit items have been recorded, and that ends the walk.
  bool ContinueIteration(int&) override { return visited.size() < limit; }
};

TEST(SelectionWalk, PlainRangeAndEmptyRange) {
  EditorsFixture f;
  TRecordingAction action;
  int data = -1;
  // Walking items 0 to 2 visits three items and leaves data at 2. A range given backwards (2 to 1)
  // visits nothing, and a limit of 2 stops the walk after two items.
  action.IterateDVData(f.first.DVData(), f.first, data, 0, 2);
  EXPECT_EQ(action.visited.size(), 3u);
  EXPECT_EQ(data, 2);
  action.visited.clear();
  action.IterateDVData(f.first.DVData(), f.first, data, 2, 1);
  EXPECT_TRUE(action.visited.empty());
  action.limit = 2;
  action.IterateDVData(f.first.DVData(), f.first, data, 0, 2);
  EXPECT_EQ(action.visited.size(), 2u);
}

TEST(SelectionWalk, SelectedCellsOfNestedTables) {
  EditorsFixture f;
  TDocViewEdit& editor = f.first;
  // A 2 x 2 table whose first cell holds a 1 x 2 table.
  auto outer = std::make_unique<TDVTableItemInfo>(2, 2, &editor.DVData());
  auto inner = std::make_unique<TDVTableItemInfo>(1, 2, nullptr);
  outer->ParaNo = inner->ParaNo = 0;
  TDVTableItemInfo* innerTable = inner.get();
  for (int c = 0; c < 2; ++c) innerTable->GetCells(0, c)->AddNL("n", 0, 0);
  TDVTableCellData& host = *outer->GetCells(0, 0);
  host.AddItem("", std::move(inner));
  // Every outer cell except (0,0) gets two items, 0 "t" and 1 "u". Cell (0,0) holds only the
  // nested table.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      if (r || c) outer->GetCells(r, c)->AddNL("t", 0, 0), outer->GetCells(r, c)->AddNL("u", 0, -1);
  TDVTableItemInfo* table = outer.get();
  editor.AddItem("", std::move(outer));
  editor.Format();

  // Cells (0,0), (0,1) and (1,1) selected; in the nested table its second cell.
  editor.DVData().FPartialSelectedItem = table;
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 1}}) table->GetCells(r, c)->State |= dvstCompletelySelected;
  host.FPartialSelectedItem = innerTable;
  innerTable->GetCells(0, 1)->State |= dvstCompletelySelected;

  TRecordingAction action;
  int data = -1;
  // The range 0..0 would mean the editor's "abc", but no item of the editor's own data is
  // recorded. Selected cell (0,0) adds only the selected cell of its nested table, and unselected
  // cell (1,0) is skipped. The table items themselves never appear.
  action.IterateDVData(editor.DVData(), editor, data, 0, 0);
  const std::vector<std::pair<const TCustomDVData*, int>> all = {
      {innerTable->GetCells(0, 1), 0}, {table->GetCells(0, 1), 0}, {table->GetCells(0, 1), 1},
      {table->GetCells(1, 1), 0}, {table->GetCells(1, 1), 1}};
  EXPECT_EQ(action.visited, all);

  // Told to stop inside a cell: neither the rest of that cell nor later cells.
  TRecordingAction stopping;
  // With a limit of 2, the walk stops after the nested cell's item and item 0 of (0,1). Item 1 of
  // (0,1) and cell (1,1) are never reached.
  stopping.limit = 2;
  stopping.IterateDVData(editor.DVData(), editor, data, 0, 0);
  EXPECT_EQ(stopping.visited, std::vector(all.begin(), all.begin() + 2));
  // Removes the cell-selection links so the editor's data no longer names the tables as partly
  // selected once the test ends.
  editor.DVData().FPartialSelectedItem = nullptr;
  host.FPartialSelectedItem = nullptr;
}

// The owner's children are looked up in creation order, and the first one that is T or derives
// from T wins. saveAs was created before save, so it is the answer for TSave. A null owner gives
// null.
TEST(FindComponentByClass, FirstOfTheClassInOrder) {
  struct TSave : TdvAction { using TdvAction::TdvAction; };
  struct TSaveAs : TSave { using TSave::TSave; };
  QObject owner;
  TdvAction plain(&owner);
  TSaveAs saveAs(&owner);
  TSave save(&owner);
  EXPECT_EQ(FindComponentByClass<TSave>(&owner), &saveAs);  // derived classes count
  EXPECT_EQ(FindComponentByClass<TSaveAs>(&owner), &saveAs);
  EXPECT_EQ(FindComponentByClass<TdvAction>(&owner), &plain);
  EXPECT_EQ(FindComponentByClass<TDVAControlPanel>(&owner), nullptr);
  EXPECT_EQ(FindComponentByClass<TSave>(nullptr), nullptr);
}

TEST(ControlPanel, TableGridStyle) {
  // Both grid styles are globals that the process shares, so they are saved here and put back at
  // the end.
  const TPenStyle savedGrid = DocViewTableGridStyle, savedSetting = DVA_TableGridStyle;
  TDVAControlPanel panel;
  DocViewTableGridStyle = psDot;
  // While the grid is visible, the setting takes effect at once.
  panel.SetTableGridStyle(psDash);
  EXPECT_EQ(DocViewTableGridStyle, psDash);
  // Hidden grid: the setting waits.
  DocViewTableGridStyle = psClear;
  panel.SetTableGridStyle(psSolid);
  EXPECT_EQ(panel.TableGridStyle(), psSolid);
  EXPECT_EQ(DocViewTableGridStyle, psClear);
  // Loaded applies the setting that was held back while the grid was hidden.
  panel.Loaded();
  EXPECT_EQ(DocViewTableGridStyle, psSolid);
  DocViewTableGridStyle = savedGrid;
  DVA_TableGridStyle = savedSetting;
}

// A dispatcher updates the actions that share its owner when the focus changes, on the focused
// editor's OnChange and OnCaretMove, and when a watched menu is about to show.
TEST(Dispatcher, UpdatesOnFocusEditorEventsAndMenus) {
  struct TCountingUpdate : TdvAction {
    using TdvAction::TdvAction;
    int updates = 0;
    void UpdateTarget(TCustomControl* target) override {
      ++updates;
      TdvAction::UpdateTarget(target);
    }
  };
  EditorsFixture f;
  QObject owner;
  TCountingUpdate action(&owner);
  TdvActionDispatcher dispatcher(&owner);
  int hostChanges = 0;
  // The editor's own handler is set before it gets the focus, so the dispatcher has an existing
  // handler to chain onto.
  f.first.OnChange = [&](TCustomDocView&) { ++hostChanges; };
  f.plain.SetFocus();
  EXPECT_FALSE(action.isEnabled());
  f.first.SetFocus();
  EXPECT_TRUE(action.isEnabled());
  const int afterFocus = action.updates;
  EXPECT_GT(afterFocus, 0);
  f.first.OnChange(f.first);
  EXPECT_EQ(hostChanges, 1);  // the editor's own handler still runs
  // OnChange and OnCaretMove each add one update, so the count rises by 2.
  f.first.OnCaretMove(f.first);
  EXPECT_EQ(action.updates, afterFocus + 2);
  QMenu menu;
  dispatcher.WatchMenu(&menu);
  // Emitting the signal by hand stands in for opening the menu; it adds one more update.
  emit menu.aboutToShow();
  EXPECT_EQ(action.updates, afterFocus + 3);
  // Focus elsewhere: the editor has its own handlers back.
  f.plain.SetFocus();
  const int afterLeaving = action.updates;
  f.first.OnChange(f.first);
  EXPECT_EQ(hostChanges, 2);
  EXPECT_EQ(action.updates, afterLeaving);
  EXPECT_FALSE(f.first.OnCaretMove);
}

}  // namespace
}  // namespace quillet::test
