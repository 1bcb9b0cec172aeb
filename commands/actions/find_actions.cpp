#include "commands/actions/find_actions.h"

#include <QWidget>
#include <cstdint>
#include <stdexcept>

#include "commands/dialogs/find_dialog.h"
#include "commands/resource_strings.h"
#include "editing/control/editor.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "engine/text/item_text.h"
#include "engine/text/upper_case.h"
#include "platform/core/code_page.h"
#include "platform/ui/common_dialogs.h"

namespace quillet {

namespace {

// Whether replace all goes on from the document's other end.
bool AskToGoOn(bool down) {
  return CommonDialogs().MessageBox({down ? "已替换到文档结尾。是否从文档开头继续替换?"
                                          : "已替换到文档开头。是否从文档结尾继续替换?",
                                     std::string(LoadResString(dvrsSearchDone)), MB_YESNO, MB_ICONQUESTION}) == IDYES;
}

void Inform(std::string text) {
  CommonDialogs().MessageBox(
      {std::move(text), std::string(LoadResString(dvrsSearchDone)), MB_OK, MB_ICONINFORMATION});
}

std::u16string UpperCase(std::u16string s) {
  for (char16_t& c : s) c = DVU_UpperCaseUnit(c);
  return s;
}

using TPlace = TdvActionReplace::TPlace;

// The document that holds the items of a table's cell: its open editor's
// while it is edited.
TCustomDVFormattedData* CellContent(const TDVTableItemInfo& table, int row, int col) {
  int editedRow = -1, editedCol = -1;
  if (TDVTableInplaceEdit* open = table.GetEditedCell(editedRow, editedCol); open && editedRow == row && editedCol == col)
    return &open->EditData();
  return table.GetCells(row, col);
}

// Before and after an object, around whatever its cells hold.
constexpr int32_t kBeforeObject = -1, kAfterObject = INT32_MAX;

TPlace ItemPlace(const TCustomDVData& data, int itemNo, int32_t offs) {
  if (data.GetItemStyle(itemNo) >= 0) return {itemNo, offs};
  return {itemNo, offs < 1 ? kBeforeObject : kAfterObject};
}

// Where the selection (or the caret) begins, or ends, in data and, while a
// table's cell is chosen, in that cell as deep as cells go.
void AppendSelectionPlace(TCustomDVFormattedData& data, bool start, TPlace& place) {
  if (const TCustomDVItemInfo* chosen = data.GetChosenItem()) {
    place.push_back(data.GetItemNo(chosen));
    const auto* table = dynamic_cast<const TDVTableItemInfo*>(chosen);
    if (!table || table->ChosenRow < 0 || table->ChosenCol < 0) return;
    place.push_back(table->ChosenRow * table->Rows.GetColCount() + table->ChosenCol);
    if (TCustomDVFormattedData* cell = CellContent(*table, table->ChosenRow, table->ChosenCol))
      AppendSelectionPlace(*cell, start, place);
    return;
  }
  TPlace here;
  if (data.SelectionExists(false, false)) {
    int startNo, endNo;
    int32_t startOffs, endOffs;
    data.GetSelectionBounds(startNo, startOffs, endNo, endOffs, true);
    here = start ? ItemPlace(data, startNo, startOffs) : ItemPlace(data, endNo, endOffs);
  } else if (const auto* edit = dynamic_cast<const TDVEditDVData*>(&data); edit && edit->GetCurItemNo() >= 0) {
    here = ItemPlace(data, edit->GetCurItemNo(), edit->GetOffsetInCurItem());
  }
  place.insert(place.end(), here.begin(), here.end());
}

TPlace SelectionPlace(TDVEditDVData& data, bool start) {
  TPlace place;
  AppendSelectionPlace(data, start, place);
  return place;
}

// The same place counted from the end at every level (items after it,
// offset before its item's end, cells after it), which edits before it
// leave as it is (toEnd); and back. Levels from `at` on are turned.
void Turn(const TCustomDVData& data, const TPlace& in, size_t at, bool toEnd, TPlace& out) {
  if (at >= in.size()) return;
  const int count = data.ItemCount();
  const int item = toEnd ? in[at] : count - 1 - in[at];
  if (item < 0 || item >= count) return;
  out.push_back(count - 1 - in[at]);
  if (at + 1 >= in.size()) return;
  const int32_t inner = in[at + 1];
  if (data.GetItemStyle(item) >= 0) {
    out.push_back(data.GetOffsAfterItem(item) - inner);
    return;
  }
  if (inner == kBeforeObject || inner == kAfterObject) {
    out.push_back(inner == kBeforeObject ? kAfterObject : kBeforeObject);
    return;
  }
  const auto* table = dynamic_cast<const TDVTableItemInfo*>(data.GetItem(item));
  const int cols = table ? table->Rows.GetColCount() : 0;
  const int cells = table ? table->Rows.Count() * cols : 0;
  const int cell = toEnd ? inner : cells - 1 - inner;
  if (cell < 0 || cell >= cells) return;
  out.push_back(cells - 1 - inner);
  if (const TCustomDVFormattedData* content = CellContent(*table, cell / cols, cell % cols))
    Turn(*content, in, at + 2, toEnd, out);
}

TPlace CountedFromEnd(const TDVEditDVData& data, const TPlace& place) {
  TPlace out;
  Turn(data, place, 0, true, out);
  return out;
}

TPlace CountedFromStart(const TDVEditDVData& data, const TPlace& fromEnd) {
  TPlace out;
  Turn(data, fromEnd, 0, false, out);
  return out;
}

// An open cell editor keeps its own history until it closes; here it hands
// what it recorded to its document's history as one step (joining a step
// in the making), innermost first.
void FoldCellHistory(TCustomDocViewEdit& editor) {
  auto* cell = dynamic_cast<TDVTableInplaceEdit*>(editor.GetInplaceEditor());
  if (!cell) return;
  FoldCellHistory(*cell);
  if (cell->Table()) cell->Table()->MergeInplaceUndo();
}

}  // namespace

// ---- the shared part ----

TdvActionSearch::TdvActionSearch(QObject* owner) : TdvAction(owner) {}

TdvActionSearch::~TdvActionSearch() = default;

void TdvActionSearch::UpdateTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  setEnabled(editor && editor->Widget());
}

