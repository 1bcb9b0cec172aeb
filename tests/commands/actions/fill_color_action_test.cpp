// The fill-colour command on a real editor offscreen: the dialog opens on
// the target and colour the selection suggests, and each target's change is
// one undoable step that reports the change.
#include "commands/actions/fill_color_action.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "../../editing/table/table_test_util.h"
#include "commands/dialogs/fill_color_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/table_cell.h"
#include "engine/style/style_sheet.h"
#include "platform/ui/common_dialogs.h"

namespace quillet::test {
namespace {

// What the dialog showed as it opened.
struct Opening {
  // Captions of the target combo's items, in list order.
  std::vector<std::string> targets;
  // The combo's current caption as the dialog opened.
  std::string chosen;
  // ColorDefined() at opening; when false the colour is not compared.
  bool defined = false;
  TColor color = clNone;
  // Per-side flags filled by GetPadding together with the padding values.
  TDVBooleanRect usePadding{false};
  TDVRect padding;
};

// What the user does: Cancel, or pick a target (its caption; empty keeps
// the offered one) and maybe a colour, then OK.
struct Answer {
  // False answers Cancel and nothing else is touched on the form.
  bool ok = false;
  std::string target;
  bool setColor = false;
  TColor color = clNone;
  // Values and per-side Defined flags, passed to SetPadding only when setPadding is set.
  TFourValues padding;
  bool setPadding = false;
};

// Builds an OK answer that sets a colour; an empty target keeps the caption the dialog offered.
Answer Pick(const std::string& target, TColor color) {
  Answer answer;
  answer.ok = true;
  answer.target = target;
  answer.setColor = true;
  answer.color = color;
  return answer;
}

class FillColor : public TableEditTest {
 protected:
  void SetUp() override {
    TableEditTest::SetUp();
    // Counts change reports, so each test can require none (Cancel) or exactly one (an applied
    // step).
    editor->OnChange = [this](TCustomDocView&) { ++changes; };
  }

  // Runs the command with the dialog answered; what it showed comes back,
  // and whether it closed (a refused OK leaves it open).
  Opening Run(const Answer& answer, bool* closed = nullptr) {
    Opening opening;
    // Message boxes raised while the command runs, such as the one a refused OK shows, go to the
    // scripted dialogs and take their answers from dialogs.Answers.
    TScopedCommonDialogs scoped(dialogs);
    // Stands in for the modal loop: the lambda reads the opening state first, then answers. It
    // returns mrCancel, mrOk only if the OK click left ModalResult at mrOk, and 0 otherwise.
    TScopedModalRunner runner([&](TfrmDVBase& shown) {
      auto& form = static_cast<TfrmDVFillColor&>(shown);
      for (int i = 0; i < form.cmb->count(); ++i) opening.targets.push_back(form.cmb->itemText(i).toStdString());
      opening.chosen = form.cmb->currentText().toStdString();
      opening.defined = form.ColorDefined();
      opening.color = form.ChosenColor();
      form.GetPadding(opening.padding, opening.usePadding);
      if (!answer.ok) return static_cast<int>(mrCancel);
      if (!answer.target.empty()) form.cmb->setCurrentText(QString::fromStdString(answer.target));
      if (answer.setColor) form.SetChosenColor(answer.color, true);
      if (answer.setPadding) form.SetPadding(answer.padding.Values, answer.padding.Defined);
      form.btnOk->click();
      // Closed means the OK click both hid the dialog and set mrOk; a refused OK fails at least
      // one of these.
      if (closed) *closed = !form.Dialog()->isVisible() && form.ModalResult() == mrOk;
      return form.ModalResult() == mrOk ? static_cast<int>(mrOk) : 0;
    });
    TdvActionFillColor action;
    action.SetControl(editor.get());
    // No target is passed, so the command works on the editor given by SetControl.
    action.ExecuteTarget(nullptr);
    return opening;
  }

  // A 2 x 2 table with a letter in each cell, placed alone in the editor.
  TDVTableItemInfo& PlaceTable() {
    auto table = MakeTable(2, 2);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) AddCellText(*table->GetCells(r, c), std::string(1, char('a' + r * 2 + c)));
    // White, so the "caret at the table" case opens on clWhite.
    table->Color = clWhite;
    return PlaceInEditor(std::move(table));
  }
  // An empty selection at offset 1 of item 0, which is the table, since PlaceTable puts it alone
  // in the editor.
  void CaretAtTable() { editor->SetSelectionBounds(0, 1, 0, 1); }

