#include "engine/style/style_base.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/base/doc_view_error.h"

namespace quillet {

void TCustomDVInfo::Assign(const TCustomDVInfo& source) {
  BaseStyleNo = source.BaseStyleNo;
  StyleName = source.StyleName;
  Standard = source.Standard;
}

int TCustomDVInfo::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

TCustomDVInfo& TCustomDVInfos::ItemAt(int index) const {
  if (!IsValidIndex(index)) ThrowListIndexError(index);
  return *items_[static_cast<size_t>(index)];
}

std::unique_ptr<TCustomDVInfo> TCustomDVInfos::NewItem() const {
  std::unique_ptr<TCustomDVInfo> item = factory_ ? factory_() : CreateItem();
  if (!item) throw EDocViewError("Style factory returned no style");
  return item;
}

int TCustomDVInfos::AppendItem(std::unique_ptr<TCustomDVInfo> item) {
  item->collection_ = this;
  items_.push_back(std::move(item));
  return Count() - 1;
}

TCustomDVInfo& TCustomDVInfos::AddItem() { return ItemAt(AppendItem(NewItem())); }

void TCustomDVInfos::Delete(int index) {
  if (!IsValidIndex(index)) ThrowListIndexError(index);
  items_.erase(items_.begin() + index);
}

int TCustomDVInfos::IndexOf(const TCustomDVInfo* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

void TCustomDVInfos::Assign(const TCustomDVInfos& source) {
  if (&source == this) return;
  std::vector<std::unique_ptr<TCustomDVInfo>> copies;
  copies.reserve(source.items_.size());
  for (const auto& s : source.items_) {
    auto item = NewItem();
    item->Assign(*s);
    // Paragraph styles do not copy their next-style reference in Assign.
    item->SetNextStyleRef(s->GetNextStyleRef());
    copies.push_back(std::move(item));
  }
  items_.clear();
  for (auto& c : copies) AppendItem(std::move(c));
}

void TCustomDVInfos::AssignTo(std::vector<std::string>& strings) const {
  strings.clear();
  for (const auto& s : items_) strings.push_back(s->StyleName);
}

void TCustomDVInfos::MapStyles(const TCustomDVInfos& source, int sourceCount, TDVIntegerList& mapping) const {
  for (int k = 0; k < sourceCount; ++k) {
    const TCustomDVInfo& s = source.ItemAt(k);
    int best = -1;
    int32_t bestScore = 0;
    for (int t = 0; t < Count(); ++t) {
      const int32_t score = s.SimilarityValue(ItemAt(t));
      if (best < 0 || score > bestScore) {
        best = t;
        bestScore = score;
      }
    }
    mapping.Add(best);
  }
}

namespace {

// A reference held by a source style, valid in the source or -1.
int SourceRef(int32_t ref, int sourceCount) { return ref >= 0 && ref < sourceCount ? ref : -1; }

}  // namespace

void TCustomDVInfos::MergeWith(const TCustomDVInfos& source, TDVStyleMergeMode mode, TDVIntegerList& mapping) {
  mapping.Clear();
  // Fixed before anything is added: the source may be this collection.
  const int m = source.Count();
  if (m == 0) return;

  switch (mode) {
    case dvs_merge_Map:
      MapStyles(source, m, mapping);
      return;

    case dvs_merge_Append: {
      const int n0 = Count();
      for (int k = 0; k < m; ++k) {
        auto item = NewItem();
        item->Assign(source.ItemAt(k));
        mapping.Add(AppendItem(std::move(item)));
      }
      auto translate = [&](int32_t ref) {
        int j = SourceRef(ref, m);
        return j < 0 ? -1 : n0 + j;
      };
      for (int k = 0; k < m; ++k) {
        const TCustomDVInfo& s = source.ItemAt(k);
        TCustomDVInfo& copy = ItemAt(n0 + k);
        copy.BaseStyleNo = translate(s.BaseStyleNo);
        copy.SetNextStyleRef(translate(s.GetNextStyleRef()));
      }
      return;
    }

    case dvs_merge_SmartMerge:
      SmartMerge(source, m, mapping);
      return;
  }
}

namespace {

constexpr int kInvalid = -2, kCopy = -3;

template <class V>
auto& At(V& v, int i) {
  return v[static_cast<size_t>(i)];
}

// What SmartMerge does with each source style.
struct TSmartMergePlan {
  std::vector<int> existing;    // the existing style a source style takes, or -1
  std::vector<int> copyNo;      // otherwise the copy it takes, numbered from 0
  std::vector<int> copySource;  // the source style each copy is made from
};

// A functional graph (every style has at most one next style): its loops,
// and an order with chain ends and loop styles first, then outwards, with
// the styles that lead into each style, loop edges left out.
struct TChains {
  std::vector<char> onLoop;
  std::vector<std::vector<int>> loops;
  std::vector<std::vector<int>> treePred;
  std::vector<int> order;
  size_t anchors = 0;

  explicit TChains(const std::vector<int>& next) : onLoop(next.size(), 0), treePred(next.size()) {
    const int n = static_cast<int>(next.size());
    std::vector<char> state(next.size(), 0);  // 1 on this walk, 2 done
    for (int k = 0; k < n; ++k) {
      std::vector<int> walk;
      int x = k;
      for (; x >= 0 && At(state, x) == 0; x = At(next, x)) {
        At(state, x) = 1;
        walk.push_back(x);
      }
      if (x >= 0 && At(state, x) == 1) {
        loops.emplace_back(std::find(walk.begin(), walk.end(), x), walk.end());
        for (int c : loops.back()) At(onLoop, c) = 1;
      }
      for (int w : walk) At(state, w) = 2;
    }
    for (int k = 0; k < n; ++k)
      if (At(next, k) >= 0 && !At(onLoop, k)) At(treePred, At(next, k)).push_back(k);
    for (int k = 0; k < n; ++k)
      if (At(next, k) < 0 || At(onLoop, k)) order.push_back(k);
    anchors = order.size();
    for (size_t i = 0; i < order.size(); ++i)
      for (int p : At(treePred, order[i])) order.push_back(p);
  }
};

// Styles of one class whose in-trees (the styles leading into them, and
// those leading into those) hold the same classes share a type: the mapping
// cannot tell them apart, so it is worked out once per type, not per style.
struct TTypes {
  std::vector<int> of;                      // the type of each style
  std::vector<int> cls;                     // each type's class
  std::vector<std::vector<int>> preds;      // the types leading into each type
  std::map<std::vector<int>, int> ids;
  std::vector<int> leafOf;  // by class: the type of a style nothing leads into

  int Intern(int marker, int c, const std::vector<int>& predStyles) {
    if (marker == 0 && predStyles.empty() && c >= 0) {
      if (leafOf.size() <= static_cast<size_t>(c)) leafOf.resize(static_cast<size_t>(c) + 1, -1);
      if (At(leafOf, c) < 0) {
        At(leafOf, c) = static_cast<int>(cls.size());
        cls.push_back(c);
        preds.emplace_back();
      }
      return At(leafOf, c);
    }
    std::vector<int> key{marker, c};
    for (int p : predStyles) key.push_back(At(of, p));
    std::sort(key.begin() + 2, key.end());
    key.erase(std::unique(key.begin() + 2, key.end()), key.end());
    const auto [it, added] = ids.emplace(key, static_cast<int>(cls.size()));
    if (added) {
      cls.push_back(c);
      preds.emplace_back(key.begin() + 2, key.end());
    }
    return it->second;
  }
};

// Next-style references make a graph in which every style has at most one
// outgoing edge: chains that end at a style without a next style, and loops
// with chains leading into them. Mapping source style k to target t demands
// that k's next style maps to t's next style, so the mapping must follow the
// edges while it keeps every style on an equal one (of the same class).
//
// Target t can take source style x when it is equal and everything that
// leads into x can follow: each source style referencing x has a target it
// can take among the styles referencing t (Follows). The assignment goes
// outwards: chain ends and loops first, then each style among the targets
// that reference its next style's target, always preferring targets that x
// can take whole. Where a complete mapping exists it is found this way, so
// merging an equal collection, or the same styles again, adds nothing.
// Styles left without a target become copies; copies that are equal and
// reference the same or equivalent styles become one, as equal source
// styles share one copy.
//
// Every choice depends on classes and types only, so each is made once per
// type: styles that differ only in what equality leaves out (the base style)
// or in their references cost what distinct styles cost.
TSmartMergePlan PlanSmartMerge(const std::vector<int>& h, const std::vector<int>& targetClass, const std::vector<int>& g,
                               const std::vector<int>& sourceClass, int classCount) {
  const int m = static_cast<int>(g.size()), n0 = static_cast<int>(h.size());
  const TChains source(g);
  std::vector<int> hValid(h.size());
  for (int t = 0; t < n0; ++t) At(hValid, t) = At(h, t) >= 0 ? At(h, t) : -1;
  const TChains target(hValid);
  std::vector<std::vector<int>> hPred(h.size());
  for (int t = 0; t < n0; ++t)
    if (At(h, t) >= 0) At(hPred, At(h, t)).push_back(t);

  TTypes sTypes, tTypes;
  sTypes.of.assign(g.size(), -1);
  for (auto it = source.order.rbegin(); it != source.order.rend(); ++it)
    At(sTypes.of, *it) = sTypes.Intern(0, At(sourceClass, *it), At(source.treePred, *it));
  // Target types count every style leading in, loop edges too. A style that
  // is its own next style is told by a mark and refers to its own type;
  // every style of a longer loop is a type of its own.
  tTypes.of.assign(h.size(), -1);
  for (auto it = target.order.rbegin(); it != target.order.rend(); ++it) {
    const int t = *it;
    if (!At(target.onLoop, t)) {
      At(tTypes.of, t) = tTypes.Intern(0, At(targetClass, t), At(target.treePred, t));
    } else if (At(h, t) == t) {
      const size_t before = tTypes.cls.size();
      At(tTypes.of, t) = tTypes.Intern(1, At(targetClass, t), At(target.treePred, t));
      if (tTypes.cls.size() != before) At(tTypes.preds, At(tTypes.of, t)).push_back(At(tTypes.of, t));
    } else {
      At(tTypes.of, t) = static_cast<int>(tTypes.cls.size());
      tTypes.cls.push_back(At(targetClass, t));
      tTypes.preds.emplace_back();
    }
  }
  for (const std::vector<int>& loop : target.loops)
    if (loop.size() > 1)
      for (int t : loop) {
        std::vector<int>& preds = At(tTypes.preds, At(tTypes.of, t));
        for (int q : At(hPred, t)) preds.push_back(At(tTypes.of, q));
      }

  // Whether source type a can take target type b, memoized; evaluated with
  // a stack of its own, as chains may be long. Source types form no loops,
  // so every step goes to a type nearer the chain's far end.
  std::unordered_map<uint64_t, bool> followsMemo;
  auto key = [](int a, int b) { return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b); };
  auto follows = [&](int a0, int b0) {
    struct TFrame {
      int a, b;
      size_t i = 0, j = 0;
    };
    if (const auto found = followsMemo.find(key(a0, b0)); found != followsMemo.end()) return found->second;
    std::vector<TFrame> stack{{a0, b0}};
    while (!stack.empty()) {
      TFrame& f = stack.back();
      const std::vector<int>& as = At(sTypes.preds, f.a);
      const std::vector<int>& bs = At(tTypes.preds, f.b);
      bool result = At(sTypes.cls, f.a) == At(tTypes.cls, f.b) && At(sTypes.cls, f.a) >= 0;
      bool pushed = false;
      while (result && f.i < as.size()) {
        if (f.j == bs.size()) {
          result = false;
          break;
        }
        const auto found = followsMemo.find(key(as[f.i], bs[f.j]));
        if (found == followsMemo.end()) {
          stack.push_back({as[f.i], bs[f.j]});
          pushed = true;
          break;
        }
        if (found->second) {
          ++f.i;
          f.j = 0;
        } else {
          ++f.j;
        }
      }
      if (pushed) continue;
      followsMemo[key(f.a, f.b)] = result;
      stack.pop_back();
    }
    return followsMemo[key(a0, b0)];
  };

  // The targets of each class, in order; a reference out of range matches nothing.
  std::vector<std::vector<int>> classTargets(static_cast<size_t>(classCount));
  for (int t = 0; t < n0; ++t)
    if (At(targetClass, t) >= 0) At(classTargets, At(targetClass, t)).push_back(t);

  std::vector<int> map(g.size(), kCopy);
  // The first candidate x can take whole, else the first candidate.
  auto choose = [&](int x, const std::vector<int>& candidates) {
    for (int t : candidates)
      if (follows(At(sTypes.of, x), At(tTypes.of, t))) return t;
    return candidates.empty() ? kCopy : candidates.front();
  };
  // Chain ends go onto chain ends; of each target type only the first can be chosen.
  std::unordered_map<int, int> endChoice;
  for (size_t i = 0; i < source.anchors; ++i) {
    const int x = source.order[i];
    if (At(source.onLoop, x)) continue;
    const auto [it, added] = endChoice.emplace(At(sTypes.of, x), kCopy);
    if (added) {
      std::vector<int> candidates;
      const std::vector<int>& targets = At(classTargets, At(sourceClass, x));
      std::unordered_set<int> seen;
      for (int t : targets)
        if (At(h, t) == -1 && (targets.size() < 16 || seen.insert(At(tTypes.of, t)).second)) candidates.push_back(t);
      it->second = choose(x, candidates);
    }
    At(map, x) = it->second;
  }
  // A loop goes onto a target loop whose length divides its own, style by
  // style equal; the first that its styles can take whole, else the first.
  std::map<std::vector<int>, std::vector<int>> loopChoice;
  for (const std::vector<int>& loop : source.loops) {
    std::vector<int> loopKey;
    for (int x : loop) loopKey.push_back(At(sTypes.of, x));
    const auto [it, added] = loopChoice.emplace(loopKey, std::vector<int>{});
    if (added) {
      std::vector<int>& chosen = it->second;
      std::unordered_set<int> tried;
      for (int t : At(classTargets, At(sourceClass, loop[0]))) {
        if (!tried.insert(At(tTypes.of, t)).second) continue;
        std::vector<int> images;
        bool allFull = true;
        int d = t;
        for (size_t i = 0; i < loop.size() && d >= 0 && At(targetClass, d) == At(sourceClass, loop[i]);
             ++i, d = At(h, d)) {
          allFull = allFull && follows(At(sTypes.of, loop[i]), At(tTypes.of, d));
          images.push_back(d);
        }
        if (images.size() != loop.size() || d != t) continue;
        if (chosen.empty() || allFull) chosen = std::move(images);
        if (allFull) break;
      }
    }
    for (size_t i = 0; i < loop.size(); ++i) At(map, loop[i]) = it->second.empty() ? kCopy : it->second[i];
  }
  // Outwards: among the targets referencing the next style's target.
  std::unordered_map<uint64_t, int> predChoice;
  for (size_t i = source.anchors; i < source.order.size(); ++i) {
    const int x = source.order[i], v = At(map, At(g, x));
    if (v < 0) continue;
    const auto [it, added] = predChoice.emplace(key(v, At(sTypes.of, x)), kCopy);
    if (added) {
      std::vector<int> candidates;
      for (int t : At(hPred, v))
        if (At(targetClass, t) == At(sourceClass, x)) candidates.push_back(t);
      it->second = choose(x, candidates);
    }
    At(map, x) = it->second;
  }

  // Copies: classes of equal styles, split until the styles of a class
  // reference the same existing style or copies of one class.
  std::vector<int> copies;
  for (int k = 0; k < m; ++k)
    if (At(map, k) == kCopy) copies.push_back(k);
  std::vector<int> cls(g.size(), -1);
  std::vector<int> firsts;
  for (int k : copies) At(cls, k) = At(sourceClass, k);
  for (size_t classes = 0; classes != firsts.size() || firsts.empty();) {
    classes = firsts.size();
    std::map<std::tuple<int, int, int>, int> ids;
    std::vector<int> next(g.size(), -1);
    firsts.clear();
    for (int k : copies) {
      const int j = At(g, k);
      const auto sig = j < 0 ? std::make_tuple(At(cls, k), 0, 0)
                             : At(map, j) >= 0 ? std::make_tuple(At(cls, k), 1, At(map, j))
                                               : std::make_tuple(At(cls, k), 2, At(cls, j));
      const auto [it, added] = ids.emplace(sig, static_cast<int>(firsts.size()));
      if (added) firsts.push_back(k);
      At(next, k) = it->second;
    }
    for (int k : copies) At(cls, k) = At(next, k);
    if (copies.empty()) break;
  }

  TSmartMergePlan plan;
  plan.existing.assign(g.size(), -1);
  plan.copyNo.assign(g.size(), -1);
  for (int k = 0; k < m; ++k) {
    if (At(map, k) >= 0)
      At(plan.existing, k) = At(map, k);
    else
      At(plan.copyNo, k) = At(cls, k);
  }
  plan.copySource = firsts;
  return plan;
}

}  // namespace

void TCustomDVInfos::SmartMerge(const TCustomDVInfos& source, int m, TDVIntegerList& mapping) {
  const int n0 = Count();
  std::vector<int> g(static_cast<size_t>(m)), h(static_cast<size_t>(n0));
  for (int k = 0; k < m; ++k) At(g, k) = SourceRef(source.ItemAt(k).GetNextStyleRef(), m);
  for (int t = 0; t < n0; ++t) {
    const int32_t r = ItemAt(t).GetNextStyleRef();
    At(h, t) = r == -1 ? -1 : (r >= 0 && r < n0 ? r : kInvalid);
  }
  // Classes of styles equal besides the reference, targets and sources
  // alike: each style is compared only with the first of each class of its
  // hash, a copy that borrows the style's reference for the comparison.
  std::vector<int> targetClass(h.size(), -1), sourceClass(g.size(), -1);
  std::vector<std::unique_ptr<TCustomDVInfo>> firsts;
  std::unordered_map<size_t, std::vector<int>> classesByHash;
  auto classOf = [&](const TCustomDVInfo& style) {
    std::vector<int>& classes = classesByHash[style.SimpleEqualHash()];
    for (int c : classes) {
      TCustomDVInfo& first = *At(firsts, c);
      first.SetNextStyleRef(style.GetNextStyleRef());
      if (first.IsSimpleEqual(style)) return c;
    }
    auto first = NewItem();
    first->Assign(style);
    classes.push_back(static_cast<int>(firsts.size()));
    firsts.push_back(std::move(first));
    return classes.back();
  };
  for (int t = 0; t < n0; ++t)
    if (At(h, t) != kInvalid) At(targetClass, t) = classOf(ItemAt(t));
  for (int k = 0; k < m; ++k) At(sourceClass, k) = classOf(source.ItemAt(k));
  const TSmartMergePlan plan = PlanSmartMerge(h, targetClass, g, sourceClass, static_cast<int>(firsts.size()));

  for (int s : plan.copySource) {
    auto item = NewItem();
    item->Assign(source.ItemAt(s));
    AppendItem(std::move(item));
  }
  auto targetOf = [&](int k) {
    const size_t i = static_cast<size_t>(k);
    return plan.existing[i] >= 0 ? plan.existing[i] : n0 + plan.copyNo[i];
  };
  auto translate = [&](int32_t ref) {
    const int j = SourceRef(ref, m);
    return j < 0 ? -1 : targetOf(j);
  };
  for (size_t c = 0; c < plan.copySource.size(); ++c) {
    const TCustomDVInfo& s = source.ItemAt(plan.copySource[c]);
    TCustomDVInfo& copy = ItemAt(n0 + static_cast<int>(c));
    copy.BaseStyleNo = translate(s.BaseStyleNo);
    copy.SetNextStyleRef(translate(s.GetNextStyleRef()));
  }
  for (int k = 0; k < m; ++k) mapping.Add(targetOf(k));
}

}  // namespace quillet
