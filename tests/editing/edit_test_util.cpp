/*
 * Builds editor documents from a compact text notation, reads them back, and wraps edits for the
 * editing tests. LoadDoc scans the notation and collects modifiers such as P<n>, '/', '^', '=<n>',
 * '#name' and '@n' in a Pending record. AddParsedItem applies that record to the next item and
 * then clears it. DescribeDoc writes the same notation back, so a document loaded from notation
 * can be compared as a string. DvfBytes and TakeDrawing capture the saved bytes and the drawing
 * items. DrawingIsFresh and UndoRedoRoundTrip use them to check incremental formatting and
 * undo/redo against the expected state, and EditTest supplies a sheet, a shown editor and a beep
 * counter.
 */
#include "edit_test_util.h"

#include <cctype>

#include "engine/model/break_item.h"
#include "engine/model/item_registry.h"
#include "engine/model/marker_item.h"
#include "engine/model/picture_item.h"
#include "engine/text/item_text.h"
#include "platform/core/beep.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/graphic.h"

namespace quillet::test {

// Fills the sheet with the text, paragraph and list styles that the notation's style numbers refer
// to. kUni and kProtected start as copies of kGbk, so each differs from it only in its Unicode
// flag or its protection.
void MakeEditSheet(TDVStyle& sheet) {
  TFontInfos& text = sheet.TextStyles();
  text[kGbk].Charset = 134;  // GB2312: code page 936
  // The copies are made after the charset is set, so both copies carry the GB2312 charset too.
  text[kUni].Assign(text[kGbk]);
  text[kUni].Unicode = true;
  text[kProtected].Assign(text[kGbk]);
  text[kProtected].Protection = dvprStyleProtect | dvprModifyProtect;
  TParaInfos& paras = sheet.ParaStyles();
  while (paras.Count() < 3) paras.Add();
  paras[kIndentPara].LeftIndent = 12;
  paras[kProtectedPara].Options = dvpaoStyleProtect;
  sheet.ListStyles().Add().Levels().Add();
}

// Converts UTF-8 into the bytes an item stores. A Unicode item stores its UTF-16 code units as raw
// bytes through DVU_UnitBytes, and an 8-bit item stores the ANSI code page bytes. Utf8Of below is
// the reverse, used by DescribeDoc.
std::string ItemText(const std::string& utf8, bool unicode) {
  return unicode ? DVU_UnitBytes(Utf8ToUtf16(utf8)) : Utf8ToAnsi(TUtf8View(utf8));
}

namespace {

std::string Utf8Of(const std::string& text, bool unicode) {
  return unicode ? Utf16ToUtf8(DVU_Units(text)) : AnsiToUtf8(text);
}

// True only when the data has a sheet, styleNo indexes one of its text styles, and that style is
// Unicode. A negative or out-of-range style number therefore counts as 8-bit, and the 'u' suffix
// is judged against that.
bool StyleIsUnicode(const TCustomDVData& data, int32_t styleNo) {
  const TDVStyle* sheet = data.GetDVStyle();
  return sheet && sheet->TextStyles().IsValidIndex(styleNo) && sheet->TextStyles()[styleNo].Unicode;
}

// The modifiers read so far for the next item.
struct Pending {
  int32_t para = -1;  // P<n>
  // Set by '/': the item starts a new line inside the previous item's paragraph.
  bool br = false;
  bool pageBreak = false;
  int32_t continuationPara = -1;  // =<n>
  // Set by '#name'. The separate flag is needed because '#' followed directly by a space or the
  // end yields an empty name that still counts as a checkpoint.
  std::string checkpoint;
  bool hasCheckpoint = false;
  // Set by '@n'. Zero is both the default and the value DescribeDoc leaves out.
  int32_t tag = 0;
};

// The message carries the offset and the whole notation. Being noreturn lets callers go straight
// on after a failed check.
[[noreturn]] void Bad(const std::string& notation, size_t at) {
  throw std::invalid_argument("bad document notation at " + std::to_string(at) + ": " + notation);
}

// Reads an optional '-' and then digits starting at i, and moves i past them. For example, s =
// "P12 " with i = 1 returns 12 and leaves i = 3. A lone '-' passes the empty check, and std::stoi
// then throws std::invalid_argument itself; a value too large for int makes it throw
// std::out_of_range.
int32_t Number(const std::string& s, size_t& i) {
  size_t end = i;
  if (end < s.size() && s[end] == '-') ++end;
  while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
  if (end == i) Bad(s, i);
  const int32_t value = std::stoi(s.substr(i, end - i));
  i = end;
  return value;
}

// Expects a '"' at i and reads up to the next unescaped '"'. A backslash takes the following
// character literally, so the notation "a\"b" yields a"b. On return i points just past the closing
// quote, and an unterminated string is reported through Bad.
std::string Quoted(const std::string& s, size_t& i) {
  if (i >= s.size() || s[i] != '"') Bad(s, i);
  std::string out;
  for (++i; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  if (i >= s.size()) Bad(s, i);
  ++i;
  return out;
}

// Turns the pending modifiers into the new item's paragraph fields. P<n> starts paragraph n, and
// the document's first item starts paragraph 0 even without P. '/' keeps the previous item's
// paragraph number and sets dvioBR. Any other item is handed to AddItem with ParaNo -1.
void AddParsedItem(TDVEditDVData& data, Pending& p, std::unique_ptr<TCustomDVItemInfo> item, std::string text) {
  const bool first = data.ItemCount() == 0;
  // The checkpoint is registered before AddItem so it goes with this item; one left over after the
  // last item is handled by LoadDoc.
  if (p.hasCheckpoint) data.AddNamedCheckpointExTag(p.checkpoint, false, {});
  item->Tag.Int = p.tag;
  if (p.para >= 0 || first) {
    // Without P the first item has para -1, which max turns into paragraph 0.
    item->ParaNo = std::max(p.para, 0);
  } else if (p.br) {
    item->ParaNo = data.GetItemPara(data.ItemCount() - 1);
    item->ItemOptions |= dvioBR;
  } else {
    item->ParaNo = -1;
  }
  if (p.pageBreak) item->ItemOptions |= dvioPageBreakBefore;
  data.AddItem(std::move(text), std::move(item));
  // '=<n>' overrides, after AddItem, whatever paragraph number the item ended up with. DescribeDoc
  // prints '=' again whenever a non-starting item's number differs from its paragraph's start.
  if (p.continuationPara >= 0) data.GetItem(data.ItemCount() - 1)->ParaNo = p.continuationPara;
  // Resetting here makes every modifier apply to exactly one item.
  p = Pending();
}

}  // namespace

// Clears the data and reads tokens left to right. Modifiers accumulate until an item token: mk,
// brk, pic:WxH, or <style>[u]"text". For example, P0 0"ab" / 0"c" gives one paragraph with "c" on
// a second line. The final Format creates the drawing items that Edit, TypeChar and the caret
// tests look up.
void LoadDoc(TDVEditDVData& data, const std::string& notation) {
  data.Clear();
  Pending p;
  size_t i = 0;
  const std::string& s = notation;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ') {
      ++i;
    } else if (c == 'P') {
      ++i;
      p.para = Number(s, i);
    } else if (c == '/') {
      ++i;
      p.br = true;
    } else if (c == '^') {
      ++i;
      p.pageBreak = true;
    } else if (c == '=') {
      ++i;
      p.continuationPara = Number(s, i);
    } else if (c == '@') {
      ++i;
      p.tag = Number(s, i);
    } else if (c == '#') {
      // A checkpoint name runs to the next space or the end, so it can hold no space.
      const size_t end = s.find(' ', i);
      p.checkpoint = s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      p.hasCheckpoint = true;
      i = end == std::string::npos ? s.size() : end;
    } else if (s.compare(i, 2, "mk") == 0) {
      i += 2;
      AddParsedItem(data, p, std::make_unique<TDVMarkerItemInfo>(&data, 0, 0, 0, false), "");
    } else if (s.compare(i, 3, "brk") == 0) {
      i += 3;
      AddParsedItem(data, p, std::make_unique<TDVBreakItemInfo>(&data), "");
    } else if (s.compare(i, 4, "pic:") == 0) {
      i += 4;
      const int32_t w = Number(s, i);
      if (i >= s.size() || s[i] != 'x') Bad(s, i);
      ++i;
      const int32_t h = Number(s, i);
      auto picture = std::make_unique<TDVGraphicItemInfo>(&data, std::make_unique<TBitmap>(w, h), dvvaBaseline);
      picture->StyleNo = dvsPicture;
      AddParsedItem(data, p, std::move(picture), "pic");
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      const int32_t styleNo = Number(s, i);
      // 'u' flips the style's own Unicode flag, so 1u"x" in a Unicode style makes an 8-bit item.
      // DescribeDoc writes 'u' by the same rule.
      bool unicode = StyleIsUnicode(data, styleNo);
      if (i < s.size() && s[i] == 'u') {
        unicode = !unicode;
        ++i;
      }
      auto item = DocViewTextItemClass(&data);
      item->StyleNo = styleNo;
      if (unicode) item->ItemOptions |= dvioUnicode;
      const std::string text = Quoted(s, i);
      AddParsedItem(data, p, std::move(item), ItemText(text, unicode));
    } else {
      Bad(s, i);
    }
  }
  // A '#name' after the last item has no item to go with. It is still added, and DescribeDoc shows
  // it through NotAddedCP.
  if (p.hasCheckpoint) data.AddNamedCheckpointExTag(p.checkpoint, false, {});
  data.Format();
}

