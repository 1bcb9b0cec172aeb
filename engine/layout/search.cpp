// Text search: forwards or backwards from the caret, in the documents of
// items that hold them too (table cells), selecting the match.
//
// Item text is decoded before it is compared: 8-bit text one UTF-16 unit per
// character in the code page of its text style, Unicode text as its code
// units. So a pattern never matches across a lead and a trail byte, case
// folding never touches a trail byte, and a Unicode item is not narrowed to
// a code page that loses the characters being looked for.
//
// What the reader sees as one stretch of text is often several items (a
// change of style, every tracked insertion): the text items of one line of
// a paragraph are joined before they are searched, so a match may cross
// from item to item. It never crosses a line start or an object.
#include <algorithm>

#include "engine/layout/formatted_data.h"
#include "engine/text/item_text.h"
#include "engine/text/upper_case.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

// The joined text of items First..Last as the search sees it. Positions
// 0..Units.size() stand between units; a unit knows its item and its caret
// offsets there, so a match maps back to item places.
struct TSearchRun {
  struct TUnit {
    int Item;
    int32_t Offs, EndOffs;  // the caret offsets before and after it
    bool Delimiter;         // the character is a word delimiter
  };
  int First = 0, Last = -1;
  std::u16string Units;
  std::vector<TUnit> Places;    // per unit
  std::vector<bool> Boundary;   // per position: a match may start or end here
  std::vector<size_t> Base;     // per item of the run: its first unit, then the end

  // The position of caret offset offs of item itemNo: down, the first unit
  // at or after it; up, the end of the last unit that ends at or before it.
  size_t Position(int itemNo, int32_t offs, bool down) const {
    const size_t k = static_cast<size_t>(itemNo - First);
    const auto from = Places.begin() + static_cast<ptrdiff_t>(Base[k]);
    const auto to = Places.begin() + static_cast<ptrdiff_t>(Base[k + 1]);
    const auto at = down ? std::partition_point(from, to, [offs](const TUnit& u) { return u.Offs < offs; })
                         : std::partition_point(from, to, [offs](const TUnit& u) { return u.EndOffs <= offs; });
    return static_cast<size_t>(at - Places.begin());
  }
};

void UpperCase(std::u16string& s) {
  for (char16_t& c : s) c = DVU_UpperCaseUnit(c);
}

void AppendItem(const TCustomDVData& data, int itemNo, TSearchRun& run) {
  const std::string& text = data.GetItemTextR(itemNo);
  const TDVItemOptions options = data.GetItemOptions(itemNo);
  const int codePage = data.GetStyleCodePage(data.GetItemStyle(itemNo));
  const size_t base = run.Units.size();
  run.Base.push_back(base);
  if (options & dvioUnicode) {
    run.Units += DVU_Units(text);
    const int length = static_cast<int>(run.Units.size() - base);
    // Only where the caret may stand: never inside a surrogate pair or
    // before a combining mark.
    run.Boundary.resize(base + static_cast<size_t>(length), false);
    for (int i = 1; i <= length; i = DVU_NextCharIndex(text, i, options, codePage)) run.Boundary[base + i - 1] = true;
    for (int i = 0; i < length; ++i)
      run.Places.push_back({itemNo, i + 1, i + 2, data.IsDelimiterW(run.Units[base + static_cast<size_t>(i)])});
  } else {
    TCodePageUnits& units = SharedCodePageUnits(codePage);
    for (size_t i = 0; i < text.size();) {
      uint16_t code;
      const size_t length = units.CharAt(text, i, code);
      run.Units.push_back(units.Unit(code));
      run.Boundary.push_back(true);
      run.Places.push_back({itemNo, static_cast<int32_t>(i + 1), static_cast<int32_t>(i + length + 1),
                            length == 1 && data.IsDelimiterA(text[i])});
      i += length;
    }
  }
}

