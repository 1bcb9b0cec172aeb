/*
 * Keeps a document's items, its checkpoints and its access to shared settings. A sub-document
 * forwards every setting and owner callback to its root, and at the root itself these fall back to
 * empty results. Items enter through AddItem, which decides the paragraph and line-break flags,
 * attaches checkpoints, calls the item's Inserting and registers list markers. Checkpoints form a
 * doubly linked chain in item order, plus at most one pending checkpoint that waits for the next
 * added item; cpCount_ counts both. Removal goes through FreeItem, which notifies the item and the
 * control before unlinking markers and checkpoints.
 */
#include "engine/model/dv_data.h"

#include "engine/model/item_registry.h"
#include "platform/core/control.h"
#include "platform/gfx/graphic.h"
#include "engine/model/marker_list.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"
#include "platform/core/scoped_value.h"
#include "platform/core/utf16_bytes.h"

namespace quillet {

namespace {
const char* const kItemIndexError = "Item index is out of bounds";
}  // namespace

// items_ starts at the document's own list; ShareItemsFrom can point it at another document's
// list.
TCustomDVData::TCustomDVData()
    : hostLines_(std::make_unique<TQvDvData>()), ownItems_(std::make_unique<TDVItemList>()), items_(ownItems_.get()) {}

// Clear frees the items and every checkpoint, including a pending one.
TCustomDVData::~TCustomDVData() { Clear(); }

// ---- settings ----

TDVOptions TCustomDVData::GetOptions() const {
  // Settings live in ownSettings_ only at the root. Getting or setting them from a sub-document
  // reaches the root, so a change affects the whole tree.
  return IsOwnRoot() ? ownSettings_.Options : GetRootData()->GetOptions();
}
void TCustomDVData::SetOptions(TDVOptions value) {
  if (IsOwnRoot())
    ownSettings_.Options = value;
  else
    GetRootData()->SetOptions(value);
}
TDVFOptions TCustomDVData::GetDVFOptions() const {
  return IsOwnRoot() ? ownSettings_.DVFOptions : GetRootData()->GetDVFOptions();
}
void TCustomDVData::SetDVFOptions(TDVFOptions value) {
  if (IsOwnRoot())
    ownSettings_.DVFOptions = value;
  else
    GetRootData()->SetDVFOptions(value);
}
TDVRTFOptions TCustomDVData::GetRTFOptions() const {
  return IsOwnRoot() ? ownSettings_.RTFOptions : GetRootData()->GetRTFOptions();
}
void TCustomDVData::SetRTFOptions(TDVRTFOptions value) {
  if (IsOwnRoot())
    ownSettings_.RTFOptions = value;
  else
    GetRootData()->SetRTFOptions(value);
}
TDVFWarnings TCustomDVData::GetDVFWarnings() const {
  return IsOwnRoot() ? ownSettings_.DVFWarnings : GetRootData()->GetDVFWarnings();
}
void TCustomDVData::SetDVFWarnings(TDVFWarnings value) {
  if (IsOwnRoot())
    ownSettings_.DVFWarnings = value;
  else
    GetRootData()->SetDVFWarnings(value);
}
TDVFReaderStyleMode TCustomDVData::GetDVFTextStylesReadMode() const {
  return IsOwnRoot() ? ownSettings_.TextStylesReadMode : GetRootData()->GetDVFTextStylesReadMode();
}
TDVFReaderStyleMode TCustomDVData::GetDVFParaStylesReadMode() const {
  return IsOwnRoot() ? ownSettings_.ParaStylesReadMode : GetRootData()->GetDVFParaStylesReadMode();
}
TDVStyle* TCustomDVData::GetDVStyle() const {
  // One walk up to the root: layout asks this for every paragraph it reads.
  const TCustomDVData* root = GetRootData();
  return root == this ? ownSettings_.DVStyle : root->GetDVStyle();
}
std::string TCustomDVData::GetDelimiters() const {
  return IsOwnRoot() ? ownSettings_.Delimiters : GetRootData()->GetDelimiters();
}
TDVRTFReaderProperties* TCustomDVData::GetRTFProperties() const {
  return IsOwnRoot() ? ownSettings_.RTFProperties : GetRootData()->GetRTFProperties();
}
TDVBiDiMode TCustomDVData::GetBiDiMode() const {
  const TCustomDVData* root = GetRootData();
  return root == this ? ownSettings_.BiDiMode : root->GetBiDiMode();
}

// At the root no picture is supplied.
std::unique_ptr<TGraphic> TCustomDVData::DVFPictureNeeded(const std::string& name, const TDVTag& tag) {
  return IsOwnRoot() ? nullptr : GetRootData()->DVFPictureNeeded(name, tag);
}
std::unique_ptr<TControl> TCustomDVData::DVFControlNeeded(const std::string& name, const TDVTag& tag) {
  return IsOwnRoot() ? nullptr : GetRootData()->DVFControlNeeded(name, tag);
}
std::string TCustomDVData::SaveComponentToFile(const std::string& path, TControl* control, TDVSaveFormat format) {
  return IsOwnRoot() ? std::string() : GetRootData()->SaveComponentToFile(path, control, format);
}
TControl* TCustomDVData::GetParentControl() const {
  return IsOwnRoot() ? nullptr : GetRootData()->GetParentControl();
}
// At the root the action is dropped.
void TCustomDVData::ControlAction2(TDVControlAction action, int itemNo, TControl* control) {
  if (!IsOwnRoot()) GetRootData()->ControlAction2(action, itemNo, control);
}
std::string TCustomDVData::GetURL(int32_t jumpID) {
  return IsOwnRoot() ? std::string() : GetRootData()->GetURL(jumpID);
}

void TCustomDVData::ReadHyperlink(const std::string& target, const std::string& extras, TDVLoadFormat docFormat,
                                  int32_t& styleNo, TDVTag& itemTag, std::string& itemName) {
  if (!IsOwnRoot()) GetRootData()->ReadHyperlink(target, extras, docFormat, styleNo, itemTag, itemName);
}
bool TCustomDVData::HTMLSaveImage(TCustomDVData& dvData, int itemNo, const std::string& path, TColor backColor,
                                  std::string& location) {
  // At the root no image is saved and the answer is false.
  return !IsOwnRoot() && GetRootData()->HTMLSaveImage(dvData, itemNo, path, backColor, location);
}
std::string TCustomDVData::GetExtraHTMLCode(int area, bool css) {
  return IsOwnRoot() ? std::string() : GetRootData()->GetExtraHTMLCode(area, css);
}

void TCustomDVData::ShareItemsFrom(TCustomDVData& source) {
  // Own items are freed before items_ is pointed at the source's list.
  if (!ShareItems()) return;
  Clear();
  items_ = source.items_;
}

// ---- building ----

void TCustomDVData::AddItem(std::string text, std::unique_ptr<TCustomDVItemInfo> item) {
  TCustomDVItemInfo* last = items_->Last();
  // ParaNo −1 continues the previous item's paragraph, unless that item is full-width or there is
  // no previous item.
  if (item->ParaNo == -1 && last && !last->GetBoolValue(dvbpFullWidth)) {
    item->SetSameAsPrev(true);
    item->ParaNo = last->ParaNo;
  } else {
    if (last && last->StyleNo == dvsListMarker) {
      // A marker's paragraph always holds an item after the marker.
      auto filler = CreateDocViewItem(0, this);
      filler->ParaNo = -1;
      AddItem(std::string(), std::move(filler));
    }
    const bool fullWidth = item->GetBoolValue(dvbpFullWidth);
    // A full-width item never gets a line break. Otherwise it gets one if it already had one or if
    // new paragraphs are not allowed.
    const bool br = !fullWidth && (item->BR() || !allowNewPara_);
    item->ItemOptions &= static_cast<TDVItemOptions>(~(dvioSameAsPrev | dvioBR));
    if (br) item->ItemOptions |= dvioBR;
    // With no previous item, or after a full-width one, ParaNo −1 becomes paragraph 0.
    if (item->ParaNo == -1) item->ParaNo = 0;
  }
  // The index the item will have once added, taken before the list grows.
  const int itemNo = items_->Count();
  if (item->Checkpoint) {
    // The item's own checkpoint is counted and attached; a trailing one that
    // is pending stays pending for the next item, so neither is lost.
    TDVCPInfo* cp = item->Checkpoint.get();
    cp->Next = cp->Prev = nullptr;
    cp->ItemInfo = item.get();
    cp->ItemNo = itemNo;
    ++cpCount_;
    // Items are appended in order, so the checkpoint goes after the current last one.
    LinkAfter(cp, lastCP_);
  } else if (notAddedCP_) {
    // The pending checkpoint was already counted when it was created, so it is only linked and
    // numbered here.
    SetCP(item.get(), lastCP_);
    item->Checkpoint->ItemNo = itemNo;
  }
  // Called before storing, because Inserting may change the text it receives by reference.
  item->Inserting(this, text, false);
  const bool marker = item->StyleNo == dvsListMarker;
  items_->Add(std::move(text), std::move(item));
  // The marker is registered after Add so that itemNo already refers to it.
  if (marker) AddMarkerInList(itemNo);
}

void TCustomDVData::AddNLTag(std::string text, int32_t styleNo, int32_t paraNo, TDVTag tag) {
  std::unique_ptr<TCustomDVItemInfo> item = DocViewTextItemClass(this);
  item->StyleNo = styleNo;
  item->ParaNo = paraNo;
  item->Tag = std::move(tag);
  const TDVStyle* dvStyle = GetDVStyle();
  // The style's Unicode flag decides dvioUnicode; an invalid style number leaves the item as ANSI
  // text.
  if (dvStyle && dvStyle->TextStyles().IsValidIndex(styleNo) && dvStyle->TextStyles()[styleNo].Unicode)
    item->ItemOptions |= dvioUnicode;
  ReplaceTabs(text, styleNo, false);
  AddItem(std::move(text), std::move(item));
}

int TCustomDVData::AddNamedCheckpointExTag(const std::string& name, bool raiseEvent, TDVTag tag) {
  // Only one checkpoint can be pending. A second call keeps the first one's name and tag and
  // returns its index, which is the last counted.
  if (notAddedCP_) return cpCount_ - 1;
  notAddedCP_ = std::make_unique<TDVCPInfo>();
  notAddedCP_->Name = name;
  notAddedCP_->RaiseEvent = raiseEvent;
  notAddedCP_->Tag = std::move(tag);
  return cpCount_++;
}

void TCustomDVData::ReplaceTabs(std::string& text, int32_t styleNo, bool unicodeDef) const {
  const TDVStyle* dvStyle = GetDVStyle();
  // Eight spaces per tab and the caller's Unicode default apply only when there is no style. With
  // a style, its own flag wins, and an invalid style number counts as not Unicode.
  int spaces = 8;
  bool unicode = unicodeDef;
  if (dvStyle) {
    spaces = dvStyle->SpacesInTab;
    unicode = dvStyle->TextStyles().IsValidIndex(styleNo) && dvStyle->TextStyles()[styleNo].Unicode;
  }
  if (unicode)
    DV_ReplaceTabsW(text, spaces);
  else
    DV_ReplaceTabsA(text, spaces);
}

// ---- checkpoints ----

void TCustomDVData::LinkAfter(TDVCPInfo* checkpoint, TDVCPInfo* prevCP) {
  checkpoint->Prev = prevCP;
  // A null prevCP puts the checkpoint at the head, and also makes it the tail if the chain was
  // empty. Neither the count nor ItemInfo is touched.
  if (!prevCP) {
    checkpoint->Next = firstCP_;
    if (firstCP_) firstCP_->Prev = checkpoint;
    firstCP_ = checkpoint;
    if (!lastCP_) lastCP_ = checkpoint;
    return;
  }
  checkpoint->Next = prevCP->Next;
  if (prevCP->Next) prevCP->Next->Prev = checkpoint;
  prevCP->Next = checkpoint;
  // The tail moves only when the checkpoint went after the old tail.
  if (lastCP_ == prevCP) lastCP_ = checkpoint;
}

void TCustomDVData::SetCP(TCustomDVItemInfo* item, TDVCPInfo* prevCP) {
  // Without a pending checkpoint the item gets none.
  if (!notAddedCP_) return;
  TDVCPInfo* cp = notAddedCP_.get();
  LinkAfter(cp, prevCP);
  cp->ItemInfo = item;
  item->Checkpoint = std::move(notAddedCP_);
}

void TCustomDVData::InsertCheckpoint(int itemNo, TDVTag tag, const std::string& name, bool raiseEvent) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  // An item holds at most one checkpoint.
  if (item->Checkpoint) throw EDocViewError("Checkpoint already exists");
  item->Checkpoint = std::make_unique<TDVCPInfo>();
  TDVCPInfo* cp = item->Checkpoint.get();
  cp->Name = name;
  cp->RaiseEvent = raiseEvent;
  cp->Tag = std::move(tag);
  cp->ItemInfo = item;
  ++cpCount_;
  // Counted before positioning; UpdateCPPos links it in item order.
  UpdateCPPos(cp, itemNo);
}

