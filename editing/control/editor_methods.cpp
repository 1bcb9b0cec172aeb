// The editor's public editing methods: each asks BeforeChange, wraps one of
// the data's operations in its undo group and reports the change.
#include "editing/control/editor.h"

#include <vector>

#include "engine/model/item_registry.h"
#include "engine/model/picture_item.h"
#include "engine/stream/document_fault.h"
#include "engine/style/style_sheet.h"
#include "engine/text/charsets.h"
#include "engine/text/item_text.h"
#include "platform/core/code_page.h"
#include "platform/gfx/graphic.h"

namespace quillet {

// ---- insertion ----

bool TCustomDocViewEdit::Inserting(const std::function<bool()>& insert) {
  // The host is asked first. A refusal returns false before any insertion scope exists. The insert
  // function runs only while that scope is alive and allows it.
  if (!BeforeChange(false)) return false;
  TDVInsertionScope insertion(*this);
  return insertion.Allowed() && insert();
}

bool TCustomDocViewEdit::InsertItem(const std::string& name, std::unique_ptr<TCustomDVItemInfo> item) {
  // When a cell editor is open inside this one, InplaceTarget returns the innermost, and the call
  // is handed to it whole, so the item goes in at the caret the user sees; each public method
  // below starts the same way.
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertItem(name, std::move(item));
  // Refused, the item goes with this scope.
  return Inserting([&] {
    // A local copy is passed, so whatever InsertSomething does to its text argument leaves name
    // untouched.
    std::string text = name;
    return EditData().InsertSomething(item, text, false, false);
  });
}

bool TCustomDocViewEdit::InsertBreak(uint8_t width, TDVBreakStyle style, TColor color) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertBreak(width, style, color);
  // A break is an item with no text, so it goes through the same path as any other item, with an
  // empty name.
  return InsertItem("", std::make_unique<TDVBreakItemInfo>(&EditData(), width, style, color));
}

bool TCustomDocViewEdit::InsertPicture(const std::string& name, std::unique_ptr<TGraphic> graphic,
                                       TDVVAlign vAlign) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertPicture(name, std::move(graphic), vAlign);
  auto picture = std::make_unique<TDVGraphicItemInfo>(&EditData(), std::move(graphic), vAlign);
  // The picture style is set before insertion. ConvertToHotPicture later converts only items of
  // exactly this style.
  picture->StyleNo = dvsPicture;
  return InsertItem(name, std::move(picture));
}

bool TCustomDocViewEdit::InsertStringTag(const std::string& s, const TDVTag& tag) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertStringTag(s, tag);
  TDVEditDVData& data = EditData();
  const int32_t styleNo = data.FCurTextStyleNo;
  // The new text item takes the caret's current paragraph and text styles, so it looks like text
  // typed at that point.
  std::unique_ptr<TCustomDVItemInfo> item = data.CreateTextItem(tag, data.FCurParaStyleNo, false, false, styleNo);
  // A Unicode style keeps UTF-16: the text is converted with its code page.
  const std::string text = data.IsUnicodeStyle(styleNo) ? DVU_AnsiToUnicode(data.GetStyleCodePage(styleNo), s) : s;
  return InsertItem(text, std::move(item));
}

bool TCustomDocViewEdit::InsertText(const std::string& s, bool caretBefore) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertText(s, caretBefore);
  return Inserting([&] {
    // Marked only inside the scope, after the host and the scope have both allowed the insertion,
    // so a refused insertion is never marked.
    MarkTracedInsertion();
    return EditData().InsertText_(s, caretBefore);
  });
}

bool TCustomDocViewEdit::InsertTextW(std::u16string_view s, bool caretBefore) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertTextW(s, caretBefore);
  // Wide text goes through InsertPreparedText, the same call PasteText uses for clipboard text.
  return Inserting([&] { return InsertPreparedText(s, caretBefore); });
}

bool TCustomDocViewEdit::InsertTextW_(const std::string& s) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertTextW_(s);
  // s carries UTF-16 code units as raw bytes. Its size goes to DVCheckUni before DVU_Units reads
  // it as units, two bytes to a unit, so 6 bytes become 3 characters.
  DVCheckUni(s.size());
  return InsertTextW(DVU_Units(s));
}