  TScriptedCommonDialogs dialogs;
  int changes = 0;
};

// A text selection offers two targets; cell selections add "cell" and "table" for four.
const std::vector<std::string> kTextTargets{"text", "paragraph"};
const std::vector<std::string> kCellTargets{"text", "paragraph", "cell", "table"};

TEST_F(FillColor, OpensOnWhatTheSelectionSuggests) {
  const struct {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> targets;
    std::string chosen;
    bool defined;
    TColor color;
  } cases[] = {
      {"text over two background colours",
       [&] {
         // Item 0 "ab" uses text style 0, and item 1 "cd" uses text style 1. Only one of them
         // carries the yellow set in the loop, so the two backgrounds differ.
         Load(R"(P0 0"ab" 1"cd")");
         editor->SelectAll();
       },
       kTextTargets, "text", false, clNone},
      {"text over one background colour",
       [&] {
         Load(R"(P0 0"ab" 1"cd")");
         // Covers item 1 only, offsets 1 to 3, so a single background is under the selection.
         editor->SetSelectionBounds(1, 1, 1, 3);
       },
       kTextTargets, "text", true, clYellow},
      {"caret in a coloured paragraph",
       [&] {
         Load(R"(P0 0"ab" P1 0"cd")");
         // The caret is in the second paragraph, whose style 1 gets aqua in the loop; a caret
         // alone suggests the paragraph target.
         editor->SetSelectionBounds(1, 2, 1, 2);
       },
       kTextTargets, "paragraph", true, clAqua},
      {"caret at the table",
       [&] {
         PlaceTable();
         CaretAtTable();
       },
       {"text", "paragraph", "table"}, "table", true, clWhite},
      {"cells of one colour",
       [&] {
         TDVTableItemInfo& table = PlaceTable();
         table.GetCells(0, 0)->Color = table.GetCells(0, 1)->Color = clLime;
         // Both cells of row 0, each lime, so the colour is defined.
         table.Select(0, 0, 0, 1);
       },
       kCellTargets, "cell", true, clLime},
      {"cells of two colours",
       [&] {
         TDVTableItemInfo& table = PlaceTable();
         table.GetCells(0, 0)->Color = clLime;
         // Column 0, cells "a" and "c"; only (0,0) is lime, so the dialog shows no defined colour.
         table.Select(0, 0, 1, 0);
       },
       kCellTargets, "cell", false, clNone},
      {"a cell being edited",
       [&] {
         // While a cell is being edited, all four targets are offered but "paragraph" is chosen,
         // with a defined colour of clNone.
         PlaceTable().CreateInplace(0, 1, 1, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
       },
       kCellTargets, "paragraph", true, clNone},
  };
  for (const auto& c : cases) {
    // Set before each case's setup, which loads or places the document afresh.
    sheet.TextStyles()[kUni].BackColor = clYellow;
    sheet.ParaStyles()[kIndentPara].Background().Color = clAqua;
    c.set();
    // An empty Answer cancels, so opening the dialog alone must not report any change.
    const Opening opening = Run({});
    EXPECT_EQ(opening.targets, c.targets) << c.what;
    EXPECT_EQ(opening.chosen, c.chosen) << c.what;
    EXPECT_EQ(opening.defined, c.defined) << c.what;
    if (c.defined) {
      EXPECT_EQ(opening.color, c.color) << c.what;
    }
    EXPECT_EQ(changes, 0) << c.what;
  }
}

TEST_F(FillColor, EachTargetIsOneUndoableStepThatReportsTheChange) {
  TDVTableItemInfo* table = nullptr;
  bool editCell = false;
  // Reads the cells in row order: (0,0), (0,1), (1,0), (1,1).
  const auto cellColors = [&] {
    std::vector<TColor> colors;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) colors.push_back(table->GetCells(r, c)->Color);
    return colors;
  };
  // Only the left side is defined, so only it may change; the other offsets are expected to stay
  // 0.
  TFourValues leftPadding;
  leftPadding.Values.Left = 6;
  leftPadding.Defined.Left = true;
  Answer paragraph = Pick("paragraph", clRed);
  paragraph.padding = leftPadding;
  paragraph.setPadding = true;
  const struct {
    const char* what;
    std::function<void()> set;
    Answer answer;
    std::function<void()> check;
  } cases[] = {
      {"text",
       [&] {
         Load(R"(P0 0"ab" P0 1"cd")");
         editor->SelectAll();
       },
       Pick("", clRed),
       [&] {
         // Both items, of different paragraphs, get red as their text background.
         for (int i = 0; i < 2; ++i) EXPECT_EQ(sheet.TextStyles()[Data().GetItemStyle(i)].BackColor, clRed);
       }},
      {"paragraph with padding",
       [&] {
         Load(R"(P0 0"ab" P1 1"cd")");
         editor->SelectAll();
       },
       paragraph,
       [&] {
         const struct {
           int item;
           int32_t indent;
         } paras[] = {{0, 6}, {1, 12}};
         for (const auto& p : paras) {
           const TParaInfo& para = sheet.ParaStyles()[Data().GetItemPara(p.item)];
           EXPECT_EQ(para.Background().Color, clRed);
           EXPECT_EQ(para.Background().BorderOffsets, (TDVRect{6, 0, 0, 0}));
           EXPECT_EQ(para.LeftIndent, p.indent);
         }
       }},
      {"cell range",
       [&] {
         table = &PlaceTable();
         // Column 0, so cells 0 and 2 of cellColors turn red.
         table->Select(0, 0, 1, 0);
       },
       Pick("", clRed),
       [&] { EXPECT_EQ(cellColors(), (std::vector<TColor>{clRed, clNone, clRed, clNone})); }},
      {"cell being edited",
       [&] {
         // Opened in the step itself: saving the document closes the cell editor.
         table = &PlaceTable();
         editCell = true;
       },
       Pick("cell", clRed),
       [&] { EXPECT_EQ(cellColors(), (std::vector<TColor>{clNone, clNone, clNone, clRed})); }},
      {"table",
       [&] {
         table = &PlaceTable();
         CaretAtTable();
       },
       Pick("", clRed), [&] { EXPECT_EQ(table->Color, clRed); }},
  };
  for (const auto& c : cases) {
    editCell = false;
    c.set();
    // Reset after setup, so only the command's own reports are counted.
    changes = 0;
    // The undo list length before the command; exactly one step must be added.
    const int steps = Data().UndoList->Count();
    // The command runs inside the round-trip body, and the check runs right after it, before any
    // undo.
    EXPECT_TRUE(UndoRedoRoundTrip(Data(), [&] {
      if (editCell) table->CreateInplace(0, 1, 1, TInplaceCaret::AtEnd, TOnCellEditing::Ask);
      Run(c.answer);
      EXPECT_EQ(Data().UndoList->Count(), steps + 1) << c.what;
      EXPECT_EQ(changes, 1) << c.what;
      c.check();
    })) << c.what;
  }
}

TEST_F(FillColor, CancelOrNoColourAppliesNothing) {
  sheet.TextStyles()[kUni].BackColor = clYellow;
  Load(R"(P0 0"ab" 1"cd")");
  editor->SelectAll();
  const std::string before = DvfBytes(Data());
  // Cancel first; the bytes taken above must survive it too.
  Run({});
  bool closed = true;
  // OK on "text" without picking a colour, over two differing backgrounds, so no colour is
  // defined.
  Answer noColour;
  noColour.ok = true;
  noColour.target = "text";
  // One scripted answer for the message box that the refused OK raises.
  dialogs.Answers.push_back({});
  const Opening opening = Run(noColour, &closed);
  ASSERT_FALSE(opening.defined);
  EXPECT_FALSE(closed);
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(std::get<TMessageQuestion>(dialogs.Asked[0].Question).Text, "Please select a color");
  // Neither the cancel nor the refused OK changed the saved bytes.
  EXPECT_EQ(DvfBytes(Data()), before);
  EXPECT_EQ(changes, 0);
}

TEST_F(FillColor, PaddingIsOfferedOnlyWhereAllParagraphsShareIt) {
  TParaInfos& paras = sheet.ParaStyles();
  for (const int32_t p : {kPlainPara, kIndentPara}) {
    paras[p].Background().Color = clAqua;
    paras[p].Background().BorderOffsets = TDVRect{4, 5, 6, 7};
  }
  // Only the left offset now differs between the two paragraph styles.
  paras[kIndentPara].Background().BorderOffsets.Left = 9;
  Load(R"(P0 0"ab" P1 0"cd")");
  editor->SelectAll();
  const Opening opening = Run({});
  // The values shown hold 4 on the left, but the flags below leave that side unused.
  EXPECT_EQ(opening.padding, (TDVRect{4, 5, 6, 7}));
  TDVBooleanRect expected(true);
  expected.Left = false;
  EXPECT_EQ(opening.usePadding, expected);
}

}  // namespace
}  // namespace quillet::test