void TCustomDVData::SetCheckpointInfo(int itemNo, TDVTag tag, const std::string& name, bool raiseEvent) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  if (!item->Checkpoint) {
    InsertCheckpoint(itemNo, std::move(tag), name, raiseEvent);
    return;
  }
  // An existing checkpoint keeps its place in the chain; only its fields change.
  item->Checkpoint->Tag = std::move(tag);
  item->Checkpoint->Name = name;
  item->Checkpoint->RaiseEvent = raiseEvent;
}

// Item positions shift on insertion and deletion, so ItemNo is recomputed from the list. Empty
// slots and the pending checkpoint are skipped.
void TCustomDVData::UpdateCPItemNo() {
  for (int i = 0; i < items_->Count(); ++i) {
    TCustomDVItemInfo* item = items_->Item(i);
    if (item && item->Checkpoint) item->Checkpoint->ItemNo = i;
  }
}

void TCustomDVData::UpdateCPPos(TDVCPInfo* checkpoint, int itemNo) {
  // Item number −1 leaves the checkpoint unlinked.
  if (itemNo == -1) return;
  // Renumbering first makes the comparisons below use current positions.
  UpdateCPItemNo();
  checkpoint->ItemNo = itemNo;
  if (!firstCP_ || firstCP_->ItemNo > itemNo) {
    LinkAfter(checkpoint, nullptr);
    return;
  }
  if (itemNo >= lastCP_->ItemNo) {
    LinkAfter(checkpoint, lastCP_);
    return;
  }
  TDVCPInfo* prev = firstCP_;
  while (prev->Next && prev->Next->ItemNo <= itemNo) prev = prev->Next;
  // Example: with checkpoints on items 2, 5 and 9, item 7 walks past 5, stops before 9 and is
  // linked as 2, 5, 7, 9.
  LinkAfter(checkpoint, prev);
}

