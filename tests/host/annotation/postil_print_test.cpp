/*
 * Tests how the annotation layer prints strokes and seals onto a recording canvas at printer
 * resolution, one page span at a time. Printed runs PrintPaint and turns each canvas record into a
 * string. ExpectPrinted loads each case's records into a new postil that holds a 16x24 seal
 * picture under "s", then compares what is printed. The tests cover scaling from view pixels to
 * printer pixels, clipping to a page's heights, the order of strokes, damaged records, long
 * strokes over several pages and devices, and printing after drawing, undo, redo, smoothing,
 * loading and clearing.
 */
#include <gtest/gtest.h>

#include "platform/core/arith.h"
#include "platform/gfx/recording_canvas.h"
#include "postil_test_support.h"

namespace quillet::test {
namespace {

// The default area's left and top, 100 and 200, are added to every expected point in this file.
// The default 600 ppi scales view coordinates by 600 / 96 = 6.25.
std::vector<std::string> Printed(TQvPostil& postil, const TPostilPageSpan& page, const TRect& area = {100, 200, 4900, 6800},
                                 int32_t ppi = 600) {
  // The canvas keeps a log of the operations it is given rather than pixels, so output can be
  // compared as text.
  TRecordingCanvas canvas(ppi);
  postil.PrintPaint(canvas, area, page);
  std::vector<std::string> out;
  for (const TCanvasRecord& r : canvas.Log()) {
    // Only line operations get their pen width appended, as " w" plus the width. StretchDraw
    // entries compare without one, and a stroke loaded with no QPP record shows "w0".
    const bool line = r.Kind == TCanvasOp::Line || r.Kind == TCanvasOp::Polyline;
    out.push_back(r.ToString() + (line ? " w" + std::to_string(r.Pen.Width) : ""));
  }
  return out;
}

// Records loaded alone, with seal "s" at hand, and what page prints of them.
struct PageCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> printed;
};

// Every case starts from a new postil, so records from one case cannot show up in the next.
void ExpectPrinted(const TPostilPageSpan& page, const std::vector<PageCase>& cases) {
  for (const PageCase& c : cases) {
    TQvPostil postil;
    std::unique_ptr<TBitmap> bmp = SealBitmap(16, 24);
    // The picture is put in before the records load, so that a QPT record naming "s" finds it.
    postil.PutBmp("s", bmp);
    postil.loadPostil(c.lines);
    EXPECT_EQ(Printed(postil, page), c.printed) << c.name;
  }
}

TEST(PostilPrint, ScreenPixelsBecomePrinterPixels) {
  TQvPostil postil;
  postil.loadPostil({"QPP;255;2", "QPM;96;0", "QPL;96;10", "QPP;255;1.5", "QPL;0;10"});
  // 2 * 600 / 96 = 12.5 goes to the even 12; 1.5 is first taken to 2.
  EXPECT_EQ(Printed(postil, {}), (std::vector<std::string>{"Polyline 700,200 700,263 100,263 w12"}));
}

TEST(PostilPrint, APageShowsOnlyItsOwnHeights) {
  // Page 2 prints view heights 1000 to 2000, its first line (view y 1010)
  // 40 printer pixels below the print area's top.
  const TPostilPageSpan page2{1000, 2000, 1010, 40};
  // Worked example of the crossing case: view y 1010 prints at 200 + 40 + 0 = 240, and y 1026 at
  // 240 + 16 * 6.25 = 340. The seal is 16 * 6.25 = 100 wide and 150 high, centred on x 100 + 48 *
  // 6.25 = 400 and y 240. When a stroke leaves the page, only one point stays inside, and one
  // point draws nothing.
  ExpectPrinted(page2, {
      {"a stroke on page 1", {"QPM;0;10", "QPL;10;20"}, {}},
      {"crossing into page 2: the crossing segment is left out",
       {"QPM;0;990", "QPL;0;1010", "QPL;0;1026"}, {"Polyline 100,240 100,340 w0"}},
      {"leaving page 2", {"QPM;0;1994", "QPL;0;2004"}, {}},
      {"a seal on page 2", {"QPT;48;1010;s;u;d"}, {"StretchDraw 350,165,450,315 TBitmap 16x24"}},
  });
}

TEST(PostilPrint, StrokesPrintInRecordOrderAndDamageBreaksOnlyWhereItIs) {
  // Page 2 prints view heights 1000 to 2000 from the print area's top:
  // view y 1100 lands at 200 + 100 * 600 / 96 = 825.
  const TPostilPageSpan page2{1000, 2000, 1000, 0};
  // Points 1400 and 1500 print at 2700 and 3325. A damaged QPM starts the next stroke afresh,
  // while a damaged QPL is simply dropped. Pen width 1 prints as 6 and width 2 as 12. After a pen
  // change or a seal, the next polyline starts again from the last point before it. Two equal
  // points draw nothing.
  ExpectPrinted(page2, {
      {"a stroke drawn upwards keeps its order",
       {"QPM;0;1900", "QPL;0;1500", "QPL;0;1100"},
       {"Polyline 100,5825 100,3325 100,825 w0"}},
      {"a damaged pen-down ends the stroke before it",
       {"QPM;0;1100", "QPL;0;1200", "QPM;x;1300", "QPL;0;1400", "QPL;0;1500"},
       {"Polyline 100,825 100,1450 w0", "Polyline 100,2700 100,3325 w0"}},
      {"a damaged point is passed over",
       {"QPM;0;1100", "QPL;0;1200", "QPL;y;1300", "QPL;0;1400"},
       {"Polyline 100,825 100,1450 100,2700 w0"}},
      {"two strokes at the same heights print one after the other",
       {"QPP;255;1", "QPM;0;1100", "QPL;0;1200", "QPP;0;2", "QPM;96;1100", "QPL;96;1200"},
       {"Polyline 100,825 100,1450 w6", "Polyline 700,825 700,1450 w12"}},
      {"a pen changed in a stroke draws on from where the old pen ended",
       {"QPP;255;1", "QPM;0;1100", "QPL;0;1200", "QPP;255;2", "QPL;0;1300"},
       {"Polyline 100,825 100,1450 w6", "Polyline 100,1450 100,2075 w12"}},
      {"a seal in a stroke goes over the lines before it",
       {"QPM;0;1100", "QPL;0;1200", "QPT;48;1300;s;u;d", "QPL;0;1400"},
       {"Polyline 100,825 100,1450 w0", "StretchDraw 350,2000,450,2150 TBitmap 16x24",
        "Polyline 100,1450 100,2700 w0"}},
      {"a tap in one place leaves no ink", {"QPP;255;3", "QPM;0;1100", "QPL;0;1100"}, {}},
  });
}

TEST(PostilPrint, LongStrokesPrintTheStretchesOfEachPageOnEveryDevice) {
  // Two strokes of 100 points jumping over three pages: each page prints,
  // stroke after stroke, every stretch of consecutive points within its
  // heights, however long the strokes and whatever device came before.
  // The first page's first line is lower than its top.
  std::vector<std::string> lines{"QPP;255;1"};
  // The expected output is built from these points independently of the postil, so every page,
  // every ppi and the ordering can be checked against it.
  std::vector<std::vector<TPoint>> strokes(2);
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 100; ++i) {
      // The modulus jumps y around between 500 and 3099, which lies inside the three pages' range
      // of 0 to 3200. For example, stroke 0, point 1 is at (1, 637), and stroke 1, point 0 is at
      // (7, 800).
      const TPoint p{s * 7 + i, 500 + (i * 137 + s * 300) % 2600};
      strokes[s].push_back(p);
      // Each stroke begins with a pen-down record (QPM) and continues with line records (QPL).
      lines.push_back(std::string(i ? "QPL;" : "QPM;") + std::to_string(p.X) + ";" + std::to_string(p.Y));
    }
  TQvPostil postil;
  postil.loadPostil(lines);
  const TRect area{100, 200, 4900, 6800};
  // 600 comes again after 300, so that anything kept from the earlier device would show up as a
  // mismatch.
  for (const int32_t ppi : {600, 300, 600})
    for (const TPostilPageSpan page : {TPostilPageSpan{0, 1000, 700, 4400}, {1000, 2000, 1000, 0}, {2000, 3200, 2000, 0}}) {
      std::vector<std::string> expected;
      for (const std::vector<TPoint>& stroke : strokes) {
        std::string run;
        int points = 0;
        // Only a run of two or more points becomes a polyline. Width 1 prints as 6 at 600 ppi
        // (6.25) and as 3 at 300 ppi (3.125).
        const auto flush = [&] {
          if (points >= 2) expected.push_back("Polyline" + run + " w" + std::to_string(ppi == 600 ? 6 : 3));
          run.clear();
          points = 0;
        };
        for (const TPoint& p : stroke) {
          // Any point outside the page closes the current run. The next point inside the page
          // begins a new polyline.
          if (p.Y < page.ViewFrom || p.Y >= page.ViewTo) {
            flush();
            continue;
          }
          run += " " + std::to_string(area.Left + MulDiv(p.X, ppi, 96)) + "," +
                 std::to_string(area.Top + page.PrintAnchor + MulDiv(p.Y - page.ViewAnchor, ppi, 96));
          ++points;
        }
        flush();
      }
      // This guards against a page with no points at all, which would make the comparison pass
      // vacuously.
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(Printed(postil, page, area, ppi), expected) << ppi << " dpi, from " << page.ViewFrom;
    }
}

