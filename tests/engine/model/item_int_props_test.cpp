// Integer properties of items by name, and the item list's block moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/doc_view_error.h"
#include "engine/model/break_item.h"
#include "engine/model/bullet_item.h"
#include "engine/model/control_item.h"
#include "engine/model/item_list.h"
#include "engine/model/picture_item.h"

namespace quillet {
namespace {

// One row of the parameterised table. make builds a fresh item, prop and value go to
// SetIntPropertyByName, accepted is the setter's expected result, and known is the expected result
// of GetIntPropertyByName. field reads the backing member directly, so the test can check what
// changed without trusting the name-based getter.
struct IntPropCase {
  const char* name;
  std::function<std::unique_ptr<TCustomDVItemInfo>()> make;
  const char* prop;
  int32_t value;
  bool known;  // the class has the property
  // When false, the setter must return false and field must still read the value it had before the
  // call.
  bool accepted;
  // Rows with an unknown name still read some member of the class, only to prove that the refused
  // call left it unchanged.
  std::function<int32_t(const TCustomDVItemInfo&)> field;
};

// Gives gtest the row's name to print for a failing case, in place of a byte dump of the struct.
void PrintTo(const IntPropCase& c, std::ostream* os) { *os << c.name; }

template <class T>
std::function<std::unique_ptr<TCustomDVItemInfo>()> Make() {
  // Each call builds a new item, so no two test instances share an object.
  return [] { return std::make_unique<T>(nullptr); };
}

template <class T, class F>
std::function<int32_t(const TCustomDVItemInfo&)> Field(F f) {
  // The static_cast to T is unchecked; a row's make must build a T or a class derived from it, or
  // the read is undefined behaviour.
  return [f](const TCustomDVItemInfo& item) { return static_cast<int32_t>(f(static_cast<const T&>(item))); };
}

// Each class appears with an accepted value and, where it has one, a refused one (40000 for
// ImageWidth, 7 for VAlign, 0 for LineWidth), plus names the class lacks, for which both setter
// and getter must fail.
const IntPropCase kIntProps[] = {
    {"PictureWidth", Make<TDVGraphicItemInfo>(), "ImageWidth", 40, true, true,
     Field<TDVGraphicItemInfo>([](const auto& o) { return o.ImageWidth; })},
    {"PictureWidthTooLarge", Make<TDVGraphicItemInfo>(), "ImageWidth", 40000, true, false,
     Field<TDVGraphicItemInfo>([](const auto& o) { return o.ImageWidth; })},
    {"PictureVShiftFromRectItem", Make<TDVGraphicItemInfo>(), "VShift", -3, true, true,
     Field<TDVGraphicItemInfo>([](const auto& o) { return o.VShift; })},
    {"PictureVAlign", Make<TDVGraphicItemInfo>(), "VAlign", 1, true, true,
     Field<TDVGraphicItemInfo>([](const auto& o) { return o.VAlign; })},
    {"PictureVAlignOutOfRange", Make<TDVGraphicItemInfo>(), "VAlign", 7, true, false,
     Field<TDVGraphicItemInfo>([](const auto& o) { return o.VAlign; })},
    {"BreakLineWidth", Make<TDVBreakItemInfo>(), "LineWidth", 3, true, true,
     Field<TDVBreakItemInfo>([](const auto& o) { return o.LineWidth; })},
    {"BreakLineWidthZero", Make<TDVBreakItemInfo>(), "LineWidth", 0, true, false,
     Field<TDVBreakItemInfo>([](const auto& o) { return o.LineWidth; })},
    {"BreakHasNoVShift", Make<TDVBreakItemInfo>(), "VShift", 3, false, false,
     Field<TDVBreakItemInfo>([](const auto& o) { return o.LineWidth; })},
    {"HotspotHotImage", Make<TDVHotspotItemInfo>(), "HotImageIndex", 2, true, true,
     Field<TDVHotspotItemInfo>([](const auto& o) { return o.HotImageIndex; })},
    {"HotspotImageFromBullet", Make<TDVHotspotItemInfo>(), "ImageIndex", 4, true, true,
     Field<TDVHotspotItemInfo>([](const auto& o) { return o.ImageIndex; })},
    {"ControlPercentWidth", Make<TDVControlItemInfo>(), "PercentWidth", 50, true, true,
     Field<TDVControlItemInfo>([](const auto& o) { return o.PercentWidth; })},
    {"UnknownName", Make<TDVGraphicItemInfo>(), "Nothing", 1, false, false,
     Field<TDVGraphicItemInfo>([](const auto& o) { return o.ImageWidth; })},
};

class IntPropTest : public testing::TestWithParam<IntPropCase> {};

// Records the member first so that a refused set can be checked as leaving the old value in place,
// not just as returning false.
TEST_P(IntPropTest, SetsAndReadsByName) {
  const IntPropCase& c = GetParam();
  std::unique_ptr<TCustomDVItemInfo> item = c.make();
  const int32_t before = c.field(*item);
  EXPECT_EQ(item->SetIntPropertyByName(c.prop, c.value), c.accepted);
  EXPECT_EQ(c.field(*item), c.accepted ? c.value : before);
  int32_t read = 0;
  // The getter's result depends only on whether the name exists, so it is checked even after a
  // refused set.
  EXPECT_EQ(item->GetIntPropertyByName(c.prop, read), c.known);
  // The out value is compared only after an accepted set; after a refusal it still holds whatever
  // the member had, which the table does not list.
  if (c.accepted) {
    EXPECT_EQ(read, c.value);
  }
}

// The lambda names each instance after its row, so row names must stay unique and use only
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Items, IntPropTest, testing::ValuesIn(kIntProps),
                         [](const testing::TestParamInfo<IntPropCase>& info) { return info.param.name; });

// Starting from a b c d, TakeBlock(1, 2) leaves a d and hands back b and c as text and owned item
// pairs. InsertBlock(2) then puts them after d, giving adbc. The item pointer is the same object
// before and after, so a block move transfers items rather than copying them. Out-of-range calls
// throw EDocViewError and leave the count at 4.
TEST(ItemListBlockTest, TakesAndInsertsRunsInOrder) {
  TDVItemList list;
  for (const char* text : {"a", "b", "c", "d"}) list.Add(text, std::make_unique<TDVTextItemInfo>(nullptr));
  TCustomDVItemInfo* b = list.Item(1);
  TDVItemList::TBlock block = list.TakeBlock(1, 2);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Text(1), "d");
  ASSERT_EQ(block.size(), 2u);
  EXPECT_EQ(block[0].first, "b");
  EXPECT_EQ(block[0].second.get(), b);
  list.InsertBlock(2, std::move(block));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Text(0) + list.Text(1) + list.Text(2) + list.Text(3), "adbc");
  EXPECT_EQ(list.Item(2), b);
  EXPECT_THROW(list.InsertBlock(5, {}), EDocViewError);
  EXPECT_THROW(list.TakeBlock(3, 2), EDocViewError);
  EXPECT_EQ(list.Count(), 4);
}

