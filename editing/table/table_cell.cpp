/*
 * Implements the table cell, a formatted document whose List is the row it was built with; the
 * table is reached through that row's Rows, so a cell held by no row has no table and its padding
 * counts as 0. Left, Top, Width and Height include the padding, which the content-area getters and
 * the origin take off again. While an in-place editor is open on this very cell, searching and the
 * minimum width use the editor's data instead of the cell's own items. Item and control actions go
 * up to the document the table stands in, and the integer properties are read and written by name
 * through one table of getter and setter pairs.
 */
#include "editing/table/table_cell.h"

#include <algorithm>

#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"
#include "editing/table/table_rows.h"
#include "engine/layout/formatted_data.h"
#include "engine/style/style_sheet.h"
#include "platform/core/arith.h"

namespace quillet {

// Bits 1 left, 2 top, 4 right, 8 bottom: left and bottom visible give 1|8 = 9; DVMaskToBorders
// reads the same four bits and ignores any higher ones.
int32_t DVBordersToMask(const TDVBooleanRect& r) {
  return (r.Left ? 1 : 0) | (r.Top ? 2 : 0) | (r.Right ? 4 : 0) | (r.Bottom ? 8 : 0);
}

TDVBooleanRect DVMaskToBorders(int32_t mask) {
  TDVBooleanRect r;
  r.SetValues((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
  return r;
}

TDVTableCellData::TDVTableCellData(TDVTableRow* row) : TDVItemFormattedData(row) {}

TDVTableRow* TDVTableCellData::Row() const { return static_cast<TDVTableRow*>(List); }

TDVTableItemInfo* TDVTableCellData::GetTable() const {
  return Row() && Row()->Rows ? Row()->Rows->Table : nullptr;
}

bool TDVTableCellData::SearchTextW(bool down, bool matchCase, std::u16string_view s, bool wholeWord) {
  int row = -1, col = -1;
  TDVTableInplaceEdit* editor = GetTable() ? GetTable()->GetEditedCell(row, col) : nullptr;
  // The editor only stands for this cell when its Cell() is this object; an editor open on another
  // cell of the table leaves the search to this cell's own items.
  if (editor && editor->Cell() == this) return editor->EditData().SearchTextW(down, matchCase, s, wholeWord);
  return TDVItemFormattedData::SearchTextW(down, matchCase, s, wholeWord);
}

int32_t TDVTableCellData::Padding() const {
  const TDVTableItemInfo* table = GetTable();
  return table ? table->CellPadding : 0;
}

// Padding is taken off both sides: Width 100 with padding 5 leaves 90.
int32_t TDVTableCellData::GetWidth() const { return Width - 2 * Padding(); }
int32_t TDVTableCellData::GetHeight() const { return Height - 2 * Padding(); }

void TDVTableCellData::GetOrigin(int32_t& left, int32_t& top) const {
  left = top = 0;
  const TDVTableItemInfo* table = GetTable();
  const auto* parent = table ? dynamic_cast<const TCustomDVFormattedData*>(table->Rows.DVData) : nullptr;
  int32_t tableLeft = 0, tableTop = 0;
  // Without the table's document or its item's coordinates the origin stays at 0, 0.
  if (!parent || !parent->GetItemCoords(table->GetMyItemNo(), tableLeft, tableTop)) return;
  int32_t parentLeft = 0, parentTop = 0;
  parent->GetOrigin(parentLeft, parentTop);
  // Summed in 64 bits and clamped, so deep nesting or far positions cannot overflow; the padding
  // is turned into device units first.
  left = Clamp32(int64_t{parentLeft} + tableLeft + Left + table->GetDevX(table->CellPadding));
  top = Clamp32(int64_t{parentTop} + tableTop + Top + table->GetDevY(table->CellPadding) +
                std::max(GetExtraVOffs(), 0));
}

void TDVTableCellData::ItemAction(TDVItemAction action, TCustomDVItemInfo* item, std::string& text) {
  TDVTableItemInfo* table = GetTable();
  if (!table) return;
  // Marked even when there is no document to forward to.
  table->MarkChanged();
  if (table->Rows.DVData) table->Rows.DVData->ItemAction(action, item, text);
}

void TDVTableCellData::ControlAction2(TDVControlAction action, int, TControl* control) {
  TDVTableItemInfo* table = GetTable();
  // The itemNo passed in is replaced by the table's own item number.
  if (table && table->Rows.DVData) table->Rows.DVData->ControlAction2(action, table->GetMyItemNo(), control);
}

int32_t TDVTableCellData::GetCellHeight() const {
  // InplaceHeight 40 with BestHeight 60 gives 60.
  return std::max(InplaceHeight >= 0 ? InplaceHeight : DocumentHeight, BestHeight);
}

int32_t TDVTableCellData::GetMinWidth(const TDVScreenAndDevice* sad, TCanvas& canvas) {
  // While the cell is open its items are in the editor: a picture or a long
  // word put there widens the column at once.
  TCustomDVFormattedData* content = this;
  if (InplaceHeight >= 0) {
    int row = -1, col = -1;
    TDVTableInplaceEdit* editor = GetTable() ? GetTable()->GetEditedCell(row, col) : nullptr;
    if (editor && editor->Cell() == this) content = &editor->EditData();
  }
  if (content->ItemCount() == 0) return 0;
  // One empty text item: the width is its paragraph's indents, so first indent -20, left 10, right
  // 0 give -10, clamped to 0.
  if (content->ItemCount() == 1 && content->GetItem(0)->StyleNo >= 0 && content->GetItemTextR(0).empty()) {
    const TDVStyle* sheet = content->GetDVStyle();
    const int32_t paraNo = content->GetItem(0)->ParaNo;
    if (!sheet || !sheet->ParaStyles().IsValidIndex(paraNo)) return 0;
    const TParaInfo& para = sheet->ParaStyles()[paraNo];
    int64_t w = int64_t{para.FirstIndent} + para.LeftIndent + para.RightIndent;
    // A negative first indent must not make the column narrower than nothing.
    w = std::clamp<int64_t>(w, 0, INT32_MAX);
    // With sad the width is scaled from screen to device pixels.
    return sad ? MulDiv(static_cast<int32_t>(w), sad->ppixDevice, sad->ppixScreen) : static_cast<int32_t>(w);
  }
  const int32_t w = content->CalculateMinDocWidthPlus(sad, canvas);
  // Content reporting 0 width is still given 10.
  return w == 0 ? 10 : w;
}

TDVCellVAlign TDVTableCellData::GetRealVAlign() const {
  if (VAlign != dvcVDefault) return VAlign;
  if (Row() && Row()->VAlign != dvcVDefault) return Row()->VAlign;
  return dvcMiddle;
}

int32_t TDVTableCellData::GetExtraVOffs() const {
  switch (GetRealVAlign()) {
    case dvcMiddle:
      // Height 100, DocumentHeight 40, padding 5: (60)/2-5 = 25, so with the padding added in
      // GetOrigin the content runs from 30 to 70; bottom gives 100-40-10 = 50, ending at 95, just
      // above the bottom padding.
      return (Height - DocumentHeight) / 2 - Padding();
    case dvcBottom:
      return Height - DocumentHeight - 2 * Padding();
    default:
      return 0;
  }
}

bool TDVTableCellData::HasData(bool strict) const {
  // No items means no data; two or more always count.
  if (ItemCount() != 1) return ItemCount() > 1;
  const TCustomDVItemInfo* item = GetItem(0);
  if (item->StyleNo < 0 || !GetItemTextR(0).empty()) return true;
  // In strict mode an empty text item still counts when its text or paragraph style is not 0.
  return strict && (item->StyleNo != 0 || item->ParaNo != 0);
}

void TDVTableCellData::AssignAttributesFrom(const TDVTableCellData& source, bool withSize, int rowDivisor,
                                            int colDivisor) {
  Color = source.Color;
  BorderColor = source.BorderColor;
  BorderLightColor = source.BorderLightColor;
  VisibleBorders = source.VisibleBorders;
  VAlign = source.VAlign;
  if (withSize) {
    // A divisor of 0 or less counts as 1; BestWidth 300 split over 3 columns gives 100 each, and
    // -60 percent split in 2 gives -30.
    BestWidth = source.BestWidth / std::max(colDivisor, 1);
    BestHeight = source.BestHeight / std::max(rowDivisor, 1);
  }
}

void TDVTableCellData::AssignSizeFrom(const TDVTableCellData& source) {
  Left = source.Left;
  Top = source.Top;
  Width = source.Width;
  Height = source.Height;
}

void TDVTableCellData::MovingToUndoList() {
  for (int i = 0; i < ItemCount(); ++i) GetItem(i)->MovingToUndoList(i, this);
  // Temporary data is cleared after every item has been told.
  ClearTemporal();
}

void TDVTableCellData::MovingFromUndoList() {
  for (int i = 0; i < ItemCount(); ++i) GetItem(i)->MovingFromUndoList(i, this);
}

namespace {

using C = TDVTableCellData;
// Setters return false to refuse a value: BestHeight below 0, VisibleBorders outside 0 to 15, and
// VAlign whenever SetVAlign refuses; the colours and BestWidth take any value.
const TDVIntProp<C> kCellProps[] = {
    {"Color", [](const C& c) { return static_cast<int32_t>(c.Color); },
     [](C& c, int32_t v) { c.Color = static_cast<TColor>(v); return true; }},
    {"BorderColor", [](const C& c) { return static_cast<int32_t>(c.BorderColor); },
     [](C& c, int32_t v) { c.BorderColor = static_cast<TColor>(v); return true; }},
    {"BorderLightColor", [](const C& c) { return static_cast<int32_t>(c.BorderLightColor); },
     [](C& c, int32_t v) { c.BorderLightColor = static_cast<TColor>(v); return true; }},
    {"BestWidth", [](const C& c) { return c.BestWidth; }, [](C& c, int32_t v) { c.BestWidth = v; return true; }},
    {"BestHeight", [](const C& c) { return c.BestHeight; },
     [](C& c, int32_t v) { if (v < 0) return false; c.BestHeight = v; return true; }},
    {"VAlign", [](const C& c) { return static_cast<int32_t>(c.VAlign); },
     [](C& c, int32_t v) { return SetVAlign(c.VAlign, v); }},
    {"VisibleBorders", [](const C& c) { return DVBordersToMask(c.VisibleBorders); },
     [](C& c, int32_t v) {
       if (v < 0 || v > 15) return false;
       c.VisibleBorders = DVMaskToBorders(v);
       return true;
     }},
};

}  // namespace

bool TDVTableCellData::GetIntPropertyByName(std::string_view name, int32_t& value) const {
  return GetFrom<C>(kCellProps, *this, name, value);
}

bool TDVTableCellData::SetIntPropertyByName(std::string_view name, int32_t value) {
  return SetIn<C>(kCellProps, *this, name, value) == 1;
}

}  // namespace quillet
