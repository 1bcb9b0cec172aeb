// Merging style collections: Map, Append and SmartMerge, with the
// next-style and base-style references translated into the target.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/dv_lists.h"
#include "engine/style/para_style.h"
#include "engine/style/text_style.h"
#include "platform/core/colors.h"

namespace quillet {
namespace {

std::vector<int32_t> Merge(TCustomDVInfos& target, const TCustomDVInfos& source, TDVStyleMergeMode mode) {
  TDVIntegerList mapping;
  mapping.Add(42);  // must be cleared first
  target.MergeWith(source, mode, mapping);
  return mapping.Values();
}

// Text styles told apart by size, with next-style and base references.
struct Shape {
  int32_t size;
  int32_t next = -1;
  int32_t base = -1;
};

void Fill(TFontInfos& infos, const std::vector<Shape>& shapes) {
  for (const Shape& s : shapes) {
    TFontInfo& f = infos.Add();
    f.Size = s.size;
    f.NextStyleNo = s.next;
    f.BaseStyleNo = s.base;
  }
}

std::vector<Shape> Describe(const TFontInfos& infos) {
  std::vector<Shape> out;
  for (int i = 0; i < infos.Count(); ++i) out.push_back({infos[i].Size, infos[i].NextStyleNo, infos[i].BaseStyleNo});
  return out;
}

std::string ToString(const std::vector<Shape>& shapes) {
  std::string s;
  for (const Shape& x : shapes)
    s += "(" + std::to_string(x.size) + " " + std::to_string(x.next) + " " + std::to_string(x.base) + ")";
  return s;
}

// Every source style maps to an equal target style whose next style is
// where the source's next style maps.
void ExpectConsistent(const TFontInfos& target, const TFontInfos& source, const std::vector<int32_t>& map) {
  ASSERT_EQ(map.size(), static_cast<size_t>(source.Count()));
  for (int k = 0; k < source.Count(); ++k) {
    const TFontInfo& t = target[map[k]];
    EXPECT_EQ(t.Size, source[k].Size) << "source " << k;
    const int32_t next = source[k].NextStyleNo;
    const int32_t expectedNext = next >= 0 && next < source.Count() ? map[next] : -1;
    EXPECT_EQ(t.NextStyleNo, expectedNext) << "source " << k;
  }
}

TEST(StyleMergeMap, IntoEmptyCollectionMapsEverythingToMinusOne) {
  TFontInfos target(nullptr), source(nullptr);
  Fill(source, {{10}, {12}, {14}});
  EXPECT_EQ(Merge(target, source, dvs_merge_Map), (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_EQ(target.Count(), 0);
}

TEST(StyleMergeMap, PicksMostSimilarAmongSameKindFirst) {
  TFontInfos target(nullptr), source(nullptr);
  Fill(target, {{10}, {12}, {12}, {30}});
  // A link far from every link candidate still maps to a link.
  target[3].Jump = true;
  target[3].Style = fsBold | fsItalic;
  Fill(source, {{9}, {13}, {10}, {10}});
  source[2].Jump = true;
  // No Unicode link in the target: a Unicode link takes the links first.
  source[3].Jump = true;
  source[3].Unicode = true;
  // Scored against the candidate's size: 9 scores 9000 with 10 and 7500 with
  // 12; 13 scores 9167 with both 12s, and the lower index wins.
  EXPECT_EQ(Merge(target, source, dvs_merge_Map), (std::vector<int32_t>{0, 1, 3, 3}));
  EXPECT_EQ(target.Count(), 4);
}

// Sheets drawn from few values, so that equal styles, near ones and every
// similarity choice meet: names that differ in case only, a system colour
// beside its own RGB value, links and Unicode styles, and numbers so large
// that near values round to the same score as equal ones.
void FillMixed(TFontInfos& infos, int count, uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&rng](const auto& values) { return values[rng() % std::size(values)]; };
  const char* names[] = {"Arial", "ARIAL", "Times New Roman", "\xCB\xCE\xCC\xE5"};
  const int32_t sizes[] = {8, 9, 10, 10, 12, 100000, 100001};
  const int32_t shifts[] = {0, 0, 30, -30, 5000, 5001};
  const int32_t scales[] = {100, 100, 80, 1000, 1001};
  const int32_t spacings[] = {0, 0, 1, -2};
  const TColor colors[] = {clNone, clWindowText, ColorToRGB(clWindowText), 0x0000FF, 0x0000FE, 0x202020, 0x808080};
  const uint8_t charsets[] = {0, 1, 134};
  for (int i = 0; i < count; ++i) {
    TFontInfo& f = infos.Add();
    f.FontName = pick(names);
    f.Size = pick(sizes);
    f.VShift = pick(shifts);
    f.CharScale = pick(scales);
    f.CharSpacing = pick(spacings);
    f.Color = pick(colors);
    f.BackColor = pick(colors);
    f.Charset = pick(charsets);
    f.Style = static_cast<TFontStyles>(rng() % 4 == 0 ? rng() % 16 : 0);
    f.StyleEx = static_cast<TDVFontStyles>(rng() % 8 == 0 ? dvfsOverline : 0);
    f.Jump = rng() % 4 == 0;
    f.Unicode = rng() % 3 == 0;
    f.HoverColor = pick(colors);
    f.HoverBackColor = pick(colors);
    f.JumpCursor = static_cast<TCursor>(rng() % 2 == 0 ? crJump : rng() % 3);
    f.Protection = static_cast<TDVProtectOptions>(rng() % 8 == 0 ? dvprStyleProtect : 0);
    f.BiDiMode = static_cast<TDVBiDiMode>(rng() % 5 == 0 ? dvbdRightToLeft : dvbdUnspecified);
    f.NextStyleNo = rng() % 3 == 0 ? static_cast<int32_t>(rng() % (count + 2)) - 1 : -1;
  }
}

// What Map means, candidate by candidate: the source's Jump and Unicode,
// else its Jump, else its Unicode, else all; the highest score, on equal
// scores the lowest index.
std::vector<int32_t> MapByDefinition(const TFontInfos& target, const TFontInfos& source) {
  std::vector<int32_t> out;
  for (int k = 0; k < source.Count(); ++k) {
    const TFontInfo& s = source[k];
    const std::function<bool(const TFontInfo&)> kinds[] = {
        [&](const TFontInfo& t) { return t.Jump == s.Jump && t.Unicode == s.Unicode; },
        [&](const TFontInfo& t) { return t.Jump == s.Jump; },
        [&](const TFontInfo& t) { return t.Unicode == s.Unicode; },
        [](const TFontInfo&) { return true; }};
    int best = -1;
    int32_t bestScore = 0;
    for (const auto& kind : kinds) {
      for (int t = 0; t < target.Count(); ++t) {
        if (!kind(target[t])) continue;
        const int32_t score = s.SimilarityValue(target[t]);
        if (best < 0 || score > bestScore) {
          best = t;
          bestScore = score;
        }
      }
      if (best >= 0) break;
    }
    out.push_back(best);
  }
  return out;
}

TEST(StyleMergeMap, MixedSheetsMapAsEveryCandidateScoredWould) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TFontInfos target(nullptr), source(nullptr);
    FillMixed(target, static_cast<int>(seed % 7 == 0 ? 0 : 5 + seed * 3), seed);
    FillMixed(source, 60, seed + 1000);
    // Some sources equal to targets, as a document's own sheet pasted back.
    for (int k = 0; k < source.Count() && k < target.Count(); k += 3) source[k].Assign(target[(k * 7) % target.Count()]);
    const std::vector<int32_t> expected = MapByDefinition(target, source);
    EXPECT_EQ(Merge(target, source, dvs_merge_Map), expected) << "seed " << seed;
  }
}

// Equal styles are looked for among those of the same hash: on mixed sheets
// the merge must come out as it does when every style hashes alike.
class TAllAlikeFontInfo : public TFontInfo {
 public:
  size_t SimpleEqualHash() const override { return 0; }
};

TEST(StyleMergeSmart, MixedSheetsMergeAsWithoutTheHash) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TFontInfos target(nullptr), source(nullptr), plainTarget(nullptr), plainSource(nullptr);
    plainTarget.SetItemFactory([] { return std::make_unique<TAllAlikeFontInfo>(); });
    plainSource.SetItemFactory([] { return std::make_unique<TAllAlikeFontInfo>(); });
    FillMixed(target, 30, seed);
    FillMixed(source, 40, seed + 1000);
    for (int k = 0; k < source.Count(); k += 2) source[k].Assign(target[(k * 5) % target.Count()]);
    plainTarget.Assign(target);
    plainSource.Assign(source);
    EXPECT_EQ(Merge(target, source, dvs_merge_SmartMerge), Merge(plainTarget, plainSource, dvs_merge_SmartMerge))
        << "seed " << seed;
    ASSERT_EQ(target.Count(), plainTarget.Count()) << "seed " << seed;
    for (int t = 0; t < target.Count(); ++t) {
      EXPECT_TRUE(target[t].IsEqual(plainTarget[t], 0)) << "seed " << seed << " style " << t;
      EXPECT_EQ(target[t].NextStyleNo, plainTarget[t].NextStyleNo) << "seed " << seed << " style " << t;
    }
  }
}