void TdvActionSearch::CloseDialog() {
  if (dialog_) dialog_->CloseDialog();
}

void TdvActionSearch::Open(TCustomDocViewEdit& editor,
                           const std::function<std::unique_ptr<TdvaFindDialog>()>& make) {
  QWidget* widget = editor.Widget();
  if (!widget) return;
  if (!dialog_) {
    dialog_ = make();
    // The dialog belongs to the editor's window: it goes when that closes
    // for good, rather than keeping the program alive on its own.
    QObject::connect(widget->window(), &QObject::destroyed, this, [this] { dialog_.reset(); });
  }
  editor_ = &editor;
  dialog_->Execute(widget);
}

bool TdvActionSearch::FindNext() {
  TCustomDocViewEdit* editor = editor_.get();
  if (!editor || !dialog_) return false;
  const TDVESearchOptions options = GetDVESearchOptions(dialog_->Options());
  // The dialog's text is Unicode: searched as such, so that characters the
  // document's code page lacks are still found in Unicode items.
  return editor->EditData().SearchTextW(options & dvseoDown, options & dvseoMatchCase, dialog_->FindText(),
                                        options & dvseoWholeWord);
}

bool TdvActionSearch::Search() {
  if (!editor_.get() || !dialog_) return false;
  if (FindNext()) return true;
  Inform(ReplacePlaceholder(LoadResString(dvrsNotFound), "%s", Utf16ToUtf8(dialog_->FindText())));
  return false;
}

