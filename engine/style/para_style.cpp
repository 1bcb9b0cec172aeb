/*
 * Implements paragraph styles: copying one style's properties into another, exact and partial
 * equality, a hash that agrees with exact equality, a similarity score, and the search for a
 * matching style in a collection. IsSimpleEqual is IsEqual with nothing ignored, and
 * SimpleEqualHash mixes only fields that IsEqual compares, so equal styles always hash alike.
 * SimilarityValue ranks near matches when styles are mapped rather than matched exactly.
 */
#include "engine/style/para_style.h"

#include "engine/style/similarity_weights.h"

namespace quillet {

void TParaInfo::Assign(const TCustomDVInfo& source) {
  // Paragraph properties are copied only from another TParaInfo.
  if (const auto* src = dynamic_cast<const TParaInfo*>(&source)) {
    FirstIndent = src->FirstIndent;
    LeftIndent = src->LeftIndent;
    RightIndent = src->RightIndent;
    Alignment = src->Alignment;
    SpaceBefore = src->SpaceBefore;
    SpaceAfter = src->SpaceAfter;
    LineSpacing = src->LineSpacing;
    LineSpacingType = src->LineSpacingType;
    background_.Assign(src->background_);
    border_.Assign(src->border_);
    Options = src->Options;
    BiDiMode = src->BiDiMode;
  }
  // The base fields are copied for any source, even a non-paragraph style.
  TCustomDVInfo::Assign(source);
}

bool TParaInfo::ExtraLineSpacing() const {
  switch (LineSpacingType) {
    // Example: 150 percent adds space and gives true, while 100 percent is plain single spacing
    // and gives false.
    case dvlsPercent: return LineSpacing > 100;
    case dvlsSpaceBetween: return LineSpacing > 0;
  }
  return false;
}

bool TParaInfo::IsSimpleEqual(const TCustomDVInfo& value) const {
  const auto* v = dynamic_cast<const TParaInfo*>(&value);
  // NextParaNo is compared here too, so a merge first gives the stored class style the sample's
  // reference before calling this.
  return v != nullptr && IsEqual(*v, 0);
}

bool TParaInfo::IsEqual(const TParaInfo& value, TDVParaInfoProperties ignoreList) const {
  // A property counts as the same when its values match or when it is in ignoreList.
  const auto same = [ignoreList](TDVParaInfoProperty p, bool equal) {
    return equal || DVHasParaInfoProperty(ignoreList, p);
  };
  // Only bit o of Options is compared, so other option bits never affect equality.
  const auto sameOption = [&](TDVParaInfoProperty p, TDVParaOption o) {
    return same(p, (Options & o) == (value.Options & o));
  };
  return same(dvpiAlignment, Alignment == value.Alignment) &&
         same(dvpiFirstIndent, FirstIndent == value.FirstIndent) &&
         same(dvpiLeftIndent, LeftIndent == value.LeftIndent) &&
         same(dvpiRightIndent, RightIndent == value.RightIndent) &&
         same(dvpiSpaceBefore, SpaceBefore == value.SpaceBefore) &&
         same(dvpiSpaceAfter, SpaceAfter == value.SpaceAfter) &&
         same(dvpiLineSpacing, LineSpacing == value.LineSpacing) &&
         same(dvpiLineSpacingType, LineSpacingType == value.LineSpacingType) &&
         sameOption(dvpiNoWrap, dvpaoNoWrap) && sameOption(dvpiReadOnly, dvpaoReadOnly) &&
         sameOption(dvpiStyleProtect, dvpaoStyleProtect) &&
         sameOption(dvpiDoNotWantReturns, dvpaoDoNotWantReturns) &&
         same(dvpiBiDiMode, BiDiMode == value.BiDiMode) &&
         same(dvpiNextParaNo, NextParaNo == value.NextParaNo) &&
         background_.IsEqual_Para(value.background_, ignoreList) &&
         border_.IsEqual_Para(value.border_, ignoreList);
}

// The hash leaves out NextParaNo, the background and the border, so styles that differ only in
// their reference still hash alike.
size_t TParaInfo::SimpleEqualHash() const {
  // These are the four option bits that IsEqual compares; any other bit must not change the hash.
  const TDVParaOptions compared = dvpaoNoWrap | dvpaoReadOnly | dvpaoStyleProtect | dvpaoDoNotWantReturns;
  size_t h = 0;
  for (int64_t v : {int64_t{Alignment}, int64_t{FirstIndent}, int64_t{LeftIndent}, int64_t{RightIndent},
                    int64_t{SpaceBefore}, int64_t{SpaceAfter}, int64_t{LineSpacing}, int64_t{LineSpacingType},
                    int64_t{Options & compared}, int64_t{BiDiMode}})
    h = StyleHashMix(h, static_cast<uint64_t>(v));
  return h;
}

int32_t TParaInfo::SimilarityValue(const TCustomDVInfo& value) const {
  const auto* v = dynamic_cast<const TParaInfo*>(&value);
  // A style of another kind scores 0.
  if (v == nullptr) return 0;
  const TParaInfo& other = *v;
  int32_t result = DV_CompareInts(FirstIndent, other.FirstIndent, DVSMW_INDENT) +
                   DV_CompareInts(LeftIndent, other.LeftIndent, DVSMW_INDENT) +
                   DV_CompareInts(RightIndent, other.RightIndent, DVSMW_INDENT) +
                   DV_CompareInts(SpaceBefore, other.SpaceBefore, DVSMW_INDENT) +
                   DV_CompareInts(SpaceAfter, other.SpaceAfter, DVSMW_INDENT);
  result += background_.SimilarityValue(other.background_);
  result += border_.SimilarityValue(other.border_);
  if (Alignment == other.Alignment) result += DVSMW_ALIGNMENT;
  if (BiDiMode == other.BiDiMode) result += DVSMW_BIDIMODE;

  const auto sameOption = [&](TDVParaOption o) { return (Options & o) == (other.Options & o); };
  if (sameOption(dvpaoNoWrap)) result += DVSMW_NOWRAP;
  if (sameOption(dvpaoReadOnly)) result += DVSMW_READONLY;
  if (sameOption(dvpaoStyleProtect)) result += DVSMW_STYLEPROTECT;
  if (sameOption(dvpaoDoNotWantReturns)) result += DVSMW_DONOTWANTRETURNS;

  // Spacings of different kinds are not comparable; only whether both add
  // space or neither does counts.
  if (LineSpacingType == other.LineSpacingType)
    result += DV_CompareInts(LineSpacing, other.LineSpacing, DVSMW_LINESPACING);
  else if (ExtraLineSpacing() != other.ExtraLineSpacing())
    result -= 4 * DVSMW_LINESPACING;
  return result;
}

int TParaInfos::FindSuchStyle(int baseStyle, const TParaInfo& style, TDVParaInfoProperties mask) const {
  // mask names the properties to compare, and every other property is ignored.
  const TDVParaInfoProperties ignoreList = DVAllParaInfoProperties & ~mask;
  // baseStyle is checked first so that it wins over an equal style at a lower index; a baseStyle
  // of -1 skips this check.
  if (IsValidIndex(baseStyle) && style.IsEqual(Items(baseStyle), ignoreList)) return baseStyle;
  for (int i = 0; i < Count(); ++i)
    if (i != baseStyle && style.IsEqual(Items(i), ignoreList)) return i;
  return -1;
}

}  // namespace quillet