TDVCPInfo* TCustomDVData::FindCPBeforeItem(int itemNo) {
  UpdateCPItemNo();
  // Gives the last checkpoint strictly before itemNo: with checkpoints on 2, 5 and 9, itemNo 5
  // gives the one on 2, and itemNo 2 gives null.
  if (!firstCP_ || firstCP_->ItemNo >= itemNo) return nullptr;
  TDVCPInfo* cp = firstCP_;
  while (cp->Next && cp->Next->ItemNo < itemNo) cp = cp->Next;
  return cp;
}

std::unique_ptr<TDVCPInfo> TCustomDVData::UnlinkCheckpoint(TDVCPInfo* checkpoint, bool decCPCount) {
  if (!checkpoint) return nullptr;
  std::unique_ptr<TDVCPInfo> owned;
  // Ownership is taken from the pending slot or from the owning item. Otherwise the result is null
  // and the caller keeps whatever owns it.
  if (checkpoint == notAddedCP_.get()) {
    owned = std::move(notAddedCP_);
  } else if (checkpoint->ItemInfo && checkpoint->ItemInfo->Checkpoint.get() == checkpoint) {
    owned = std::move(checkpoint->ItemInfo->Checkpoint);
  }
  if (checkpoint->Prev)
    checkpoint->Prev->Next = checkpoint->Next;
  else if (firstCP_ == checkpoint)
    firstCP_ = checkpoint->Next;
  if (checkpoint->Next)
    checkpoint->Next->Prev = checkpoint->Prev;
  else if (lastCP_ == checkpoint)
    lastCP_ = checkpoint->Prev;
  checkpoint->Next = checkpoint->Prev = nullptr;
  checkpoint->ItemInfo = nullptr;
  // The caller chooses whether the checkpoint still counts.
  if (decCPCount) --cpCount_;
  return owned;
}

