// The formatting commands' gathering walk over the layout benchmarks'
// document of 50,000 paragraphs, all selected: the items alternate between
// two text styles that differ only in colour, and the walk asks, item by
// item, which properties every selected item still has in common (compared
// only where the style changes from the previous item), as a font command
// does before it fills its dialog. The goal is under 5 ms.
// Also a 30-item popup menu with icons painted offscreen through the flat
// style, against the same menu in the application's style; the goal for the
// flat menu is under 2 ms.
// Also the font command without its dialog setting face and size on the
// whole of that document, laid out at 700 pixels, then its undo, beside
// QTextCursor::mergeCharFormat on the same text in a QTextDocument and its
// undo, each followed by documentSize(), which finishes Qt's layout. The
// goal is 5 times ahead of Qt or more.
// Also the replace dialog's Replace All over that document and the undo
// that takes it back. Run:
//   build/release/bench/commands_bench
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <chrono>
#include <memory>
#include <string>

#include "bench/support/layout_sample.h"
#include "bench/support/widget_bench_main.h"
#include "commands/actions/action.h"
#include "commands/actions/find_actions.h"
#include "commands/actions/font_dialog_actions.h"
#include "commands/dialogs/find_dialog.h"
#include "commands/dialogs/font_dialog.h"
#include "commands/dialogs/item_prop_dialog.h"
#include "commands/flat/flat_painter.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"

namespace quillet::bench {
namespace {

constexpr int kParagraphs = 50000;

// Gathers the properties common to every item's text style.
class TCommonTextStyle : public TdvAction {
 public:
  explicit TCommonTextStyle(const TDVStyle& sheet) : sheet_(sheet) {}
  TDVFontInfoProperties Common = DVAllFontInfoProperties;
  int32_t First = -1;
  int Visited = 0;

  void IterateProc(TCustomDVData& dvData, int itemNo, int& data, TCustomDocViewEdit&) override {
    ++Visited;
    const int32_t styleNo = dvData.GetItemStyle(itemNo);
    if (styleNo < 0 || styleNo == data) return;
    data = styleNo;
    if (First < 0) {
      First = styleNo;
      return;
    }
    const TFontInfo& a = sheet_.TextStyles()[First];
    const TFontInfo& b = sheet_.TextStyles()[styleNo];
    // One comparison of what is still common; property by property only
    // when something of it differs.
    if (a.IsEqual(b, DVAllFontInfoProperties & ~Common)) return;
    for (int p = 0; p <= dvfiRTFCode; ++p) {
      const TDVFontInfoProperties bit = TDVFontInfoProperties{1} << p;
      if ((Common & bit) && !a.IsEqual(b, DVAllFontInfoProperties & ~bit)) Common &= ~bit;
    }
  }
  bool ContinueIteration(int&) override { return Common != 0; }

