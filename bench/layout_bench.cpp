// Formatting a whole document on the Qt canvas with the pinned Chinese font,
// beside QTextDocument laying out the same text.
//
// Documents of 5,000 and 50,000 paragraphs of mixed Chinese (GBK) and Latin
// text, about 50 characters each, wrapped at 700 pixels; and one keystroke's
// partial reformat (also at 200,000 paragraphs) beside QTextDocument typing
// or deleting a character. Time:
//   build/release/bench/layout_bench
// Memory, each side in a process of its own (peak and current resident set
// from /proc/self/status, less what the process held before the document):
//   build/release/bench/layout_bench --memory=quillet 50000
//   build/release/bench/layout_bench --memory=qt 50000
// Random edits, each laid out partially and compared with a whole pass
// (drawing items, height, painted bands, hit-tests), in a document of N
// paragraphs; exits non-zero at the first difference:
//   build/release/bench/layout_bench --check-partial=200000
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdio>
#include <cstring>
#include <random>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/formatted_data.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"
#include "platform/gfx/font_setup.h"
#include "platform/gfx/qt_canvas.h"
#include "bench/support/bench_document.h"
#include "bench/support/layout_sample.h"
#include "bench/support/sample_document.h"

namespace quillet::bench {
namespace {

constexpr int kWidth = 700;
constexpr int kPointSize = 12;  // 16 pixels at 96 ppi: most paragraphs take two lines

// Lays the whole QTextDocument out again and answers its line count.
int64_t LayOutQt(QTextDocument& doc) {
  doc.markContentsDirty(0, doc.characterCount());
  doc.setTextWidth(kWidth);
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  layout->blockBoundingRect(doc.lastBlock());  // lays out everything up to the last block
  benchmark::DoNotOptimize(layout->documentSize());
  int64_t lines = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
  return lines;
}

void BM_FormatDocument(benchmark::State& state) {
  const std::vector<std::string> paragraphs = LayoutSampleParagraphs(static_cast<int>(state.range(0)));
  QImage image(1, 1, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  bench::BenchDocument data(canvas, kWidth, 600, 0, kPointSize);
  for (const std::string& p : paragraphs) data.AddNL(p, 0, 0);
  for (auto _ : state) data.Format();
  state.counters["lines"] = static_cast<double>(data.DrawItems.Count());
  state.counters["paragraphs/s"] = benchmark::Counter(static_cast<double>(paragraphs.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FormatDocument)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentLayout(benchmark::State& state) {
  const std::vector<std::string> paragraphs = LayoutSampleParagraphs(static_cast<int>(state.range(0)));
  std::unique_ptr<QTextDocument> doc = MakeQtSampleDocument(paragraphs);
  int64_t lines = 0;
  for (auto _ : state) lines = LayOutQt(*doc);
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["paragraphs/s"] = benchmark::Counter(static_cast<double>(paragraphs.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QTextDocumentLayout)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Everything a partial pass must leave as a whole pass does: every field of
// every drawing item, the height, bands of the document painted, and the
// drawing item hit at points across them.
struct LaidOut {
  std::vector<int32_t> items;
  int32_t height = 0;
  std::vector<QImage> bands;
  std::vector<int> hits;
  bool operator==(const LaidOut&) const = default;
};

LaidOut Observe(bench::BenchDocument& data, const std::vector<int32_t>& bandTops) {
  LaidOut seen;
  for (int i = 0; i < data.DrawItems.Count(); ++i) {
    const TDVDrawLineInfo* d = data.DrawItems[i];
    seen.items.insert(seen.items.end(), {d->ItemNo, d->Offs, d->Length, d->Left, d->Top, d->Width, d->Height,
                                         d->SpaceBefore, d->ExtraSpaceBelow, d->FromNewLine ? 1 : 0});
  }
  seen.height = data.DocumentHeight;
  for (const int32_t top : bandTops) {
    QImage band(kWidth, 200, QImage::Format_RGB32);
    band.fill(Qt::white);
    {
      TQtCanvas canvas(band);
      data.PaintTo(canvas, Rect(0, top, kWidth, top + 200));
      canvas.EndPaint();
    }
    seen.bands.push_back(band);
    for (int32_t y = top; y < top + 200; y += 9)
      for (int32_t x = 0; x < kWidth; x += 23) seen.hits.push_back(data.FindDrawItemAtPos(x, y));
  }
  return seen;
}

// Whether the partial passes so far left what a whole pass lays out; the
// document is laid out whole afterwards either way.
bool PartialEqualsWhole(bench::BenchDocument& data, const std::vector<int32_t>& bandTops) {
  const LaidOut partial = Observe(data, bandTops);
  data.Format();
  return partial == Observe(data, bandTops);
}

// One keystroke in the middle paragraph: a character typed, its sections
// reformatted and the rest of the document shifted; every other keystroke
// takes the character away again, so the document does not grow. Typing
// that re-wraps the paragraph moves every later drawing item. At the end
// the document is checked against a whole pass.
void Keystroke(benchmark::State& state, bool rewrap) {
  const std::vector<std::string> paragraphs = LayoutSampleParagraphs(static_cast<int>(state.range(0)));
  QImage image(1, 1, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  bench::BenchDocument data(canvas, kWidth, 600, 0, kPointSize);
  for (const std::string& p : paragraphs) data.AddNL(p, 0, 0);
  data.Format();
  const int itemNo = data.ItemCount() / 2;
  const std::string original = data.GetItemTextR(itemNo);
  // Enough characters to wrap onto one more line, or one that does not.
  const std::string typed = rewrap ? std::string(60, 'w') : std::string("w");
  bool inserted = false;
  for (auto _ : state) {
    int first = data.FindDrawItemByItem(itemNo), last = first;
    while (last + 1 < data.DrawItems.Count() && data.DrawItems[last + 1]->ItemNo == itemNo) ++last;
    int start, end;
    data.GetParaBounds(first, last, start, end);
    inserted = !inserted;
    data.SetItemTextR(itemNo, inserted ? typed + original : original);
    data.FormatParas(start, end, 0);
  }
  state.counters["drawing items"] = static_cast<double>(data.DrawItems.Count());
  const int32_t middle = data.DrawItems[data.FindDrawItemByItem(itemNo)]->Top;
  if (!PartialEqualsWhole(data, {middle, data.DocumentHeight - 200}))
    state.SkipWithError("the partial passes left other lines than a whole pass");
}
void BM_KeystrokeReformat(benchmark::State& state) { Keystroke(state, false); }
void BM_KeystrokeRewrapReformat(benchmark::State& state) { Keystroke(state, true); }
BENCHMARK(BM_KeystrokeReformat)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeRewrapReformat)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The same keystroke in QTextDocument, as its users make one: the cursor at
// the start of the middle block, `insertText` of one character (typing) or
// `deleteChar` (the Delete key), then `documentSize`, which brings the layout
// up to date. The opposite edit follows outside the timing, so the block
// keeps its text and its lines from one keystroke to the next. The document
// is laid out as a view first shows it; after LayOutQt's `markContentsDirty`
// the first edit alone would lay out the whole document once more.
void QtKeystroke(benchmark::State& state, bool typing) {
  const std::vector<std::string> paragraphs = LayoutSampleParagraphs(static_cast<int>(state.range(0)));
  std::unique_ptr<QTextDocument> doc = MakeQtSampleDocument(paragraphs);
  doc->setTextWidth(kWidth);
  benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
  QTextCursor cursor(doc->findBlockByNumber(doc->blockCount() / 2));
  const int position = cursor.position();
  auto edit = [&](bool insert) {
    cursor.setPosition(position);
    if (insert)
      cursor.insertText(QStringLiteral("w"));
    else
      cursor.deleteChar();
    benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
  };
  if (!typing) edit(true);
  for (auto _ : state) {
    edit(typing);
    state.PauseTiming();
    edit(!typing);
    state.ResumeTiming();
  }
}
void BM_QTextDocumentTypingKeystroke(benchmark::State& state) { QtKeystroke(state, true); }
void BM_QTextDocumentDeleteKeystroke(benchmark::State& state) { QtKeystroke(state, false); }
BENCHMARK(BM_QTextDocumentTypingKeystroke)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTextDocumentDeleteKeystroke)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Resident set figures of this process in KiB: VmHWM (peak) and VmRSS.
void ReadMemory(long& peak, long& current) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
    if (line.rfind("VmRSS:", 0) == 0) current = std::stol(line.substr(6));
  }
}

int MeasureMemory(const std::string& side, int count) {
  const std::vector<std::string> paragraphs = LayoutSampleParagraphs(count);
  QImage image(1, 1, QImage::Format_RGB32);
  // The font is loaded before the baseline on both sides.
  {
    TQtCanvas warm(image);
    warm.Font().Name = "宋体";
    warm.TextExtentW(u"中文 ab");
    std::unique_ptr<QTextDocument> tiny = MakeQtSampleDocument({"\xD6\xD0 ab"});
    LayOutQt(*tiny);
  }
  long peak0 = 0, rss0 = 0, peak = 0, rss = 0;
  ReadMemory(peak0, rss0);
  int64_t lines = 0;
  TQtCanvas canvas(image);
  std::unique_ptr<bench::BenchDocument> data;
  std::unique_ptr<QTextDocument> doc;
  if (side == "quillet") {
    data = std::make_unique<bench::BenchDocument>(canvas, kWidth, 600, 0, kPointSize);
    for (const std::string& p : paragraphs) data->AddNL(p, 0, 0);
    data->Format();
    lines = data->DrawItems.Count();
  } else {
    doc = MakeQtSampleDocument(paragraphs);
    lines = LayOutQt(*doc);
  }
  ReadMemory(peak, rss);
  std::printf("%s %d paragraphs, %lld lines: peak +%ld KiB, resident +%ld KiB (the paragraph texts themselves: %zu KiB)\n",
              side.c_str(), count, static_cast<long long>(lines), peak - peak0, rss - rss0,
              [&paragraphs] {
                size_t n = 0;
                for (const std::string& p : paragraphs) n += p.size();
                return n / 1024;
              }());
  return 0;
}


// Random edits as the editor makes them (the touched paragraphs' drawing
// items found, the items changed, FormatParas over them), each compared with
// a whole pass: typing, a run that re-wraps, deleting, splitting a
// paragraph in two (one item more) and joining two (one item less).
int CheckPartial(int count) {
  const std::vector<std::string> paragraphs = LayoutSampleParagraphs(count);
  QImage image(1, 1, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  bench::BenchDocument data(canvas, kWidth, 600, 0, kPointSize);
  for (const std::string& p : paragraphs) data.AddNL(p, 0, 0);
  data.Format();
  std::mt19937 rnd(11);
  const auto pick = [&rnd](int n) { return static_cast<int>(rnd() % static_cast<uint32_t>(n)); };
  // A character boundary of the item's text.
  const auto boundary = [&](int itemNo) {
    const std::string& text = data.GetItemTextR(itemNo);
    std::vector<int> starts{1};
    while (starts.back() <= static_cast<int>(text.size())) starts.push_back(data.NextCharStr(text, itemNo, starts.back()));
    return starts[static_cast<size_t>(pick(static_cast<int>(starts.size())))] - 1;
  };
  const char* const kinds[] = {"type", "re-wrap", "delete", "split", "join"};
  constexpr int kEdits = 60;
  for (int edit = 0; edit < kEdits; ++edit) {
    const int kind = pick(5);
    const int itemNo = pick(data.ItemCount() - 1);
    const int lastItem = kind == 4 ? itemNo + 1 : itemNo;
    int first = data.FindDrawItemByItem(itemNo), last = data.FindDrawItemByItem(lastItem);
    while (last + 1 < data.DrawItems.Count() && data.DrawItems[last + 1]->ItemNo == lastItem) ++last;
    int start, end;
    data.GetParaBounds(first, last, start, end);
    std::string text = data.GetItemTextR(itemNo);
    const size_t at = static_cast<size_t>(boundary(itemNo));
    int inserted = 0;
    switch (kind) {
      case 0: text.insert(at, "w\xD6\xD0"); break;
      case 1: text.insert(at, std::string(60, 'w')); break;
      case 2: text.erase(0, at); break;
      case 3:
        data.Items().Insert(itemNo + 1, text.substr(at), std::make_unique<TDVTextItemInfo>(&data));
        text.erase(at);
        inserted = 1;
        break;
      default:
        text += data.GetItemTextR(itemNo + 1);
        data.DeleteItems(itemNo + 1, 1);
        inserted = -1;
        break;
    }
    data.SetItemTextR(itemNo, text);
    data.FormatParas(start, end, inserted);
    const int32_t top = data.DrawItems[std::max(0, start - 2)]->Top;
    if (!PartialEqualsWhole(data, {0, top, data.DocumentHeight / 2, data.DocumentHeight - 200})) {
      std::printf("edit %d (%s at item %d): the partial pass differs from a whole pass\n", edit + 1, kinds[kind],
                  itemNo);
      return 1;
    }
  }
  std::printf("%d paragraphs, %d drawing items: %d random edits laid out partially, each as a whole pass lays it out\n",
              count, data.DrawItems.Count(), kEdits);
  return 0;
}

}  // namespace
}  // namespace quillet::bench

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quillet::InstallProjectFontConfig();
  QGuiApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--memory=", 9) == 0)
      return quillet::bench::MeasureMemory(argv[i] + 9, i + 1 < argc ? std::atoi(argv[i + 1]) : 50000);
    if (std::strncmp(argv[i], "--check-partial=", 16) == 0) return quillet::bench::CheckPartial(std::atoi(argv[i] + 16));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
