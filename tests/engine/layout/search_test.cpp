// Text search: directions, case, whole words, double-byte and Unicode text,
// and the documents inside items.
#include <gtest/gtest.h>

#include <optional>

#include "layout_test_data.h"
#include "platform/core/code_page.h"

namespace quillet::test {
namespace {

// A selection in item terms: the anchor, then the moving end (the caret).
struct Sel {
  // Item index of the anchor. Offsets are 1-based positions before a character, so in "a cat" the
  // match "cat" is Sel{0, 3, 0, 6}: it starts before the 'c' at 3 and ends after the 't', at 6.
  int startItem;
  int32_t startOffs;
  int endItem;
  int32_t endOffs;
  friend bool operator==(const Sel&, const Sel&) = default;
};

// Lets gtest print a Sel in failure messages as "item:offs-item:offs", anchor first.
std::ostream& operator<<(std::ostream& os, const Sel& s) {
  return os << s.startItem << ":" << s.startOffs << "-" << s.endItem << ":" << s.endOffs;
}

// StoreSelBounds takes both item numbers before both offsets, an order unlike Sel's fields. Sel
// starts zeroed so every field is defined even before the call.
Sel Selection(const TCustomDVFormattedData& d) {
  Sel s{};
  d.StoreSelBounds(s.startItem, s.endItem, s.startOffs, s.endOffs, false);
  return s;
}

// Sets a starting selection before a search. The argument order matches StoreSelBounds, so a Sel
// read by Selection can be restored unchanged.
void Select(TCustomDVFormattedData& d, const Sel& s) {
  d.RestoreSelBounds(s.startItem, s.endItem, s.startOffs, s.endOffs);
}

// One item of a test document. By default it is 8-bit text that starts its own paragraph.
struct Item {
  std::string text;  // 8-bit in code page 936, or UTF-8 for a Unicode item
  bool unicode = false;
  bool joined = false;   // in the paragraph of the item before
  bool picture = false;  // a picture in that paragraph instead of text
};

// GBK: U+4E2D 中 is D6 D0; U+4E64 乤 is 81 61, its trail byte an "a".
const std::string kZhong = "\xD6\xD0", kTrailA = "\x81\x61";

// One row of the table-driven test. A search runs from the selection in before and is checked
// against found. If before is empty, nothing is selected first. In that case a downward search
// starts at the document's start and an upward one at its end, as the first and third rows show.
struct Case {
  const char* what;
  std::vector<Item> items;
  std::optional<Sel> before;
  bool down, matchCase, wholeWord;
  std::u16string pattern;      // searched as UTF-16 ...
  std::string ansiPattern;     // ... or, when set, as 8-bit text
  std::optional<Sel> found;    // nothing: not found, the selection stays
};

// Each row names its case in what, so a failure message points at the row.
TEST(SearchText, FindsAndSelectsInTheDirection) {
  const std::vector<Case> cases = {
      {"down from the top", {{"a cat"}, {"cat"}}, {}, true, false, false, u"cat", {}, Sel{0, 3, 0, 6}},
      {"down again moves past the match", {{"a cat"}, {"cat"}}, Sel{0, 3, 0, 6}, true, false, false, u"cat", {},
       Sel{1, 1, 1, 4}},
      {"up from the bottom selects backwards", {{"a cat"}, {"cat"}}, {}, false, false, false, u"cat", {},
       Sel{1, 4, 1, 1}},
      {"up again moves before the match", {{"a cat"}, {"cat"}}, Sel{1, 4, 1, 1}, false, false, false, u"cat", {},
       Sel{0, 6, 0, 3}},
      {"up from the caret inside an item", {{"cat cat cat"}}, Sel{0, 1, 0, 8}, false, false, false, u"cat", {},
       Sel{0, 8, 0, 5}},
      {"nothing further down", {{"a cat"}, {"dog"}}, Sel{0, 3, 0, 6}, true, false, false, u"cat", {}, {}},
      {"case ignored", {{"Cat cat"}}, {}, true, false, false, u"cAT", {}, Sel{0, 1, 0, 4}},
      {"case matched", {{"Cat cat"}}, {}, true, true, false, u"cat", {}, Sel{0, 5, 0, 8}},
      {"whole word skips longer words", {{"scat cats cat."}}, {}, true, false, true, u"cat", {}, Sel{0, 11, 0, 14}},
      {"whole word up", {{"cat. scat cats"}}, {}, false, false, true, u"cat", {}, Sel{0, 4, 0, 1}},
      {"part of a word without whole word", {{"scat cats cat."}}, {}, true, false, false, u"cat", {},
       Sel{0, 2, 0, 5}},
      // The caret after "foo": "bar" goes on the same word, it is no word start.
      {"whole word counts the text before the caret", {{"foobar bar"}}, Sel{0, 1, 0, 4}, true, false, true,
       u"bar", {}, Sel{0, 8, 0, 11}},
      {"whole word counts the text after the caret", {{"foo foobar"}}, Sel{0, 11, 0, 8}, false, false, true,
       u"foo", {}, Sel{0, 4, 0, 1}},
      {"matches do not overlap", {{"aaa"}}, {}, false, false, false, u"aa", {}, Sel{0, 3, 0, 1}},
      {"across items", {{"abc"}, {"no"}, {"xcat"}}, Sel{0, 1, 0, 2}, true, false, false, u"cat", {},
       Sel{2, 2, 2, 5}},
      // Searched byte by byte, "a" would be found in the trail byte at 2.
      {"never inside a double-byte character", {{kTrailA + "xa"}}, {}, true, true, false, u"a", {},
       Sel{0, 4, 0, 5}},
      {"case folding leaves trail bytes alone", {{"\x81\x41"}}, {}, true, false, false, u"a", {}, {}},
      {"up past a double-byte character", {{"a" + kTrailA}}, {}, false, false, false, u"A", {}, Sel{0, 2, 0, 1}},
      {"a double-byte pattern in 8-bit text", {{"x" + kTrailA + kZhong}}, {}, true, true, false, {}, kZhong,
       Sel{0, 4, 0, 6}},
      {"an 8-bit pattern in a Unicode item", {{"a中", true}}, {}, true, true, false, {}, kZhong, Sel{0, 2, 0, 3}},
      {"a character no code page holds", {{"xกy", true}}, {}, true, true, false, u"กy", {}, Sel{0, 2, 0, 4}},
      // Narrowed to the code page, the Thai letter would be "?" too.
      {"a question mark is only itself", {{"ก?", true}}, {}, true, true, false, {}, "?", Sel{0, 2, 0, 3}},
      {"Unicode case folding", {{"xαβ", true}}, {}, true, false, false, u"ΑΒ", {}, Sel{0, 2, 0, 4}},
      {"a surrogate pair stays whole", {{"😀x", true}}, {}, true, true, false, u"\xDE00", {}, {}},
      {"an empty pattern", {{"abc"}}, {}, true, false, false, u"", {}, {}},
      // A paragraph's text items read as one text: a match crosses from
      // item to item, never out of the paragraph, past an object or into
      // a double-byte character.
      {"across two items", {{Utf8ToAnsi("写出初稿")}, {.text = "abc", .joined = true}}, {}, true, false, false, u"稿ab", {},
       Sel{0, 7, 1, 3}},
      {"across two items, up", {{Utf8ToAnsi("写出初稿")}, {.text = "abc", .joined = true}}, {}, false, false, false, u"稿ab", {},
       Sel{1, 3, 0, 7}},
      {"8-bit into Unicode", {{Utf8ToAnsi("混合")}, {.text = "The end", .unicode = true, .joined = true}}, {}, true, false,
       false, u"合Th", {}, Sel{0, 3, 1, 3}},
      {"Unicode into 8-bit", {{"Sand ", true}, {.text = Utf8ToAnsi("混合"), .joined = true}}, {}, true, false, false, u"d 混", {},
       Sel{0, 4, 1, 3}},
      {"an 8-bit pattern across items", {{"x" + kZhong}, {.text = "文", .unicode = true, .joined = true}}, {}, true, true,
       false, {}, "\xD6\xD0\xCE\xC4", Sel{0, 2, 1, 2}},
      {"over three items", {{"ab"}, {.text = "c", .joined = true}, {.text = "de", .joined = true}}, {}, true, false,
       false, u"bcd", {}, Sel{0, 2, 2, 2}},
      {"ending at an item's end stays in it", {{"xab"}, {.text = "cd", .joined = true}}, {}, true, false, false,
       u"ab", {}, Sel{0, 2, 0, 4}},
      {"starting at an item's start", {{"xab"}, {.text = "cd", .joined = true}}, {}, true, false, false, u"cd", {},
       Sel{1, 1, 1, 3}},
      {"down again past a match over items", {{"xa"}, {.text = "bxa", .joined = true}, {.text = "b", .joined = true}},
       Sel{0, 2, 1, 2}, true, false, false, u"ab", {}, Sel{1, 3, 2, 2}},
      {"up again before a match over items", {{"xa"}, {.text = "bxa", .joined = true}, {.text = "b", .joined = true}},
       Sel{2, 2, 1, 3}, false, false, false, u"ab", {}, Sel{1, 2, 0, 2}},
      {"up from the caret inside the run", {{"ab"}, {.text = "ab", .joined = true}}, Sel{1, 2, 1, 1}, false, false,
       false, u"ab", {}, Sel{0, 3, 0, 1}},
      {"never over a paragraph's end", {{"ab"}, {"cd"}}, {}, true, false, false, u"bc", {}, {}},
      {"never over a picture", {{"ab"}, {.text = "", .joined = true, .picture = true}, {.text = "cd", .joined = true}}, {}, true,
       false, false, u"bc", {}, {}},
      {"never into a trail byte", {{kTrailA}, {.text = "b", .joined = true}}, {}, true, true, false, u"ab", {}, {}},
      {"whole word over items", {{"a ca"}, {.text = "t.", .joined = true}}, {}, true, false, true, u"cat", {},
       Sel{0, 3, 1, 2}},
      {"whole word sees the next item", {{"cat"}, {.text = "s", .joined = true}}, {}, true, false, true, u"cat", {},
       {}},
      {"whole word sees the item before", {{"s"}, {.text = "cat", .joined = true}}, {}, false, false, true, u"cat",
       {}, {}},
      {"case matched over items", {{"Ca"}, {.text = "T", .joined = true}}, {}, true, true, false, u"CaT", {},
       Sel{0, 1, 1, 2}},
      {"case differs over items", {{"Ca"}, {.text = "T", .joined = true}}, {}, true, true, false, u"cat", {}, {}},
      {"case ignored over items", {{"Ca"}, {.text = "T", .joined = true}}, {}, false, false, false, u"cAt", {},
       Sel{1, 2, 0, 1}},
  };
  // A fresh LayoutData for each row keeps selections and formatting from carrying over between
  // cases.
  for (const Case& c : cases) {
    LayoutData d;
    for (const Item& item : c.items) {
      // Paragraph number -1 continues the previous item's paragraph, which is how a match can
      // cross items. Number 0 starts a new paragraph with the first style.
      const int32_t para = item.joined ? -1 : 0;
      // A picture joined to the paragraph splits the run of text items. A pattern that spans it
      // must not be found.
      if (item.picture) {
        auto picture = std::make_unique<TestRect>(&d);
        picture->ParaNo = para;
        d.AddItem("", std::move(picture));
      } else if (item.unicode) {
        // Unicode items are converted from UTF-8 to UTF-16 and stored with kUnicodeStyle. 8-bit
        // items keep their bytes and use text style 0.
        d.AddNL(LayoutData::U(Utf8ToUtf16(item.text)), kUnicodeStyle, para);
      } else {
        d.AddNL(item.text, 0, para);
      }
    }
    d.Format();
    // Without a before selection, the search starts from the default position for its direction.
    if (c.before) Select(d, *c.before);
    // An empty ansiPattern selects the UTF-16 search. So a row with an empty u"" pattern and no
    // ansiPattern tests SearchTextW with an empty pattern.
    const bool found = c.ansiPattern.empty() ? d.SearchTextW(c.down, c.matchCase, c.pattern, c.wholeWord)
                                             : d.SearchText(c.down, c.matchCase, c.ansiPattern, c.wholeWord);
    // The return value must agree with whether the row expects a match.
    EXPECT_EQ(found, c.found.has_value()) << c.what;
    if (c.found) {
      EXPECT_EQ(Selection(d), *c.found) << c.what;
    } else if (c.before) {
      EXPECT_EQ(Selection(d), *c.before) << c.what;
    }
  }
}

// 20 paragraphs in a 40-pixel view. The match in item 15 must end up inside the scrolled window,
// and the selection must be announced.
TEST(SearchText, ScrollsTheMatchIntoViewAndReportsTheSelection) {
  // Counts DoSelect calls, so the test can check that a successful search notifies exactly once.
  struct Root : LayoutData {
    int selects = 0;
    void DoSelect() override { ++selects; }
  } d;
  d.clientHeight = 40;
  for (int i = 0; i < 20; ++i) d.AddNL(i == 15 ? "needle" : "hay", 0, 0);
  d.Format();
  // "needle" has 6 characters, so the selection runs from offset 1 to 7 within item 15.
  ASSERT_TRUE(d.SearchText(true, false, "needle", false));
  EXPECT_EQ(Selection(d), (Sel{15, 1, 15, 7}));
  int32_t left, top;
  ASSERT_TRUE(d.GetItemCoords(15, left, top));
  // Together with the next check, this requires vOffs <= top < vOffs + clientHeight, so the top of
  // item 15 is visible.
  EXPECT_LE(d.vOffs, top);
  EXPECT_GT(d.vOffs + d.clientHeight, top);
  EXPECT_EQ(d.selects, 1);
}

// An item that holds documents, like a table holds its cells: it hands them
// out in order and remembers the chosen one.
struct CellPlace : TDVStoreSubDVData {
  // A cursor into the cell list. GetSubDVData hands it out and later reads it back for dvdNext and
  // dvdPrev.
  explicit CellPlace(int i) : index(i) {}
  int index;
};

// A full-line item holding several documents. The search reaches them only through GetSubDVData
// and ChooseSubDVData.
class CellsItem : public TestFullLine {
 public:
  using TestFullLine::TestFullLine;
  // Each cell is a separately formatted LayoutData owned by the item.
  std::vector<std::unique_ptr<LayoutData>> cells;
  // Index of the cell holding the search's selection, or -1 when none is chosen.
  int chosen = -1;

