/*
 * Reads RTF into a document's items by listening to TDVRTFReader's events, choosing or adding text
 * and paragraph styles as the reader's settings ask. Read checks the sheet and the style settings,
 * builds one TRead listener, binds it to a fresh parser through Init, and runs the parser over a
 * file or a stream. On any failure it deletes the items inserted so far and sets index to -1.
 * TRead turns each text run, picture, page break, table event and header or footer boundary into
 * items. It picks a style through TDVRTFStyleMatcher, falls back to a style that can hold the
 * run's characters, and applies a hyperlink from the current field code. It inserts at index_ in
 * the root, or at the end of a cell, header or footer data, while firstIndex_ and index_ record
 * where the read's items begin and end.
 */
#include "interchange/rtf/rtf_document_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/export/rtf_writer.h"
#include "engine/model/dv_data.h"
#include "engine/model/item_registry.h"
#include "engine/model/picture_item.h"
#include "engine/style/style_sheet.h"
#include "engine/text/charsets.h"
#include "interchange/rtf/rtf_chars.h"
#include "interchange/rtf/rtf_reader.h"
#include "interchange/rtf/rtf_run_text.h"
#include "interchange/rtf/rtf_style_matching.h"
#include "interchange/rtf/rtf_table_reader.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/metafile.h"

namespace quillet {

namespace {

// The field instruction as a hyperlink: its target and extras.
struct THyperlink {
  bool InField = false;  // "HYPERLINK" anywhere in the instruction
  bool Valid = false;    // an instruction that begins with it
  std::string Target, Extras;
};

// "HYPERLINK" must come first in the trimmed code for Valid, and the rest is read from the
// eleventh character. For example, HYPERLINK "a b" \l gives the target "a b" and the extras "\l".
// HYPERLINK page.htm gives the target page.htm. Words starting with a backslash always go to the
// extras.
THyperlink ParseHyperlink(const std::string& fieldCode) {
  THyperlink link;
  link.InField = fieldCode.find("HYPERLINK") != std::string::npos;
  const std::string code = TrimBlanks(fieldCode);
  if (code.compare(0, 9, "HYPERLINK") != 0) return link;
  link.Valid = true;
  const std::string rest = code.size() > 10 ? code.substr(10) : std::string();
  bool haveTarget = false;
  for (size_t at = 0; at < rest.size();) {
    size_t end;
    std::string word;
    if (!haveTarget && rest[at] == '"') {
      // A quoted target keeps its blanks.
      end = rest.find('"', at + 1);
      end = end == std::string::npos ? rest.size() : end + 1;
      word = rest.substr(at, end - at);
    } else {
      end = rest.find(' ', at);
      if (end == std::string::npos) end = rest.size();
      word = rest.substr(at, end - at);
    }
    at = end + 1;
    if (word.empty()) continue;
    if (word[0] == '\\') {
      if (!link.Extras.empty()) link.Extras += ' ';
      link.Extras += word;
    } else if (!haveTarget) {
      haveTarget = true;
      link.Target = word[0] == '"' ? word.substr(1, word.size() >= 2 ? word.size() - 2 : 0) : word;
    } else {
      link.Extras += word;
    }
  }
  return link;
}

}  // namespace

// One read: the listener of the parser's events.
class TDVRTFDocumentReader::TRead : public TDVRTFTableHost {
 public:
  // Items go to the root until a header, footer or table redirects them. pixelsPerTwip_ is the
  // inverse of GetTwipsPerPixel: 15 twips per pixel gives 1/15.
  TRead(TDVRTFDocumentReader& owner, TCustomDVData& root, TDVStyle& dvStyle, int index, bool editorMode)
      : owner_(owner),
        root_(root),
        dvStyle_(dvStyle),
        target_(&root),
        index_(index),
        editorMode_(editorMode),
        pixelsPerTwip_(1.0 / GetTwipsPerPixel()),
        matcher_(dvStyle, pixelsPerTwip_, owner.UseHypertextStyles, owner.OnAllowUseStyle),
        tables_(*this, {owner.TableBorderGlueMode, owner.AutoHideTableGridLines, pixelsPerTwip_}) {}