// The run of text items around text item itemNo: back and forth while the
// neighbour is text on the same line.
TSearchRun DecodeRun(const TCustomDVData& data, int itemNo, bool matchCase) {
  TSearchRun run;
  run.First = run.Last = itemNo;
  while (run.First > 0 && !data.IsFromNewLine(run.First) && data.GetItemStyle(run.First - 1) >= 0) --run.First;
  while (run.Last + 1 < data.ItemCount() && !data.IsFromNewLine(run.Last + 1) && data.GetItemStyle(run.Last + 1) >= 0)
    ++run.Last;
  size_t bytes = 0;
  for (int i = run.First; i <= run.Last; ++i) bytes += data.GetItemTextR(i).size();
  run.Units.reserve(bytes);
  run.Places.reserve(bytes);
  run.Boundary.reserve(bytes + 1);
  for (int i = run.First; i <= run.Last; ++i) AppendItem(data, i, run);
  run.Base.push_back(run.Units.size());
  run.Boundary.push_back(true);
  if (!matchCase) UpperCase(run.Units);
  return run;
}

// The first (down) or last match of s that starts at or after position lo
// and ends at or before position hi; -1 when none. Matches are looked for
// left to right, each search continuing after the previous match, so they
// never overlap. A whole word has a delimiter or the run's edge on both
// sides; the edges of the searched part do not count as word ends.
int FindMatch(const TSearchRun& t, std::u16string_view s, size_t lo, size_t hi, bool down, bool wholeWord) {
  const std::u16string_view units(t.Units);
  const size_t n = units.size(), m = s.size();
  int found = -1;
  for (size_t from = lo;;) {
    const size_t p = units.find(s, from);
    if (p == std::u16string_view::npos || p + m > hi) break;
    if (!t.Boundary[p] || !t.Boundary[p + m]) {
      from = p + 1;
      continue;
    }
    if (!wholeWord || ((p == 0 || t.Places[p - 1].Delimiter) && (p + m == n || t.Places[p + m].Delimiter))) {
      found = static_cast<int>(p);
      if (down) break;
    }
    from = p + m;
  }
  return found;
}

// Selects the first (down) or last match between positions lo and hi.
bool SearchInRun(TCustomDVFormattedData& data, const TSearchRun& run, size_t lo, size_t hi, bool down,
                 std::u16string_view s, bool wholeWord) {
  if (lo > hi) return false;
  const int found = FindMatch(run, s, lo, hi, down, wholeWord);
  if (found < 0) return false;
  const auto first = static_cast<size_t>(found), last = first + s.size() - 1;
  const TSearchRun::TUnit &start = run.Places[first], &end = run.Places[last];
  data.SrchSelectIt(start.Item, start.Offs, end.Item, end.EndOffs, !down);
  return true;
}

}  // namespace

bool TCustomDVFormattedData::SearchText(bool down, bool matchCase, const std::string& s, bool wholeWord) {
  return SearchTextW(down, matchCase, MultiByteToWideChar(GetDefaultCodePage(), s), wholeWord);
}