TEST(PostilPrint, PrintFollowsEveryChangeOfTheDrawing) {
  const TPostilPageSpan page3{2000, 3000, 2000, 0};
  TQvPostil postil;
  WithFixedDate(postil);
  DrawStroke(postil, {{10, 2100, 2}, {40, 2150, 2}});
  const std::vector<std::string> one = Printed(postil, page3);
  ASSERT_FALSE(one.empty());
  DrawStroke(postil, {{10, 2500, 2}, {40, 2550, 2}, {80, 2600, 2}});
  const std::vector<std::string> two = Printed(postil, page3);
  // The second stroke must add output to the same page, so that undo and redo have a visible
  // effect to compare.
  EXPECT_GT(two.size(), one.size());
  postil.Undo();
  EXPECT_EQ(Printed(postil, page3), one) << "undone";
  postil.Redo();
  EXPECT_EQ(Printed(postil, page3), two) << "redone";

  // Printed while the pen is down, then smoothed at pen-up: the page shows
  // the smoothed stroke, as a copy read from the saved records does.
  postil.BeginDraw();
  postil.AddPointM(10, 2700, 255, 2, 0, 0, 1);
  for (int i = 1; i < 8; ++i) postil.AddPointL(10 + 9 * i, 2700 + (i % 2) * 30, 255, 2, 0, 0, 1);
  const std::vector<std::string> drawing = Printed(postil, page3);
  postil.EndDraw();
  std::vector<std::string> saved;
  postil.Save(saved);
  TQvPostil copy;
  copy.loadPostil(saved);
  EXPECT_NE(Printed(postil, page3), drawing);
  EXPECT_EQ(Printed(postil, page3), Printed(copy, page3)) << "smoothed";

  // Loading replaces the strokes drawn earlier: only the loaded one prints. View 2100 on page 3
  // lands at 200 + 100 * 6.25 = 825. With no pen record, the width is 0.
  postil.loadPostil({"QPM;0;2100", "QPL;0;2200"});
  EXPECT_EQ(Printed(postil, page3), (std::vector<std::string>{"Polyline 100,825 100,1450 w0"})) << "loaded";
  postil.clear();
  EXPECT_TRUE(Printed(postil, page3).empty()) << "cleared";
}

TEST(PostilPrint, SavedAndNewStrokesLandAlike) {
  const TPostilPageSpan page3{2000, 3000, 2000, 0};
  TQvPostil drawn;
  // The date is fixed, so the saved records do not depend on when the test runs.
  drawn.Today = [] { return std::string("d"); };
  DrawStroke(drawn, {{10, 2100, 2}, {40, 2150, 2}});
  std::vector<std::string> saved;
  drawn.Save(saved);
  TQvPostil reloaded;
  reloaded.loadPostil(saved);
  ASSERT_FALSE(Printed(drawn, page3).empty());
  EXPECT_EQ(Printed(drawn, page3), Printed(reloaded, page3));
}

}  // namespace
}  // namespace quillet::test