 private:
  const TDVStyle& sheet_;
};

void BM_GatherCommonTextStyle(benchmark::State& state) {
  TDVStyle sheet;
  sheet.TextStyles().Add();
  TFontInfo& font = sheet.TextStyles()[0];
  font.FontName = "宋体";
  font.Charset = GB2312_CHARSET;
  font.Size = 12;
  sheet.TextStyles()[1].Assign(font);
  sheet.TextStyles()[1].Color = clRed;
  TDocViewEdit editor;
  editor.SetStyle(&sheet);
  int n = 0;
  for (const std::string& p : LayoutSampleParagraphs(kParagraphs)) editor.AddNL(p, (n++ / 10) % 2, 0);
  editor.Format();
  editor.SelectAll();
  TDVFontInfoProperties common = 0;
  int visited = 0, from = 0, to = 0;
  for (auto _ : state) {
    TCommonTextStyle gather(sheet);
    int startNo = -1, endNo = -1;
    GetSelectionBounds(editor, startNo, endNo);
    int data = -1;
    gather.IterateDVData(editor.DVData(), editor, data, startNo, endNo);
    common = gather.Common;
    visited = gather.Visited;
    from = startNo;
    to = endNo;
    benchmark::DoNotOptimize(common);
  }
  // Everything but the colour is common (checked where the loop ran: a run
  // of no iterations leaves nothing to check).
  if (state.iterations() > 0 && common != (DVAllFontInfoProperties & ~DVFontInfoProp(dvfiColor)))
    state.SkipWithError(("wrong common set, " + std::to_string(visited) + " items of " + std::to_string(from) +
                         ".." + std::to_string(to) + " visited")
                            .c_str());
  state.counters["items"] = editor.GetLineCount();
}
BENCHMARK(BM_GatherCommonTextStyle)->Unit(benchmark::kMillisecond);

constexpr int kWidth = 700, kHeight = 900;

void AddElapsed(std::chrono::steady_clock::time_point start, double& total) {
  total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The two halves of a change-and-undo iteration as counters.
void ReportHalves(benchmark::State& state, double change, double undo) {
  state.counters["change ms"] = benchmark::Counter(change, benchmark::Counter::kAvgIterations);
  state.counters["undo ms"] = benchmark::Counter(undo, benchmark::Counter::kAvgIterations);
}

// The layout document in an editor shown offscreen, laid out at 700 pixels.
struct SampleEditor {
  TDVStyle sheet;
  TDocViewEdit editor;

  explicit SampleEditor(int paragraphs = kParagraphs) {
    TFontInfo& font = sheet.TextStyles()[0];
    font.FontName = "宋体";
    font.Charset = GB2312_CHARSET;
    font.Size = 12;
    editor.SetStyle(&sheet);
    for (const std::string& p : LayoutSampleParagraphs(paragraphs)) editor.AddNL(p, 0, 0);
    editor.Show();
    editor.ClientWidget()->resize(kWidth, kHeight);
    editor.SetBounds(0, 0, kWidth + editor.Width() - editor.ClientWidth(),
                     kHeight + editor.Height() - editor.ClientHeight());
    editor.Format();
  }
};

// Every paragraph of the sample selected, the font command run without its
// dialog with another face and size: one style conversion over 50,000
// items, one undo group, the document laid out again; then Undo, which lays
// it out again too.
void BM_FontCommandWholeDocumentAndUndo(benchmark::State& state) {
  SampleEditor sample;
  TDVStyle& sheet = sample.sheet;
  TDocViewEdit& editor = sample.editor;
  TdvActionFonts command;
  command.UserInterface = false;
  command.SetControl(&editor);
  command.Font.Name = "Arial";
  command.Font.SetSize(14);
  command.Font.Charset = GB2312_CHARSET;
  double change = 0, undo = 0;
  for (auto _ : state) {
    editor.SelectAll();
    auto start = std::chrono::steady_clock::now();
    command.ExecuteTarget(nullptr);
    AddElapsed(start, change);
    if (sheet.TextStyles()[editor.DVData().GetItemStyle(kParagraphs / 2)].Size != 14)
      state.SkipWithError("the document was not converted");
    start = std::chrono::steady_clock::now();
    editor.Undo();
    AddElapsed(start, undo);
    if (editor.DVData().GetItemStyle(kParagraphs / 2) != 0) state.SkipWithError("the undo did not restore");
  }
  ReportHalves(state, change, undo);
  state.counters["items"] = editor.DVData().ItemCount();
}
BENCHMARK(BM_FontCommandWholeDocumentAndUndo)->Unit(benchmark::kMillisecond);

// The replace dialog's 全部替换 from the document's start: every "the"
// (match case) becomes "THE", each replacement laid out as it is made; then
// Undo until the document is as it was, as many times as the replacement
// left steps ("undo steps"); in the first state.range(0) paragraphs of the
// layout document.
void BM_ReplaceAllAndUndo(benchmark::State& state) {
  SampleEditor sample(static_cast<int>(state.range(0)));
  TDocViewEdit& editor = sample.editor;
  TDVUndoList& history = *editor.EditData().UndoList;
  QObject owner;
  auto* replace = new TdvActionReplace(&owner);
  replace->ShowReplaceAllSummary = false;
  replace->ExecuteTarget(&editor);
  TdvaReplaceDialog& dialog = *replace->ReplaceDialog();
  dialog.edtFind()->setText(QStringLiteral("the"));
  dialog.edtReplace()->setText(QStringLiteral("THE"));
  dialog.cbMatchCase()->setChecked(true);
  dialog.rbDown()->setChecked(true);
  const auto text = [&editor] {
    std::string all;
    for (int i = 0; i < editor.DVData().ItemCount(); ++i) all += editor.DVData().GetItemTextR(i);
    return all;
  };
  const std::string original = text();
  double change = 0, undo = 0;
  int steps = 0;
  for (auto _ : state) {
    editor.SetSelectionBounds(0, 1, 0, 1);
    const int before = history.Count();
    auto start = std::chrono::steady_clock::now();
    dialog.btnReplaceAll()->click();
    AddElapsed(start, change);
    steps = history.Count() - before;
    if (steps < 1) state.SkipWithError("nothing was replaced");
    start = std::chrono::steady_clock::now();
    while (history.Count() > before) editor.Undo();
    AddElapsed(start, undo);
    state.PauseTiming();
    if (text() != original) state.SkipWithError("the undo did not restore");
    state.ResumeTiming();
  }
  dialog.CloseDialog();
  ReportHalves(state, change, undo);
  state.counters["undo steps"] = steps;
}
BENCHMARK(BM_ReplaceAllAndUndo)->Arg(6250)->Arg(12500)->Arg(kParagraphs)->Unit(benchmark::kMillisecond);

// The same text in a QTextDocument at the same width: all of it selected,
// face and size merged in, then undo(), each followed by documentSize().
void BM_QTextDocumentMergeFontAndUndo(benchmark::State& state) {
  std::unique_ptr<QTextDocument> doc = MakeQtSampleDocument(LayoutSampleParagraphs(kParagraphs));
  doc->setTextWidth(kWidth);
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  benchmark::DoNotOptimize(layout->documentSize());
  QTextCharFormat format;
  format.setFontFamilies({QStringLiteral("Arial")});
  format.setFontPointSize(14);
  QTextCursor cursor(doc.get());
  double change = 0, undo = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    benchmark::DoNotOptimize(layout->documentSize());
    AddElapsed(start, change);
    start = std::chrono::steady_clock::now();
    doc->undo();
    benchmark::DoNotOptimize(layout->documentSize());
    AddElapsed(start, undo);
  }
  ReportHalves(state, change, undo);
  state.counters["blocks"] = doc->blockCount();
}
BENCHMARK(BM_QTextDocumentMergeFontAndUndo)->Unit(benchmark::kMillisecond);

QIcon BenchIcon(int i) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.fillRect(2, 2, 12, 12, QColor::fromHsv((i * 37) % 360, 200, 220));
  p.fillRect(5, 5, 6, 6, Qt::black);
  return QIcon(pixmap);
}

// Paints the menu's whole face into an image, as its window would be painted.
void PaintMenu(benchmark::State& state, bool flat) {
  QWidget form;
  TFlatPainter painter(&form);
  painter.ColorDepth = 32;
  painter.FlatMenu = true;
  auto* menu = new QMenu(&form);
  for (int i = 0; i < 30; ++i) {
    QAction* a = menu->addAction(BenchIcon(i), QStringLiteral("Menu item %1").arg(i));
    if (i % 3 == 0) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i % 26)));
    if (i % 7 == 0) a->setEnabled(false);
  }
  painter.SetActive(flat);
  menu->popup(QPoint(0, 0));
  menu->setActiveAction(menu->actions().at(4));
  QImage image(menu->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    menu->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["items"] = static_cast<double>(menu->actions().size());
}

