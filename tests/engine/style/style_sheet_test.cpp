/*
 * Exercises the style sheet TDVStyle: its six default text styles and two paragraph styles, how
 * reset and copy set up each style, and how each drawing method first offers its work to an
 * optional handler. Every handler gets the sheet, the canvas and a doDefault flag. The tests clear
 * that flag to take over, then check through TRecordingCanvas that nothing else was drawn. They
 * then let the default run and check the recorded calls together with the pen and brush state. The
 * last test checks that destroying an image list clears it from the list levels of every sheet
 * that used it.
 */
#include "engine/style/style_sheet.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "platform/gfx/recording_canvas.h"

namespace quillet {
namespace {

TEST(StyleSheet, DefaultStylesAndColours) {
  TDVStyle sheet;
  const TFontInfos& texts = sheet.TextStyles();
  ASSERT_EQ(texts.Count(), 6);
  std::vector<std::string> names;
  texts.AssignTo(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Normal text", "Heading", "Subheading", "Keywords", "Jump 1", "Jump 2"}));
  struct Expected {
    TFontStyles style;
    TColor color;
    bool jump;
  };
  // Entries follow the order of the names above; only styles 4 and 5 are jumps, and both are
  // underlined in the same colour.
  const Expected expected[] = {{0, clWindowText, false}, {fsBold, 0xFF0000, false}, {fsBold, 0x800000, false},
                               {fsItalic, 0x000080, false}, {fsUnderline, 0x008000, true},
                               {fsUnderline, 0x008000, true}};
  for (int i = 0; i < 6; ++i) {
    // The fields of plain that are not set keep TFontInfo's defaults, so IsEqual also checks that
    // every other property of each default style is untouched.
    TFontInfo plain;
    plain.Style = expected[i].style;
    plain.Color = expected[i].color;
    plain.Jump = expected[i].jump;
    EXPECT_TRUE(texts[i].IsEqual(plain, 0)) << i;
    // Each style must point back at the collection that holds it.
    EXPECT_EQ(texts[i].Collection(), &texts);
  }
  ASSERT_EQ(sheet.ParaStyles().Count(), 2);
  EXPECT_EQ(sheet.ParaStyles()[0].StyleName, "Paragraph Style");
  EXPECT_EQ(sheet.ParaStyles()[0].Alignment, dvaLeft);
  EXPECT_EQ(sheet.ParaStyles()[1].StyleName, "Centered");
  EXPECT_EQ(sheet.ParaStyles()[1].Alignment, dvaCenter);
  EXPECT_EQ(sheet.ListStyles().Count(), 0);

  EXPECT_EQ(sheet.SpacesInTab, 8);
  EXPECT_EQ(sheet.JumpCursor, crJump);
  EXPECT_FALSE(sheet.FullRedraw);
  EXPECT_TRUE(sheet.UseSound);
  EXPECT_EQ(sheet.Color, TColor(0x80000005));
  EXPECT_EQ(sheet.HoverColor, clNone);
  EXPECT_EQ(sheet.SelColor, TColor(0x8000000D));
  EXPECT_EQ(sheet.SelTextColor, TColor(0x8000000E));
  EXPECT_EQ(sheet.InactiveSelColor, TColor(0x8000000D));
  EXPECT_EQ(sheet.InactiveSelTextColor, TColor(0x8000000E));
  EXPECT_EQ(sheet.CheckpointColor, 0x008000);
  EXPECT_EQ(sheet.CheckpointEvColor, 0x00FF00);
  EXPECT_EQ(sheet.PageBreakColor, TColor(0x80000010));
  EXPECT_EQ(sheet.SoftPageBreakColor, TColor(0x8000000F));
  EXPECT_EQ(sheet.DefUnicodeStyle, -1);
  EXPECT_EQ(sheet.DefCodePage, 0);
}

TEST(StyleSheet, ResetGivesLinksTheSheetsCursorAndSettersCopy) {
  TDVStyle sheet;
  // The added seventh style is dropped by the reset, which rebuilds exactly six; jump styles take
  // the sheet's JumpCursor of 5 at that moment, while non-jump style 0 keeps crJump.
  sheet.JumpCursor = 5;
  sheet.TextStyles().Add();
  sheet.ResetTextStyles();
  ASSERT_EQ(sheet.TextStyles().Count(), 6);
  EXPECT_EQ(sheet.TextStyles()[4].JumpCursor, 5);
  EXPECT_EQ(sheet.TextStyles()[0].JumpCursor, crJump);

  TDVStyle other;
  other.TextStyles()[0].Size = 20;
  other.ParaStyles()[0].NextParaNo = 1;
  // SetTextStyles copies the other sheet's values, so style 4 comes back with other's crJump
  // cursor rather than 5, and the copies stay owned by sheet's own collection.
  sheet.SetTextStyles(other.TextStyles());
  sheet.SetParaStyles(other.ParaStyles());
  sheet.SetTextStyles(sheet.TextStyles());  // its own collection: nothing happens
  EXPECT_EQ(sheet.TextStyles()[0].Size, 20);
  EXPECT_EQ(sheet.TextStyles()[4].JumpCursor, crJump);
  EXPECT_EQ(sheet.ParaStyles()[0].NextParaNo, 1);
  EXPECT_EQ(sheet.TextStyles()[0].Collection(), &sheet.TextStyles());
}

TEST(StyleSheet, HoverSensitivity) {
  TDVStyle sheet;
  // Style 4 is a jump with no hover colours of its own, so while the sheet's HoverColor is clNone
  // it is not hover sensitive.
  EXPECT_FALSE(sheet.StyleHoverSensitive(4));
  // A sheet-wide hover colour makes the style sensitive and is returned while the style has no
  // hover colour itself.
  sheet.HoverColor = clRed;
  EXPECT_TRUE(sheet.StyleHoverSensitive(4));
  EXPECT_EQ(sheet.GetHoverColor(4), clRed);
  sheet.HoverColor = clNone;
  // A hover background that differs from the normal one is enough on its own; once both are yellow
  // there is no visible change, so sensitivity goes away.
  sheet.TextStyles()[4].HoverBackColor = clYellow;
  EXPECT_TRUE(sheet.StyleHoverSensitive(4));
  sheet.TextStyles()[4].BackColor = clYellow;
  EXPECT_FALSE(sheet.StyleHoverSensitive(4));
  // The style's own HoverColor wins over the sheet's and makes it sensitive again.
  sheet.TextStyles()[4].HoverColor = clBlue;
  EXPECT_EQ(sheet.GetHoverColor(4), clBlue);
  EXPECT_TRUE(sheet.StyleHoverSensitive(4));

  int asked = -1;
  // The handler gets the value worked out so far (true here) with the style number and may
  // overwrite it; flipping it gives false.
  sheet.OnStyleHoverSensitive = [&asked](TDVStyle&, int32_t styleNo, bool& sensitive) {
    asked = styleNo;
    sensitive = !sensitive;
  };
  EXPECT_FALSE(sheet.StyleHoverSensitive(4));
  EXPECT_EQ(asked, 4);
}

TEST(StyleSheet, ApplyHooksCanTakeOver) {
  TDVStyle sheet;
  TRecordingCanvas canvas;
  int applied = 0;
  bool takeOver = true;
  // Both handlers record what they were asked about and clear doDefault while takeOver is true, so
  // nothing is applied to the canvas font.
  sheet.OnApplyStyle = [&](TDVStyle&, TCanvas&, int32_t styleNo, bool& doDefault) {
    applied = styleNo;
    doDefault = !takeOver;
  };
  sheet.OnApplyStyleColor = [&](TDVStyle&, TCanvas&, int32_t, TDVTextDrawStates state, bool& doDefault) {
    applied = state;
    doDefault = !takeOver;
  };
  sheet.ApplyStyle(canvas, 1, dvbdUnspecified);
  EXPECT_EQ(applied, 1);
  // Style 1 is Heading (bold, 0xFF0000); with the handler taking over, the canvas font keeps its
  // default style and colour.
  EXPECT_EQ(canvas.Font().Style, 0);
  sheet.ApplyStyleColor(canvas, 1, dvtsHover, false);
  EXPECT_EQ(applied, dvtsHover);
  EXPECT_EQ(canvas.Font().Color, TFont().Color);
  // With doDefault left true, the heading's bold style and colour reach the canvas.
  takeOver = false;
  sheet.ApplyStyle(canvas, 1, dvbdUnspecified);
  EXPECT_EQ(canvas.Font().Style, fsBold);
  sheet.ApplyStyleColor(canvas, 1, 0, false);
  EXPECT_EQ(canvas.Font().Color, 0xFF0000);
}

TEST(StyleSheet, DrawStyleTextCapitalisesAndTellsTheHandlerWhere) {
  TDVStyle sheet;
  // Style 3 is given dvfsAllCaps and applied first, so the text is upper-cased before the handler
  // sees it.
  sheet.TextStyles()[3].StyleEx = dvfsAllCaps;
  TRecordingCanvas canvas;
  sheet.ApplyStyle(canvas, 3, dvbdUnspecified);
  std::string seen;
  int32_t itemNo = 0, offset = 0;
  bool takeOver = true;
  sheet.OnDrawStyleText = [&](TDVStyle& s, const std::string& text, TCanvas&, int32_t styleNo, int32_t, int32_t,
                              int32_t, int32_t, int32_t, TDVTextDrawStates, bool& doDefault) {
    seen = text + "/" + std::to_string(styleNo);
    // The item number and offset passed to DrawStyleText, 12 and 5, are put on the sheet as ItemNo
    // and OffsetInItem for the handler to read.
    itemNo = s.ItemNo;
    offset = s.OffsetInItem;
    doDefault = !takeOver;
  };
  sheet.DrawStyleText("key word", canvas, 12, 5, 3, nullptr, 0, 10, 20, 50, 16, 0, false, false);
  EXPECT_EQ(seen, "KEY WORD/3");
  EXPECT_EQ(itemNo, 12);
  EXPECT_EQ(offset, 5);
  // With the handler taking over, nothing is written to the canvas.
  EXPECT_TRUE(canvas.Log().empty());
  takeOver = false;
  sheet.DrawStyleText("key", canvas, 12, 5, 3, nullptr, 0, 10, 20, 50, 16, 0, false, false);
  // The default draws the capitalised text at 10,20, two of the arguments passed.
  EXPECT_EQ(canvas.Strings(), (std::vector<std::string>{"Text 10,20 \"KEY\""}));
}

TEST(StyleSheet, TextBackIsOnlyAHook) {
  TDVStyle sheet;
  TRecordingCanvas canvas;
  // Without a handler DrawTextBack draws nothing at all.
  sheet.DrawTextBack(canvas, 3, 0, nullptr, 0, 0, 10, 10, 0);
  EXPECT_TRUE(canvas.Log().empty());
  int32_t seenItem = -1, seenStyle = -1;
  sheet.OnDrawTextBack = [&](TDVStyle& s, TCanvas& c, int32_t styleNo, int32_t left, int32_t top, int32_t width,
                             int32_t height, TDVTextDrawStates, bool&) {
    seenItem = s.ItemNo;
    seenStyle = styleNo;
    c.FillRect(Bounds(left, top, width, height));
  };
  // The handler reads the item number 3 from the sheet and gets left, top, width and height;
  // Bounds turns 1,2,10,10 into the rectangle from 1,2 to 11,12 that is recorded.
  sheet.DrawTextBack(canvas, 3, 2, nullptr, 1, 2, 10, 10, 0);
  EXPECT_EQ(seenItem, 3);
  EXPECT_EQ(seenStyle, 2);
  EXPECT_EQ(canvas.Strings(), (std::vector<std::string>{"FillRect 1,2,11,12"}));
}

TEST(StyleSheet, CheckpointMarks) {
  TDVStyle sheet;
  TRecordingCanvas canvas;
  // At item 4 the mark is a circle of radius 2 around 10,20 (8,18 to 12,22) drawn with a clear
  // brush, then a dotted line to the right edge 200; the line starts at -3 here and at 0 when the
  // fifth argument is 0.
  sheet.DrawCheckpoint(canvas, 10, 20, 4, 3, true, 200);
  EXPECT_EQ(canvas.Strings(), (std::vector<std::string>{"Ellipse 8,18,12,22", "Line -3,20-200,20"}));
  EXPECT_EQ(canvas.Log()[0].Pen.Color, clLime);
  EXPECT_EQ(canvas.Log()[0].Pen.Style, psSolid);
  EXPECT_EQ(canvas.Log()[0].Brush.Style, bsClear);
  EXPECT_EQ(canvas.Log()[1].Pen.Style, psDot);
  canvas.ClearLog();
  // Not at an item: only the line, in the plain colour.
  sheet.DrawCheckpoint(canvas, 10, 20, -1, 0, false, 200);
  EXPECT_EQ(canvas.Strings(), (std::vector<std::string>{"Line 0,20-200,20"}));
  EXPECT_EQ(canvas.Log()[0].Pen.Color, clGreen);
  canvas.ClearLog();
  sheet.OnDrawCheckpoint = [](TDVStyle&, TCanvas&, int32_t, int32_t, int32_t, int32_t, bool, int32_t,
                              bool& doDefault) { doDefault = false; };
  // A handler that clears doDefault suppresses both the circle and the line.
  sheet.DrawCheckpoint(canvas, 10, 20, 4, 0, true, 200);
  EXPECT_TRUE(canvas.Log().empty());
}

TEST(StyleSheet, PageBreakLineAndTriangle) {
  TDVStyle sheet;
  TRecordingCanvas canvas;
  // The line runs from -3, the negated third argument, to x2; below it a filled triangle 8 wide
  // and 8 high spans 189 to 197.
  sheet.DrawPageBreak(canvas, 50, 3, dvpbPageBreak, 200);
  // x2 = 200 - 3 - 8.
  EXPECT_EQ(canvas.Strings(), (std::vector<std::string>{"Line -3,50-189,50", "Polygon 189,50 197,58 189,58"}));
  EXPECT_EQ(canvas.Log()[0].Pen.Color, clBtnShadow);
  EXPECT_EQ(canvas.Log()[1].Brush.Color, clWindow);
  EXPECT_EQ(canvas.Log()[1].Brush.Style, bsSolid);
  canvas.ClearLog();
  // A soft page break draws its line with clBtnFace instead of clBtnShadow.
  sheet.DrawPageBreak(canvas, 50, 0, dvpbSoftPageBreak, 200);
  EXPECT_EQ(canvas.Log()[0].Pen.Color, clBtnFace);
  canvas.ClearLog();
  TDVPageBreakType seen = dvpbSoftPageBreak;
  sheet.OnDrawPageBreak = [&seen](TDVStyle&, TCanvas&, int32_t, int32_t, TDVPageBreakType type, int32_t,
                                  bool& doDefault) {
    seen = type;
    doDefault = false;
  };
  // The handler is told which kind of break it is asked to draw.
  sheet.DrawPageBreak(canvas, 50, 0, dvpbPageBreak, 200);
  EXPECT_EQ(seen, dvpbPageBreak);
  EXPECT_TRUE(canvas.Log().empty());
}

TEST(StyleSheet, ParagraphBackgroundByStyleOrHandler) {
  TDVStyle sheet;
  TRecordingCanvas canvas;
  sheet.DrawParaBack(canvas, 1, Rect(0, 0, 10, 10));
  EXPECT_TRUE(canvas.Log().empty());  // no background colour
  // Setting paragraph style 1's background colour makes the default fill the rectangle with that
  // colour.
  sheet.ParaStyles()[1].Background().Color = clYellow;
  sheet.DrawParaBack(canvas, 1, Rect(0, 0, 10, 10));
  ASSERT_FALSE(canvas.Log().empty());
  EXPECT_EQ(canvas.Log()[0].Brush.Color, clYellow);
  canvas.ClearLog();
  int32_t seenPara = -1;
  TRect seenRect;
  sheet.OnDrawParaBack = [&](TDVStyle&, TCanvas&, int32_t paraNo, const TRect& r, bool& doDefault) {
    seenPara = paraNo;
    seenRect = r;
    doDefault = false;
  };
  // The handler gets the paragraph number and the rectangle exactly as passed.
  sheet.DrawParaBack(canvas, 1, Rect(1, 2, 3, 4));
  EXPECT_EQ(seenPara, 1);
  EXPECT_EQ(seenRect, Rect(1, 2, 3, 4));
  EXPECT_TRUE(canvas.Log().empty());
}

TEST(StyleSheet, AnImageListThatGoesAwayLeavesNoLevelOfAnySheetPointingAtIt) {
  TDVStyle sheet, other;
  auto images = std::make_unique<TCustomImageList>();
  TCustomImageList kept;
  TDVListInfo& list = sheet.ListStyles().Add();
  list.Levels().Add().ImageList = images.get();
  list.Levels().Add().ImageList = &kept;
  TDVListInfo& otherList = other.ListStyles().Add();
  otherList.Levels().Add().ImageList = images.get();
  // Destroying the list clears every level that used it, in both sheets, and leaves levels that
  // use another list as they were.
  images.reset();
  EXPECT_EQ(list.Levels()[0].ImageList, nullptr);
  EXPECT_EQ(list.Levels()[1].ImageList, &kept);
  EXPECT_EQ(otherList.Levels()[0].ImageList, nullptr);
}

}  // namespace
}  // namespace quillet