// What SmartMerge means, pair by pair: equal is equal size, every style
// compared with every other. Returns the mapping and the copies added.
std::pair<std::vector<int32_t>, std::vector<Shape>> SmartMergeByDefinition(const std::vector<Shape>& target,
                                                                            const std::vector<Shape>& source) {
  constexpr int kInvalid = -2, kCopy = -3;
  const int m = static_cast<int>(source.size()), n0 = static_cast<int>(target.size());
  auto ref = [](int32_t r, int n) { return r >= 0 && r < n ? r : -1; };
  std::vector<int> g(source.size()), h(target.size());
  for (int k = 0; k < m; ++k) g[k] = ref(source[k].next, m);
  std::vector<std::vector<int>> hPred(target.size()), equal(source.size());
  for (int t = 0; t < n0; ++t) {
    const int32_t r = target[t].next;
    h[t] = r == -1 ? -1 : (r >= 0 && r < n0 ? r : kInvalid);
    if (h[t] >= 0) hPred[h[t]].push_back(t);
  }
  for (int k = 0; k < m; ++k)
    for (int t = 0; t < n0; ++t)
      if (h[t] != kInvalid && target[t].size == source[k].size) equal[k].push_back(t);
  auto contains = [](const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  std::vector<char> state(source.size(), 0), onLoop(source.size(), 0);
  std::vector<std::vector<int>> loops;
  for (int k = 0; k < m; ++k) {
    std::vector<int> walk;
    int x = k;
    for (; x >= 0 && state[x] == 0; x = g[x]) {
      state[x] = 1;
      walk.push_back(x);
    }
    if (x >= 0 && state[x] == 1) {
      loops.emplace_back(std::find(walk.begin(), walk.end(), x), walk.end());
      for (int c : loops.back()) onLoop[c] = 1;
    }
    for (int w : walk) state[w] = 2;
  }
  std::vector<std::vector<int>> gPred(source.size());
  for (int k = 0; k < m; ++k)
    if (g[k] >= 0 && !onLoop[k]) gPred[g[k]].push_back(k);
  std::vector<int> order;
  for (int k = 0; k < m; ++k)
    if (g[k] < 0 || onLoop[k]) order.push_back(k);
  const size_t anchors = order.size();
  for (size_t i = 0; i < order.size(); ++i)
    for (int p : gPred[order[i]]) order.push_back(p);
  // full[x]: the equal targets onto which everything leading into x can follow.
  std::vector<std::vector<int>> full(source.size());
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (int t : equal[*it]) {
      bool follows = true;
      for (int p : gPred[*it]) {
        bool some = false;
        for (int q : hPred[t]) some = some || contains(full[p], q);
        follows = follows && some;
      }
      if (follows) full[*it].push_back(t);
    }
  std::vector<int> map(source.size(), kCopy);
  auto choose = [&](int x, const std::vector<int>& candidates) {
    for (int t : candidates)
      if (contains(full[x], t)) return t;
    return candidates.empty() ? kCopy : candidates.front();
  };
  for (size_t i = 0; i < anchors; ++i) {
    const int x = order[i];
    if (onLoop[x]) continue;
    std::vector<int> candidates;
    for (int t : equal[x])
      if (h[t] == -1) candidates.push_back(t);
    map[x] = choose(x, candidates);
  }
  for (const std::vector<int>& loop : loops) {
    std::vector<int> chosen;
    for (int t : equal[loop[0]]) {
      std::vector<int> images;
      bool allFull = true;
      int d = t;
      for (size_t i = 0; i < loop.size() && d >= 0 && contains(equal[loop[i]], d); ++i, d = h[d]) {
        allFull = allFull && contains(full[loop[i]], d);
        images.push_back(d);
      }
      if (images.size() != loop.size() || d != t) continue;
      if (chosen.empty() || allFull) chosen = images;
      if (allFull) break;
    }
    for (size_t i = 0; i < loop.size(); ++i) map[loop[i]] = chosen.empty() ? kCopy : chosen[i];
  }
  for (size_t i = anchors; i < order.size(); ++i) {
    const int x = order[i], v = map[g[x]];
    std::vector<int> candidates;
    if (v >= 0)
      for (int t : hPred[v])
        if (contains(equal[x], t)) candidates.push_back(t);
    map[x] = choose(x, candidates);
  }
  // Copies: equal styles with equivalent references become one.
  std::vector<int> copies, cls(source.size(), -1), firsts;
  for (int k = 0; k < m; ++k)
    if (map[k] == kCopy) copies.push_back(k);
  for (int k : copies) {
    for (size_t c = 0; c < firsts.size() && cls[k] < 0; ++c)
      if (source[firsts[c]].size == source[k].size) cls[k] = static_cast<int>(c);
    if (cls[k] < 0) {
      cls[k] = static_cast<int>(firsts.size());
      firsts.push_back(k);
    }
  }
  for (size_t classes = 0; classes != firsts.size();) {
    classes = firsts.size();
    std::map<std::tuple<int, int, int>, int> ids;
    std::vector<int> next(source.size(), -1);
    firsts.clear();
    for (int k : copies) {
      const int j = g[k];
      const auto sig = j < 0 ? std::make_tuple(cls[k], 0, 0)
                             : map[j] >= 0 ? std::make_tuple(cls[k], 1, map[j]) : std::make_tuple(cls[k], 2, cls[j]);
      const auto [it, added] = ids.emplace(sig, static_cast<int>(firsts.size()));
      if (added) firsts.push_back(k);
      next[k] = it->second;
    }
    for (int k : copies) cls[k] = next[k];
  }
  std::vector<int32_t> mapping;
  for (int k = 0; k < m; ++k) mapping.push_back(map[k] >= 0 ? map[k] : n0 + cls[k]);
  std::vector<Shape> added;
  for (int k : firsts) {
    const int32_t next = ref(source[k].next, m), base = ref(source[k].base, m);
    added.push_back({source[k].size, next < 0 ? -1 : mapping[next], base < 0 ? -1 : mapping[base]});
  }
  return {mapping, added};
}

// Sheets of few distinct styles, told apart mostly by their chains: loops,
// styles that are their own next style, shared next styles, references out
// of range, base styles.
TEST(StyleMergeSmart, ChainsOfEqualStylesMergeAsPairByPairComparison) {
  std::mt19937 rng(2718);
  auto randomShapes = [&rng](int n, int sizes) {
    std::vector<Shape> shapes;
    for (int i = 0; i < n; ++i) {
      const int32_t next = rng() % 3 == 0 ? i : static_cast<int32_t>(rng() % (n + 2)) - 1;
      shapes.push_back({10 + static_cast<int32_t>(rng() % sizes), rng() % 4 == 0 ? -1 : next,
                        static_cast<int32_t>(rng() % (n + 1)) - 1});
    }
    return shapes;
  };
  for (int round = 0; round < 2000; ++round) {
    const int sizes = 1 + round % 3;
    auto targetShapes = randomShapes(static_cast<int>(rng() % 12), sizes);
    const auto sourceShapes = randomShapes(1 + static_cast<int>(rng() % 12), sizes);
    // Often the target holds the source's styles, as a sheet pasted back.
    if (round % 2 == 0)
      for (const Shape& s : sourceShapes) targetShapes.push_back({s.size, s.next < 0 ? -1 : s.next, -1});
    TFontInfos target(nullptr), source(nullptr);
    Fill(target, targetShapes);
    Fill(source, sourceShapes);
    SCOPED_TRACE("target " + ToString(targetShapes) + " source " + ToString(sourceShapes));
    const auto [expected, added] = SmartMergeByDefinition(targetShapes, sourceShapes);
    EXPECT_EQ(Merge(target, source, dvs_merge_SmartMerge), expected);
    std::vector<Shape> all = targetShapes;
    all.insert(all.end(), added.begin(), added.end());
    EXPECT_EQ(ToString(Describe(target)), ToString(all));
    if (HasFailure()) break;
  }
}

// A style that counts the comparisons made of it.
int64_t comparisons = 0;
class TCountingFontInfo : public TFontInfo {
 public:
  bool IsSimpleEqual(const TCustomDVInfo& value) const override {
    ++comparisons;
    return TFontInfo::IsSimpleEqual(value);
  }
  int32_t SimilarityValue(const TCustomDVInfo& value) const override {
    ++comparisons;
    return TFontInfo::SimilarityValue(value);
  }
};

// Sheets equal but in one property that equality leaves out, or that the
// lookup once left out: a merge compares each style with a few, not all.
TEST(StyleMergeSmart, StylesDifferingOnlyOutsideTheLookupAreNotComparedPairwise) {
  constexpr int kCount = 2000;
  struct Case {
    const char* name;
    std::function<void(TFontInfo&, int)> set;
    std::vector<TDVStyleMergeMode> modes;
  };
  const std::vector<TDVStyleMergeMode> both{dvs_merge_SmartMerge, dvs_merge_Map};
  const Case cases[] = {
      {"next style", [](TFontInfo& f, int i) { f.NextStyleNo = i % 5 == 0 ? (i + 3) % kCount : -1; }, both},
      {"own next style", [](TFontInfo& f, int i) { f.NextStyleNo = i; }, both},
      {"next style in a loop", [](TFontInfo& f, int i) { f.NextStyleNo = (i + 1) % kCount; }, both},
      {"base style", [](TFontInfo& f, int i) { f.BaseStyleNo = i - 1; }, both},
      {"hover colour", [](TFontInfo& f, int i) { f.Jump = true; f.HoverColor = static_cast<TColor>(i * 2654435761u & 0xFFFFFF); }, both},
      {"hover back colour",
       [](TFontInfo& f, int i) { f.Jump = true; f.HoverBackColor = static_cast<TColor>(i * 2654435761u & 0xFFFFFF); },
       both},
      {"cursor", [](TFontInfo& f, int i) { f.Jump = true; f.JumpCursor = static_cast<TCursor>(i); }, both},
  };
  for (const Case& c : cases)
    for (TDVStyleMergeMode mode : c.modes) {
      TFontInfos target(nullptr), source(nullptr);
      for (TFontInfos* infos : {&target, &source}) {
        infos->SetItemFactory([] { return std::make_unique<TCountingFontInfo>(); });
        for (int i = 0; i < kCount; ++i) c.set(infos->Add(), i);
      }
      comparisons = 0;
      const auto map = Merge(target, source, mode);
      SCOPED_TRACE(std::string(c.name) + (mode == dvs_merge_Map ? ", map" : ", smart"));
      EXPECT_LT(comparisons, 20 * kCount);
      // Every style has its equal, which keeps the source's references.
      ASSERT_EQ(map.size(), static_cast<size_t>(kCount));
      EXPECT_EQ(target.Count(), kCount);
      for (int k = 0; k < kCount; ++k) {
        ASSERT_GE(map[k], 0);
        EXPECT_TRUE(target[map[k]].IsEqual(source[k], DVFontInfoProp(dvfiNextStyleNo) | DVFontInfoProp(dvfiBaseStyleNo)));
        if (mode == dvs_merge_SmartMerge && source[k].NextStyleNo >= 0) {
          EXPECT_EQ(target[map[k]].NextStyleNo, map[source[k].NextStyleNo]);
        }
      }
    }
}

TEST(StyleMergeMap, UnicodeGroupComesBeforeAll) {
  TFontInfos target(nullptr), source(nullptr);
  Fill(target, {{10}, {20}});
  target[1].Unicode = true;
  // Nothing with the source's Jump flag; by score alone style 0 would win.
  target[0].Jump = true;
  target[1].Jump = true;
  Fill(source, {{10}});
  source[0].Unicode = true;
  EXPECT_EQ(Merge(target, source, dvs_merge_Map), (std::vector<int32_t>{1}));
}

TEST(StyleMergeAppend, CopiesAndTranslatesReferences) {
  TFontInfos target(nullptr), source(nullptr);
  Fill(target, {{10}, {12}});
  Fill(source, {{10, 1, -1}, {14, 0, 0}, {16, 7, 9}});
  EXPECT_EQ(Merge(target, source, dvs_merge_Append), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(ToString(Describe(target)), "(10 -1 -1)(12 -1 -1)(10 3 -1)(14 2 2)(16 -1 -1)");
}

TEST(StyleMergeSmart, EqualCollectionAddsNothing) {
  const std::vector<Shape> shapes = {{10, -1}, {12, 0}, {14, 2}, {16, 4, 1}, {18, 3}};
  TFontInfos target(nullptr), source(nullptr);
  Fill(target, shapes);
  Fill(source, shapes);
  EXPECT_EQ(Merge(target, source, dvs_merge_SmartMerge), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(target.Count(), 5);
}

TEST(StyleMergeSmart, DifferentReferenceMeansDifferentStyle) {
  TFontInfos target(nullptr), source(nullptr);
  Fill(target, {{10}, {12}});
  // Equal to target 1 but for the next style, which is new here.
  Fill(source, {{12, 1}, {20, 0, 0}});
  const auto map = Merge(target, source, dvs_merge_SmartMerge);
  EXPECT_EQ(map, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(ToString(Describe(target)), "(10 -1 -1)(12 -1 -1)(12 3 -1)(20 2 2)");
  ExpectConsistent(target, source, map);
}

TEST(StyleMergeSmart, RepeatedMergesAddNoDuplicates) {
  TFontInfos target(nullptr), source(nullptr);
  Fill(target, {{10}, {12}, {12, 0}});
  // Forward and backward references, a loop and one out of range.
  Fill(source, {{12, 1}, {20, 0, 0}, {12, 3}, {10, -1, 5}, {14, 99}, {16, 5}});
  const auto first = Merge(target, source, dvs_merge_SmartMerge);
  ExpectConsistent(target, source, first);
  const int count = target.Count();
  const auto second = Merge(target, source, dvs_merge_SmartMerge);
  EXPECT_EQ(target.Count(), count);
  EXPECT_EQ(second, first);
  // The style with the out-of-range reference was added with none.
  EXPECT_EQ(target[first[4]].NextStyleNo, -1);
  EXPECT_EQ(target[first[1]].BaseStyleNo, first[0]);
}

// Small random collections with many equal styles and references, so that
// the choices between equal candidates matter.
TEST(StyleMergeSmart, RandomCollectionsMergeConsistentlyAndOnce) {
  std::mt19937 rng(12345);
  auto randomShapes = [&rng](int n) {
    std::vector<Shape> shapes;
    for (int i = 0; i < n; ++i)
      shapes.push_back({10 + static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % (n + 1)) - 1});
    return shapes;
  };
  for (int round = 0; round < 500; ++round) {
    TFontInfos target(nullptr), source(nullptr);
    const auto targetShapes = randomShapes(static_cast<int>(rng() % 6));
    const auto sourceShapes = randomShapes(1 + static_cast<int>(rng() % 6));
    Fill(target, targetShapes);
    Fill(source, sourceShapes);
    SCOPED_TRACE("target " + ToString(targetShapes) + " source " + ToString(sourceShapes));
    const auto first = Merge(target, source, dvs_merge_SmartMerge);
    ExpectConsistent(target, source, first);
    const int count = target.Count();
    const auto second = Merge(target, source, dvs_merge_SmartMerge);
    ExpectConsistent(target, source, second);
    EXPECT_EQ(target.Count(), count);
    TFontInfos twin(nullptr);
    Fill(twin, sourceShapes);
    EXPECT_EQ(Merge(twin, source, dvs_merge_SmartMerge).size(), sourceShapes.size());
    EXPECT_EQ(twin.Count(), source.Count()) << "merged into an equal collection";
    if (HasFailure()) break;
  }
}

TEST(StyleMergeSmart, EqualSourceStylesShareOneCopy) {
  TFontInfos target(nullptr), source(nullptr);
  Fill(target, {{10}});
  // 1 and 2 are equal and reference equal styles (3 and 4), so all four
  // collapse into two copies; 0 is equal to target 0.
  Fill(source, {{10}, {12, 3}, {12, 4}, {14}, {14}});
  const auto map = Merge(target, source, dvs_merge_SmartMerge);
  EXPECT_EQ(map, (std::vector<int32_t>{0, 1, 1, 2, 2}));
  EXPECT_EQ(ToString(Describe(target)), "(10 -1 -1)(12 2 -1)(14 -1 -1)");
}

TEST(StyleMergeSmart, ParagraphReferencesAreSetAfterAssign) {
  // A paragraph style's Assign leaves NextParaNo alone, so the merge must
  // set the translated reference itself.
  TParaInfos target(nullptr), source(nullptr);
  target.Add();
  TParaInfo& a = source.Add();
  a.LeftIndent = 10;
  a.NextParaNo = 1;
  TParaInfo& b = source.Add();
  b.LeftIndent = 20;
  b.NextParaNo = 0;
  TDVIntegerList mapping;
  target.MergeWith(source, dvs_merge_SmartMerge, mapping);
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(target[1].NextParaNo, 2);
  EXPECT_EQ(target[2].NextParaNo, 1);
  target.MergeWith(source, dvs_merge_SmartMerge, mapping);
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(target.Count(), 3);
  target.MergeWith(source, dvs_merge_Append, mapping);
  EXPECT_EQ(target[3].NextParaNo, 4);
  EXPECT_EQ(target[4].NextParaNo, 3);
}

TEST(StyleMergeSmart, CollectionAssignKeepsParagraphReferences) {
  TParaInfos source(nullptr), target(nullptr);
  source.Add().NextParaNo = 1;
  source.Add();
  target.Assign(source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target[0].NextParaNo, 1);
  EXPECT_EQ(target[0].Collection(), &target);
  EXPECT_EQ(target[1].Index(), 1);
}

// A descendant style class, as a style sheet of a host could use.
class TTaggedFontInfo : public TFontInfo {
 public:
  int Tag = 7;
};

TEST(StyleMergeSmart, ItemFactoryDecidesTheClassOfNewStyles) {
  TFontInfos target(nullptr), source(nullptr);
  target.SetItemFactory([] { return std::make_unique<TTaggedFontInfo>(); });
  Fill(source, {{10}, {12}});
  TDVIntegerList mapping;
  target.MergeWith(source, dvs_merge_SmartMerge, mapping);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_NE(dynamic_cast<TTaggedFontInfo*>(&target[1]), nullptr);
  EXPECT_NE(dynamic_cast<TTaggedFontInfo*>(&target.Add()), nullptr);
}

TEST(StyleMergeSmart, MergingIntoItselfAddsNothing) {
  TFontInfos infos(nullptr);
  Fill(infos, {{10, 1}, {12, 0}, {10, 1}});
  TDVIntegerList mapping;
  infos.MergeWith(infos, dvs_merge_SmartMerge, mapping);
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(infos.Count(), 3);
}

}  // namespace
}  // namespace quillet
