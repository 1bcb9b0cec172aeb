#include "editing/control/preedit_layout.h"

#include <algorithm>
#include <utility>

#include "engine/model/item_registry.h"
#include "engine/style/style_for_text.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

// A copy of a source item; one that continues its line keeps doing so.
std::unique_ptr<TCustomDVItemInfo> ScratchCopy(const TCustomDVItemInfo& item, TCustomDVData* into, bool continues) {
  auto copy = DV_DuplicateItem(item, into);
  if (continues) copy->ParaNo = -1;
  return copy;
}

}  // namespace

TDVPreeditLayout::TDVPreeditLayout(TCustomDVFormattedData& source, int itemNo, int32_t offs, int32_t styleNo,
                                   std::u16string_view composing)
    : source_(source), flags_(source.GetFlags() & ~dvflUseJumps) {
  TDVStyle* sheet = source.GetDVStyle();
  if (!sheet->TextStyles().IsValidIndex(styleNo)) styleNo = 0;
  // The style the text will go in, found in a copy of the sheet when the
  // document has yet to gain it.
  if (!DV_StyleHoldsText(sheet->TextStyles()[styleNo], composing)) {
    ownStyle_ = std::make_unique<TDVStyle>();
    ownStyle_->SetTextStyles(sheet->TextStyles());
    ownStyle_->SetParaStyles(sheet->ParaStyles());
    ownStyle_->SetListStyles(sheet->ListStyles());
    styleNo = FindOrAddStyleForText(ownStyle_->TextStyles(), styleNo, composing);
    sheet = ownStyle_.get();
  }
  SetDVStyle(sheet);

  // The caret's paragraph, as far as its next paragraph.
  const int first = source.GetFirstParaItem(itemNo);
  int last = itemNo;
  while (last + 1 < source.ItemCount()) {
    const TCustomDVItemInfo* next = source.GetItem(last + 1);
    if (!next->SameAsPrev() && !next->BR()) break;
    ++last;
  }
  const int drawCount = source.DrawItems.Count();
  sourceFirst_ = std::clamp(source.GetItem(first)->DrawItemNo, 0, drawCount - 1);
  while (sourceFirst_ > 0 && source.DrawItems[sourceFirst_]->ItemNo >= first) --sourceFirst_;
  while (sourceFirst_ < drawCount && source.DrawItems[sourceFirst_]->ItemNo < first) ++sourceFirst_;
  sourceLast_ = sourceFirst_;
  while (sourceLast_ + 1 < drawCount && source.DrawItems[sourceLast_ + 1]->ItemNo <= last) ++sourceLast_;

  const TFontInfo& style = sheet->TextStyles()[styleNo];
  auto preedit = CreateDocViewItem(styleNo, this);
  std::string preeditText;
  if (style.Unicode) {
    preedit->ItemOptions |= dvioUnicode;
    preeditText = DVU_UnitBytes(composing);
  } else {
    preeditText = WideCharToMultiByte(GetStyleCodePage(styleNo), composing);
  }
  for (int i = first; i <= last; ++i) {
    const TCustomDVItemInfo& item = *source.GetItem(i);
    const std::string& text = source.GetItemTextR(i);
    if (i != itemNo) {
      AddItem(text, ScratchCopy(item, this, item.SameAsPrev()));
      continue;
    }
    // What of the caret's item stands before the caret stays in it; the
    // rest goes to a copy after the composed text.
    const bool textItem = item.StyleNo >= 0;
    const size_t cut = textItem ? std::min(text.size(), static_cast<size_t>(std::max(offs - 1, 0)) *
                                                            (item.IsUnicode() ? 2u : 1u))
                                : (offs > 0 ? text.size() : 0);
    const bool head = textItem ? cut > 0 : offs > 0;
    const bool tail = textItem ? cut < text.size() : offs <= 0;
    if (head) {
      AddItem(text.substr(0, cut), ScratchCopy(item, this, item.SameAsPrev()));
      preedit->ParaNo = -1;
    } else if (item.SameAsPrev()) {
      preedit->ParaNo = -1;
    } else {
      // The composed text starts the item's line in its place.
      preedit->ParaNo = item.ParaNo;
      if (item.BR()) preedit->ItemOptions |= dvioBR;
    }
    preeditItem_ = ItemCount();
    AddItem(std::move(preeditText), std::move(preedit));
    if (tail) AddItem(text.substr(textItem ? cut : 0), ScratchCopy(item, this, true));
  }
  Format();
}

TDVPreeditLayout::~TDVPreeditLayout() { Clear(); }

int32_t TDVPreeditLayout::GetWidth() const {
  return source_.TextWidth + source_.GetLeftMargin() + source_.GetRightMargin();
}

void TDVPreeditLayout::AlignWithSource() {
  if (DrawItems.Count() == 0 || sourceFirst_ >= source_.DrawItems.Count()) return;
  vOffs_ = DrawItems[0]->Top - (source_.DrawItems[sourceFirst_]->Top - source_.GetVOffs());
}

}  // namespace quillet