bool TCustomDocViewEdit::InsertTextFromFile(const std::string& fileName) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertTextFromFile(fileName);
  return Inserting([&] { return EditData().InsertTextFromFile(fileName, false); });
}

bool TCustomDocViewEdit::InsertTextFromFileW(const std::string& fileName) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertTextFromFileW(fileName);
  return Inserting([&] { return EditData().InsertTextFromFileW(fileName); });
}

bool TCustomDocViewEdit::InsertDVFFromStreamEd(TStream& stream) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertDVFFromStreamEd(stream);
  return Inserting([&] { return EditData().InsertDVFFromStreamEd_(stream); });
}

bool TCustomDocViewEdit::InsertDVFFromFileEd(const std::string& fileName) {
  // Read and decompressed whole before anything changes: a bad file leaves
  // the document as it was (EDocumentReadError says why).
  TMemoryStream document = ReadDocumentFile(fileName);
  // This method does not forward to a cell editor itself. The stream method it calls does, after
  // the file has been read into memory.
  return InsertDVFFromStreamEd(document);
}

bool TCustomDocViewEdit::InsertRTFFromStreamEd(TStream& stream) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertRTFFromStreamEd(stream);
  return Inserting([&] { return EditData().InsertRTFFromStreamEd_(stream); });
}

bool TCustomDocViewEdit::InsertRTFFromFileEd(const std::string& fileName) {
  // The file stream lives only for this call. Forwarding to an open cell editor happens inside
  // InsertRTFFromStreamEd.
  TFileStream file(fileName, fmOpenRead);
  return InsertRTFFromStreamEd(file);
}

void TCustomDocViewEdit::InsertPageBreak() {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->InsertPageBreak();
  if (!BeforeChange(false)) return;
  EditData().InsertPageBreak();
  Refresh();
}

void TCustomDocViewEdit::RemoveCurrentPageBreak() {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->RemoveCurrentPageBreak();
  if (!BeforeChange(false)) return;
  TDVEditDVData& data = EditData();
  // A negative number means there is no current item, so there is nothing to remove.
  int itemNo = data.GetCurItemNo();
  if (itemNo < 0) return;
  // A list paragraph's page break belongs to its marker.
  if (itemNo > 0 && data.GetItemStyle(itemNo - 1) == dvsListMarker) --itemNo;
  // Without a break there is nothing to do. Returning here, before the undo group opens, leaves no
  // empty undo step behind.
  if (!data.GetItem(itemNo)->PageBreakBefore()) return;
  TDVEditOperation operation(data);
  data.BeginUndoSequence(dvutRemovePageBreak, true);
  data.Do_PageBreak(itemNo, false);
  // PopIfEmpty drops the group when Do_PageBreak recorded nothing, so Undo never steps over a
  // change that did not happen.
  data.UndoList->PopIfEmpty();
  DoChange(true);
  Invalidate();
}

// ---- styles ----

void TCustomDocViewEdit::ApplyStyleConversion(int32_t userData) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->ApplyStyleConversion(userData);
  // Without a handler there is nothing to convert with, and the host is not even asked.
  if (!OnStyleConversion || !BeforeChange(false)) return;
  // The handler goes into FCurStyleConversion before the data's pass runs. The paragraph version
  // below stores its own handler in the same field.
  FCurStyleConversion = OnStyleConversion;
  EditData().ApplyStyleConversion_(userData);
  EditData().UndoList->PopIfEmpty();
  Refresh();
}

void TCustomDocViewEdit::ApplyParaStyleConversion(int32_t userData) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->ApplyParaStyleConversion(userData);
  if (!OnParaStyleConversion || !BeforeChange(false)) return;
  FCurStyleConversion = OnParaStyleConversion;
  // With convertMode true, the value is the caller's user data for the handler, not a paragraph
  // style number.
  ParaChange(userData, true);
}

void TCustomDocViewEdit::ApplyParaStyle(int32_t paraNo) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->ApplyParaStyle(paraNo);
  if (!BeforeChange(false)) return;
  ParaChange(paraNo, false);
}