int TdvActionReplace::ReplaceAllFromOtherEnd(TCustomDocViewEdit& editor, bool down, const TPlace& start) {
  TDVEditDVData& data = editor.EditData();
  // The first round changed only what lies beyond its start, so the start
  // is found again where it was kept; this round changes only what lies
  // before it, so now it is kept the other way.
  const TPlace limit = down ? CountedFromEnd(data, start) : CountedFromStart(data, start);
  const int edge = down ? 0 : data.ItemCount() - 1;
  const int32_t edgeOffs = down ? data.GetOffsBeforeItem(edge) : data.GetOffsAfterItem(edge);
  editor.SetSelectionBounds(edge, edgeOffs, edge, edgeOffs);
  int count = 0;
  while (FindNext()) {
    const TPlace found = SelectionPlace(data, down);
    if (down ? found >= CountedFromStart(data, limit) : found <= limit) break;
    if (ReplaceSelection(editor)) ++count;
  }
  return count;
}

// ---- find ----

TdvActionFind::~TdvActionFind() = default;

TdvActionReplace* TdvActionFind::PartnerReplace() const {
  return actionReplace_ ? actionReplace_.data() : FindComponentByClass<TdvActionReplace>(parent());
}

void TdvActionFind::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  if (TdvActionReplace* replace = PartnerReplace()) replace->CloseDialog();
  Open(*editor, [this] {
    auto dialog = std::make_unique<TdvaFindDialog>();
    dialog->OnFind = [this] { RunGuarded([this] { FindDialogFind(); }); };
    return dialog;
  });
}

void TdvActionFind::FindDialogFind() {
  if (!Editor()) return;
  if (TdvActionReplace* replace = PartnerReplace()) replace->CloseDialog();
  Search();
}

// ---- find next ----

void TdvActionFindNext::ExecuteTarget(TCustomControl* target) {
  TdvActionFind* find = actionFind_ ? actionFind_.data() : FindComponentByClass<TdvActionFind>(parent());
  if (!find) throw std::runtime_error(std::string(LoadResString(dvrsNoFindAction)));
  const TdvaFindDialog* dialog = find->FindDialog();
  if (dialog && !dialog->FindText().empty())
    find->FindDialogFind();
  else if (find->HandlesTarget(target))
    find->ExecuteTarget(target);
}

// ---- replace ----

TdvActionReplace::~TdvActionReplace() = default;

TdvaReplaceDialog* TdvActionReplace::ReplaceDialog() const { return static_cast<TdvaReplaceDialog*>(Dialog()); }

TdvActionFind* TdvActionReplace::PartnerFind() const {
  return actionFind_ ? actionFind_.data() : FindComponentByClass<TdvActionFind>(parent());
}

void TdvActionReplace::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  if (TdvActionFind* find = PartnerFind()) find->CloseDialog();
  Open(*editor, [this] {
    auto dialog = std::make_unique<TdvaReplaceDialog>();
    dialog->OnFind = [this] { RunGuarded([this] { ReplaceDialogFind(); }); };
    dialog->OnReplace = [this] { RunGuarded([this] { ReplaceDialogReplace(); }); };
    return dialog;
  });
}

void TdvActionReplace::ReplaceDialogFind() { Search(); }

bool TdvActionReplace::SelectionMatches(TCustomDocViewEdit& editor) const {
  const std::u16string find = ReplaceDialog()->FindText();
  // Nothing is ever found for an empty text, not even an empty selection.
  if (find.empty()) return false;
  // Read where the selection is: in the innermost open cell editor.
  const std::u16string selected = DVU_Units(editor.GetTopLevelEditor()->EditData().GetSelText(true));
  if (ReplaceDialog()->Options() & frMatchCase) return selected == find;
  return UpperCase(selected) == UpperCase(find);
}

