#pragma once
// What the main form draws on every printed or previewed page before its
// content: the page's annotations, then the page number, the header and the
// footer of the page options, outside the print area; and the options'
// margins from the print component before page setup opens.
#include <cstdint>

#include "commands/dialogs/text_options.h"
#include "platform/core/geometry.h"

namespace quillet {

class TCanvas;
class TDVPrint;
class TDVStyle;
class TPostilBinding;

// Where a text of this width starts in the print area. On even pages
// (mirror on), left and right alignment swap.
int32_t AlignToX(TAlignment alignment, bool even, bool mirror, const TRect& printArea, int32_t width);

// The page number (above or below the print area), the header above and the
// footer below it, each in its font and alignment; blank header and footer
// texts are not drawn. The brush is clear.
void DrawPageTexts(TCanvas& canvas, const TTextOptions& options, int32_t pageNo, int32_t pageCount,
                   const TRect& printArea);

// The print component's page events: before the content the canvas takes
// text style 0 of sheet and the page texts are printed; after it, the
// annotations of the page, over the text as on screen (under it, a table's
// or a paragraph's background hid them). options is read at each page, so
// later changes count.
void BindPageEvents(TDVPrint& print, TPostilBinding& annotations, const TDVStyle& sheet,
                    const TTextOptions& options);

// The options' margins from the print component and their orientation from
// its printer, which others may have changed; the rest of the options is
// what is in force and stays.
void InitPageSetup(TTextOptions& options, const TDVPrint& print);

}  // namespace quillet