void TCustomDocViewEdit::ParaChange(int32_t value, bool convertMode) {
  TDVEditDVData& data = EditData();
  TDVEditOperation operation(data);
  data.BeginUndoSequence(dvutPara, true);
  data.ApplyParaStyle(value, convertMode);
  // This is read before PopIfEmpty, which may discard the group. A group that exists and holds at
  // least one step means some paragraph really changed.
  const bool changed = data.UndoList->Top() && data.UndoList->Top()->Count() > 0;
  data.UndoList->PopIfEmpty();
  // With an undo limit of 0 the group can be empty even when paragraphs changed, so the change is
  // then reported anyway.
  if (changed || UndoLimit() == 0) DoChange(true);
  Refresh();
}

// ---- items ----

TCustomDVItemInfo* TCustomDocViewEdit::GetCurrentItem() const {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->GetCurrentItem();
  const int itemNo = GetCurItemNo();
  // A caret that is on no item gives a null pointer, not an item.
  return itemNo < 0 ? nullptr : EditData().GetItem(itemNo);
}

TCustomDVItemInfo* TCustomDocViewEdit::FindCurrentItem(const std::function<bool(const TCustomDVItemInfo&)>& matches,
                                                       TCustomDocViewEdit*& holder) const {
  std::vector<TCustomDocViewEdit*> chain;
  // The chain runs from this editor inward through each open cell editor. For an editor A holding
  // cell editor B holding C, the chain is [A, B, C].
  for (auto* each = const_cast<TCustomDocViewEdit*>(this); each;
       each = dynamic_cast<TCustomDocViewEdit*>(each->GetInplaceEditor()))
    chain.push_back(each);
  // The loop walks the chain from the innermost editor out. For [A, B, C], C's item is tested
  // first, then B's chosen item, then A's, and the first match wins.
  for (size_t i = chain.size(); i-- > 0;) {
    TDVEditDVData& data = chain[i]->EditData();
    TCustomDVItemInfo* item = nullptr;
    if (i + 1 < chain.size()) {
      // An outer editor holds the item whose cell the next editor edits.
      item = data.GetChosenItem();
    } else if (data.FPartialSelectedItem) {
      // In the innermost editor, a partly selected item such as a table with selected cells counts
      // before the item at the caret.
      item = data.FPartialSelectedItem;
    } else {
      const int itemNo = data.GetCurItemNo();
      // The range check keeps a stale current number from indexing past the item list.
      if (itemNo >= 0 && itemNo < data.ItemCount()) item = data.GetItem(itemNo);
    }
    if (item && matches(*item)) {
      holder = chain[i];
      return item;
    }
  }
  // If no editor in the chain holds a matching item, holder is cleared so the caller never reads a
  // leftover editor.
  holder = nullptr;
  return nullptr;
}

void TCustomDocViewEdit::ModifyItem(int itemNo, TDVUndoType undoType, const std::function<void()>& modify,
                                    const std::string& caption) {
  if (!BeforeChange(false)) return;
  TDVEditDVData& data = EditData();
  TDVEditOperation operation(data);
  data.BeginNamedUndoSequence(undoType, caption, true);
  int32_t width;
  // BeginItemModify must run before modify so it records the item's old width. EndItemModify takes
  // that width back to reformat around the changed item.
  data.BeginItemModify(itemNo, width);
  modify();
  data.EndItemModify(itemNo, width);
  data.UndoList->PopIfEmpty();
  DoChange(true);
  Invalidate();
}

void TCustomDocViewEdit::SetBreakInfoEd(int itemNo, uint8_t width, TDVBreakStyle style, TColor color,
                                        const TDVTag& tag) {
  TDVEditDVData& data = EditData();
  // The item's class is checked before ModifyItem asks the host or opens an undo group, so the
  // cast below sees a break item.
  data.CheckItemClass<TDVBreakItemInfo>(itemNo);
  ModifyItem(itemNo, dvutModifyItem, [&] {
    // The item is not changed in place. A duplicate is edited and handed to Do_ModifyItem, which
    // swaps it in as a step of the open group.
    std::unique_ptr<TCustomDVItemInfo> copy = DV_DuplicateItem(*data.GetItem(itemNo), &data);
    auto& line = static_cast<TDVBreakItemInfo&>(*copy);
    line.LineWidth = width;
    line.Style = style;
    line.Color = color;
    // The item's current text is passed back unchanged, so only the line's look and its tag
    // change.
    data.Do_ModifyItem(itemNo, data.GetItemTextR(itemNo), std::move(copy));
    data.Do_Tag(itemNo, tag, false);
  });
}