void TCustomDVData::AttachCheckpoint(int itemNo, std::unique_ptr<TDVCPInfo> checkpoint) {
  if (!checkpoint) return;
  TDVCPInfo* cp = checkpoint.get();
  // A checkpoint is linked once. One still in the chain (the reader links
  // an item's checkpoint before an editor puts the item in through its own
  // records) leaves it, and its count, before it is linked at its place.
  if (cp->Prev || cp->Next || firstCP_ == cp)
    UnlinkCheckpoint(cp, true);
  else
    cp->Next = cp->Prev = nullptr;
  // Item number −1 makes the checkpoint the pending one; it throws if one is already pending.
  if (itemNo == -1) {
    if (notAddedCP_) throw EDocViewError("Checkpoint error");
    cp->ItemInfo = nullptr;
    cp->ItemNo = -1;
    notAddedCP_ = std::move(checkpoint);
    ++cpCount_;
    return;
  }
  TCustomDVItemInfo* item = GetItem(itemNo);
  // Throws rather than replace an item's existing checkpoint.
  if (item->Checkpoint) throw EDocViewError("Checkpoint error");
  cp->ItemInfo = item;
  item->Checkpoint = std::move(checkpoint);
  ++cpCount_;
  UpdateCPPos(cp, itemNo);
}