bool TCustomDVFormattedData::SearchTextW(bool down, bool matchCase, std::u16string_view s, bool wholeWord) {
  if (s.empty() || ItemCount() == 0) return false;
  std::u16string pattern(s);
  if (!matchCase) UpperCase(pattern);
  const int step = down ? 1 : -1;

  // A search inside the chosen sub-document (or the item holding a partial
  // selection) goes on from there through that item's documents.
  TCustomDVItemInfo* subItem = GetChosenItem();
  if (!subItem) subItem = FPartialSelectedItem;
  if (subItem) {
    std::unique_ptr<TDVStoreSubDVData> store;
    TCustomDVData* sub = subItem->GetSubDVData(store, down ? dvdChosenDown : dvdChosenUp);
    if (sub && SearchInItem(*subItem, sub, store, down, matchCase, pattern, wholeWord)) return true;
  }

  int itemNo;
  int32_t offs;
  SrchStart(down, itemNo, offs);
  if (itemNo >= ItemCount()) return false;
  if (subItem && GetItem(itemNo) == subItem) {
    itemNo += step;
  } else if (GetItemStyle(itemNo) >= 0) {
    // Down, matches from the caret on; up, matches that end at the caret or
    // before it.
    const TSearchRun run = DecodeRun(*this, itemNo, matchCase);
    const size_t at = run.Position(itemNo, offs, down);
    if (down ? SearchInRun(*this, run, at, run.Units.size(), true, pattern, wholeWord)
             : SearchInRun(*this, run, 0, at, false, pattern, wholeWord))
      return true;
    itemNo = down ? run.Last + 1 : run.First - 1;
  } else if (down ? offs > 0 : offs < 1) {
    // The caret is past the object; one it stands before (a table at the
    // top of the view) is searched with the rest.
    itemNo += step;
  }
  while (itemNo >= 0 && itemNo < ItemCount()) {
    TCustomDVItemInfo* item = GetItem(itemNo);
    if (item->StyleNo < 0) {
      std::unique_ptr<TDVStoreSubDVData> store;
      TCustomDVData* sub = item->GetSubDVData(store, down ? dvdFirst : dvdLast);
      if (sub && SearchInItem(*item, sub, store, down, matchCase, pattern, wholeWord)) return true;
      itemNo += step;
      continue;
    }
    const TSearchRun run = DecodeRun(*this, itemNo, matchCase);
    if (SearchInRun(*this, run, 0, run.Units.size(), down, pattern, wholeWord)) return true;
    itemNo = down ? run.Last + 1 : run.First - 1;
  }
  return false;
}

bool TCustomDVFormattedData::SearchInItem(TCustomDVItemInfo& item, TCustomDVData* sub,
                                          std::unique_ptr<TDVStoreSubDVData>& store, bool down, bool matchCase,
                                          std::u16string_view s, bool wholeWord) {
  for (; sub; sub = item.GetSubDVData(store, down ? dvdNext : dvdPrev)) {
    auto* formatted = dynamic_cast<TCustomDVFormattedData*>(sub);
    if (formatted && formatted->SearchTextW(down, matchCase, s, wholeWord)) {
      // The match is the selection now; a selection left here would be the
      // next search's start and find the same match again.
      Deselect(&item, false);
      item.ChooseSubDVData(store.get());
      return true;
    }
  }
  return false;
}

void TCustomDVFormattedData::SrchStart(bool down, int& itemNo, int32_t& offs) {
  if (SelectionExists(true, false) && FSelEndNo >= 0) {
    DrawItem2Item(FSelEndNo, FSelEndOffs, itemNo, offs);
    return;
  }
  // The selection is in the chosen sub-document: go on from its item.
  if (TCustomDVItemInfo* chosen = GetChosenItem()) {
    itemNo = GetItemNo(chosen);
    offs = 0;
    if (itemNo >= 0) return;
  }
  itemNo = std::max(down ? GetFirstItemVisible() : GetLastItemVisible(), 0);
  if (itemNo >= ItemCount()) return;
  // Up from the end: the whole of the last visible item.
  offs = down ? GetOffsBeforeItem(itemNo) : GetOffsAfterItem(itemNo) + 1;
}

void TCustomDVFormattedData::SrchSelectIt(int startNo, int32_t startOffs, int endNo, int32_t endOffs,
                                          bool invert) {
  DeselectPartiallySelectedItem(nullptr);
  if (invert)
    RestoreSelBounds(endNo, startNo, endOffs, startOffs);
  else
    RestoreSelBounds(startNo, endNo, startOffs, endOffs);
  if (FSelStartNo >= 0) {
    const TDVDrawLineInfo* d = DrawItems[FSelStartNo];
    ShowRectangle(d->Left, d->Top, d->Width, d->Height);
  }
  Invalidate();
  DoOnSelection();
  DoSelect();
}

}  // namespace quillet