// The inverse of LoadDoc. An item that can start a border is written as P<n> and becomes the
// reference paragraph number. Other items get '/' for a line break and '=<n>' when their number
// differs from that reference. Each item's modifiers are written in the order ^, #, @, followed by
// its own token, and an item of any other kind falls back to item<StyleNo>, which LoadDoc cannot
// read back.
std::string DescribeDoc(const TCustomDVData& data) {
  std::string out;
  int32_t paraNo = 0;
  auto add = [&out](const std::string& token) {
    if (!out.empty()) out += ' ';
    out += token;
  };
  for (int i = 0; i < data.ItemCount(); ++i) {
    const TCustomDVItemInfo* item = data.GetItem(i);
    if (item->CanBeBorderStart()) {
      paraNo = item->ParaNo;
      add("P" + std::to_string(paraNo));
    } else {
      if (item->BR()) add("/");
      if (item->ParaNo != paraNo) add("=" + std::to_string(item->ParaNo));
    }
    if (item->PageBreakBefore()) add("^");
    if (item->Checkpoint) add("#" + item->Checkpoint->Name);
    if (item->Tag.Int != 0) add("@" + std::to_string(item->Tag.Int));
    if (item->StyleNo >= 0) {
      std::string token = std::to_string(item->StyleNo);
      // 'u' marks only a mismatch between the item and its style, mirroring LoadDoc.
      if (item->IsUnicode() != StyleIsUnicode(data, item->StyleNo)) token += 'u';
      token += '"';
      // Quotes and backslashes are escaped so Quoted restores the text exactly.
      for (char ch : Utf8Of(data.GetItemTextR(i), item->IsUnicode())) {
        if (ch == '"' || ch == '\\') token += '\\';
        token += ch;
      }
      add(token + '"');
    } else if (item->StyleNo == dvsBreak) {
      add("brk");
    } else if (item->StyleNo == dvsListMarker) {
      add("mk");
    } else if (auto* picture = dynamic_cast<const TDVGraphicItemInfo*>(item)) {
      add("pic:" + std::to_string(picture->Image->Width()) + "x" + std::to_string(picture->Image->Height()));
    } else {
      add("item" + std::to_string(item->StyleNo));
    }
  }
  if (const TDVCPInfo* trailing = data.NotAddedCP()) add("#" + trailing->Name);
  return out;
}

