// Revision tracking: what a reviewer inserts takes the "inserted" style the
// host's conversion handler answers, what the reviewer deletes stays in the
// "deleted" style, and pictures, which carry no text style, are marked by
// their names.
#include <vector>

#include "editing/control/editor.h"
#include "editing/table/table_types.h"
#include "engine/style/style_for_text.h"
#include "engine/style/style_sheet.h"
#include "engine/text/charsets.h"
#include "engine/text/item_text.h"
#include "platform/core/code_page.h"
#include "platform/gfx/font_glyphs.h"

namespace quillet {

std::string TCustomDocViewEdit::InsertedPictureName() const { return TraceUserName + Utf8ToAnsi("插入的图片"); }
std::string TCustomDocViewEdit::DeletedPictureName() const { return TraceUserName + Utf8ToAnsi("删除的图片"); }

void TCustomDocViewEdit::SetTracking(bool on, TColor userColor, const std::string& userName) {
  for (TCustomDocViewEdit* editor = this; editor;
       editor = dynamic_cast<TCustomDocViewEdit*>(editor->GetInplaceEditor())) {
    editor->TraceOn = on;
    editor->TraceUserColor = userColor;
    editor->TraceUserName = userName;
  }
}

bool TCustomDocViewEdit::IsOwnInsertion(int itemNo) const {
  const TDVEditDVData& data = EditData();
  const int32_t styleNo = data.GetItemStyle(itemNo);
  if (IsPictureStyle(styleNo)) return data.GetItemTextR(itemNo) == InsertedPictureName();
  if (styleNo < 0 || !Style() || !Style()->TextStyles().IsValidIndex(styleNo)) return false;
  const TFontInfo& font = Style()->TextStyles()[styleNo];
  return font.Color == TraceUserColor && (font.Style & fsUnderline);
}

void TCustomDocViewEdit::ApplyTraceConversion(int32_t code) {
  if (!OnStyleConversion) return;
  FCurStyleConversion = OnStyleConversion;
  EditData().ApplyStyleConversion_(code);
}

void TCustomDocViewEdit::MarkTracedInsertion() {
  if (TraceOn) return ApplyTraceConversion(Orvane_TraceSaveInsert);
  // Only text that looks like a mark can be one.
  const TDVEditDVData& data = EditData();
  const TDVStyle* sheet = Style();
  if (sheet && sheet->TextStyles().IsValidIndex(data.FCurTextStyleNo) &&
      (sheet->TextStyles()[data.FCurTextStyleNo].Style & (fsUnderline | fsStrikeOut)))
    ApplyTraceConversion(Orvane_UntrackedInsert);
}

void TCustomDocViewEdit::TakeStyleFor(std::u16string_view text) {
  MarkTracedInsertion();
  TDVStyle* sheet = Style();
  if (!sheet) return;
  TFontInfos& styles = sheet->TextStyles();
  // Where the caret's family lacks the text's glyphs, a family the document
  // already names is preferred to one the screen would fall back to.
  const auto familyFor = [&styles](const TFontInfo& like, std::u16string_view t) {
    std::vector<std::string> families;
    for (int i = 0; i < styles.Count(); ++i) families.push_back(styles[i].FontName);
    return FamilyWithGlyphs(like.FontName, families, t);
  };
  SetCurTextStyleNo(FindOrAddStyleForText(styles, CurTextStyleNo(), text, familyFor));
}

bool TCustomDocViewEdit::InsertPreparedText(std::u16string_view text, bool caretBefore) {
  TakeStyleFor(text);
  // The data converts each piece to the style's form.
  return EditData().InsertTextW_(DVU_UnitBytes(text), caretBefore);
}

bool TCustomDocViewEdit::DeleteSelectionTraced() {
  TDVEditDVData& data = EditData();
  if (!TraceOn || !data.SelectionExists(false, false)) return data.DeleteSelection_();
  return TraceDeleteSelection();
}

bool TCustomDocViewEdit::TraceDeleteSelection() {
  TDVEditDVData& data = EditData();
  int startNo, endNo;
  int32_t startOffs, endOffs;
  data.GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
  if (startNo < 0 || endNo < startNo) return data.DeleteSelection_();
  // What may not be deleted may not be marked deleted either.
  if (!data.CanDelete()) {
    data.Beep();
    return false;
  }
  // A table blocks the deletion before anything is marked.
  for (int i = startNo; i <= endNo; ++i)
    if (data.GetItemStyle(i) == dvsTable) {
      data.Beep();
      return false;
    }
  // What the deletion will do, known before its group opens.
  const bool single = startNo == endNo;
  int ownCount = 0;
  int32_t lastTextStyle = -1;
  bool deleteNow = false, marksText = false;
  std::vector<int> othersPictures;
  for (int i = startNo; i <= endNo; ++i) {
    const int32_t styleNo = data.GetItemStyle(i);
    if (styleNo < 0 && !IsPictureStyle(styleNo)) continue;
    if (styleNo >= 0) {
      lastTextStyle = styleNo;
      const int32_t from = i == startNo ? startOffs : data.GetOffsBeforeItem(i);
      const int32_t to = i == endNo ? endOffs : data.GetOffsAfterItem(i);
      marksText = marksText || to > from;
    }
    const bool own = IsOwnInsertion(i);
    if (single)
      deleteNow = own;
    else if (own)
      ++ownCount;
    if (IsPictureStyle(styleNo) && !own) othersPictures.push_back(i);
  }
  // Own insertions mixed with other items: neither deleted nor marked.
  const bool stopped = ownCount > 0 && ownCount != endNo - startNo + 1;
  if (stopped || deleteNow || ownCount > 0) marksText = false;
  TDVEditOperation operation(data);
  // A deletion that marks pictures and no text is a picture mark.
  if (!othersPictures.empty() && !marksText)
    data.BeginNamedUndoSequence(dvutPicture, Utf8ToAnsi("图片痕迹保留"), true);
  else
    data.BeginUndoSequence(dvutDelete, true);
  {
    // Every mark of the deletion joins its one group.
    TDVUndoGroupMode group(data);
    for (int i : othersPictures) {
      std::string name;
      TGraphic* graphic;
      TDVVAlign vAlign;
      TDVTag tag;
      data.GetPictureInfo(i, name, graphic, vAlign, tag);
      SetPictureInfoEdMy(i, DeletedPictureName(), nullptr, vAlign, tag);
    }
    if (!stopped) {
      // The caret's style after the marking is the deleted form of the
      // last text's.
      if (lastTextStyle >= 0) SetCurTextStyleNo(lastTextStyle);
      if (deleteNow || ownCount > 0) data.DeleteSelection_();
      ApplyTraceConversion(Orvane_TraceSaveDelet);
      data.CaretMoveNext();
    }
  }
  data.UndoList->PopIfEmpty();
  Invalidate();
  return !stopped;
}

bool TCustomDocViewEdit::SelectCharBeforeCaret() {
  TDVEditDVData& data = EditData();
  int itemNo = data.GetCurItemNo();
  int32_t offs = data.GetOffsetInCurItem();
  if (itemNo < 0) return false;
  if (offs <= data.GetOffsBeforeItem(itemNo)) {
    // Between two items the character before is the previous item's last.
    if (itemNo == 0 || data.IsFromNewLine(itemNo)) return false;
    --itemNo;
    offs = data.GetOffsAfterItem(itemNo);
  }
  const int32_t start = data.GetItemStyle(itemNo) >= 0 ? data.PrevCharStr(data.GetItemTextR(itemNo), itemNo, offs)
                                                       : data.GetOffsBeforeItem(itemNo);
  data.SetSelectionBounds(itemNo, start, itemNo, offs);
  return true;
}

bool TCustomDocViewEdit::SelectCharAfterCaret() {
  TDVEditDVData& data = EditData();
  int itemNo = data.GetCurItemNo();
  int32_t offs = data.GetOffsetInCurItem();
  if (itemNo < 0) return false;
  if (offs >= data.GetOffsAfterItem(itemNo)) {
    if (itemNo + 1 >= data.ItemCount() || data.IsFromNewLine(itemNo + 1)) return false;
    ++itemNo;
    offs = data.GetOffsBeforeItem(itemNo);
  }
  const int32_t end = data.GetItemStyle(itemNo) >= 0 ? data.NextCharStr(data.GetItemTextR(itemNo), itemNo, offs)
                                                     : data.GetOffsAfterItem(itemNo);
  data.SetSelectionBounds(itemNo, offs, itemNo, end);
  return true;
}

bool TCustomDocViewEdit::TraceMarkSelectedChar() {
  TDVEditDVData& data = EditData();
  int itemNo, endNo;
  int32_t offs, endOffs;
  data.GetSelectionBoundsEx(itemNo, offs, endNo, endOffs, true);
  const int32_t styleNo = data.GetItemStyle(itemNo);
  if (IsPictureStyle(styleNo)) {
    const bool own = IsOwnInsertion(itemNo);
    TraceDeleteSelection();
    return !own;
  }
  if (styleNo >= 0 && IsOwnInsertion(itemNo)) {
    data.DeleteSelection_();
    return false;
  }
  ApplyTraceConversion(Orvane_TraceSaveDelet);
  data.CaretMoveBack();
  return true;
}

bool TCustomDocViewEdit::RefuseProtectedChar(int itemNo, int32_t offs) {
  TDVEditDVData& data = EditData();
  if (data.CanDelete()) return false;
  data.SetSelectionBounds(itemNo, offs, itemNo, offs);
  data.Beep();
  return true;
}

void TCustomDocViewEdit::TraceBackSpace() {
  TDVEditDVData& data = EditData();
  const int itemNo = data.GetCurItemNo();
  const int32_t offs = data.GetOffsetInCurItem();
  // Marked, the character stays and the caret passes it.
  if (SelectCharBeforeCaret() && (RefuseProtectedChar(itemNo, offs) || !TraceMarkSelectedChar())) {
    Refresh();
    return;
  }
  if (data.OnLeftPress(false, false) && OnCaretGetOut) OnCaretGetOut(*this, dvdLeft);
  Refresh();
}

void TCustomDocViewEdit::TraceDelete() {
  TDVEditDVData& data = EditData();
  const int itemNo = data.GetCurItemNo();
  const int32_t offs = data.GetOffsetInCurItem();
  if (SelectCharAfterCaret()) {
    if (!RefuseProtectedChar(itemNo, offs)) TraceMarkSelectedChar();
  } else if (data.OnRightPress(false, false)) {
    // At the document's end there is nothing to delete.
    if (OnCaretGetOut) OnCaretGetOut(*this, dvdRight);
  }
  Refresh();
}

}  // namespace quillet