void TCustomDVData::FreeCheckpoint(TDVCPInfo* checkpoint, bool decCPCount) {
  // The owner returned by the unlink is discarded, which destroys the checkpoint whenever its slot
  // or item held it.
  UnlinkCheckpoint(checkpoint, decCPCount);
}

void TCustomDVData::FreeTrailingCheckpoint() {
  if (notAddedCP_) FreeCheckpoint(notAddedCP_.get(), true);
}

// ---- removing ----

void TCustomDVData::FreeItem(int itemNo, bool clearing) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  if (!item) return;
  // The item and the control hear of the destruction while the item is still in its slot.
  ItemAction(dviaDestroying, item, items_->MutableText(itemNo));
  ControlAction(dvcaDestroy, itemNo, item);
  // TakeItem moves the item out; the slot remains until items_->Delete or items_->Clear removes
  // it.
  InternalFreeItem(items_->TakeItem(itemNo), clearing);
}

void TCustomDVData::InternalFreeItem(std::unique_ptr<TCustomDVItemInfo> item, bool clearing) {
  if (!item) return;
  // A marker leaves the marker list and a checkpoint leaves the chain and the count. The item
  // itself is destroyed when it goes out of scope.
  if (item->StyleNo == dvsListMarker) DeleteMarkerFromList(item.get(), clearing);
  if (item->Checkpoint) FreeCheckpoint(item->Checkpoint.get(), true);
}

void TCustomDVData::DeleteItems(int firstItemNo, int count) {
  if (ItemsShared()) return;
  // A negative start throws, while a start past the end or a non-positive count does nothing.
  if (firstItemNo < 0) throw EDocViewError(kItemIndexError);
  if (firstItemNo >= ItemCount() || count <= 0) return;
  // Example: with 10 items, a start of 8 and a count of 5 delete only items 8 and 9.
  count = std::min(count, ItemCount() - firstItemNo);
  TMarkerRecountBatch recount(*this);
  for (int i = firstItemNo; i < firstItemNo + count; ++i) FreeItem(i, false);
  items_->Delete(firstItemNo, count);
}