bool TdvActionReplace::ReplaceSelection(TCustomDocViewEdit& editor) const {
  const std::u16string with = ReplaceDialog()->ReplaceText();
  const bool down = ReplaceDialog()->Options() & frDown;
  TCustomDocViewEdit& top = *editor.GetTopLevelEditor();
  TDVEditDVData& data = top.EditData();
  int startNo, endNo;
  int32_t startOffs, endOffs;
  data.GetSelectionBounds(startNo, startOffs, endNo, endOffs, true);
  const bool atItemStart = startNo >= 0 && startOffs <= data.GetOffsBeforeItem(startNo);
  // Down, the caret goes after the new text, up before it: the next search
  // starts past it and never finds the find text inside it again.
  bool replaced;
  if (!with.empty() && startNo == endNo && !(atItemStart && endOffs >= data.GetOffsAfterItem(endNo))) {
    replaced = top.InsertTextW(with, !down);
  } else {
    // A match over several items (or a whole item) is replaced in its first
    // item's style, wherever deleting it leaves the caret: the old text goes
    // (with tracking, marked) and the new comes as one step to undo.
    const int32_t firstStyle = startNo >= 0 ? data.GetItemStyle(startNo) : -1;
    data.BeginUndoSequence(with.empty() ? dvutDelete : dvutInsert, true);
    {
      TDVUndoGroupMode group(data);
      // A tracked deletion that stops keeps its selection; nothing goes in.
      replaced = top.DeleteSelection() && !data.SelectionExists(false, false);
      if (replaced && !with.empty()) {
        if (firstStyle >= 0) top.SetCurTextStyleNo(firstStyle);
        replaced = top.InsertTextW(with, !down);
      }
    }
    data.UndoList->PopIfEmpty();
  }
  if (!replaced || down || startNo < 0) return replaced;
  // With revision tracking the old text stays, struck out, before the new:
  // up, the caret goes before both, where the match began. What precedes
  // that point is untouched: the match's item up to it, else the item
  // before.
  if (atItemStart && startNo > 0) {
    --startNo;
    startOffs = data.GetOffsAfterItem(startNo);
  } else if (atItemStart) {
    startOffs = data.GetOffsBeforeItem(0);
  }
  if (startNo < data.ItemCount()) data.SetSelectionBounds(startNo, startOffs, startNo, startOffs);
  return true;
}

void TdvActionReplace::ReplaceDialogReplace() {
  TCustomDocViewEdit* editor = Editor();
  TdvaReplaceDialog* dialog = ReplaceDialog();
  if (!editor || !dialog) return;
  if (!(dialog->Options() & frReplaceAll)) {
    if (SelectionMatches(*editor)) ReplaceSelection(*editor);
    ReplaceDialogFind();
    return;
  }
  const bool down = dialog->Options() & frDown;
  // Places are counted in the editor's own document: a match in a cell is
  // its table's place, wherever a cell editor opens.
  TDVEditDVData& data = editor->EditData();
  if (data.ItemCount() == 0) return;
  // What a cell editor open now recorded before stays a step of its own.
  FoldCellHistory(*editor);
  // Where the round begins: down, what lies before it stays as it is; up,
  // what lies after it, so there it is kept counted from the end.
  TPlace start = SelectionPlace(data, down);
  if (!down) start = CountedFromEnd(data, start);
  int count = 0;
  // Every replacement, in the document and in its cells, is one step to undo.
  data.BeginUndoSequence(dialog->ReplaceText().empty() ? dvutDelete : dvutInsert, true);
  {
    TDVUndoGroupMode group(data);
    if (SelectionMatches(*editor) && ReplaceSelection(*editor)) ++count;
    // A refused replacement leaves its match selected, and the next search
    // starts past a selection: the loop still ends.
    while (FindNext())
      if (ReplaceSelection(*editor)) ++count;
    const int last = data.ItemCount() - 1;
    const bool fromEdge = start == (down ? ItemPlace(data, 0, data.GetOffsBeforeItem(0))
                                         : CountedFromEnd(data, ItemPlace(data, last, data.GetOffsAfterItem(last))));
    if (ShowReplaceAllSummary && !fromEdge && AskToGoOn(down)) count += ReplaceAllFromOtherEnd(*editor, down, start);
    FoldCellHistory(*editor);
  }
  data.UndoList->PopIfEmpty();
  if (!ShowReplaceAllSummary) return;
  Inform(count == 1 ? std::string(LoadResString(dvrsOneReplaced))
                    : ReplacePlaceholder(LoadResString(dvrsReplaced), "%d", std::to_string(count)));
}

}  // namespace quillet