  // Maps a position request to a cell index. dvdNext and dvdPrev step from the index in store and
  // need a CellPlace there; otherwise they return null. An index outside the cells returns null
  // and leaves store as it was. For example, with three cells and store at 2, dvdNext asks for 3
  // and gets null, which ends the walk. On success store is replaced by a place for the new cell.
  TCustomDVData* GetSubDVData(std::unique_ptr<TDVStoreSubDVData>& store, TDVSubDVDataPos position) const override {
    const auto* place = dynamic_cast<const CellPlace*>(store.get());
    int i = -1;
    switch (position) {
      case dvdFirst: i = 0; break;
      case dvdLast: i = static_cast<int>(cells.size()) - 1; break;
      case dvdChosenUp:
      case dvdChosenDown: i = chosen; break;
      case dvdNext: i = place ? place->index + 1 : -1; break;
      case dvdPrev: i = place ? place->index - 1 : -1; break;
    }
    if (i < 0 || i >= static_cast<int>(cells.size())) return nullptr;
    store = std::make_unique<CellPlace>(i);
    return cells[static_cast<size_t>(i)].get();
  }
  // Expects a store made by GetSubDVData. Moving to a different cell first deselects the old one,
  // so at most one cell holds a selection.
  void ChooseSubDVData(const TDVStoreSubDVData* store) override {
    const int i = static_cast<const CellPlace*>(store)->index;
    if (chosen >= 0 && chosen != i) Release();
    chosen = i;
  }
  // Needs chosen >= 0, because it indexes cells with it. It clears that cell's selection and marks
  // no cell as chosen.
  void Release() {
    cells[static_cast<size_t>(chosen)]->Deselect(nullptr, false);
    chosen = -1;
  }
};

// Shows the table to the search as the chosen item only while one of its cells is chosen.
// Unassigning releases that cell.
class TableRoot : public LayoutData {
 public:
  CellsItem* table = nullptr;
  TCustomDVItemInfo* GetChosenItem() const override { return table && table->chosen >= 0 ? table : nullptr; }
  TCustomDVData* GetChosenDVData() const override {
    return GetChosenItem() ? table->cells[static_cast<size_t>(table->chosen)].get() : nullptr;
  }
  void UnassignChosenDVData(TCustomDVData*) override {
    if (GetChosenItem()) table->Release();
  }
};

// Where a search left its selection: "root item:from-to" or "cell n:from-to".
std::string Where(const TableRoot& root) {
  // Only the offsets are printed. A hit in a cell or the root is one item, so the end item is left
  // out.
  auto text = [](const char* prefix, int no, const Sel& s) {
    return prefix + std::to_string(no) + ":" + std::to_string(s.startOffs) + "-" + std::to_string(s.endOffs);
  };
  // A chosen cell while the root also has a selection start gives "both". No expected list
  // contains it, so a selection held in two places fails the test.
  if (root.table->chosen >= 0) {
    const Sel s = Selection(*root.table->cells[static_cast<size_t>(root.table->chosen)]);
    if (root.FSelStartNo >= 0) return "both";
    return text("cell ", root.table->chosen, s);
  }
  // The offsets keep anchor-then-caret order, so an upward match reads as "4-1".
  return text("root ", Selection(root).startItem, Selection(root));
}

class TableSearch : public testing::Test {
 protected:
  // cellTexts go into a table item at tableAt among the root's texts.
  void Build(const std::vector<std::string>& rootTexts, size_t tableAt, const std::vector<std::string>& cellTexts) {
    // Runs one step past rootTexts, so the table goes before rootTexts[tableAt] or, when tableAt
    // equals the count, after the last text.
    for (size_t i = 0; i <= rootTexts.size(); ++i) {
      if (i == tableAt) {
        auto table = std::make_unique<CellsItem>(&root, 100, 20);
        for (const std::string& t : cellTexts) {
          auto cell = std::make_unique<LayoutData>();
          cell->AddNL(t, 0, 0);
          // Each cell is formatted on its own before it is added, and the root is formatted after
          // all items are in.
          cell->Format();
          table->cells.push_back(std::move(cell));
        }
        // The raw pointer is kept before AddItem takes ownership of the table, so the root can
        // reach its cells later.
        root.table = table.get();
        root.AddItem("", std::move(table));
      }
      if (i < rootTexts.size()) root.AddNL(rootTexts[i], 0, 0);
    }
    root.Format();
  }
  // Searches until nothing is found, listing where each hit was.
  std::vector<std::string> All(bool down) {
    std::vector<std::string> hits;
    while (hits.size() < 20 && root.SearchText(down, false, "cat", false)) hits.push_back(Where(root));
    return hits;
  }
  TableRoot root;
};

TEST_F(TableSearch, GoesThroughTheCellsInBothDirections) {
  // Root items are "cat before" at 0, the table at 1 and "cat after" at 2. Cell 0 holds no match,
  // and cell 2 holds two, at 1-4 and 5-8.
  Build({"cat before", "cat after"}, 1, {"no", "a cat", "cat cat"});
  EXPECT_EQ(All(true), (std::vector<std::string>{"root 0:1-4", "cell 1:3-6", "cell 2:1-4", "cell 2:5-8",
                                                  "root 2:1-4"}));
  // Clearing the root's selection lets the upward pass start from the document's end.
  root.Deselect(nullptr, false);
  // Going up, the matches come in reverse order, and each one is selected caret-first.
  EXPECT_EQ(All(false), (std::vector<std::string>{"root 2:4-1", "cell 2:8-5", "cell 2:4-1", "cell 1:6-3",
                                                   "root 0:4-1"}));
}

TEST_F(TableSearch, ATableAtTheTopIsSearchedFromTheStart) {
  // With the table as item 0, a downward search from the start enters the cells before the root's
  // own text at item 1.
  Build({"cat after"}, 0, {"x", "cat"});
  EXPECT_EQ(All(true), (std::vector<std::string>{"cell 1:1-4", "root 1:1-4"}));
}

}  // namespace
}  // namespace quillet::test