void TCustomDVData::Clear() {
  // dvstClearing stays set for the whole clear and is restored on exit.
  TScopedFlags<TDVStates> clearing(State, dvstClearing);
  if (!ItemsShared()) {
    // Every marker a root lists goes with its items (those of sub-documents
    // too), so its list goes at once rather than erased marker by marker.
    if (GetAbsoluteRootData() == this) DestroyMarkers();
    for (int i = 0; i < items_->Count(); ++i) FreeItem(i, true);
    items_->Clear();
  }
  // The pending checkpoint is freed, and the head and tail are reset, even when the items are
  // shared.
  FreeTrailingCheckpoint();
  firstCP_ = lastCP_ = nullptr;
}

// ---- item properties ----

int TCustomDVData::ItemLength(int itemNo) const {
  // A non-text item, with a negative style, counts as one character.
  if (GetItemStyle(itemNo) < 0) return 1;
  const std::string& text = GetItemTextR(itemNo);
  // Unicode text holds two bytes per character, so 10 bytes give a length of 5.
  const size_t length = (GetItemOptions(itemNo) & dvioUnicode) ? text.size() / 2 : text.size();
  return static_cast<int>(length);
}

void TCustomDVData::SetItemTag(int itemNo, TDVTag tag) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  // The tag is replaced only when it differs, compared in the way TagsArePChars selects.
  if (!DV_CompareTags(item->Tag, tag, TagsArePChars())) item->Tag = std::move(tag);
}

bool TCustomDVData::GetPageBreaksBeforeItems(int index) const {
  if (index < 0 || index >= ItemCount()) throw EDocViewError(kItemIndexError);
  // An item right after a list marker reports the marker's page-break flag, since the marker
  // starts the paragraph. The setter writes only to the given item.
  if (index > 0 && GetItemStyle(index - 1) == dvsListMarker) return GetItem(index - 1)->PageBreakBefore();
  return GetItem(index)->PageBreakBefore();
}

void TCustomDVData::SetPageBreaksBeforeItems(int index, bool value) {
  if (index < 0 || index >= ItemCount()) throw EDocViewError(kItemIndexError);
  GetItem(index)->SetPageBreakBefore(value);
}

int TCustomDVData::GetStyleCodePage(int32_t styleNo) const {
  const TDVStyle* dvStyle = GetDVStyle();
  // Without a style sheet, or for an invalid style, the code page is 0.
  if (!dvStyle || !dvStyle->TextStyles().IsValidIndex(styleNo)) return 0;
  return CharsetToCodePage(dvStyle->TextStyles()[styleNo].Charset);
}

bool TCustomDVData::IsUnicodeStyle(int32_t styleNo) const {
  const TDVStyle* dvStyle = GetDVStyle();
  return dvStyle && dvStyle->TextStyles().IsValidIndex(styleNo) && dvStyle->TextStyles()[styleNo].Unicode;
}

int TCustomDVData::GetDefaultCodePage() const {
  const TDVStyle* dvStyle = GetDVStyle();
  return dvStyle ? dvStyle->DefCodePage : 0;
}

bool TCustomDVData::IsDelimiterA(char ch) const { return GetDelimiters().find(ch) != std::string::npos; }

// Only characters below 256 can match, because the delimiters are single bytes.
bool TCustomDVData::IsDelimiterW(char16_t ch) const { return ch < 256 && IsDelimiterA(static_cast<char>(ch)); }

bool TCustomDVData::IsDelimiter(const std::string& text, int index, TDVItemOptions itemOptions) const {
  // index is 1-based, so 3 checks the third character, and 0 or less is never a delimiter. Unicode
  // text is indexed by UTF-16 unit.
  if (index < 1) return false;
  const size_t i = static_cast<size_t>(index - 1);
  if (itemOptions & dvioUnicode) {
    return i < Utf16UnitCount(text) && IsDelimiterW(Utf16UnitAt(text, i));
  }
  return i < text.size() && IsDelimiterA(text[i]);
}

void TCustomDVData::Replace0(std::string& text) {
  // Each NUL byte becomes '?'.
  for (char& c : text)
    if (c == '\0') c = '?';
}

}  // namespace quillet
