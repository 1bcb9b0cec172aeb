// Merging a pasted or loaded document's text styles into the sheet: every
// load and paste does this, so it must stay cheap as style sheets grow.
#include <benchmark/benchmark.h>

#include "engine/style/style_sheet.h"

using namespace quillet;

namespace {

void FillStyles(TFontInfos& styles, int count, int seed) {
  styles.Clear();
  for (int i = 0; i < count; ++i) {
    TFontInfo& f = styles.Add();
    f.Size = 8 + (i * 7 + seed) % 20;
    f.Color = (i * 2654435761u + static_cast<unsigned>(seed)) & 0xFFFFFF;
    f.Style = static_cast<TFontStyles>(i % 16);
    f.NextStyleNo = i % 5 == 0 ? (i + 3) % count : -1;
  }
}

// Merges a sheet of state.range(0) styles made from sourceSeed into one made from seed 1.
void RunMerge(benchmark::State& state, TDVStyleMergeMode mode, int sourceSeed) {
  TDVStyle target, source;
  FillStyles(target.TextStyles(), static_cast<int>(state.range(0)), 1);
  FillStyles(source.TextStyles(), static_cast<int>(state.range(0)), sourceSeed);
  TDVIntegerList mapping;
  for (auto _ : state) {
    target.TextStyles().MergeWith(source.TextStyles(), mode, mapping);
    benchmark::DoNotOptimize(mapping.Count());
  }
}

void BM_SmartMergeEqualSheet(benchmark::State& state) { RunMerge(state, dvs_merge_SmartMerge, 1); }
BENCHMARK(BM_SmartMergeEqualSheet)->RangeMultiplier(2)->Range(128, 4096)->Unit(benchmark::kMillisecond);

void BM_MapMerge(benchmark::State& state) { RunMerge(state, dvs_merge_Map, 2); }
BENCHMARK(BM_MapMerge)->RangeMultiplier(2)->Range(128, 4096)->Unit(benchmark::kMillisecond);

// Sheets whose styles are equal in everything but one property: what a
// merge's lookup must still tell apart, or find equal without comparing
// every pair.
enum TOnlyDiffer { kNextStyle, kBaseStyle, kHoverColor, kHoverBackColor, kJumpCursor };

void FillAlike(TFontInfos& styles, int count, TOnlyDiffer differ) {
  styles.Clear();
  for (int i = 0; i < count; ++i) {
    TFontInfo& f = styles.Add();
    f.Jump = differ == kHoverColor || differ == kHoverBackColor || differ == kJumpCursor;
    switch (differ) {
      case kNextStyle: f.NextStyleNo = i % 5 == 0 ? (i + 3) % count : -1; break;
      case kBaseStyle: f.BaseStyleNo = i - 1; break;
      case kHoverColor: f.HoverColor = static_cast<TColor>(i * 2654435761u & 0xFFFFFF); break;
      case kHoverBackColor: f.HoverBackColor = static_cast<TColor>(i * 2654435761u & 0xFFFFFF); break;
      case kJumpCursor: f.JumpCursor = static_cast<TCursor>(i); break;
    }
  }
}

// Merges a sheet into an equal one: every style has its equal.
void RunAlikeMerge(benchmark::State& state, TDVStyleMergeMode mode, TOnlyDiffer differ) {
  TDVStyle target, source;
  FillAlike(target.TextStyles(), static_cast<int>(state.range(0)), differ);
  FillAlike(source.TextStyles(), static_cast<int>(state.range(0)), differ);
  TDVIntegerList mapping;
  for (auto _ : state) {
    target.TextStyles().MergeWith(source.TextStyles(), mode, mapping);
    benchmark::DoNotOptimize(mapping.Count());
  }
}

#define QUILLET_ALIKE_MERGE(name, mode, differ)                                             \
  void BM_##name(benchmark::State& state) { RunAlikeMerge(state, mode, differ); }           \
  BENCHMARK(BM_##name)->RangeMultiplier(4)->Range(256, 4096)->Unit(benchmark::kMillisecond)

QUILLET_ALIKE_MERGE(SmartMergeOnlyNextStyle, dvs_merge_SmartMerge, kNextStyle);
QUILLET_ALIKE_MERGE(SmartMergeOnlyBaseStyle, dvs_merge_SmartMerge, kBaseStyle);
QUILLET_ALIKE_MERGE(SmartMergeOnlyHoverColor, dvs_merge_SmartMerge, kHoverColor);
QUILLET_ALIKE_MERGE(SmartMergeOnlyHoverBackColor, dvs_merge_SmartMerge, kHoverBackColor);
QUILLET_ALIKE_MERGE(SmartMergeOnlyJumpCursor, dvs_merge_SmartMerge, kJumpCursor);
QUILLET_ALIKE_MERGE(MapMergeOnlyNextStyle, dvs_merge_Map, kNextStyle);
QUILLET_ALIKE_MERGE(MapMergeOnlyBaseStyle, dvs_merge_Map, kBaseStyle);
QUILLET_ALIKE_MERGE(MapMergeOnlyHoverColor, dvs_merge_Map, kHoverColor);
QUILLET_ALIKE_MERGE(MapMergeOnlyHoverBackColor, dvs_merge_Map, kHoverBackColor);
QUILLET_ALIKE_MERGE(MapMergeOnlyJumpCursor, dvs_merge_Map, kJumpCursor);

}  // namespace