void TCustomDocViewEdit::SetCurrentBreakInfo(uint8_t width, TDVBreakStyle style, TColor color, const TDVTag& tag) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->SetCurrentBreakInfo(width, style, color, tag);
  SetBreakInfoEd(GetCurItemNo(), width, style, color, tag);
}

void TCustomDocViewEdit::SetPictureInfoEd(int itemNo, const std::string& name, std::unique_ptr<TGraphic> graphic,
                                          TDVVAlign vAlign, const TDVTag& tag) {
  SetPictureInfo(itemNo, name, std::move(graphic), vAlign, tag, dvutModifyItem, std::string());
}

void TCustomDocViewEdit::SetPictureInfoEdMy(int itemNo, const std::string& name, std::unique_ptr<TGraphic> graphic,
                                            TDVVAlign vAlign, const TDVTag& tag) {
  // This is the same change as SetPictureInfoEd, but it is recorded as a dvutPicture group under
  // its own caption, converted with Utf8ToAnsi.
  SetPictureInfo(itemNo, name, std::move(graphic), vAlign, tag, dvutPicture, Utf8ToAnsi("图片痕迹保留"));
}

void TCustomDocViewEdit::SetPictureInfo(int itemNo, const std::string& name, std::unique_ptr<TGraphic> graphic,
                                        TDVVAlign vAlign, const TDVTag& tag, TDVUndoType undoType,
                                        const std::string& caption) {
  TDVEditDVData& data = EditData();
  data.CheckItemClass<TDVGraphicItemInfo>(itemNo);
  ModifyItem(itemNo, undoType, [&] {
    std::unique_ptr<TCustomDVItemInfo> copy = DV_DuplicateItem(*data.GetItem(itemNo), &data);
    auto& picture = static_cast<TDVGraphicItemInfo&>(*copy);
    // A null graphic keeps the current image, so only the alignment, name and tag change.
    if (graphic) picture.Image = std::move(graphic);
    picture.VAlign = vAlign;
    data.Do_ModifyItem(itemNo, name, std::move(copy));
    data.Do_Tag(itemNo, tag, false);
  }, caption);
}

void TCustomDocViewEdit::SetCurrentPictureInfo(const std::string& name, std::unique_ptr<TGraphic> graphic,
                                               TDVVAlign vAlign, const TDVTag& tag) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->SetCurrentPictureInfo(name, std::move(graphic), vAlign, tag);
  SetPictureInfoEd(GetCurItemNo(), name, std::move(graphic), vAlign, tag);
}

void TCustomDocViewEdit::SetItemExtraIntPropertyEd(int itemNo, TDVExtraItemProperty prop, int32_t value,
                                                   bool autoReformat) {
  TDVEditDVData& data = EditData();
  int32_t old = 0;
  // If the property cannot be read for this item, or already holds the value, nothing happens: the
  // host is not asked and no undo group is opened.
  if (!data.GetItemExtraIntProperty(itemNo, prop, old) || old == value) return;
  // With autoReformat the change goes through ModifyItem, which reformats, reports the change and
  // redraws.
  if (autoReformat) {
    ModifyItem(itemNo, dvutModifyItem, [&] { data.Do_ExtraIntProperty(itemNo, prop, value); });
    return;
  }
  // Without autoReformat the change is only recorded in an undo group. No reformat, DoChange or
  // redraw follows.
  if (!BeforeChange(false)) return;
  TDVEditOperation operation(data);
  data.BeginUndoSequence(dvutModifyItem, true);
  data.Do_ExtraIntProperty(itemNo, prop, value);
  data.UndoList->PopIfEmpty();
}

void TCustomDocViewEdit::SetCurrentItemExtraIntProperty(TDVExtraItemProperty prop, int32_t value,
                                                        bool autoReformat) {
  if (TCustomDocViewEdit* top = InplaceTarget()) return top->SetCurrentItemExtraIntProperty(prop, value, autoReformat);
  SetItemExtraIntPropertyEd(GetCurItemNo(), prop, value, autoReformat);
}

