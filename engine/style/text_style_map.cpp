// Mapping text styles onto the most similar style of a collection without
// scoring every pair. The similarity is a sum of terms: the graded numbers
// (size, vertical shift, scale, spacing) and the colours' values count for
// at most what they count for when equal; everything else gives the same
// score for every style of one bucket. So each bucket, and each group of
// equal numbers within it, has a bound that no style in it exceeds (the
// source's score against a copy with the source's numbers and colours), and
// only the styles of groups whose bound can still win are scored, nearest
// red value first, and of those only the ones whose colour leaves them a
// chance. The answer is exactly that of scoring every candidate.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/style/similarity_weights.h"
#include "engine/style/text_style.h"
#include "platform/core/code_page.h"
#include "platform/core/colors.h"

namespace quillet {

namespace {

using TBucketKey = std::tuple<bool, bool, std::string, uint8_t, TFontStyles, TDVFontStyles, int, TDVProtectOptions,
                              TDVTextOptions, bool, bool, uint16_t, bool, bool>;
using TNumbers = std::tuple<int32_t, int32_t, int32_t, int32_t>;

TBucketKey BucketKeyOf(const TFontInfo& f) {
  // The hover colours and the cursor count only between links.
  return {f.Jump,
          f.Unicode,
          AnsiSameTextKey(f.FontName),
          f.Charset,
          f.Style,
          f.StyleEx,
          static_cast<int>(f.BiDiMode),
          f.Protection,
          static_cast<TDVTextOptions>(f.Options & (dvteoHTMLCode | dvteoRTFCode)),
          f.Color == clNone,
          f.BackColor == clNone,
          // The cursor is bounded like the colours, not bucketed.
          uint16_t{0},
          f.Jump && f.HoverColor == clNone,
          f.Jump && f.HoverBackColor == clNone};
}

// A style of a group: its colour's red, green and blue, and its index,
// ordered by red, then index; and its hover colours' values (of links).
struct TMember {
  uint8_t r, g, b;
  int index;
  uint8_t hover[3] = {0, 0, 0}, hoverBack[3] = {0, 0, 0};
  TCursor cursor = 0;
  bool operator<(const TMember& o) const { return r != o.r ? r < o.r : index < o.index; }
};

void RGBOf(TColor color, uint8_t (&rgb)[3]) {
  const TColor c = ColorToRGB(color);
  rgb[0] = GetRValue(c);
  rgb[1] = GetGValue(c);
  rgb[2] = GetBValue(c);
}

TMember MemberOf(const TFontInfo& f, int index) {
  const TColor c = ColorToRGB(f.Color);
  TMember m{GetRValue(c), GetGValue(c), GetBValue(c), index};
  if (f.Jump && f.HoverColor != clNone) RGBOf(f.HoverColor, m.hover);
  if (f.Jump && f.HoverBackColor != clNone) RGBOf(f.HoverBackColor, m.hoverBack);
  m.cursor = f.JumpCursor;
  return m;
}

// At least what a hover colour's distance takes off the halved term, which
// is at its highest in the bound: the halving rounds toward zero, so up to
// one less than half the distance's cost.
int32_t HoverCost(const uint8_t (&a)[3], const uint8_t (&b)[3], int32_t weight) {
  int32_t cost = 0;
  for (int i = 0; i < 3; ++i) cost += std::abs(a[i] - b[i]) * weight / 255;
  return std::max(0, cost / 2 - 1);
}

// What the distance between two colours' values costs, as the score counts it.
int32_t ColourCost(const TMember& a, const TMember& b) {
  auto cost = [](uint8_t x, uint8_t y) { return std::abs(x - y) * DVSMW_EACHRGBCOLOR / 255; };
  return cost(a.r, b.r) + cost(a.g, b.g) + cost(a.b, b.b);
}

struct TNumberGroup {
  TNumbers numbers;
  int minIndex;
  std::vector<TMember> members;
  int32_t bound = 0;
};

struct TBucket {
  bool jump, unicode, colorNone, hoverNone, hoverBackNone;
  int minIndex;
  std::unique_ptr<TFontInfo> probe;  // a style of the bucket whose numbers and colours take the source's
  std::vector<TNumberGroup> groups;
  int32_t bound = 0;
};

// The score the source would have against the probe with these numbers and,
// where both are colours, the source's colours: no style of the bucket with
// these numbers scores more.
int32_t Bound(const TFontInfo& s, TFontInfo& probe, const TNumbers& numbers) {
  std::tie(probe.Size, probe.VShift, probe.CharScale, probe.CharSpacing) = numbers;
  auto take = [](TColor own, TColor& probeColor) {
    if (own != clNone && probeColor != clNone) probeColor = own;
  };
  take(s.Color, probe.Color);
  take(s.BackColor, probe.BackColor);
  take(s.HoverColor, probe.HoverColor);
  take(s.HoverBackColor, probe.HoverBackColor);
  probe.JumpCursor = s.JumpCursor;
  return s.SimilarityValue(probe);
}

// The best so far: the highest score, on equal scores the lowest index.
struct TBest {
  int index = -1;
  int32_t score = 0;
  // Whether something bounded by bound, whose lowest index is minIndex, may still win.
  bool MayLoseTo(int32_t bound, int minIndex) const {
    return index < 0 || bound > score || (bound == score && minIndex < index);
  }
  void Offer(int t, int32_t s) {
    if (index < 0 || s > score || (s == score && t < index)) {
      index = t;
      score = s;
    }
  }
};

}  // namespace

void TFontInfos::MapStyles(const TCustomDVInfos& source, int sourceCount, TDVIntegerList& mapping) const {
  std::vector<TBucket> buckets;
  int counts[2][2] = {{0, 0}, {0, 0}};
  {
    std::map<TBucketKey, size_t> bucketOf;
    std::vector<std::map<TNumbers, size_t>> groupOf;
    // A style that scores as an earlier one does against every source can
    // never win (equal scores go to the lower index): styles differing only
    // in references or names are scored once.
    std::set<std::tuple<TBucketKey, TNumbers, TColor, TColor, TColor, TColor, TCursor>> scored;
    for (int t = 0; t < Count(); ++t) {
      const TFontInfo& f = Items(t);
      ++counts[f.Jump][f.Unicode];
      if (!scored
               .emplace(BucketKeyOf(f), TNumbers{f.Size, f.VShift, f.CharScale, f.CharSpacing}, f.Color, f.BackColor,
                        f.Jump ? f.HoverColor : clNone, f.Jump ? f.HoverBackColor : clNone,
                        f.Jump ? f.JumpCursor : TCursor{0})
               .second)
        continue;
      const auto [b, addedBucket] = bucketOf.emplace(BucketKeyOf(f), buckets.size());
      if (addedBucket) {
        buckets.push_back({f.Jump, f.Unicode, f.Color == clNone, f.HoverColor == clNone, f.HoverBackColor == clNone, t,
                           std::make_unique<TFontInfo>(), {}, 0});
        buckets.back().probe->Assign(f);
        groupOf.emplace_back();
      }
      TBucket& bucket = buckets[b->second];
      const TNumbers numbers{f.Size, f.VShift, f.CharScale, f.CharSpacing};
      const auto [g, addedGroup] = groupOf[b->second].emplace(numbers, bucket.groups.size());
      if (addedGroup) bucket.groups.push_back({numbers, t, {}, 0});
      bucket.groups[g->second].members.push_back(MemberOf(f, t));
    }
  }
  for (TBucket& bucket : buckets)
    for (TNumberGroup& group : bucket.groups) std::sort(group.members.begin(), group.members.end());

  std::vector<TBucket*> order;
  std::vector<TNumberGroup*> groups;
  for (int k = 0; k < sourceCount; ++k) {
    const auto* s = dynamic_cast<const TFontInfo*>(&source.ItemAt(k));
    if (!s) {
      mapping.Add(-1);
      continue;
    }
    // The first kind of candidates that exists.
    const bool j = s->Jump, u = s->Unicode;
    auto candidate = [&](const TBucket& b) {
      if (counts[j][u] > 0) return b.jump == j && b.unicode == u;
      if (counts[j][0] + counts[j][1] > 0) return b.jump == j;
      if (counts[0][u] + counts[1][u] > 0) return b.unicode == u;
      return true;
    };
    const TNumbers own{s->Size, s->VShift, s->CharScale, s->CharSpacing};
    order.clear();
    for (TBucket& bucket : buckets) {
      if (!candidate(bucket)) continue;
      bucket.bound = Bound(*s, *bucket.probe, own);
      order.push_back(&bucket);
    }
    auto byBound = [](const auto* a, const auto* b) {
      return a->bound != b->bound ? a->bound > b->bound : a->minIndex < b->minIndex;
    };
    std::sort(order.begin(), order.end(), byBound);

    TBest best;
    const bool ownColor = s->Color != clNone;
    const TMember ownColour = MemberOf(*s, -1);
    for (TBucket* bucket : order) {
      if (!best.MayLoseTo(bucket->bound, bucket->minIndex)) break;
      groups.clear();
      for (TNumberGroup& group : bucket->groups) {
        group.bound = Bound(*s, *bucket->probe, group.numbers);
        groups.push_back(&group);
      }
      std::sort(groups.begin(), groups.end(), byBound);
      // Between two colours every unit apart costs its share; so between
      // two links' hover colours, halved.
      const bool byColour = ownColor && !bucket->colorNone;
      const bool byHover = s->Jump && bucket->jump && s->HoverColor != clNone && !bucket->hoverNone;
      const bool byHoverBack = s->Jump && bucket->jump && s->HoverBackColor != clNone && !bucket->hoverBackNone;
      auto hoverCost = [&](const TMember& member) {
        return (s->Jump && bucket->jump && member.cursor != s->JumpCursor ? DVSMW_CURSOR : 0) + (byHover ? HoverCost(member.hover, ownColour.hover, DVSMW_EACHRGBCOLOR) : 0) +
               (byHoverBack ? HoverCost(member.hoverBack, ownColour.hoverBack, DVSMW_EACHRGBBCOLOR) : 0);
      };
      for (TNumberGroup* group : groups) {
        if (!best.MayLoseTo(group->bound, group->minIndex)) break;
        const auto& members = group->members;
        // Whether a cost keeps a member's bound below the best (a score at
        // the floor of the range may tie with the best there).
        auto beaten = [&](int32_t cost) {
          return best.index >= 0 && std::max<int64_t>(INT32_MIN, int64_t{group->bound} - cost) < best.score;
        };
        // Whether a member whose bound the cost lowers cannot win even on an equal score.
        auto cannotWin = [&](const TMember& member, int32_t cost) {
          if (best.index < 0) return false;
          const int64_t bound = std::max<int64_t>(INT32_MIN, int64_t{group->bound} - cost);
          return bound < best.score || (bound == best.score && member.index > best.index);
        };
        auto score = [&](const TMember& member) {
          if (!byColour) {
            if (!cannotWin(member, hoverCost(member))) best.Offer(member.index, s->SimilarityValue(Items(member.index)));
            return true;
          }
          if (beaten(std::abs(member.r - ownColour.r) * DVSMW_EACHRGBCOLOR / 255)) return false;
          if (!cannotWin(member, ColourCost(member, ownColour) + hoverCost(member)))
            best.Offer(member.index, s->SimilarityValue(Items(member.index)));
          return true;
        };
        // Outwards from the source's red value; each side stops where red
        // alone keeps the bound below the best.
        const auto middle = byColour ? std::lower_bound(members.begin(), members.end(), ownColour)
                                      : members.begin();
        for (auto it = middle; it != members.end() && score(*it); ++it) {
        }
        for (auto it = middle; it != members.begin() && score(*(it - 1)); --it) {
        }
      }
    }
    mapping.Add(best.index);
  }
}

}  // namespace quillet