  // Must run before the parser reads, because every handler dereferences reader_.
  void Init(TDVRTFReader& reader);
  int FirstIndex() const { return firstIndex_; }
  int NextIndex() const { return index_; }

  // The tables' view of the read.
  TCustomDVData* Target() const override { return target_; }
  void SetTarget(TCustomDVData* target) override { target_ = target; }
  TCustomDVData& Root() override { return root_; }
  // Tables call this for an empty paragraph: empty text, opened as a new paragraph.
  void NewEmptyPara() override { NewText({}, nullptr, rtf_ts_NewPara); }
  void InsertItem(std::string text, std::unique_ptr<TCustomDVItemInfo> item, TDVRTFPosition position) override;
  int32_t GetEmptyStyleNo() override;
  int32_t GetEmptyParaNo(TDVRTFAlignment alignment) override;

 private:
  void NewText(std::string text8, const std::u16string* textW, TDVRTFPosition position);
  void NewPicture(TDVRTFPicture* picture, std::unique_ptr<TGraphic> graphic, TDVRTFPosition position);
  void HeaderFooter(TDVRTFHeaderFooterType type, bool starting);
  const THyperlink& Hyperlink();
  int FontCodePage(const TDVRTFFont* font) const;
  uint8_t RunCharset(const TDVRTFRunText& run, const TDVRTFFont* font) const;
  bool IsSymbolStyle(int32_t styleNo) const { return dvStyle_.TextStyles()[styleNo].Charset == SYMBOL_CHARSET; }
  bool Holds(const TDVRTFRunText& run, int32_t styleNo) const;
  bool ItemText(const TDVRTFRunText& run, int32_t styleNo, std::string& text) const;
  int32_t ReturnStyleNo(const TDVRTFTextQuery& query);
  int32_t StyleHolding(const TDVRTFRunText& run, TDVRTFTextQuery query, uint8_t runCharset);
  int32_t ReturnParaNo(TDVRTFPosition position);

