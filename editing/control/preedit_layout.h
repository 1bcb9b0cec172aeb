#pragma once
// The caret's line section laid out as it will stand once the text being
// composed is in: a scratch document holding copies of the section's items,
// with the composed text put in at the caret, laid out at the document's
// width. The lines wrap around the composed text while the document, its
// layout and its undo stay as they are.
#include <memory>
#include <string>
#include <string_view>

#include "engine/layout/formatted_data.h"

namespace quillet {

class TDVStyle;

class TDVPreeditLayout : public TCustomDVFormattedData {
 public:
  // Lays out the section of source's item itemNo with composing put in at
  // caret offset offs (1-based, as the caret counts) in text style
  // styleNo, or in a twin of it that holds the text. source is laid out.
  TDVPreeditLayout(TCustomDVFormattedData& source, int itemNo, int32_t offs, int32_t styleNo,
                   std::u16string_view composing);
  ~TDVPreeditLayout() override;

  // The source's drawing items of the section: first and last.
  int SourceFirst() const { return sourceFirst_; }
  int SourceLast() const { return sourceLast_; }
  // The item holding the composed text.
  int PreeditItemNo() const { return preeditItem_; }
  // Places the layout so that its first line stands where the source's first
  // line of the section does in the source's window.
  void AlignWithSource();

  TDVFlags GetFlags() const override { return flags_; }
  void SetFlags(TDVFlags flags) override { flags_ = flags; }
  int32_t GetAreaWidth() const override { return GetWidth(); }
  int32_t GetLeftMargin() const override { return source_.GetLeftMargin(); }
  int32_t GetRightMargin() const override { return source_.GetRightMargin(); }
  int32_t GetTopMargin() const override { return 0; }
  int32_t GetBottomMargin() const override { return 0; }
  int32_t GetMinTextWidth() const override { return 0; }
  int32_t GetMaxTextWidth() const override { return 0; }
  TColor GetColor() const override { return source_.GetColor(); }
  void AdjustVScrollUnits() override {}
  void SetDocumentAreaSize(int32_t, int32_t, bool) override {}
  // Lines wrap where the source's do.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override { return source_.GetHeight(); }
  void ScrollTo(int32_t, bool) override {}
  void HScrollTo(int32_t) override {}
  int32_t GetVSmallStep() const override { return 1; }
  void DoDVMouseMove(int32_t) override {}
  int32_t GetHOffs() const override { return source_.GetHOffs(); }
  int32_t GetVOffs() const override { return vOffs_; }
  TCanvas* GetCanvas() override { return source_.GetCanvas(); }
  const TDVBackground* GetBackground() const override { return source_.GetBackground(); }
  void InvalidateRect(const TRect&) override {}

 private:
  TCustomDVFormattedData& source_;
  std::unique_ptr<TDVStyle> ownStyle_;  // a copy of the sheet when the text needs a style it lacks
  TDVFlags flags_;
  int sourceFirst_ = 0, sourceLast_ = -1;
  int preeditItem_ = -1;
  int32_t vOffs_ = 0;
};

}  // namespace quillet
