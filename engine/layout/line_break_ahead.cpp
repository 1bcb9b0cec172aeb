// Where a line ends when an item's last piece fits but text follows it on
// the line: the break between two items obeys the same pairs as one inside
// an item, so a closing mark that opens the next item never starts a line
// and an opening one never ends a line; the line then breaks earlier.
#include <string>

#include "engine/layout/line_layout.h"
#include "engine/text/line_break.h"
#include "platform/core/code_page.h"
#include "platform/core/utf16_bytes.h"

namespace quillet {

namespace {

// The first break unit of the displayed text after unit `end` of item
// itemNo that shares its line: the rest of the item, then the text items
// that continue the line. False when an object, a new line or the end of
// the paragraph comes first: a line may end there.
bool FirstFollowingUnit(const TCustomDVFormattedData& data, const TDVTextMeasure& measure, int itemNo, int end,
                        char16_t& unit) {
  std::u16string units;
  if (end < measure.Count()) {
    measure.AppendBreakUnits(end, measure.CharEnd(end), units);
    unit = units.front();
    return true;
  }
  for (int j = itemNo + 1; j < data.ItemCount(); ++j) {
    const TCustomDVItemInfo* next = data.GetItem(j);
    if (!next->SameAsPrev() || next->StyleNo < 0) return false;
    const std::string& text = data.GetItemTextR(j);
    if (next->IsUnicode() ? text.size() < 2 : text.empty()) continue;
    if (next->IsUnicode()) {
      unit = Utf16UnitAt(text, 0);
    } else {
      uint16_t code;
      TCodePageUnits& page = SharedCodePageUnits(data.GetStyleCodePage(next->StyleNo));
      page.CharAt(text, 0, code);
      unit = page.Unit(code);
    }
    return true;
  }
  return false;
}

}  // namespace

void TCustomDVFormattedData::LineBreakUnits(const TDVFormatState& st, std::u16string& out) const {
  out.clear();
  for (const TDVFormatState::TLinePiece& piece : st.LinePieces) {
    const TCustomDVItemInfo* item = GetItem(piece.ItemNo);
    TCodePageUnits* page = item->IsUnicode() ? nullptr : &SharedCodePageUnits(GetStyleCodePage(item->StyleNo));
    DVAppendBreakUnits(GetItemTextR(piece.ItemNo), item->IsUnicode(), page, piece.From, piece.To, out);
  }
}

int TCustomDVFormattedData::KeepBeforeFollowingText(TDVFormatState& st, int itemNo, int pos, int end, int32_t avail,
                                                    bool newline) {
  const int all = end - pos;
  char16_t next;
  if (!FirstFollowingUnit(*this, st.Measure, itemNo, end, next)) return all;
  std::u16string& units = st.AheadUnits;
  // Most boundaries allow a break, and then the piece stays whatever
  // follows: its last character (and the spaces after it) and the next tell.
  int tail = end;
  while (tail > pos && st.Measure.IsSpace(tail - 1)) --tail;
  if (tail > pos) {
    units.clear();
    st.Measure.AppendBreakUnits(st.Measure.CharStart(tail - 1), end, units);
    units.push_back(next);
    const int at = static_cast<int>(units.size()) - 1;
    if (DVU_FindLineBreakUnits(units, at) >= at - 1) return all;
  }

  // The text on the line, the piece, then the following text as far as it
  // fits and the first character that does not.
  if (newline)
    units.clear();
  else
    LineBreakUnits(st, units);
  const int ahead = static_cast<int>(units.size());
  std::vector<int>& starts = st.AheadStarts;
  starts.clear();
  st.Measure.AppendBreakUnits(pos, end, units, &starts);
  const int boundary = static_cast<int>(units.size());
  int32_t room = st.Measure.Width(pos, end) > avail ? 0 : avail - st.Measure.Width(pos, end);
  int overflow = -1;  // index in units of that character
  auto follow = [&](const TDVTextMeasure& m, int from) {
    const int n = m.Count();
    const int fit = m.Fit(from, n, room);
    m.AppendBreakUnits(from, from + fit, units);
    if (from + fit < n) {
      overflow = static_cast<int>(units.size());
      m.AppendBreakUnits(from + fit, m.CharEnd(from + fit), units);
      return false;
    }
    room -= std::min(room, m.Width(from, n));
    return true;
  };
  bool more = end >= st.Measure.Count() || follow(st.Measure, end);
  bool restyled = false;
  for (int j = itemNo + 1; more && j < ItemCount(); ++j) {
    const TCustomDVItemInfo* item = GetItem(j);
    if (!item->SameAsPrev() || item->StyleNo < 0) break;
    ApplyTextStyle(st, item->StyleNo, GetParaBiDiMode(item->ParaNo));
    restyled = true;
    PrepareMeasure(st, j, st.Ahead, st.AheadDisplayed);
    more = follow(st.Ahead, 0);
  }
  if (restyled) ApplyTextStyle(st, GetItem(itemNo)->StyleNo, GetParaBiDiMode(GetItem(itemNo)->ParaNo));
  if (overflow < 0) return all;  // everything up to the next object or the line's end fits

  const int keep = DVU_FindLineBreakUnits(units, overflow);
  if (keep >= boundary - 1) return all;
  if (keep >= ahead) return st.Measure.CharEnd(starts[static_cast<size_t>(keep - ahead)]) - pos;
  return keep >= 0 ? 0 : -1;
}

}  // namespace quillet