  TDVRTFDocumentReader& owner_;
  TCustomDVData& root_;
  TDVStyle& dvStyle_;
  TDVRTFReader* reader_ = nullptr;
  // Where items go; null while a header or footer nobody takes is read.
  TCustomDVData* target_;
  int index_;
  int firstIndex_ = -1;
  bool firstItem_ = true;
  // The editor refused the first item; nothing more is inserted.
  bool refused_ = false;
  // Set by a required page break and consumed by the next item inserted.
  bool pageBreakPending_ = false;
  const bool editorMode_;
  const double pixelsPerTwip_;
  TDVRTFStyleMatcher matcher_;
  THyperlink hyperlink_;
  // The field code version that hyperlink_ was parsed from.
  uint64_t hyperlinkVersion_ = UINT64_MAX;
  int32_t emptyParaNo_ = -1;  // for the default alignment
  TDVRTFTableReader tables_;
};

void TDVRTFDocumentReader::TRead::Init(TDVRTFReader& reader) {
  reader_ = &reader;
  // The handlers capture this, so the TRead must outlive the parser's reading, as it does in Read.
  reader.ConvertHighlight = static_cast<TDVRTFHighlightConvert>(owner_.ConvertHighlight);
  reader.OnNewText = [this](TDVRTFReader&, const std::string& text, TDVRTFPosition position) {
    NewText(text, nullptr, position);
  };
  // Unicode text is read in every mode: without Unicode items it goes into
  // the code page, not as the fallback "?" (some writers give Chinese only
  // as \u).
  reader.OnNewUnicodeText = [this](TDVRTFReader&, const std::u16string& text, TDVRTFPosition position) {
    NewText({}, &text, position);
  };
  // With pictures ignored, no picture handler is bound, so the parser builds no picture objects
  // and drops their data.
  if (!owner_.IgnorePictures)
    reader.OnNewPicture = [this](TDVRTFReader&, TDVRTFPicture* picture, std::unique_ptr<TGraphic> graphic,
                                 TDVRTFPosition position) { NewPicture(picture, std::move(graphic), position); };
  reader.DefCodePage = static_cast<uint32_t>(root_.GetDefaultCodePage());
  reader.OnRequiredPageBreak = [this](TDVRTFReader&) { pageBreakPending_ = true; };
  reader.OnTable = [this](TDVRTFReader& sender, TDVRTFTableEventKind whatHappens) {
    tables_.ReaderTable(sender, whatHappens);
  };
  // Header and footer offsets stay at -1 unless a header or footer with a target document is read.
  owner_.HeaderYMM = owner_.FooterYMM = -1;
  // The header/footer handler is bound only when there is a header or footer document, and both
  // are emptied before reading starts.
  if (owner_.header_ || owner_.footer_) {
    reader.OnHeaderFooter = [this](TDVRTFReader&, TDVRTFHeaderFooterType type, bool starting) {
      HeaderFooter(type, starting);
    };
    if (owner_.header_) owner_.header_->Clear();
    if (owner_.footer_) owner_.footer_->Clear();
  }
}

const THyperlink& TDVRTFDocumentReader::TRead::Hyperlink() {
  // The field code is parsed once per version, not once per run of text inside the field.
  if (hyperlinkVersion_ != reader_->FieldCodeVersion()) {
    hyperlink_ = ParseHyperlink(reader_->FieldCode());
    hyperlinkVersion_ = reader_->FieldCodeVersion();
  }
  return hyperlink_;
}

void TDVRTFDocumentReader::TRead::NewText(std::string text8, const std::u16string* textW,
                                         TDVRTFPosition position) {
  if (!target_) return;
  const TDVRTFCharProperties& chars = reader_->RTFState().CharProps;
  // With SkipHiddenText set, hidden runs are dropped before any style work.
  if (owner_.SkipHiddenText && chars.Hidden) return;
  const TDVRTFFont* font = reader_->CurrentFont();
  const bool symbolFont = font && font->HasCharset && font->Charset == SYMBOL_CHARSET;
  // Bytes are read in the font's code page, while UTF-16 arrives as it is.
  const TDVRTFRunText run = textW ? TDVRTFRunText::FromUnits(*textW)
                                  : TDVRTFRunText::FromBytes(std::move(text8), FontCodePage(font), symbolFont);
  // UTF-16 text asks for a Unicode style unless Unicode is off. 8-bit text asks for one only in
  // Unicode-only mode, and otherwise asks for the run's character set.
  const bool unicodeStyle = textW ? owner_.UnicodeMode != dvruNoUnicode : owner_.UnicodeMode == dvruOnlyUnicode;
  const THyperlink link = Hyperlink();
  TDVRTFTextQuery query = matcher_.TextQuery(chars, font, unicodeStyle, link.InField);
  const uint8_t runCharset = RunCharset(run, font);
  if (!unicodeStyle) query.Charset = runCharset;
  int32_t styleNo = ReturnStyleNo(query);
  // A style that cannot hold the run's characters is replaced by one that can, when StyleHolding
  // finds any.
  if (!Holds(run, styleNo)) {
    const int32_t holding = StyleHolding(run, query, runCharset);
    if (holding >= 0) styleNo = holding;
  }
  std::unique_ptr<TCustomDVItemInfo> item = DocViewTextItemClass(target_);
  if (link.Valid) {
    int32_t newStyleNo = styleNo;
    std::string name;
    // ReadHyperlink may propose its own style. It is taken only if it is valid and holds the text,
    // so the link never turns characters into "?".
    root_.ReadHyperlink(link.Target, link.Extras, dvlfRTF, newStyleNo, item->Tag, name);
    // The link's style, where it holds the text.
    if (newStyleNo >= 0 && dvStyle_.TextStyles().IsValidIndex(newStyleNo) && Holds(run, newStyleNo))
      styleNo = newStyleNo;
  }
  item->StyleNo = styleNo;
  item->ParaNo = ReturnParaNo(position);
  // A Unicode style makes the item's text the UTF-16 bytes that ItemText produces.
  if (dvStyle_.TextStyles()[styleNo].Unicode) item->ItemOptions |= dvioUnicode;
  std::string text;
  // The result is ignored: characters the style's code page lacks become "?" and the item is still
  // inserted.
  ItemText(run, styleNo, text);
  root_.ReplaceTabs(text, styleNo, false);
  InsertItem(std::move(text), std::move(item), position);
}

// The code page of a font's 8-bit text: its character set's, or the
// document's (\ansicpg, else the default) when it names none.
int TDVRTFDocumentReader::TRead::FontCodePage(const TDVRTFFont* font) const {
  // A named character set gives its own code page, with the symbol set converted separately.
  // Otherwise the document's code page is used when it resolves to a valid one, else CP_ACP.
  if (font && font->HasCharset && font->Charset != DEFAULT_CHARSET)
    return font->Charset == SYMBOL_CHARSET ? CharsetToCodePage(SYMBOL_CHARSET) : DVU_Charset2CodePage(font->Charset);
  const int codePage = static_cast<int>(reader_->CodePage());
  return IsValidCodePage(ResolveCodePage(codePage)) ? codePage : CP_ACP;
}

// The character set of the 8-bit style a run needs: its font's; for UTF-16
// text that the font's code page lacks (and a symbol font's glyphs), the
// first of the document's, the system's and the Western code pages that
// holds it (the font's when none does).
uint8_t TDVRTFDocumentReader::TRead::RunCharset(const TDVRTFRunText& run, const TDVRTFFont* font) const {
  const bool named = font && font->HasCharset && font->Charset != DEFAULT_CHARSET;
  // A symbol font's glyphs are read as the characters they show.
  const bool symbolFont = named && font->Charset == SYMBOL_CHARSET;
  // For an 8-bit, non-symbol run, only the font's code page is used. For other runs, each
  // candidate code page is tried in order until one holds every character.
  const int fontCodePage = FontCodePage(font);
  const auto charsetOf = [&](int codePage) {
    // When the chosen code page is the font's own, the font's charset number is kept rather than
    // derived back from the code page.
    return named && !symbolFont && codePage == fontCodePage ? font->Charset
                                                             : static_cast<uint8_t>(CodePageToCharset(codePage));
  };
  if (!run.IsUnicode() && !symbolFont) return charsetOf(fontCodePage);
  for (int codePage : {fontCodePage, static_cast<int>(reader_->CodePage()), CP_ACP, CharsetToCodePage(ANSI_CHARSET)})
    if (IsValidCodePage(ResolveCodePage(codePage)) && run.HeldBy(codePage, false)) return charsetOf(codePage);
  return charsetOf(fontCodePage);
}

bool TDVRTFDocumentReader::TRead::Holds(const TDVRTFRunText& run, int32_t styleNo) const {
  const TFontInfo& style = dvStyle_.TextStyles()[styleNo];
  // Unicode styles hold every character, while 8-bit styles hold only what their character set's
  // code page can encode.
  return style.Unicode || run.HeldBy(CharsetToCodePage(style.Charset), IsSymbolStyle(styleNo));
}

// The item text of a run in a style: UTF-16 for a Unicode style, else bytes
// in the code page of the style's character set; false when that lacks a
// character, which becomes "?".
bool TDVRTFDocumentReader::TRead::ItemText(const TDVRTFRunText& run, int32_t styleNo, std::string& text) const {
  const TFontInfo& style = dvStyle_.TextStyles()[styleNo];
  if (style.Unicode) {
    text = run.UnicodeBytes();
    return true;
  }
  return run.ToCodePage(CharsetToCodePage(style.Charset), IsSymbolStyle(styleNo), text);
}

int32_t TDVRTFDocumentReader::TRead::ReturnStyleNo(const TDVRTFTextQuery& query) {
  switch (owner_.TextStyleMode) {
    case dvrsUseSpecified:
      // The specified style comes straight from the settings, which Read has already checked.
      return owner_.TextStyleNo();
    case dvrsUseClosest:
      return matcher_.FindBestStyleNo(query);
    case dvrsAddIfNeeded: {
      // The second argument tells whether the file's font table is empty. When no style matches,
      // one is added.
      const int32_t found = matcher_.FindStyleNo(query, reader_->FontTable().Count() == 0);
      return found >= 0 ? found : matcher_.AddStyle(query);
    }
  }
  // Reached only for a mode value not listed, giving style 0.
  return 0;
}

// A style that holds a run its chosen style does not: an 8-bit style of a
// character set that has every character (`runCharset`, the one the run
// asks for), else a Unicode style, so that the file's text is not replaced
// by "?" where a Unicode item can keep it. The specified style gives way
// only to the sheet's Unicode style; closest matching chooses among the
// styles there are. -1: none.
int32_t TDVRTFDocumentReader::TRead::StyleHolding(const TDVRTFRunText& run, TDVRTFTextQuery query,
                                                  uint8_t runCharset) {
  const auto holds = [&](int32_t styleNo) { return Holds(run, styleNo); };
  // The search is reset to an 8-bit style of the run's own character set. Only the add-if-needed
  // and closest modes may then move to a Unicode style.
  query.Unicode = false;
  query.Charset = runCharset;
  switch (owner_.TextStyleMode) {
    case dvrsUseSpecified: {
      const int32_t unicodeStyle = dvStyle_.DefUnicodeStyle;
      const TFontInfos& styles = dvStyle_.TextStyles();
      return styles.IsValidIndex(unicodeStyle) && styles[unicodeStyle].Unicode ? unicodeStyle : -1;
    }
    case dvrsUseClosest: {
      const int32_t found = matcher_.FindBestStyleNo(query, holds);
      if (found >= 0) return found;
      query.Unicode = true;
      return matcher_.FindBestStyleNo(query, nullptr);
    }
    case dvrsAddIfNeeded: {
      // A run that its own character set cannot hold asks directly for a Unicode style.
      if (!run.HeldBy(CharsetToCodePage(runCharset), false)) query.Unicode = true;
      const int32_t found = matcher_.FindStyleNo(query, false, holds);
      return found >= 0 ? found : matcher_.AddStyle(query);
    }
  }
  return -1;
}

int32_t TDVRTFDocumentReader::TRead::ReturnParaNo(TDVRTFPosition position) {
  if (position != rtf_ts_NewPara) {
    // A continuing item takes the paragraph style of the item before it: the target's last item,
    // or the root item before index_. When there is none, it takes 0.
    if (target_ != &root_) return target_->ItemCount() > 0 ? target_->GetItemPara(target_->ItemCount() - 1) : 0;
    return index_ > 0 && index_ <= root_.ItemCount() ? root_.GetItemPara(index_ - 1) : 0;
  }
  switch (owner_.ParaStyleMode) {
    case dvrsUseSpecified:
      return owner_.ParaStyleNo();
    case dvrsUseClosest:
      return matcher_.FindBestParaNo(matcher_.ParaQuery(reader_->RTFState().ParaProps));
    case dvrsAddIfNeeded: {
      const TDVRTFParaQuery query = matcher_.ParaQuery(reader_->RTFState().ParaProps);
      const int32_t found = matcher_.FindParaNo(query);
      return found >= 0 ? found : matcher_.AddPara(query);
    }
  }
  return 0;
}

int32_t TDVRTFDocumentReader::TRead::GetEmptyStyleNo() {
  // Empty table items use the specified style, or style 0 in every other mode.
  return owner_.TextStyleMode == dvrsUseSpecified ? owner_.TextStyleNo() : 0;
}

int32_t TDVRTFDocumentReader::TRead::GetEmptyParaNo(TDVRTFAlignment alignment) {
  switch (owner_.ParaStyleMode) {
    case dvrsUseSpecified:
      return owner_.ParaStyleNo();
    case dvrsUseClosest:
      return 0;
    case dvrsAddIfNeeded:
      // Only the left-aligned empty paragraph style is cached, because it is the common case.
      // Other alignments are looked up each time.
      if (alignment != rtf_al_Left) return matcher_.EmptyCellParaNo(alignment);
      if (emptyParaNo_ < 0) emptyParaNo_ = matcher_.EmptyCellParaNo(alignment);
      return emptyParaNo_;
  }
  return 0;
}

void TDVRTFDocumentReader::TRead::NewPicture(TDVRTFPicture* picture, std::unique_ptr<TGraphic> graphic,
                                            TDVRTFPosition position) {
  if (!target_) return;
  const THyperlink link = Hyperlink();
  std::unique_ptr<TCustomDVItemInfo> item;
  std::string name;
  if (owner_.OnCustomImageItem) {
    // A custom item takes the link's target into its Tag and name.
    item = owner_.OnCustomImageItem(*target_, graphic, link.Valid);
    if (item && link.Valid) {
      int32_t styleNo = item->StyleNo;
      root_.ReadHyperlink(link.Target, link.Extras, dvlfRTF, styleNo, item->Tag, name);
    }
  }
  if (!item) {
    if (!graphic) {
      // When there is no graphic, a 32×32 square in the button-face colour keeps the picture's
      // place.
      auto placeholder = std::make_unique<TBitmap>(32, 32);
      placeholder->Canvas().Brush().Color = clBtnFace;
      placeholder->Canvas().FillRect(TRect{0, 0, 32, 32});
      graphic = std::move(placeholder);
    }
    int32_t styleNo = dvsPicture;
    TDVTag tag;
    if (link.Valid) root_.ReadHyperlink(link.Target, link.Extras, dvlfRTF, styleNo, tag, name);
    std::unique_ptr<TDVGraphicItemInfo> picItem;
    // A hot picture is made only when ReadHyperlink has changed the style to dvsHotPicture.
    if (styleNo == dvsHotPicture)
      picItem = std::make_unique<TDVHotGraphicItemInfo>(target_, std::move(graphic), dvvaBaseline);
    else
      picItem = std::make_unique<TDVGraphicItemInfo>(target_, std::move(graphic), dvvaBaseline);
    picItem->Tag = std::move(tag);
    const TGraphic& image = *picItem->Image;
    // Only metafiles and scaled pictures get an explicit size. The suggested size is preferred, so
    // a width of 200 at a 50% scale gives 100, kept within 0..32767.
    if (picture && (image.ClassName() == "TMetafile" || picture->PicScaleX != 100 || picture->PicScaleY != 100)) {
      const int32_t width = picture->SuggestedWidth >= 1 ? picture->SuggestedWidth : image.Width();
      const int32_t height = picture->SuggestedHeight >= 1 ? picture->SuggestedHeight : image.Height();
      picItem->ImageWidth = std::clamp(MulDiv(width, picture->PicScaleX, 100), 0, 32767);
      picItem->ImageHeight = std::clamp(MulDiv(height, picture->PicScaleY, 100), 0, 32767);
    }
    item = std::move(picItem);
  }
  item->ParaNo = ReturnParaNo(position);
  // The item's text is the link's name, which stays empty unless ReadHyperlink set it.
  InsertItem(std::move(name), std::move(item), position);
}

void TDVRTFDocumentReader::TRead::HeaderFooter(TDVRTFHeaderFooterType type, bool starting) {
  TCustomDVData* document = type == rtf_hf_Header ? owner_.header_ : owner_.footer_;
  // At the end of a header or footer, items go to the root again.
  if (!starting) {
    target_ = &root_;
    return;
  }
  // A header or footer that no document takes is dropped, not read into
  // the text.
  target_ = document;
  if (!document) return;
  document->Clear();
  const TDVRTFSectionProperties& section = reader_->RTFState().SectProps;
  // Twips become millimetres with 127/7200 = 25.4/1440. For example, 720 twips is 12.7, which
  // rounds to 13.
  const int32_t ymm = static_cast<int32_t>(
      std::nearbyint((type == rtf_hf_Header ? section.HeaderYTw : section.FooterYTw) * 127.0 / 7200));
  (type == rtf_hf_Header ? owner_.HeaderYMM : owner_.FooterYMM) = ymm;
}

void TDVRTFDocumentReader::TRead::InsertItem(std::string text, std::unique_ptr<TCustomDVItemInfo> item,
                                            TDVRTFPosition position) {
  // After a refusal, every later item is dropped, so nothing lands away from the caret.
  if (refused_) return;
  if (position == rtf_ts_ContinuePara)
    item->SetSameAsPrev(true);
  else if (position == rtf_ts_NewLine)
    item->SetBR(true);
  if (pageBreakPending_) {
    item->SetPageBreakBefore(true);
    pageBreakPending_ = false;
  }
  const auto startParagraph = [&item] {
    // Clears the same-paragraph and line-break flags so the item opens a paragraph. This is needed
    // at the start of a target and after a full-width item.
    if (item->SameAsPrev() || item->BR()) item->ItemOptions &= ~static_cast<TDVItemOptions>(dvioSameAsPrev | dvioBR);
  };
  if (target_ != &root_) {
    const int count = target_->ItemCount();
    // Cells, headers and footers only ever get items appended at their end.
    if (count == 0 || target_->GetItem(count - 1)->GetBoolValue(dvbpFullWidth)) startParagraph();
    item->Inserting(target_, text, false);
    target_->Items().Insert(count, std::move(text), std::move(item));
    return;
  }
  const bool afterFullWidth = index_ == 0 || root_.GetItem(index_ - 1)->GetBoolValue(dvbpFullWidth);
  if (firstItem_) {
    // In editor mode, the flags go to InsertFirstDVFItem unchanged.
    if (!editorMode_ && afterFullWidth) startParagraph();
    int at = index_;
    // InsertFirstDVFItem may move the insert position, so firstIndex_ and index_ follow the
    // position it answers.
    if (!root_.InsertFirstDVFItem(at, text, item, editorMode_)) {
      // Refused at the editor's caret: nothing of the rest goes in.
      refused_ = true;
      return;
    }
    firstIndex_ = at;
    index_ = at + 1;
    firstItem_ = false;
    return;
  }
  if (afterFullWidth) startParagraph();
  item->Inserting(&root_, text, false);
  root_.Items().Insert(index_, std::move(text), std::move(item));
  ++index_;
}

// ---- the reading settings ----

TDVRTFErrorCode TDVRTFDocumentReader::ReadFromFile(const std::string& fileName, TCustomDVData& dvData) {
  // The read appends at the document's end, and the resulting index is not returned.
  int index = dvData.ItemCount();
  return Read(nullptr, &fileName, dvData, index, false);
}

TDVRTFErrorCode TDVRTFDocumentReader::ReadFromStream(TStream& stream, TCustomDVData& dvData) {
  int index = dvData.ItemCount();
  return Read(&stream, nullptr, dvData, index, false);
}

// index is both ways: in, the insert position; out, the last inserted item's index, or -1.
TDVRTFErrorCode TDVRTFDocumentReader::InsertFromStreamEd(TStream& stream, TCustomDVData& dvData, int& index) {
  return Read(&stream, nullptr, dvData, index, true);
}

TDVRTFErrorCode TDVRTFDocumentReader::Read(TStream* stream, const std::string* fileName, TCustomDVData& dvData,
                                           int& index, bool editorMode) {
  TDVStyle* dvStyle = dvData.GetDVStyle();
  // An index out of range is clamped: 50 in a document of 10 items becomes 10.
  index = std::clamp(index, 0, dvData.ItemCount());
  const int start = index;
  // Settings that name styles the sheet lacks fail before anything is read.
  if (!dvStyle || dvStyle->TextStyles().Count() == 0 || dvStyle->ParaStyles().Count() == 0 ||
      (TextStyleMode == dvrsUseSpecified && !dvStyle->TextStyles().IsValidIndex(TextStyleNo())) ||
      (ParaStyleMode == dvrsUseSpecified && !dvStyle->ParaStyles().IsValidIndex(ParaStyleNo()))) {
    index = -1;
    return rtf_ec_Exception;
  }
  TRead read(*this, dvData, *dvStyle, index, editorMode);
  TDVRTFErrorCode result;
  try {
    TDVRTFReader reader;
    read.Init(reader);
    result = fileName ? reader.ReadFromFile(*fileName) : reader.ReadFromStream(*stream);
  } catch (const std::exception&) {
    // Exceptions from the parser or from handlers become rtf_ec_Exception, so the cleanup below
    // runs for them too.
    result = rtf_ec_Exception;
  }
  // When no item went in, the range to delete starts at the requested position.
  const int first = read.FirstIndex() >= 0 ? read.FirstIndex() : start;
  if (result != rtf_ec_OK) {
    // Nothing of a failed read stays in the document.
    if (read.NextIndex() > first) dvData.DeleteItems(first, read.NextIndex() - first);
    index = -1;
    return result;
  }
  // Items at 5, 6 and 7 give an index of 7. A successful read that inserted nothing gives -1.
  index = read.FirstIndex() >= 0 ? read.NextIndex() - 1 : -1;
  return rtf_ec_OK;
}

void InstallRTFReader() {
  // After this call, the factory hands out a TDVRTFDocumentReader for every RTF read.
  SetRTFReaderPropertiesFactory([] { return std::make_unique<TDVRTFDocumentReader>(); });
}

}  // namespace quillet