// Saves the data as DVF into memory and returns the bytes, which serve as the equality key for
// before/after comparisons. A failed save is recorded as a non-fatal test failure, and the
// stream's contents are returned anyway.
std::string DvfBytes(TCustomDVData& data) {
  TMemoryStream stream;
  if (!data.SaveDVFToStream(stream, false, clNone, nullptr, nullptr)) ADD_FAILURE() << "DVF save failed";
  return stream.AsString();
}

// Records one tuple per drawing item, followed by a final tuple holding DocumentHeight and
// DocumentWidth. A change in document size alone therefore makes two snapshots unequal.
DrawingSnapshot TakeDrawing(const TCustomDVFormattedData& data) {
  DrawingSnapshot s;
  for (int i = 0; i < data.DrawItems.Count(); ++i) {
    const TDVDrawLineInfo* d = data.DrawItems[i];
    s.emplace_back(d->ItemNo, d->Offs, d->Length, d->Left, d->Top, d->Width, d->Height, d->FromNewLine);
  }
  s.emplace_back(data.DocumentHeight, data.DocumentWidth, 0, 0, 0, 0, 0, false);
  return s;
}

// Compares the current drawing items with those from a full Format. The data is left with the
// full-pass result, so checks made after this call no longer see the incremental layout.
testing::AssertionResult DrawingIsFresh(TCustomDVFormattedData& data) {
  const DrawingSnapshot kept = TakeDrawing(data);
  data.Format();
  if (TakeDrawing(data) == kept) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the drawing items differ from a whole pass over "
                                     << DescribeDoc(data);
}

