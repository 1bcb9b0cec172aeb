#include "interchange/rtf/rtf_run_text.h"

#include <algorithm>
#include <iterator>

#include "engine/text/item_text.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

struct TGlyphUnit {
  char16_t glyph, unit;
};

// Sorted by glyph code.
constexpr TGlyphUnit kBulletGlyphs[] = {
    {0xF06C, 0x25CF},  // Wingdings black circle
    {0xF06E, 0x25A0},  // Wingdings black square
    {0xF071, 0x2751},  // Wingdings shadowed white square
    {0xF076, 0x2756},  // Wingdings black diamond minus white X
    {0xF0A7, 0x25AA},  // Wingdings small black square
    {0xF0B7, 0x2022},  // Symbol bullet
    {0xF0D8, 0x27A2},  // Wingdings arrowhead
    {0xF0FC, 0x2714},  // Wingdings check mark
};

}  // namespace

char16_t DVRTFSymbolGlyphUnit(char16_t unit) {
  const auto* hit = std::lower_bound(std::begin(kBulletGlyphs), std::end(kBulletGlyphs), unit,
                                     [](const TGlyphUnit& g, char16_t u) { return g.glyph < u; });
  return hit != std::end(kBulletGlyphs) && hit->glyph == unit ? hit->unit : unit;
}

TDVRTFRunText TDVRTFRunText::FromBytes(std::string bytes, int codePage, bool symbolFont) {
  TDVRTFRunText run;
  run.codePage_ = ResolveCodePage(codePage);
  run.symbolFont_ = symbolFont;
  run.bytes_ = std::move(bytes);
  return run;
}

TDVRTFRunText TDVRTFRunText::FromUnits(const std::u16string& units) {
  TDVRTFRunText run;
  run.codePage_ = ResolveCodePage(CP_ACP);
  run.units_.emplace();
  run.units_->reserve(units.size());
  for (char16_t unit : units) *run.units_ += DVRTFSymbolGlyphUnit(unit);
  return run;
}

const std::u16string& TDVRTFRunText::Units() const {
  if (units_) return *units_;
  units_ = MultiByteToWideChar(codePage_, *bytes_);
  if (symbolFont_ && units_->size() == bytes_->size())
    // Glyphs with a meaning of their own read as it; the others as their
    // byte shows in the code page.
    for (size_t i = 0; i < bytes_->size(); ++i) {
      const char16_t glyph = static_cast<char16_t>(0xF000 | static_cast<uint8_t>((*bytes_)[i]));
      if (const char16_t unit = DVRTFSymbolGlyphUnit(glyph); unit != glyph) (*units_)[i] = unit;
    }
  return *units_;
}

std::string TDVRTFRunText::UnicodeBytes() const { return DVU_UnitBytes(Units()); }

bool TDVRTFRunText::HeldBy(int codePage, bool symbolStyle) const {
  codePage = ResolveCodePage(codePage);
  if (KeepsBytes(codePage, symbolStyle)) return true;
  const auto known =
      std::find_if(held_.begin(), held_.end(), [codePage](const auto& h) { return h.first == codePage; });
  if (known != held_.end()) return known->second;
  std::string bytes;
  const bool held = ToCodePage(codePage, symbolStyle, bytes);
  held_.emplace_back(codePage, held);
  return held;
}

bool TDVRTFRunText::ToCodePage(int codePage, bool symbolStyle, std::string& out) const {
  codePage = ResolveCodePage(codePage);
  if (KeepsBytes(codePage, symbolStyle)) {
    out = *bytes_;
    return true;
  }
  const std::u16string& units = Units();
  if (units.empty()) {
    out.clear();
    return true;
  }
  bool usedDefault = false;
  out = WideCharToMultiByte(codePage, units, &usedDefault);
  if (out.empty()) {
    // A code page this machine does not convert holds nothing.
    out.assign(units.size(), '?');
    return false;
  }
  return !usedDefault;
}

}  // namespace quillet
