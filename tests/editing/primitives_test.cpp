// Every primitive through Undo and Redo, and with undo switched off.
#include <gtest/gtest.h>

#include "edit_test_util.h"
#include "editing/undo/undo_records.h"
#include "engine/model/item_registry.h"
#include "engine/model/picture_item.h"
#include "platform/gfx/graphic.h"

namespace quillet::test {
namespace {

// A text item; paraNo -1 continues the paragraph.
std::unique_ptr<TCustomDVItemInfo> Text(TDVEditDVData& data, int32_t styleNo, int32_t paraNo) {
  // Builds a text item in the given style. A negative paraNo calls SetSameAsPrev(true), so the
  // item continues the previous paragraph and its ParaNo is left unset.
  auto item = DocViewTextItemClass(&data);
  item->StyleNo = styleNo;
  if (paraNo < 0)
    item->SetSameAsPrev(true);
  else
    item->ParaNo = paraNo;
  // The item's dvioUnicode option follows the Unicode flag of its text style, so an item built in
  // a Unicode style carries the option and others do not.
  if (data.GetDVStyle()->TextStyles()[styleNo].Unicode) item->ItemOptions |= dvioUnicode;
  return item;
}

// With hot set, the item is a TDVHotGraphicItemInfo with style dvsHotPicture; otherwise it is a
// plain graphic item with dvsPicture. Picture(d, 30, 10, true) in ModifyItem gives the 30x10
// picture that the expected text prints as pic:30x10.
std::unique_ptr<TCustomDVItemInfo> Picture(TDVEditDVData& data, int32_t w, int32_t h, bool hot = false) {
  std::unique_ptr<TDVGraphicItemInfo> item;
  if (hot)
    item = std::make_unique<TDVHotGraphicItemInfo>(&data);
  else
    item = std::make_unique<TDVGraphicItemInfo>(&data);
  item->Image = std::make_unique<TBitmap>(w, h);
  item->StyleNo = hot ? dvsHotPicture : dvsPicture;
  return item;
}

// A checkpoint that carries only a name; AddCP and AddTrailingCP show it in the document text as
// #x and #end.
std::unique_ptr<TDVCPInfo> Checkpoint(const std::string& name) {
  auto cp = std::make_unique<TDVCPInfo>();
  cp->Name = name;
  return cp;
}

// One primitive under test: the fixture is loaded, call runs inside Edit with first, last and
// added, and the document must then print as expected. For example, DeleteItems touches items 1 to
// 2 and removes two items, so added is -2.
struct PrimitiveCase {
  const char* name;
  const char* fixture;
  // The items the change touches (before it) and the items it adds.
  int first, last, added;
  // Runs the primitive on the loaded data. It is run once per test, in both the undo and the
  // no-undo test.
  std::function<void(TDVEditDVData&)> call;
  const char* expected;
  // Items destroyed at once when undo is off.
  int destroyedWithoutUndo = 0;
};

// A single shared out-argument for every case; the tests never read its value.
bool unusedFull;  // the primitives' out-argument, not looked at here

const PrimitiveCase kPrimitives[] = {
    {"InsertItemSplitsParagraph", R"(P0 0"ab" 0"cd")", 1, 1, 1,
     [](TDVEditDVData& d) { d.Do_InsertItem(1, ItemText("x", false), Text(d, kGbk, kIndentPara), false, unusedFull); },
     R"(P0 0"ab" P1 0"x" 0"cd")"},
    {"InsertItemsBlock", R"(P0 0"a" P1 0"b")", 1, 1, 2,
     [](TDVEditDVData& d) {
       // Because the block is given last item first, "中" (paraNo -1) ends up after "c" and
       // continues its paragraph, as the expected string shows.
       TDVEditDVData::TItemBlock list;  // last first
       list.emplace_back(ItemText("中", true), Text(d, kUni, -1));
       list.emplace_back(ItemText("c", false), Text(d, kGbk, kPlainPara));
       d.Do_InsertItems(1, std::move(list), false, unusedFull);
     },
     R"(P0 0"a" P0 0"c" 1"中" P1 0"b")"},
    {"InsertItemsIntoParagraph", R"(P0 0"a" P1 0"b" 0"e")", 2, 2, 1,
     [](TDVEditDVData& d) {
       TDVEditDVData::TItemBlock list;
       list.emplace_back(ItemText("c", false), Text(d, kGbk, kPlainPara));
       // The single item has its own paraNo and goes in before "e", so "e" becomes part of the new
       // item's paragraph and no longer follows "b".
       d.Do_InsertItems(2, std::move(list), false, unusedFull);
     },
     R"(P0 0"a" P1 0"b" P0 0"c" 0"e")"},
    {"DeleteItem", R"(P0 0"a" 0"b" 0"c")", 1, 1, -1, [](TDVEditDVData& d) { d.Do_DeleteItem(1, unusedFull); },
     R"(P0 0"a" 0"c")", 1},
    {"DeleteItemWithCheckpoint", R"(P0 0"a" #k 0"b")", 1, 1, -1, [](TDVEditDVData& d) { d.Do_DeleteItem(1, unusedFull); },
     R"(P0 0"a")", 1},
    {"DeleteItems", R"(P0 0"a" #cp 0"b" 0"c" P1 0"d")", 1, 2, -2,
     [](TDVEditDVData& d) { d.Do_DeleteItems(1, 2, unusedFull); }, R"(P0 0"a" P1 0"d")", 2},
    {"DeleteItemsPicture", R"(P0 0"a" pic:20x10 P1 0"d")", 1, 1, -1,
     [](TDVEditDVData& d) { d.Do_DeleteItems(1, 1, unusedFull); }, R"(P0 0"a" P1 0"d")", 1},
    {"DeleteSubstring", R"(P0 0"hello")", 0, 0, 0, [](TDVEditDVData& d) { d.Do_DeleteSubstring(0, 2, 3); },
     R"(P0 0"ho")"},
    {"DeleteSubstringToEnd", R"(P0 1"中文字")", 0, 0, 0, [](TDVEditDVData& d) { d.Do_DeleteSubstring(0, 2, -1); },
     R"(P0 1"中")"},
    {"DeleteSubstringDoubleByte", R"(P0 0"中文")", 0, 0, 0, [](TDVEditDVData& d) { d.Do_DeleteSubstring(0, 3, 2); },
     R"(P0 0"中")"},
    {"InsertSubstring", R"(P0 1"ab")", 0, 0, 0,
     [](TDVEditDVData& d) { d.Do_InsertSubstring(0, 2, ItemText("中", true)); }, R"(P0 1"a中b")"},
    {"ChangeText", R"(P0 0"old" 0"x")", 0, 0, 0, [](TDVEditDVData& d) { d.Do_ChangeText(0, "new"); },
     R"(P0 0"new" 0"x")"},
    {"ModifyItem", R"(P0 0"a" #k @3 pic:20x10)", 1, 1, 0,
     [](TDVEditDVData& d) { d.Do_ModifyItem(1, "hot", Picture(d, 30, 10, true)); },
     R"(P0 0"a" #k @3 pic:30x10)", 1},
    {"ReplaceItem", R"(P0 0"a" pic:20x10)", 1, 1, 0,
     [](TDVEditDVData& d) { d.Do_ReplaceItem(1, Picture(d, 40, 5)); }, R"(P0 0"a" pic:40x5)", 1},
    {"Para", R"(P0 0"a" 0"b" P0 0"c")", 0, 2, 0,
     [](TDVEditDVData& d) { d.Do_Para(0, 2, unusedFull, kIndentPara); }, R"(P1 0"a" 0"b" P1 0"c")"},
    {"ParaKeepsProtected", R"(P2 0"a" P0 0"b")", 0, 1, 0,
     [](TDVEditDVData& d) { d.Do_Para(0, 1, unusedFull, kIndentPara); }, R"(P2 0"a" P1 0"b")"},
    {"ParaList", R"(P0 0"a" P1 0"b")", 0, 1, 0,
     [](TDVEditDVData& d) { d.Do_ParaList(0, {kProtectedPara, kProtectedPara}, unusedFull); }, R"(P2 0"a" P2 0"b")"},
    {"StyleNo", R"(P0 0"ab")", 0, 0, 0, [](TDVEditDVData& d) { d.Do_StyleNo(0, kProtected); }, R"(P0 2"ab")"},
    {"NewLineStartsParagraph", R"(P0 0"a" 0"b" / 0"c")", 1, 2, 0,
     [](TDVEditDVData& d) { d.Do_NewLine(1, false, unusedFull, kIndentPara); }, R"(P0 0"a" P1 0"b" / 0"c")"},
    {"NewLineJoins", R"(P0 0"a" P1 ^ 0"b" / 0"c")", 0, 2, 0,
     [](TDVEditDVData& d) { d.Do_NewLine(1, true, unusedFull, -1); }, R"(P0 0"a" 0"b" / 0"c")"},
    {"NewLineJoinsLine", R"(P0 0"a" / 0"b")", 0, 1, 0, [](TDVEditDVData& d) { d.Do_NewLine(1, true, unusedFull, -1); },
     R"(P0 0"a" 0"b")"},
    {"BR", R"(P0 0"a" P0 0"b")", 0, 1, 0, [](TDVEditDVData& d) { d.Do_BR(1, true, unusedFull); }, R"(P0 0"a" / 0"b")"},
    {"BRCleared", R"(P0 0"a" / 0"b")", 0, 1, 0, [](TDVEditDVData& d) { d.Do_BR(1, false, unusedFull); },
     R"(P0 0"a" P0 0"b")"},
    {"PageBreak", R"(P0 0"a" P0 0"b")", 1, 1, 0, [](TDVEditDVData& d) { d.Do_PageBreak(1, true); },
     R"(P0 0"a" P0 ^ 0"b")"},
    {"PageBreakOnLine", R"(P0 0"a" / 0"b")", 1, 1, 0, [](TDVEditDVData& d) { d.Do_PageBreak(1, true); },
     R"(P0 0"a" P0 ^ 0"b")"},
    {"ExtraIntProperty", R"(P0 pic:20x10)", 0, 0, 0,
     [](TDVEditDVData& d) { d.Do_ExtraIntProperty(0, dvepVShift, 5); }, R"(P0 pic:20x10)"},
    {"Tag", R"(P0 0"a")", 0, 0, 0, [](TDVEditDVData& d) { d.Do_Tag(0, TDVTag{7, {}}, false); },
     R"(P0 @7 0"a")"},
    {"AddCP", R"(P0 0"a" 0"b")", 1, 1, 0, [](TDVEditDVData& d) { d.Do_AddCP(1, Checkpoint("x")); },
     R"(P0 0"a" #x 0"b")"},
    {"AddTrailingCP", R"(P0 0"a")", 0, 0, 0, [](TDVEditDVData& d) { d.Do_AddCP(-1, Checkpoint("end")); },
     R"(P0 0"a" #end)"},
    {"DeleteCP", R"(P0 0"a" #x 0"b")", 1, 1, 0, [](TDVEditDVData& d) { d.Do_DeleteCP(1); }, R"(P0 0"a" 0"b")"},
    {"DeleteTrailingCP", R"(P0 0"a" #end)", 0, 0, 0, [](TDVEditDVData& d) { d.Do_DeleteCP(-1); }, R"(P0 0"a")"},
    {"Concate", R"(P0 0"ab" 0"cd")", 0, 1, -1, [](TDVEditDVData& d) { d.Do_Concate(0); }, R"(P0 0"abcd")", 1},
    {"ModifyItemIntProperty", R"(P0 pic:20x10)", 0, 0, 0,
     [](TDVEditDVData& d) {
       // The expected text matches the fixture because the printed picture size does not change.
       // The case therefore rests on the undo round trip and the drawing check, not on the
       // document text.
       d.Do_ModifyItemIntProperty(0, nullptr, "ImageWidth", 40, std::make_unique<TDVUndoModifyItemIntProperty>());
     },
     R"(P0 pic:20x10)"},
    {"ModifyItemIntProperties", R"(P0 pic:20x10)", 0, 0, 0,
     [](TDVEditDVData& d) {
       d.Do_ModifyItemIntProperties(0, nullptr, {"ImageWidth=40", "VShift=3", "ImageHeight=10", "Nothing=1"},
                                    std::make_unique<TDVUndoModifyItemIntProperties>());
     },
     R"(P0 pic:20x10)"},
    {"ItemModifyBracket", R"(P0 0"a" pic:20x10)", 1, 1, 0,
     [](TDVEditDVData& d) {
       // The true and false terminators bracket both property changes on item 1, so they are made
       // as one change. The document still prints as the fixture.
       d.Do_ItemModifyTerminator(1, true);
       d.Do_ModifyItemIntProperty(1, nullptr, "ImageHeight", 80, std::make_unique<TDVUndoModifyItemIntProperty>());
       d.Do_ModifyItemIntProperty(1, nullptr, "ImageWidth", 900, std::make_unique<TDVUndoModifyItemIntProperty>());
       d.Do_ItemModifyTerminator(1, false);
     },
     R"(P0 0"a" pic:20x10)"},
};

// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveTest : public EditTest, public testing::WithParamInterface<PrimitiveCase> {};

// Confirms that Doc() reproduces the fixture before editing, so a failure later points at the
// primitive, not at Load.
TEST_P(PrimitiveTest, UndoAndRedoGiveBackTheBytes) {
  const PrimitiveCase& c = GetParam();
  Load(c.fixture);
  ASSERT_EQ(Doc(), c.fixture);
  // The edit is passed as a lambda, and the helper must report true. The document is then compared
  // with expected, so after the round trip it must read as the edited version.
  EXPECT_TRUE(UndoRedoRoundTrip(Data(), [&] {
    Edit(Data(), dvutMiscTyping, c.first, c.last, c.added, [&] { c.call(Data()); });
  }));
  EXPECT_EQ(Doc(), c.expected);
  // After the edit and the round trip, the drawn state must still pass DrawingIsFresh.
  EXPECT_TRUE(DrawingIsFresh(Data()));
}

// With the undo limit at 0, the same primitive must still give the expected document. Items it
// removes are destroyed at once, and both undo lists stay empty.
TEST_P(PrimitiveTest, WithoutUndoChangesAndRecordsNothing) {
  const PrimitiveCase& c = GetParam();
  Load(c.fixture);
  editor->SetUndoLimit(0);
  int destroyed = 0;
  // Adds one for each dviaDestroying action, so the count can be compared with
  // destroyedWithoutUndo.
  editor->OnItemAction = [&](TCustomDocView&, TDVItemAction action, TCustomDVItemInfo*, std::string&,
                             TCustomDVData*) { destroyed += action == dviaDestroying; };
  Edit(Data(), dvutMiscTyping, c.first, c.last, c.added, [&] {
    // No undo list is expected while undo is off, checked inside the edit where a primitive would
    // record into it.
    EXPECT_EQ(Data().GetUndoList(), nullptr);
    c.call(Data());
  });
  EXPECT_EQ(Doc(), c.expected);
  // Examples of the expected count: DeleteItems destroys 2 items, while ModifyItem, ReplaceItem
  // and Concate each destroy 1. Cases that change an item in place leave the count at 0.
  EXPECT_EQ(destroyed, c.destroyedWithoutUndo);
  EXPECT_EQ(Data().UndoList->Count(), 0);
  EXPECT_EQ(Data().RedoList->Count(), 0);
  EXPECT_TRUE(DrawingIsFresh(Data()));
  // The handler captures the local counter by reference, so it is cleared before the counter goes
  // out of scope.
  editor->OnItemAction = nullptr;
}

// Each generated test takes its case name. gtest needs these names to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edit, PrimitiveTest, testing::ValuesIn(kPrimitives),
                         [](const testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillet::test
