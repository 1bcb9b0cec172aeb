/*
 * Keeps a table item tied to the document that holds it, and applies its property and grid
 * changes. The item hooks (insertion, moves to and from the undo list, style marking) keep
 * Rows.DVData, the cells' back-pointers and the inserted/in-editor flags pointing at the current
 * document. Every change follows one pattern: outside an editor the fields are written directly
 * and changed_ is set. Inside one, BeginEdit asks the editor and merges the open cell editor's
 * undo, and RunTableEdit wraps the change in one dvutModifyItem undo group, then lays out the
 * table's paragraphs again. The name table kTableProps checks each value's range before it writes
 * the field.
 */
#include "editing/table/table_item.h"

#include <algorithm>

#include "editing/table/inplace_editor.h"

#include "editing/control/editor.h"
#include "editing/edit/edit_data.h"
#include "editing/table/table_undo.h"
#include "engine/base/doc_view_error.h"
#include "engine/model/item_registry.h"
#include "platform/core/scoped_value.h"

namespace quillet {

// Ties the dvsTable style number to this class in the item registry, so that items with that style
// are created as tables.
void RegisterTableItem() { RegisterDocViewItemClass(dvsTable, DVItemClassOf<TDVTableItemInfo>); }

TDVTableItemInfo::TDVTableItemInfo(int rows, int cols, TCustomDVData* dvData)
    : TDVFullLineItemInfo(dvData), Rows(rows, cols, this) {
  // MoveTablesTo finds tables by this style number, so it must stay dvsTable.
  StyleNo = dvsTable;
}

TDVTableItemInfo::~TDVTableItemInfo() {
  // The document is going: the editor's items go with it, unformatted.
  if (inplace_) {
    inplace_->Clearing = true;
    DestroyInplace();
  }
}

bool TDVTableItemInfo::GetBoolValue(TDVItemBoolProperty prop) const {
  if (prop == dvbpDrawingChangesFont || prop == dvbpCanSaveUnicode || prop == dvbpAlwaysInText) return true;
  return TDVFullLineItemInfo::GetBoolValue(prop);
}

bool TDVTableItemInfo::GetBoolValueEx(TDVItemBoolPropertyEx prop, TDVStyle* dvStyle) const {
  // A table is never printed through a bitmap, and sizes its printed
  // drawing item from its printed layout.
  if (prop == dvbpPrintToBMP) return false;
  if (prop == dvbpActualPrintSize) return true;
  return TDVFullLineItemInfo::GetBoolValueEx(prop, dvStyle);
}

// Rebuilds every back-pointer after a move: Rows.DVData points to the new document, each row
// points to Rows, and each cell's List points to its row. Positions without a cell are skipped.
void TDVTableItemInfo::AttachCells(TCustomDVData* dvData) {
  Rows.DVData = dvData;
  for (int r = 0; r < Rows.Count(); ++r) {
    TDVTableRow* row = Rows[r];
    row->Rows = &Rows;
    for (int c = 0; c < row->Count(); ++c)
      if (TDVTableCellData* cell = row->Cell(c)) cell->List = row;
  }
}

void TDVTableItemInfo::MovedTo(TCustomDVData* dvData) {
  AttachCells(dvData);
  // A null dvData leaves the table not inserted. inEditor_ is set when the root of dvData is
  // editor data, so a table inside a cell of an edited document also counts as in the editor.
  inserted_ = dvData != nullptr;
  inEditor_ = dvData && dynamic_cast<TDVEditDVData*>(dvData->GetRootData()) != nullptr;
  // The cached index belonged to the old document, so it is dropped.
  cachedItemNo_ = -1;
}

void TDVTableItemInfo::MoveTablesTo(TCustomDVData& dvData) {
  // Only dvData's own items are visited; tables inside cells are not reached by this loop.
  for (int i = 0; i < dvData.ItemCount(); ++i)
    if (dvData.GetItemStyle(i) == dvsTable)
      if (auto* table = dynamic_cast<TDVTableItemInfo*>(dvData.GetItem(i))) table->MovedTo(&dvData);
}

void TDVTableItemInfo::Inserting(TCustomDVData* dvData, std::string& text, bool safe) {
  // The flags and back-pointers are set for dvData before the base class's insertion runs.
  MovedTo(dvData);
  TDVFullLineItemInfo::Inserting(dvData, text, safe);
}

void TDVTableItemInfo::MovingToUndoList(int itemNo, TCustomDVData* dvData) {
  // If this table holds the document's chosen sub-document, that is released before the item goes
  // to the undo list.
  if (auto* data = dynamic_cast<TCustomDVFormattedData*>(dvData); data && data->GetChosenItem() == this)
    data->UnassignChosenDVData(data->GetChosenDVData());
  TDVFullLineItemInfo::MovingToUndoList(itemNo, dvData);
  // With no document, GetMyItemNo gives -1 and EditData gives null while the item sits in the undo
  // list.
  Rows.DVData = nullptr;
}

void TDVTableItemInfo::MovingFromUndoList(int itemNo, TCustomDVData* dvData) {
  TDVFullLineItemInfo::MovingFromUndoList(itemNo, dvData);
  Rows.DVData = dvData;
}

void TDVTableItemInfo::AfterUndoChangeProperty() {
  // BeforeUndoChangeProperty cleared inserted_ so that the undo's setters write the fields
  // directly; it is restored here, and the table is marked changed.
  inserted_ = true;
  changed_ = true;
  // The cell being edited shows a colour set on it or on the table at once.
  RecolourInplace();
}

void TDVTableItemInfo::MarkStylesInUse(TDVIntegerList& usedText, TDVIntegerList& usedPara) const {
  TDVFullLineItemInfo::MarkStylesInUse(usedText, usedPara);
  // Styles used in any cell's content count as used by the table.
  for (int r = 0; r < Rows.Count(); ++r)
    for (int c = 0; c < Rows[r]->Count(); ++c)
      if (const TDVTableCellData* cell = Rows.CellAt(r, c)) cell->MarkStylesInUse(usedText, usedPara);
}

void TDVTableItemInfo::UpdateStyles(const TDVIntegerList& textMap, const TDVIntegerList& paraMap) {
  TDVFullLineItemInfo::UpdateStyles(textMap, paraMap);
  // The same renumbering maps are applied inside each cell, so cell text follows its styles.
  for (int r = 0; r < Rows.Count(); ++r)
    for (int c = 0; c < Rows[r]->Count(); ++c)
      if (TDVTableCellData* cell = Rows.CellAt(r, c)) cell->UpdateStyles(textMap, paraMap);
}

// ---- the document it is in ----

int TDVTableItemInfo::GetMyItemNo() const {
  const TCustomDVData* data = Rows.DVData;
  if (!data) return -1;
  // The cached index is trusted only if it is in range and still names this item. Example: cached
  // 5, then an item is inserted above the table; item 5 is now another item, so the search finds 6
  // and caches it.
  if (cachedItemNo_ >= 0 && cachedItemNo_ < data->ItemCount() && data->GetItem(cachedItemNo_) == this)
    return cachedItemNo_;
  cachedItemNo_ = data->GetItemNo(this);
  return cachedItemNo_;
}

bool TDVTableItemInfo::IsInEditor() const { return inEditor_; }

TDVEditDVData* TDVTableItemInfo::EditData() const {
  // Null unless the table is inserted and its root is an editor; the cast also gives null when
  // Rows.DVData is not itself editor data.
  return inserted_ && inEditor_ ? dynamic_cast<TDVEditDVData*>(Rows.DVData) : nullptr;
}

void TDVTableItemInfo::InitUndo() {
  // Opens one dvutModifyItem group and turns group mode on. DoneUndo only turns group mode off, so
  // every InitUndo needs a DoneUndo, and the steps between them join the one group.
  if (TDVEditDVData* data = EditData()) {
    data->BeginUndoSequence(dvutModifyItem, true);
    data->SetUndoGroupMode(true);
  }
}

void TDVTableItemInfo::DoneUndo() {
  if (TDVEditDVData* data = EditData()) data->SetUndoGroupMode(false);
}

// ---- changing properties ----

namespace {

using C = TDVTableItemInfo;
// The getter reads the field through the member pointer. The setter refuses negative values,
// leaves the field unchanged and returns false.
template <int32_t C::*F>
TDVIntProp<C> Length(std::string_view name) {
  return {name, [](const C& t) { return t.*F; }, [](C& t, int32_t v) {
            if (v < 0) return false;
            t.*F = v;
            return true;
          }};
}
// Spacings may be -1: neighbouring borders glued, drawn over each other.
template <int32_t C::*F>
TDVIntProp<C> Spacing(std::string_view name) {
  return {name, [](const C& t) { return t.*F; }, [](C& t, int32_t v) {
            // -1 is accepted; -2 or lower is refused.
            if (v < -1) return false;
            t.*F = v;
            return true;
          }};
}
// Any value is accepted; it is cast to and from TColor unchecked.
template <TColor C::*F>
TDVIntProp<C> Colour(std::string_view name) {
  return {name, [](const C& t) { return static_cast<int32_t>(t.*F); },
          [](C& t, int32_t v) { t.*F = static_cast<TColor>(v); return true; }};
}
template <TDVTableBorderStyle C::*F>
TDVIntProp<C> Look(std::string_view name) {
  return {name, [](const C& t) { return static_cast<int32_t>(t.*F); }, [](C& t, int32_t v) {
            // Only values from dvtbRaised through dvtbLoweredColor are accepted.
            if (v < dvtbRaised || v > dvtbLoweredColor) return false;
            t.*F = static_cast<TDVTableBorderStyle>(v);
            return true;
          }};
}
template <bool C::*F>
TDVIntProp<C> Flag(std::string_view name) {
  return {name, [](const C& t) { return t.*F ? 1 : 0; }, [](C& t, int32_t v) {
            // Only 0 and 1 are accepted; 2 is refused, not read as true.
            if (v != 0 && v != 1) return false;
            t.*F = v != 0;
            return true;
          }};
}

// One entry per published integer property, found by name through GetFrom and SetIn. Names missing
// here fall through to the base class.
const TDVIntProp<C> kTableProps[] = {
    Colour<&C::BorderColor>("BorderColor"),
    Spacing<&C::BorderHSpacing>("BorderHSpacing"),
    Colour<&C::BorderLightColor>("BorderLightColor"),
    Look<&C::BorderStyle>("BorderStyle"),
    Spacing<&C::BorderVSpacing>("BorderVSpacing"),
    Length<&C::BorderWidth>("BorderWidth"),
    Colour<&C::CellBorderColor>("CellBorderColor"),
    Colour<&C::CellBorderLightColor>("CellBorderLightColor"),
    Length<&C::CellBorderWidth>("CellBorderWidth"),
    Spacing<&C::CellHSpacing>("CellHSpacing"),
    Length<&C::CellPadding>("CellPadding"),
    Spacing<&C::CellVSpacing>("CellVSpacing"),
    Colour<&C::Color>("Color"),
    Flag<&C::HOutermostRule>("HOutermostRule"),
    Colour<&C::HRuleColor>("HRuleColor"),
    Length<&C::HRuleWidth>("HRuleWidth"),
    Flag<&C::VOutermostRule>("VOutermostRule"),
    Colour<&C::VRuleColor>("VRuleColor"),
    Length<&C::VRuleWidth>("VRuleWidth"),
    Look<&C::CellBorderStyle>("CellBorderStyle"),
    {"BestWidth", [](const C& t) { return t.BestWidth; }, [](C& t, int32_t v) {
       // Percent down to -100; pixels as given.
       if (v < -100) return false;
       // Example: -100 is stored, -101 is refused.
       t.BestWidth = v;
       return true;
     }},
};

}  // namespace

bool TDVTableItemInfo::GetIntPropertyByName(std::string_view name, int32_t& value) const {
  return GetFrom<C>(kTableProps, *this, name, value) || TDVFullLineItemInfo::GetIntPropertyByName(name, value);
}

bool TDVTableItemInfo::SetIntPropertyByName(std::string_view name, int32_t value) {
  const int r = SetIn<C>(kTableProps, *this, name, value);
  // A negative result means the name is not in the table, so the base class tries it. Otherwise
  // the set succeeded only when the result is 1.
  return r < 0 ? TDVFullLineItemInfo::SetIntPropertyByName(name, value) : r == 1;
}

TDVEditDVData* TDVTableItemInfo::BeginEdit() {
  TDVEditDVData* data = EditData();
  // Null when the table is outside an editor, cannot be found in its document, or the editor's
  // BeforeChange refuses.
  if (!data || GetMyItemNo() < 0) return nullptr;
  if (!data->Editor().BeforeChange(false)) return nullptr;
  // The cell editor's history goes into the document's undo first, so the new step lands above it.
  MergeInplaceUndo();
  return data;
}

namespace {

// Sets a property by name outside undo: the setters write fields while
// the table is not inserted.
void SetDirect(TDVIntPropertyOwner& owner, const std::string& name, int32_t value) {
  int32_t old = 0;
  // Reading first separates an unknown name from a refused value, so each raises its own message.
  if (!owner.GetIntPropertyByName(name, old)) throw EDocViewError("Unknown table property " + name);
  if (!owner.SetIntPropertyByName(name, value)) throw EDocViewError("Invalid value of table property " + name);
}

// A value the property refused changed nothing (the step recorded
// nothing); the caller hears of it as from a direct set.
bool PropertyIs(const TDVIntPropertyOwner& owner, const std::string& name, int32_t value) {
  int32_t now = 0;
  return owner.GetIntPropertyByName(name, now) && now == value;
}

void CheckSet(const TDVIntPropertyOwner& owner, const std::string& name, int32_t value) {
  // Raises when the value did not take after a step that was allowed to run.
  if (!PropertyIs(owner, name, value)) throw EDocViewError("Invalid value of table property " + name);
}

}  // namespace

// One undoable step in the editor when the change alters something: the
// change through the primitives with change(data, itemNo) (true when it
// took), then the document laid out again (recorded or not, as undo is on or off). False
// when the editor refused the change. The inserted flag is off meanwhile so that
// the setters write their fields, and comes back however the step ends.
template <class Change>
static bool RunTableEdit(TDVTableItemInfo& table, TDVEditDVData* data, bool& inserted, bool differs,
                         Change change) {
  // A null data means the editor refused; equal values count as success with nothing recorded.
  if (!data) return false;
  if (!differs) return true;
  TScopedValue<bool> notInserted(inserted, false);
  TDVEditOperation operation(*data);
  const int itemNo = table.GetMyItemNo();
  int start = -1, end = -1;
  const int first = data->FindDrawItemByItem(itemNo);
  // The table's paragraph range is found before the change, for the layout that follows; with no
  // drawing item, start and end stay -1.
  if (first >= 0) data->GetParaBounds(first, first, start, end);
  data->BeginUndoSequence(dvutModifyItem, true);
  bool changed = false;
  try {
    changed = change(*data, itemNo);
  } catch (...) {
    // A refused operation raises before it changes anything: no group stays.
    data->UndoList->PopIfEmpty();
    throw;
  }
  if (changed) {
    table.MarkChanged();
    // Only a change that took lays the paragraphs out again and reports the change.
    data->Reformat_(true, start, end, 0);
    data->Change();
  }
  // The group is dropped when nothing was recorded, so undo gets no empty step.
  data->UndoList->PopIfEmpty();
  return true;
}

void TDVTableItemInfo::EditGrid(const std::function<bool()>& op, const TReopenAt& reopenAt) {
  TSavedInplace edited = CloseInplace();
  if (!(inserted_ && inEditor_)) {
    if (op()) changed_ = true;
    ClipSelection();
  } else {
    RunTableEdit(*this, BeginEdit(), inserted_, true, [&](TDVEditDVData& data, int) {
      const TDVUndoInfos* group = data.UndoList->Top();
      // The number of records in the top group before op runs; op's records are counted against
      // it.
      const int before = group ? group->Count() : 0;
      bool changed;
      {
        TDVUndoGroupMode grouped(data);
        changed = op();
      }
      ClipSelection();
      // While undo is recorded, what the operation recorded is what changed.
      if (data.UndoList->Limit != 0) changed = data.UndoList->Top() && data.UndoList->Top()->Count() > before;
      return changed;
    });
  }
  if (!reopenAt) return;
  // With no editor open, reopenAt receives -1, -1 and may choose a cell itself.
  if (!edited.Saved) edited.Row = edited.Col = -1;
  const bool same = reopenAt(edited.Row, edited.Col) && edited.Saved;
  // Nothing opens when the row or column is still -1, the grid is empty, or dvtoEditing is off.
  if (edited.Row < 0 || edited.Col < 0 || Rows.Empty() || !(Options & dvtoEditing)) return;
  int row = 0, col = 0;
  // The position is clamped into the grid, then taken to its main cell. Example: row 5 after a
  // deletion leaves 3 rows becomes row 2. The caret is kept only when the cell found is the
  // position itself.
  Rows.GetMainCell(std::clamp(edited.Row, 0, Rows.Count() - 1), std::clamp(edited.Col, 0, Rows.GetColCount() - 1),
                   row, col);
  edited.Saved = same && row == edited.Row && col == edited.Col;
  edited.Row = row;
  edited.Col = col;
  // The cell that was open opens again without asking; another cell only
  // when OnCellEditing allows it.
  ReopenInplace(edited, edited.Saved);
}

void TDVTableItemInfo::SetProperty(const std::string& name, int32_t value) {
  if (inserted_ && inEditor_) {
    int32_t old = 0;
    // An unknown name raises before any undo step opens.
    if (!GetIntPropertyByName(name, old)) throw EDocViewError("Unknown table property " + name);
    if (RunTableEdit(*this, BeginEdit(), inserted_, old != value, [&](TDVEditDVData& data, int itemNo) {
          data.Do_ModifyItemIntProperty(itemNo, nullptr, name, value,
                                        std::make_unique<TDVUndoModifyItemIntProperty>());
          return PropertyIs(*this, name, value);
        }))
      CheckSet(*this, name, value);
    return;
  }
  TScopedValue<bool> notInserted(inserted_, false);
  SetDirect(*this, name, value);
  changed_ = true;
}

void TDVTableItemInfo::SetCellsProperty(const std::string& name, const std::vector<TCellValue>& values) {
  // Every position is checked before anything changes, so one bad position leaves all cells
  // untouched.
  for (const TCellValue& v : values)
    if (!GetCells(v.Row, v.Col)) throw EDocViewError("Invalid table cell position");
  if (!(inserted_ && inEditor_)) {
    for (const TCellValue& v : values) SetDirect(*GetCells(v.Row, v.Col), name, v.Value);
    // An empty list leaves changed_ as it was.
    changed_ = changed_ || !values.empty();
    return;
  }
  RunTableEdit(*this, BeginEdit(), inserted_, !values.empty(), [&](TDVEditDVData& data, int itemNo) {
    bool changed = false;
    for (const TCellValue& v : values) {
      TDVTableCellData* cell = GetCells(v.Row, v.Col);
      int32_t old = 0;
      if (!cell->GetIntPropertyByName(name, old)) throw EDocViewError("Unknown table property " + name);
      // Cells that already hold the value record nothing.
      if (old == v.Value) continue;
      auto record = std::make_unique<TDVUndoModifyCellIntProperty>();
      record->Row = v.Row;
      record->Col = v.Col;
      data.Do_ModifyItemIntProperty(itemNo, cell, name, v.Value, std::move(record));
      // The step counts as changed when any cell took its value.
      changed = PropertyIs(*cell, name, v.Value) || changed;
    }
    return changed;
  });
}

void TDVTableItemInfo::SetRowsVAlign(const std::vector<int>& rows, TDVCellVAlign align) {
  static const std::string kName = "VAlign";
  for (int r : rows)
    if (r < 0 || r >= Rows.Count()) throw EDocViewError("Invalid table row");
  if (!(inserted_ && inEditor_)) {
    for (int r : rows) SetDirect(*Rows[r], kName, align);
    changed_ = changed_ || !rows.empty();
    return;
  }
  // The step runs when any row differs; inside it every listed row gets a record, including rows
  // already at the value.
  const bool differs = std::any_of(rows.begin(), rows.end(), [&](int r) { return Rows[r]->VAlign != align; });
  const bool ran = RunTableEdit(*this, BeginEdit(), inserted_, differs, [&](TDVEditDVData& data, int itemNo) {
    bool changed = false;
    for (int r : rows) {
      auto record = std::make_unique<TDVUndoModifyRowIntProperty>();
      record->Row = r;
      data.Do_ModifyItemIntProperty(itemNo, Rows[r], kName, align, std::move(record));
      changed = PropertyIs(*Rows[r], kName, align) || changed;
    }
    return changed;
  });
  if (ran)
    for (int r : rows) CheckSet(*Rows[r], kName, align);
}

void TDVTableItemInfo::SetCellProperty(const std::string& name, int32_t value, int row, int col) {
  TDVTableCellData* cell = GetCells(row, col);
  if (!cell) throw EDocViewError("Invalid table cell position");
  if (inserted_ && inEditor_) {
    int32_t old = 0;
    if (!cell->GetIntPropertyByName(name, old)) throw EDocViewError("Unknown table property " + name);
    // VisibleBorders has its own undo record type; other names share the cell record type.
    auto record = name == "VisibleBorders" ? std::make_unique<TDVUndoModifyCellVisibleBorders>()
                                           : std::make_unique<TDVUndoModifyCellIntProperty>();
    record->Row = row;
    record->Col = col;
    if (RunTableEdit(*this, BeginEdit(), inserted_, old != value, [&](TDVEditDVData& data, int itemNo) {
          data.Do_ModifyItemIntProperty(itemNo, cell, name, value, std::move(record));
          return PropertyIs(*cell, name, value);
        }))
      CheckSet(*cell, name, value);
    return;
  }
  SetDirect(*cell, name, value);
  changed_ = true;
}

void TDVTableItemInfo::SetCellVisibleBorders(const TDVBooleanRect& borders, int row, int col) {
  const TDVTableCellData* cell = GetCells(row, col);
  if (!cell) throw EDocViewError("Invalid table cell position");
  // Unchanged sides open no step; otherwise they pass as a mask to SetCellProperty.
  if (cell->VisibleBorders == borders) return;
  SetCellProperty("VisibleBorders", DVBordersToMask(borders), row, col);
}

void TDVTableItemInfo::AssignCellAttributes(int row, int col, const TDVTableCellData& source, bool includeSize,
                                            int rowDivisor, int colDivisor) {
  TDVTableCellData* cell = GetCells(row, col);
  if (!cell) throw EDocViewError("Invalid table cell position");
  // A divisor below 1 is refused before anything changes.
  if (rowDivisor < 1 || colDivisor < 1) throw EDocViewError("Invalid cell size divisor");
  if (!(inserted_ && inEditor_)) {
    cell->AssignAttributesFrom(source, includeSize, rowDivisor, colDivisor);
    changed_ = true;
    return;
  }
  // In an editor, the attributes go to a detached copy first; its values are then read back as
  // "name=value" strings, for example "VAlign=1".
  TDVTableCellData copy(nullptr);
  copy.AssignAttributesFrom(source, includeSize, rowDivisor, colDivisor);
  std::vector<std::string> props;
  bool differs = false;
  std::vector<std::string_view> names = {"VisibleBorders", "Color", "BorderColor", "BorderLightColor", "VAlign"};
  // BestWidth and BestHeight join the list only when sizes are included.
  if (includeSize) names.insert(names.end(), {"BestWidth", "BestHeight"});
  for (std::string_view name : names) {
    int32_t v = 0, old = 0;
    copy.GetIntPropertyByName(name, v);
    cell->GetIntPropertyByName(name, old);
    // Every listed name goes into the one record, but the step runs only if some value differs
    // from the cell's.
    differs = differs || v != old;
    props.push_back(std::string(name) + "=" + std::to_string(v));
  }
  auto record = std::make_unique<TDVUndoModifyCellIntProperties>();
  record->Row = row;
  record->Col = col;
  RunTableEdit(*this, BeginEdit(), inserted_, differs, [&](TDVEditDVData& data, int itemNo) {
    data.Do_ModifyItemIntProperties(itemNo, cell, props, std::move(record));
    return true;
  });
}

}  // namespace quillet