void BM_FlatMenuPaint(benchmark::State& state) { PaintMenu(state, true); }
BENCHMARK(BM_FlatMenuPaint)->Unit(benchmark::kMillisecond);

void BM_PlainMenuPaint(benchmark::State& state) { PaintMenu(state, false); }
BENCHMARK(BM_PlainMenuPaint)->Unit(benchmark::kMillisecond);
// Opening the font dialog as the font command does: made, filled with a
// selection's values, shown and painted once offscreen, closed and freed.
// The goal is under 8 ms.
void BM_OpenFontDialog(benchmark::State& state) {
  TFontDialogValues values;
  values.FontName = {"Arial", true};
  values.Size = {12, true};
  values.Bold = {true, true};
  values.Color = {clRed, true};
  values.CharSpacing = {-2, true};
  values.VShift = {30, true};
  for (auto _ : state) {
    TfrmDVFont form;
    form.SetSampleText("Sample");
    form.SetValues(values);
    form.Dialog()->show();
    form.Dialog()->repaint();
    form.Close(mrOk);
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.GetValues());
  }
}
BENCHMARK(BM_OpenFontDialog)->Unit(benchmark::kMillisecond);
// The item-properties dialog over a 200 x 10 table with every cell
// selected: created, filled from the table and its 2,000 cells, shown and
// painted offscreen for the first time, closed and freed. The goal is under
// 8 ms.
void BM_ItemPropertiesOnWholeTable(benchmark::State& state) {
  constexpr int kRows = 200, kCols = 10;
  TDVStyle sheet;
  TDocViewEdit editor;
  editor.SetStyle(&sheet);
  editor.AddNL("text", 0, 0);
  auto item = std::make_unique<TDVTableItemInfo>(kRows, kCols, &editor.DVData());
  item->ParaNo = 0;
  TDVTableItemInfo* table = item.get();
  editor.AddItem("", std::move(item));
  editor.Format();
  editor.SetSelectionBounds(1, 1, 1, 1);
  table->Select(0, 0, kRows - 1, kCols - 1);
  bool shown = false;
  for (auto _ : state) {
    TfrmDVItemProp form;
    shown = form.SetItem(editor);
    form.Dialog()->show();
    form.Dialog()->repaint();
    form.Close(mrCancel);
  }
  if (!shown) state.SkipWithError("the table was not taken");
  state.counters["cells"] = kRows * kCols;
}
BENCHMARK(BM_ItemPropertiesOnWholeTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillet::bench

int main(int argc, char** argv) { return quillet::bench::RunWidgetBenchmarks(argc, argv); }
