// The main form's page: the text area the printer gives, centred in the
// editor with a gutter on either side (which printing leaves out, see
// page_editor.h), and the page following what page setup and the print
// dialog choose.
#include <QAction>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "commands/actions/print_actions.h"
#include "commands/dialogs/page_setup.h"
#include "commands/ruler/ruler.h"
#include "editing/control/editor.h"
#include "engine/print/print_component.h"
#include "host/annotation/postil.h"
#include "host/review/document_record.h"
#include "host/form/action_dm.h"
#include "host/form/main_form_ui.h"
#include "host/form/page_texts.h"
#include "host/form/ruler_link.h"
#include "platform/core/arith.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/printer_device.h"

namespace quillet {

std::optional<TSize> ScreenPageSize(const TPrinterDevice& printer, const TRect& marginsMM, int32_t screenPpiX,
                                    int32_t screenPpiY) {
  const int32_t ppiX = printer.PixelsPerInchX(), ppiY = printer.PixelsPerInchY();
  if (ppiX <= 0 || ppiY <= 0 || printer.PageWidth() <= 0 || printer.PageHeight() <= 0 || screenPpiX <= 0 ||
      screenPpiY <= 0)
    return std::nullopt;
  // Millimetres to printer pixels, less the edge the printer cannot reach.
  const auto toPixels = [](int32_t mm, int32_t ppi) { return MulDiv(mm * 5, ppi, 127); };
  const int32_t rightEdge = printer.PhysicalWidth() - printer.PageWidth() - printer.PhysicalOffsetX();
  const int32_t bottomEdge = printer.PhysicalHeight() - printer.PageHeight() - printer.PhysicalOffsetY();
  const int32_t left = std::max(0, toPixels(marginsMM.Left, ppiX) - printer.PhysicalOffsetX());
  const int32_t right = std::max(0, toPixels(marginsMM.Right, ppiX) - rightEdge);
  const int32_t top = std::max(0, toPixels(marginsMM.Top, ppiY) - printer.PhysicalOffsetY());
  const int32_t bottom = std::max(0, toPixels(marginsMM.Bottom, ppiY) - bottomEdge);
  const int32_t width = std::max(0, printer.PageWidth() - left - right);
  const int32_t height = std::max(0, printer.PageHeight() - top - bottom);
  return TSize{MulDiv(width, screenPpiX, ppiX), MulDiv(height, screenPpiY, ppiY)};
}

TPaperSize UprightPaper(const TPrinterDevice& printer) {
  const int32_t ppiX = printer.PixelsPerInchX(), ppiY = printer.PixelsPerInchY();
  if (ppiX <= 0 || ppiY <= 0 || printer.PhysicalWidth() <= 0 || printer.PhysicalHeight() <= 0) return {};
  // In whole millimetres, as paper is named (A4 210 x 297): the device's
  // whole pixels, and a PDF page's whole points, are a little off it.
  const auto mm = [](int32_t pixels, int32_t ppi) { return std::round(pixels * 25.4 / ppi); };
  const double width = mm(printer.PhysicalWidth(), ppiX), height = mm(printer.PhysicalHeight(), ppiY);
  return {std::min(width, height), std::max(width, height)};
}

void TMainForm::DVEditorResize() {
  const TDVPrint& print = DVPrint();
  const TRect margins{print.LeftMarginMM(), print.TopMarginMM(), print.RightMarginMM(), print.BottomMarginMM()};
  // In the pixels the editor lays its text out in, as the printed copy is.
  const TCanvas& screen = editor_->Canvas();
  const std::optional<TSize> page =
      ScreenPageSize(ui_->print->Printer(), margins, screen.PixelsPerInchX(), screen.PixelsPerInchY());
  pageSize_ = page.value_or(kFallbackPageSize);
  for (const char* name : {"FilePrint", "FilePrintPreview"}) MenuItem(name)->setEnabled(page.has_value());
  // The page stands in the middle; a narrow editor shows it from its left edge.
  gutter_ = std::max(0, (editor_->ClientWidth() - pageSize_.cx) / 2);
  editor_->Gutter = gutter_;
  editor_->PageWidth = pageSize_.cx;
  // Lines wrap at the page's right edge, as they print: a gutter on either
  // side, and a narrow editor scrolls rather than wrapping shorter.
  editor_->LeftMargin = gutter_;
  editor_->RightMargin = std::max(0, editor_->ClientWidth() - gutter_ - pageSize_.cx);
  editor_->MinTextWidth = pageSize_.cx;
  editor_->Format();
  ui_->rulerLink->Follow();
  postil_->setLeftOffset(gutter_);
}

void TMainForm::PaintPageGuides(TCanvas& canvas) {
  canvas.Pen().Color = static_cast<TColor>(0xC0C0C0);
  canvas.Pen().Width = 1;
  canvas.Pen().Style = psSolid;
  const int32_t height = editor_->ClientHeight();
  for (const int32_t x : {gutter_, pageSize_.cx - editor_->HPos() + gutter_}) {
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, height);
  }
}

void TMainForm::RunPrintCommand(std::string_view actionName) {
  const auto page = [this] {
    const TDVPrint& print = DVPrint();
    const TPrinterDevice& printer = print.Printer();
    return std::array{printer.PhysicalWidth(), printer.PhysicalHeight(), printer.PageWidth(),
                      printer.PageHeight(),    print.LeftMarginMM(),     print.TopMarginMM(),
                      print.RightMarginMM(),   print.BottomMarginMM()};
  };
  const auto before = page();
  // The job carries the document's name, the preview's print button's too.
  const std::string title = record_->Name().empty() ? std::string("afxQuillet") : record_->Name();
  for (const char* name : {"dvActionPrint1", "dvActionQuickPrint1"})
    if (auto* print = dynamic_cast<TdvActionPrint*>(commands_->Action(name))) print->Title = title;
    else if (auto* quick = dynamic_cast<TdvActionQuickPrint*>(commands_->Action(name))) quick->Title = title;
  RunCommand(actionName);
  if (page() != before) DVEditorResize();
}

void TMainForm::FilePageSetupClick() {
  InitPageSetup(ui_->pageOptions, DVPrint());
  if (!ui_->pageSetup) ui_->pageSetup = std::make_unique<TPageSetupForm>();
  ui_->pageSetup->TextOptions = ui_->pageOptions;
  ui_->pageSetup->Paper = UprightPaper(ui_->print->Printer());
  if (ui_->pageSetup->Execute() != mrOk) return;
  ui_->pageOptions = ui_->pageSetup->TextOptions;
  PrintPageFromOptions();
  DVEditorResize();
}

void TMainForm::PrintPageFromOptions() {
  const TTextOptions& options = ui_->pageOptions;
  const auto mm = [](double margin) { return static_cast<int32_t>(std::lround(margin)); };
  TDVPrint& print = DVPrint();
  print.SetLeftMarginMM(mm(options.MarginLeft));
  print.SetRightMarginMM(mm(options.MarginRight));
  print.SetTopMarginMM(mm(options.MarginTop));
  print.SetBottomMarginMM(mm(options.MarginBottom));
  // The printer lays out and prints the page turned; the preview shows the
  // sheet it prints.
  print.Printer().SetLandscape(options.Orientation == poLandscape);
}

}  // namespace quillet
