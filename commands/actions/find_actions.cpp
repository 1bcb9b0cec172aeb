#include "commands/actions/find_actions.h"

#include <QWidget>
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

// A place in the top-level document: an item and an offset in it.
struct TPlace {
  int Item;
  int32_t Offs;
  friend auto operator<=>(const TPlace&, const TPlace&) = default;
};

// Where the selection (or the caret) begins, or ends; a match in a table
// cell counts as the table's place.
TPlace SelectionPlace(TDVEditDVData& data, bool start) {
  if (const TCustomDVItemInfo* chosen = data.GetChosenItem()) return {data.GetItemNo(chosen), 0};
  if (!data.SelectionExists(false, false)) return {data.GetCurItemNo(), data.GetOffsetInCurItem()};
  int startNo, endNo;
  int32_t startOffs, endOffs;
  data.GetSelectionBounds(startNo, startOffs, endNo, endOffs, true);
  return start ? TPlace{startNo, startOffs} : TPlace{endNo, endOffs};
}

// The same place counted from the document's end (items after it, offset
// before its item's end), which edits before it leave as it is; and back.
TPlace CountedFromEnd(const TDVEditDVData& data, TPlace place) {
  return {data.ItemCount() - 1 - place.Item, data.GetOffsAfterItem(place.Item) - place.Offs};
}

TPlace CountedFromStart(const TDVEditDVData& data, TPlace fromEnd) {
  const int item = data.ItemCount() - 1 - fromEnd.Item;
  if (item < 0) return {0, 0};
  return {item, data.GetOffsAfterItem(item) - fromEnd.Offs};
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

int TdvActionReplace::ReplaceAllFromOtherEnd(TCustomDocViewEdit& editor, bool down, int startItem,
                                             int32_t startOffs) {
  TDVEditDVData& data = editor.EditData();
  // The first round changed only what lies beyond its start, so the start
  // is found again where it was kept; this round changes only what lies
  // before it, so now it is kept the other way.
  const TPlace limit =
      down ? CountedFromEnd(data, {startItem, startOffs}) : CountedFromStart(data, {startItem, startOffs});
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
    const bool fromEdge = start == TPlace{0, down ? data.GetOffsBeforeItem(0) : 0};
    if (ShowReplaceAllSummary && !fromEdge && AskToGoOn(down))
      count += ReplaceAllFromOtherEnd(*editor, down, start.Item, start.Offs);
    FoldCellHistory(*editor);
  }
  data.UndoList->PopIfEmpty();
  if (!ShowReplaceAllSummary) return;
  Inform(count == 1 ? std::string(LoadResString(dvrsOneReplaced))
                    : ReplacePlaceholder(LoadResString(dvrsReplaced), "%d", std::to_string(count)));
}

}  // namespace quillet
