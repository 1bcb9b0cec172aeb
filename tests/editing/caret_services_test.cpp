// The services the editing operations stand on: sticking boundaries, the
// section edges at the caret, the Shift-selection bracket, the character
// before the caret, style bookkeeping and the search start.
#include "caret_test_util.h"
#include "platform/core/stream.h"

namespace quillet::test {
namespace {

// One boundary check: doc is passed through WithStyles, so S names the sticking style; firstItemNo
// is the item before the boundary, with -1 meaning the document's start; sticking is the expected
// answer and also sets whether one beep is expected.
struct StickingCase {
  const char* name;
  const char* doc;  // S: the sticking style
  int firstItemNo;
  bool sticking;
};

class Sticking : public CaretTest, public testing::WithParamInterface<StickingCase> {};

// IsSticking is expected to beep once exactly when it reports a sticking boundary, so the beep
// count is checked alongside the answer.
TEST_P(Sticking, BoundaryIsStickingOnlyWhenBothSidesAre) {
  Load(WithStyles(GetParam().doc));
  EXPECT_EQ(Data().IsSticking(GetParam().firstItemNo), GetParam().sticking);
  EXPECT_EQ(beeps, GetParam().sticking ? 1 : 0);
}

// A document edge counts as a sticking side: -1 before a sticking first item sticks, and so does
// item 1 when it is the sticking last item, while a plain item on either side of the boundary
// makes it not stick.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Sticking,
    testing::Values(StickingCase{"BothSides", "P0 S\"a\" S\"b\"", 0, true},
                    StickingCase{"OneSide", "P0 S\"a\" 0\"b\"", 0, false},
                    StickingCase{"DocumentStart", "P0 S\"a\" 0\"b\"", -1, true},
                    StickingCase{"DocumentEnd", "P0 0\"a\" S\"b\"", 1, true},
                    StickingCase{"PlainEnd", "P0 S\"a\" 0\"b\"", 1, false}),
    [](const testing::TestParamInfo<StickingCase>& info) { return info.param.name; });

// With no items, neither -1 nor 0 names an item, so both read false and nothing beeps.
TEST_F(CaretTest, StickingReadsNothingInADocumentWithoutItems) {
  Data().Clear();
  EXPECT_FALSE(Data().IsSticking(-1));
  EXPECT_FALSE(Data().IsSticking(0));
  EXPECT_EQ(beeps, 0);
}

struct EdgeCase {
  const char* name;
  const char* doc;
  int itemNo;
  int32_t offs;
  bool atBeginning, atEnd;
};

class SectionEdges : public CaretTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(SectionEdges, FollowTheCaretAndTheParagraphFlags) {
  LoadAt(GetParam().doc, GetParam().itemNo, GetParam().offs);
  EXPECT_EQ(Data().CaretAtTheBeginningOfParaSection(), GetParam().atBeginning);
  EXPECT_EQ(Data().CaretAtTheEndOfParaSection(), GetParam().atEnd);
}

// Offsets count from 1, so "ab" runs from 1 to 3; a line break "/" starts a section as a new
// paragraph does, an item continuing the paragraph in another style does not, and an empty item is
// both start and end.
INSTANTIATE_TEST_SUITE_P(
    Carets, SectionEdges,
    testing::Values(EdgeCase{"StartOfParagraph", "P0 0\"ab\" P0 0\"cd\"", 1, 1, true, false},
                    EdgeCase{"EndOfParagraph", "P0 0\"ab\" P0 0\"cd\"", 0, 3, false, true},
                    EdgeCase{"Middle", "P0 0\"ab\"", 0, 2, false, false},
                    EdgeCase{"EmptyLine", "P0 0\"\"", 0, 1, true, true},
                    EdgeCase{"LineBreakStartsASection", "P0 0\"ab\" / 0\"cd\"", 1, 1, true, false},
                    EdgeCase{"ContinuationIsNoStart", "P0 0\"ab\" 1\"cd\"", 1, 1, false, false},
                    EdgeCase{"AfterPictureAtEnd", "P0 0\"ab\" pic:10x10", 1, 1, false, true}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// In "abcd" offset 2 is after "a" and 4 after "c"; the caret moved between StartShiftMoving and
// EndShiftMoving becomes the selection's far end, with the start kept at 2.
TEST_F(CaretTest, ShiftBracketExtendsASelectionFromTheCaret) {
  LoadAt("P0 0\"abcd\"", 0, 2);
  Data().StartShiftMoving();
  Data().CaretOffs += 2;
  Data().ChangeCaret({.KeepStyles = true});
  Data().EndShiftMoving();
  EXPECT_EQ(Selection(), std::make_tuple(0, 2, 0, 4));
}

TEST_F(CaretTest, SelectionBoundsWithoutASelectionAreTheCaret) {
  LoadAt("P0 0\"abcd\" P0 0\"ef\"", 1, 2);
  EXPECT_EQ(Selection(), std::make_tuple(1, 2, 1, 2));
}

// The character before the caret is whole: two bytes of a GBK character.
TEST_F(CaretTest, SelectBackWordTakesTheWholeCharacterBefore) {
  // Offset 4 is after the GBK character's two bytes, which sit at 2 and 3, so the selection runs
  // back to 2 rather than ending between them.
  LoadAt("P0 0\"a中\"", 0, 4);
  Data().SelectBackWord();
  EXPECT_EQ(Selection(), std::make_tuple(0, 2, 0, 4));
}

// The unused style is added before the used one, so deleting it shifts the used style down by one
// and the current style must follow it; the undo round trip fills the undo list first so that its
// clearing can be seen.
TEST_F(CaretTest, DeletingStylesClearsUndoAndRenumbersTheCurrentStyles) {
  const int32_t unused = AddTextStyle(0);
  const int32_t used = AddTextStyle(0);
  Load("P0 " + std::to_string(used) + "\"ab\"");
  Data().SetCaretAtItem(0, 2);
  ASSERT_EQ(Data().FCurTextStyleNo, used);
  ASSERT_TRUE(UndoRedoRoundTrip(Data(), [&] {
    Edit(Data(), dvutInsert, 0, 0, 0, [&] { Data().Do_InsertSubstring(0, 1, "x"); });
  }));
  ASSERT_GT(Data().UndoList->Count(), 0);
  // The previous style points at the style about to be deleted, so the check shows where such a
  // number ends up: at 0.
  Data().FPrevTextStyleNo = unused;
  Data().DeleteUnusedStyles(true, false);
  EXPECT_EQ(Data().UndoList->Count(), 0);
  EXPECT_EQ(Data().RedoList->Count(), 0);
  EXPECT_EQ(Data().FCurTextStyleNo, used - 1);
  EXPECT_EQ(Data().FPrevTextStyleNo, 0);
}

// SrchStart steps over item edges: backward from the start of item 1 it gives the end of item 0
// (offset 3, after "ab"), and forward from that end it gives the start of item 1.
TEST_F(CaretTest, SearchStartsAtTheCaretAndCrossesItemEdges) {
  LoadAt("P0 0\"ab\" P0 0\"cd\"", 1, 1);
  int itemNo;
  int32_t offs;
  Data().SrchStart(false, itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(0, 3));
  Data().SetCaretAtItem(0, 3);
  Data().SrchStart(true, itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(1, 1));
  // An upward search from the second paragraph's start finds the first's.
  Data().SetCaretAtItem(1, 1);
  ASSERT_TRUE(Data().SearchText(false, true, "b", false));
  EXPECT_EQ(Caret(), std::make_pair(0, 2));
}

// Positions on a list marker move off it: forward after it or when it is
// the first item, otherwise back to the end of what precedes it.
TEST_F(CaretTest, MarkerPositionsMoveOffTheMarker) {
  // Item 1 is the marker: offset 1 is after it and moves forward to the start of "cd" at (2, 1),
  // while offset 0 is before it and moves back to the end of "ab" at (0, 3).
  Load("P0 0\"ab\" P0 mk 0\"cd\"");
  int itemNo = 1;
  int32_t offs = 1;
  Data().AdjustMarkerPos(itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(2, 1));
  itemNo = 1;
  offs = 0;
  Data().AdjustMarkerPos(itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(0, 3));
  // AdjustMarkerCaret works from the caret's drawing item, so the caret is set on the marker's
  // drawing item before each call; true moves forward and false moves back.
  Data().CaretDrawItemNo = Data().FindDrawItemByItem(1);
  Data().AdjustMarkerCaret(true, offs);
  EXPECT_EQ(std::make_pair(Data().DrawItems[Data().CaretDrawItemNo]->ItemNo, offs), std::make_pair(2, 1));
  Data().CaretDrawItemNo = Data().FindDrawItemByItem(1);
  Data().AdjustMarkerCaret(false, offs);
  EXPECT_EQ(std::make_pair(Data().DrawItems[Data().CaretDrawItemNo]->ItemNo, offs), std::make_pair(0, 3));
}

TEST_F(CaretTest, SavesBuildNoLastingHyperlinkAreas) {
  Load("P0 0\"ab\"");
  TMemoryStream rtf;
  EXPECT_TRUE(Data().SaveRTFToStream(rtf, false, clNone, nullptr));
  EXPECT_TRUE(Data().Jumps.empty());
}

}  // namespace
}  // namespace quillet::test
