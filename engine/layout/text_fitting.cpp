/*
 * Measures one item's text once and answers width, fit and line-break questions from that
 * measurement. Prepare stores per-unit advances in 1/64 pixel, negative on units that continue a
 * character, plus prefix sums of advances and of characters begun, so Width is two subtractions
 * and Fit is a search over them. Prepare must come first, and its text must outlive the queries,
 * since only a view of it is kept. FindBreak hands UTF-16 break units to the line breaker and maps
 * its answer back to a character end.
 */
#include "engine/layout/text_fitting.h"

#include <algorithm>

#include "engine/text/line_break.h"
#include "platform/core/code_page.h"
#include "platform/core/utf16_bytes.h"
#include "platform/gfx/canvas.h"

namespace quillet {

TDVTextMeasure::TDVTextMeasure() = default;
TDVTextMeasure::~TDVTextMeasure() = default;
TDVTextMeasure::TDVTextMeasure(TDVTextMeasure&&) noexcept = default;
TDVTextMeasure& TDVTextMeasure::operator=(TDVTextMeasure&&) noexcept = default;

void TDVTextMeasure::Prepare(TCanvas& canvas, std::string_view text, bool unicode, int codePage) {
  unicode_ = unicode;
  text_ = text;
  if (unicode) {
    wide_.clear();
    AppendUtf16Units(text, wide_);
    canvas.CharAdvancesW(wide_, adv_);
  } else {
    canvas.CharAdvancesA(text, adv_);
    // The code page table is looked up only when the resolved code page differs from the one kept
    // from an earlier item.
    if (!units8_ || units8_->CodePage() != ResolveCodePage(codePage)) units8_ = &SharedCodePageUnits(codePage);
  }
  extra_ = canvas.GetTextCharacterExtra();
  const size_t n = adv_.size();
  pre_.resize(n + 1);
  chars_.resize(n + 1);
  pre_[0] = 0;
  chars_[0] = 0;
  // A character's advance sits on its first unit, so a boundary inside a
  // character already counts the whole character: widths only grow with the
  // count, and the largest count that fits is a character boundary.
  for (size_t i = 0; i < n; ++i) {
    // For example, advances 640, -1, 320 give pre 0, 640, 640, 960 and chars 0, 1, 1, 2.
    const bool start = adv_[i] >= 0;
    pre_[i + 1] = pre_[i] + (start ? adv_[i] : 0);
    chars_[i + 1] = chars_[i] + (start ? 1 : 0);
  }
}

int TDVTextMeasure::Fit(int from, int to, int32_t avail) const {
  if (to <= from || avail < 0) return 0;
  int lo = 0, hi = to - from;
  int64_t wlo = 0, whi = Width(from, to);
  if (whi <= avail) return hi;
  // Invariant: Width(lo) <= avail < Width(hi); lo = 0 needs no measuring.
  while (lo + 1 < hi) {
    // Guess in proportion to the width still to spend: lo 0, hi 10, widths 0 and 100, avail 45
    // gives 4. The clamp keeps each guess strictly inside so the range always shrinks, and the max
    // avoids dividing by zero.
    int64_t guess = lo + int64_t{hi - lo} * (avail - wlo) / std::max<int64_t>(whi - wlo, 1);
    guess = std::clamp<int64_t>(guess, lo + 1, hi - 1);
    const int g = static_cast<int>(guess);
    const int64_t w = Width(from, from + g);
    if (w <= avail) {
      lo = g;
      wlo = w;
    } else {
      hi = g;
      whi = w;
    }
  }
  return lo;
}

char16_t TDVTextMeasure::unit(int i) const {
  if (unicode_) return wide_[i];
  // Goes through uint8_t so bytes above 127 do not turn into negative units.
  return static_cast<char16_t>(static_cast<uint8_t>(text_[i]));
}

void DVAppendBreakUnits(std::string_view text, bool unicode, TCodePageUnits* page, int from, int to,
                        std::u16string& out, std::vector<int>* starts) {
  if (unicode) {
    to = std::min(to, static_cast<int>(Utf16UnitCount(text)));
    for (int i = from; i < to; ++i) {
      out.push_back(Utf16UnitAt(text, static_cast<size_t>(i)));
      if (starts) starts->push_back(i);
    }
    return;
  }
  // Cutting at to and stepping by CharAt's length appends one unit per character, never splitting
  // a double-byte one.
  text = text.substr(0, std::min(text.size(), static_cast<size_t>(std::max(to, 0))));
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < text.size();) {
    uint16_t code;
    const size_t len = page->CharAt(text, i, code);
    out.push_back(page->Unit(code));
    if (starts) starts->push_back(static_cast<int>(i));
    i += len;
  }
}

void TDVTextMeasure::AppendBreakUnits(int from, int to, std::u16string& out, std::vector<int>* starts) const {
  DVAppendBreakUnits(text_, unicode_, units8_, from, to, out, starts);
}

int TDVTextMeasure::FindBreak(std::u16string_view before, int from, int to, int fit) {
  if (before.empty() && unicode_) {
    // With no text ahead, a Unicode item is searched directly in its UTF-16LE bytes, two per unit.
    const int p = DVU_FindLineBreak(text_.substr(2 * static_cast<size_t>(from), 2 * static_cast<size_t>(to - from)), fit);
    return p < 0 ? -1 : CharEnd(from + p) - from;
  }
  // The text before, then the characters up to and including the first that
  // does not fit.
  breakUnits_.assign(before);
  breakStarts_.clear();
  AppendBreakUnits(from, from + fit, breakUnits_, &breakStarts_);
  const int first = static_cast<int>(breakUnits_.size());
  AppendBreakUnits(from + fit, std::min(to, CharEnd(from + fit)), breakUnits_, &breakStarts_);
  const int ahead = static_cast<int>(before.size());
  const int p = DVU_FindLineBreakUnits(breakUnits_, first);
  if (p < 0) return -1;
  // A break inside the text ahead ends the line before from.
  if (p < ahead) return 0;
  return CharEnd(breakStarts_[static_cast<size_t>(p - ahead)]) - from;
}

}  // namespace quillet