// An item that stands for one holding controls (a control's or a table).
class THolderItem : public TDVTextItemInfo {
 public:
  using TDVTextItemInfo::TDVTextItemInfo;
  // ItemList counts entries whose item answers true here, which is what ControlHolders reports.
  bool CanHoldControls() const override { return true; }
};

// Edits at both ends of a long list and back, split off and joined again:
// the list reads like a plain vector edited the same way, after every step,
// and keeps count of its items that can hold controls.
TEST(ItemListBlockTest, EditsAnywhereReadLikeAPlainList) {
  // A randomized check: every edit is applied both to the list and to model, a plain vector of
  // texts, and the two are compared after each step.
  TDVItemList list;
  std::vector<std::string> model;
  int fresh = 0;
  // Each text is unique, and every fifth one (h0, h5, h10, ...) starts with 'h' to mark a holder
  // item, so the expected holder count can be read from model alone.
  const auto make = [&] {
    const int n = fresh++;
    return (n % 5 == 0 ? "h" : "") + std::to_string(n);
  };
  // Reads text[0], which is safe because make never returns an empty string.
  const auto item = [](const std::string& text) -> std::unique_ptr<TCustomDVItemInfo> {
    if (text[0] == 'h') return std::make_unique<THolderItem>(nullptr);
    return std::make_unique<TDVTextItemInfo>(nullptr);
  };
  // 300 entries to start with, 60 of them holders.
  for (int i = 0; i < 300; ++i) {
    model.push_back(make());
    list.Add(model.back(), item(model.back()));
  }
  const auto texts = [](const TDVItemList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) {
      out.push_back(l.Text(i));
      // Also catches an entry whose item was taken out and never put back.
      EXPECT_NE(l.Item(i), nullptr);
    }
    return out;
  };
  const auto holders = [&model] {
    return static_cast<int>(std::count_if(model.begin(), model.end(), [](const std::string& t) { return t[0] == 'h'; }));
  };
  uint32_t seed = 777;
  // A linear congruential generator relying on unsigned 32-bit wraparound. The shift drops the low
  // bits, which cycle quickly in this kind of generator. The fixed seed replays the same edits
  // each run, so a reported step number can be reproduced. bound must be positive.
  const auto next = [&seed](int bound) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(bound));
  };
  for (int step = 0; step < 300; ++step) {
    // Taken before the edit; at least 50 at the start of every step because of the refill below,
    // so next(count) always has a positive bound.
    const int count = list.Count();
    switch (next(6)) {
      case 0: {
        // at may equal count, so inserting at the very end is covered too.
        const int at = next(count + 1);
        model.insert(model.begin() + at, make());
        list.Insert(at, model[static_cast<size_t>(at)], item(model[static_cast<size_t>(at)]));
        break;
      }
      case 1: {
        // n is between 1 and 30, clipped so that first + n never passes count.
        const int first = next(count), n = std::min(count - first, 1 + next(30));
        list.Delete(first, n);
        model.erase(model.begin() + first, model.begin() + first + n);
        break;
      }
      case 2: {  // a pasted run, as undone deletions put runs back
        // Runs of up to 120 entries are inserted one at a time into model at at + k, which keeps
        // them in the same order as in the block.
        const int at = next(count + 1), n = 1 + next(120);
        TDVItemList::TBlock block;
        for (int k = 0; k < n; ++k) {
          model.insert(model.begin() + at + k, make());
          block.emplace_back(model[static_cast<size_t>(at + k)], item(model[static_cast<size_t>(at + k)]));
        }
        list.InsertBlock(at, std::move(block));
        break;
      }
      case 3: {  // a run moved elsewhere
        const int first = next(count), n = std::min(count - first, 1 + next(20));
        TDVItemList::TBlock block = list.TakeBlock(first, n);
        std::vector<std::string> moved(model.begin() + first, model.begin() + first + n);
        model.erase(model.begin() + first, model.begin() + first + n);
        // Drawn from the shrunken size, which equals the list's count after TakeBlock, so the run
        // may land anywhere, including back in its old place or at the end.
        const int at = next(static_cast<int>(model.size()) + 1);
        model.insert(model.begin() + at, moved.begin(), moved.end());
        list.InsertBlock(at, std::move(block));
        break;
      }
      case 4: {  // an entry's item taken out and another put in, as replacing an item does
        const int at = next(count);
        std::string& text = model[static_cast<size_t>(at)];
        // Between TakeItem and PutItem the entry has no item, and the holder count has to drop and
        // rise with them.
        list.TakeItem(at);
        // Toggling the prefix flips holder status either way: h5 becomes 5, 7 becomes h7. text
        // refers into model, so model is updated here as well.
        text = text[0] == 'h' ? text.substr(1) : "h" + text;
        list.PutItem(at, item(text));
        list.MutableText(at) = text;
        break;
      }
      default: {  // the tail handed over and joined back
        // at may equal count, which hands over an empty tail.
        const int at = next(count + 1);
        TDVItemList tail = list.TakeFrom(at);
        EXPECT_EQ(list.Count() + tail.Count(), count);
        // A fresh entry goes between the two halves, so the joined list differs from the one
        // before the split, and Append is checked on a list that holds more than the original
        // head.
        const std::string& joint = *model.insert(model.begin() + at, make());
        list.Insert(list.Count(), joint, item(joint));
        list.Append(std::move(tail));
        // The moved-from tail must be left empty.
        EXPECT_TRUE(tail.Empty());
        break;
      }
    }
    ASSERT_EQ(texts(list), model) << "step " << step;
    // Holder counting must survive inserts, deletes, block moves, item swaps, splits and joins.
    ASSERT_EQ(list.ControlHolders(), holders()) << "step " << step;
    // Refills with 100 entries whenever the list falls below 50, so deletes and moves keep having
    // room to work.
    if (list.Count() < 50)
      for (int k = 0; k < 100; ++k) {
        model.push_back(make());
        list.Add(model.back(), item(model.back()));
      }
  }
  // The last item is found at the last index, so IndexOf and Last agree after all the edits.
  EXPECT_EQ(list.IndexOf(list.Last()), list.Count() - 1);
  list.Clear();
  // Clearing must also reset the holder count.
  EXPECT_EQ(list.ControlHolders(), 0);
}

}  // namespace
}  // namespace quillet