void TCustomDocViewEdit::EndItemModify(int itemNo, int32_t width) {
  // This is the closing half of an item edit whose width the caller got from the data's
  // BeginItemModify. It also reports the change and redraws.
  EditData().EndItemModify(itemNo, width);
  DoChange(true);
  Invalidate();
}

void TCustomDocViewEdit::SetItemTagEd(int itemNo, const TDVTag& tag) {
  TDVEditDVData& data = EditData();
  // Equal tags return before the host is asked. TagsArePChars tells the comparison whether tags
  // are compared as strings.
  if (DV_CompareTags(data.GetItemTag(itemNo), tag, data.TagsArePChars()) || !BeforeChange(false)) return;
  TDVEditOperation operation(data);
  data.BeginUndoSequence(dvutTag, true);
  data.Do_Tag(itemNo, tag, false);
  data.UndoList->PopIfEmpty();
  DoChange(true);
}

namespace {

// The picture at itemNo as the other kind: the same picture, alignment and
// name in an item of class To and style toStyle.
template <class To>
std::unique_ptr<TCustomDVItemInfo> Converted(TDVEditDVData& data, int itemNo, int32_t toStyle) {
  // Assign takes its source from CheckItemClass, so only a picture item can be copied from.
  auto to = std::make_unique<To>(&data);
  to->Assign(data.CheckItemClass<TDVGraphicItemInfo>(itemNo));
  // The style is set after Assign, so whatever Assign copies, the new item ends up with toStyle.
  to->StyleNo = toStyle;
  return to;
}

}  // namespace

void TCustomDocViewEdit::ConvertToHotPicture(int itemNo) {
  // The current item is the one at the caret, in the open cell if any.
  if (itemNo < 0)
    if (TCustomDocViewEdit* top = InplaceTarget()) return top->ConvertToHotPicture(itemNo);
  // A negative itemNo means the current item. Only that case forwards to an open cell editor; an
  // explicit number refers to this editor's own items.
  itemNo = CurrentItemNo(itemNo);
  // Any other style is left as it is, with no undo group and no beep.
  if (EditData().GetItemStyle(itemNo) == dvsPicture)
    ReplacePicture(itemNo, Converted<TDVHotGraphicItemInfo>(EditData(), itemNo, dvsHotPicture));
}

void TCustomDocViewEdit::ConvertToPicture(int itemNo) {
  if (itemNo < 0)
    if (TCustomDocViewEdit* top = InplaceTarget()) return top->ConvertToPicture(itemNo);
  itemNo = CurrentItemNo(itemNo);
  if (EditData().GetItemStyle(itemNo) == dvsHotPicture)
    ReplacePicture(itemNo, Converted<TDVGraphicItemInfo>(EditData(), itemNo, dvsPicture));
}

void TCustomDocViewEdit::ReplacePicture(int itemNo, std::unique_ptr<TCustomDVItemInfo> picture) {
  TDVEditDVData& data = EditData();
  ModifyItem(itemNo, dvutModifyItem,
             [&] { data.Do_ModifyItem(itemNo, data.GetItemTextR(itemNo), std::move(picture)); });
}

// ---- undo, search, events ----

void TCustomDocViewEdit::ClearUndo() {
  // Both lists are cleared, so after this neither Undo nor Redo has anything to do.
  EditData().UndoList->Clear();
  EditData().RedoList->Clear();
}

bool TCustomDocViewEdit::SearchText(const std::string& s, TDVESearchOptions options) {
  // Each option flag maps to one argument. For example, dvseoDown set means the search runs
  // forward from the caret.
  return EditData().SearchText(options & dvseoDown, options & dvseoMatchCase, s, options & dvseoWholeWord);
}

void TCustomDocViewEdit::AssignEvents(const TCustomDocView& source) {
  TCustomDocView::AssignEvents(source);
  const auto* editor = dynamic_cast<const TCustomDocViewEdit*>(&source);
  // A source that is not an editor has only the base view's events, so only those are copied.
  if (!editor) return;
  OnStyleConversion = editor->OnStyleConversion;
  OnParaStyleConversion = editor->OnParaStyleConversion;
  OnCurParaStyleChanged = editor->OnCurParaStyleChanged;
  OnCurTextStyleChanged = editor->OnCurTextStyleChanged;
  OnCaretMove = editor->OnCaretMove;
}

}  // namespace quillet