// Finds the paragraph range covering items firstItemNo..lastItemNo before the change runs, then
// reformats only that range, passing itemsAdded. The bounds are clamped first: with 3 items,
// firstItemNo -5 and lastItemNo 10 become 0 and 2. Without drawing items or items, start and end
// stay -1.
void Edit(TDVEditDVData& data, TDVUndoType type, int firstItemNo, int lastItemNo, int itemsAdded,
          const std::function<void()>& change) {
  // Kept alive to the end of the function, so the change, the reformat and Change all run inside
  // it.
  TDVEditOperation operation(data);
  int start = -1, end = -1;
  if (data.DrawItems.Count() > 0 && data.ItemCount() > 0) {
    const int first = std::clamp(firstItemNo, 0, data.ItemCount() - 1);
    const int last = std::clamp(lastItemNo, first, data.ItemCount() - 1);
    int lastDraw = data.FindDrawItemByItem(last);
    while (lastDraw + 1 < data.DrawItems.Count() && data.DrawItems[lastDraw + 1]->ItemNo == last) ++lastDraw;
    data.GetParaBounds(data.FindDrawItemByItem(first), lastDraw, start, end);
  }
  data.BeginUndoSequence(type, true);
  change();
  data.Reformat_(true, start, end, itemsAdded);
  data.Change();
  // Removes the undo step again if the change recorded nothing in it.
  data.UndoList->PopIfEmpty();
}

// Inserts utf8 at offs in the item, encoded per the item's Unicode flag and its style's code page,
// and records a typing undo step. It then reformats just that item's paragraph. The selection
// collapses at offs + 1, one position past the insertion point.
void TypeChar(TDVEditDVData& data, int itemNo, int32_t offs, const std::string& utf8) {
  TDVEditOperation operation(data);
  const bool unicode = data.GetItem(itemNo)->IsUnicode();
  std::string text = data.GetItemTextR(itemNo);
  DVU_Insert(ItemText(utf8, unicode), text, offs, data.GetItemOptions(itemNo),
             data.GetStyleCodePage(data.GetItemStyle(itemNo)));
  data.SetItemTextR(itemNo, std::move(text));
  data.UndoList->AddTyping(itemNo, offs, unicode);
  int start, end;
  data.GetParaBounds(data.FindDrawItemByItem(itemNo), data.FindDrawItemByItem(itemNo), start, end);
  data.Reformat_(true, start, end, 0);
  data.SetSelectionBounds(itemNo, offs + 1, itemNo, offs + 1);
  data.Change();
}

// Passes only if the operation changes the DVF bytes, leaves UndoDest at udNone, and records at
// least one undo step. Undo must then restore the exact earlier bytes and redo the exact later
// bytes. Each failure message includes the notation of the states involved.
testing::AssertionResult UndoRedoRoundTrip(TDVEditDVData& data, const std::function<void()>& operation) {
  const std::string before = DvfBytes(data), beforeDoc = DescribeDoc(data);
  operation();
  const std::string after = DvfBytes(data), afterDoc = DescribeDoc(data);
  if (after == before) return testing::AssertionFailure() << "the operation changed nothing: " << beforeDoc;
  if (data.UndoDest != udNone) return testing::AssertionFailure() << "UndoDest left set after the operation";
  if (data.UndoList->Count() == 0) return testing::AssertionFailure() << "nothing was recorded";
  data.UndoList->Undo(data);
  if (DvfBytes(data) != before)
    return testing::AssertionFailure() << "undo gave " << DescribeDoc(data) << "\n  instead of " << beforeDoc
                                       << "\n  (after the operation: " << afterDoc << ")";
  // DrawingIsFresh reformats the whole document, so the redo below starts from a full-pass layout.
  if (auto fresh = DrawingIsFresh(data); !fresh) return fresh << " after undo";
  data.RedoList->Redo(data);
  if (DvfBytes(data) != after)
    return testing::AssertionFailure() << "redo gave " << DescribeDoc(data) << "\n  instead of " << afterDoc;
  if (auto fresh = DrawingIsFresh(data); !fresh) return fresh << " after redo";
  if (data.UndoDest != udNone) return testing::AssertionFailure() << "UndoDest left set after undo and redo";
  return testing::AssertionSuccess();
}

// The sheet is filled before the editor takes it. The editor is given a size and shown so
// formatting has a width to work with. Beeps are counted instead of sounded, so tests can assert
// how many changes were refused.
void EditTest::SetUp() {
  MakeEditSheet(sheet);
  editor = std::make_unique<TestEditor>();
  editor->SetStyle(&sheet);
  editor->SetBounds(0, 0, 400, 300);
  editor->Show();
  SetSystemBeepHandler([this] { ++beeps; });
}

void EditTest::TearDown() {
  editor.reset();
  // Clearing the handler keeps later tests from calling a lambda that captures this destroyed
  // fixture.
  SetSystemBeepHandler({});
}

}  // namespace quillet::test
