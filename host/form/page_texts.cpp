/*
 * Draws the page number, header and footer around each printed page, and copies margins and
 * orientation from the print component into the page options. BindPageEvents installs a prepaint
 * handler that resets the canvas font and calls DrawPageTexts, which places each line with
 * AlignToX. The handler keeps references to the sheet and the options, so both must outlive the
 * print component's use of it.
 */
#include "host/form/page_texts.h"

#include <cmath>

#include "engine/print/print_component.h"
#include "engine/style/style_sheet.h"
#include "host/annotation/postil_binding.h"
#include "platform/core/code_page.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/printer_device.h"

namespace quillet {

namespace {

// The font at the canvas's resolution, keeping its size in points.
void UseFont(TCanvas& canvas, const TFont& font) {
  // The canvas's resolution is read before the assignment overwrites it, and the size is set again
  // afterwards so the points are kept at that resolution.
  const int32_t ppi = canvas.Font().PixelsPerInch, points = font.GetSize();
  TFont& used = canvas.Font();
  used = font;
  used.PixelsPerInch = ppi;
  used.SetSize(points);
}

// Empty text counts as blank too; only spaces and tabs are skipped.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

// With Left 100, Right 900 and width 200, centre gives (900 + 100 - 200) / 2 = 400 and right gives
// 700; on a mirrored even page, right gives 100.
int32_t AlignToX(TAlignment alignment, bool even, bool mirror, const TRect& printArea, int32_t width) {
  if (even && mirror) {
    if (alignment == taLeftJustify)
      alignment = taRightJustify;
    else if (alignment == taRightJustify)
      alignment = taLeftJustify;
  }
  switch (alignment) {
    case taLeftJustify: return printArea.Left;
    case taRightJustify: return printArea.Right - width;
    case taCenter: return (printArea.Right + printArea.Left - width) / 2;
  }
  // Any other alignment value falls back to the left edge.
  return printArea.Left;
}

void DrawPageTexts(TCanvas& canvas, const TTextOptions& options, int32_t pageNo, int32_t pageCount,
                   const TRect& printArea) {
  canvas.Brush().Style = bsClear;
  const bool even = pageNo % 2 == 0;
  // One line of text at the alignment's x; above the area or below it.
  const auto draw = [&](const std::string& utf8, const TFont& font, TAlignment alignment, bool above) {
    UseFont(canvas, font);
    const std::u16string text = Utf8ToUtf16(utf8);
    const TSize size = canvas.TextExtentW(text);
    const int32_t y = above ? printArea.Top - size.cy - 10 : printArea.Bottom + 10;
    // Mirror is always passed, so on every even page the left and right texts swap sides.
    canvas.TextOutW(AlignToX(alignment, even, true, printArea, size.cx), y, text);
  };
  // The page number goes above the area only for pnTop, below it otherwise.
  if (options.PrintPageNumber != pnNone)
    draw(PageNumberText(options.PageNumText, pageNo, pageCount), options.PageNumFont, options.PageNumAlign,
         options.PrintPageNumber == pnTop);
  if (!IsBlank(options.Header)) draw(options.Header, options.HeaderFont, options.HeaderAlign, true);
  if (!IsBlank(options.Footer)) draw(options.Footer, options.FooterFont, options.FooterAlign, false);
}

void BindPageEvents(TDVPrint& print, TPostilBinding& annotations, const TDVStyle& sheet,
                    const TTextOptions& options) {
  print.OnPagePrepaint = [&sheet, &options](TDVPrint& sender, int pageNo, TCanvas& canvas, bool, const TRect&,
                                            const TRect& printArea) {
    canvas.Brush().Style = bsClear;
    // Style 0 sets the canvas font first; with no styles the canvas keeps its own.
    if (sheet.TextStyles().Count() > 0) sheet.TextStyles()[0].AssignTo(canvas.Font());
    DrawPageTexts(canvas, options, pageNo, sender.PagesCount(), printArea);
  };
  annotations.BindPrint(print);
}

void InitPageSetup(TTextOptions& options, const TDVPrint& print) {
  // A margin that still rounds to the component's keeps the fraction the
  // user gave it.
  const auto take = [](double& margin, int32_t mm) {
    // A margin of 20.4 against 20 is kept, because it rounds to 20; 20.6 rounds to 21 and becomes
    // 20.
    if (std::lround(margin) != mm) margin = mm;
  };
  take(options.MarginLeft, print.LeftMarginMM());
  take(options.MarginRight, print.RightMarginMM());
  take(options.MarginTop, print.TopMarginMM());
  take(options.MarginBottom, print.BottomMarginMM());
  options.Orientation = print.Printer().Landscape() ? poLandscape : poPortrait;
}

}  // namespace quillet
