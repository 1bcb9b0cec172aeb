// The RTF writer of documents: the file's frame and tables, paragraph and
// character formatting, text, bookmarks for checkpoints and hyperlink fields.
// Non-text items write themselves.
#include "engine/export/rtf_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/export/rtf_tables.h"
#include "engine/export/rtf_text.h"
#include "engine/model/dv_data.h"
#include "engine/style/style_sheet.h"
#include "engine/text/charsets.h"
#include "engine/text/item_text.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/scoped_value.h"
#include "platform/core/stream.h"

namespace quillet {

using namespace std::string_view_literals;

// A value below 1 means the screen's 96 pixels per inch; GetTwipsPerPixel reads it once for each
// top-level file.
int32_t DocViewPixelsPerInch = 0;

namespace {

// The screen's logical resolution on this platform.
constexpr int32_t kScreenPixelsPerInch = 96;

// Writes one level of a document, the top level or a nested one. It holds only references to the
// file-wide font, colour and bookmark tables, so a nested document numbers fonts and colours
// exactly as the top-level header did.
class TDVRTFWriter {
 public:
  TDVRTFWriter(TCustomDVData& data, TStream& stream, TDVStyle& dvStyle, int level, TDVColorList& colorList,
               TDVIntegerList& styleToFont, TDVIntegerList& fontTable, double twipsPerPixel,
               TDVRTFBookmarkNames& bookmarks)
      : data_(data),
        stream_(stream),
        dvStyle_(dvStyle),
        level_(level),
        colorList_(colorList),
        styleToFont_(styleToFont),
        fontTable_(fontTable),
        twipsPerPixel_(twipsPerPixel),
        bookmarks_(bookmarks),
        options_(data.GetRTFOptions()),
        docCodePage_(RTFDocCodePage(dvStyle)) {}

  void SaveHeader();
  void SaveItems(const TDVFLimits& limits);
  void SaveTrailingCheckpoint();
  void Write(std::string_view s) { out_ += s; }
  // What has gathered, written: the file's text gathers and reaches the
  // stream in one write, as a table's cells are documents of a few words
  // each; whatever writes to the stream itself goes through here.
  TStream& Direct() {
    // Anything gathered is flushed first, so text and stream writes stay in the order they were
    // made.
    if (!out_.empty()) {
      stream_.WriteBuffer(out_.data(), static_cast<int64_t>(out_.size()));
      out_.clear();
    }
    return stream_;
  }

 private:
  bool SaveStyleSheet() const { return (options_ & dvrtfSaveStyleSheet) != 0; }
  const TFontInfo& TextStyle(int32_t styleNo) const;
  const TParaInfo& ParaStyle(int32_t paraNo) const;
  int Twips(int32_t pixels) const { return RTFTwips(pixels, twipsPerPixel_); }
  // A colour with a negative index in the list is raised to 0, so it is written as the automatic
  // colour.
  void AppendColorNo(std::string& out, TColor color) const { AppendInt(out, std::max(colorList_.IndexOf(color), 0)); }
  std::string ColorNo(TColor color) const {
    std::string out;
    AppendColorNo(out, color);
    return out;
  }
  int FontCharset(int32_t styleNo) const { return RTFFontCharset(TextStyle(styleNo).Charset, docCodePage_); }

  void SaveStyleSheetGroup();
  void AppendTextStyleCode(std::string& out, int32_t styleNo, bool inStyleSheet) const;
  void AppendParaStyleCode(std::string& out, int32_t paraNo, bool inStyleSheet) const;
  std::string BorderCode(const TDVBorder& border) const;
  void SaveParaStart(int itemNo, bool pageBreak);
  void SaveCheckpoint(const TDVCPInfo& checkpoint);
  void SaveText(int itemNo, int from, int to);

  TCustomDVData& data_;
  TStream& stream_;
  std::string out_;
  TDVStyle& dvStyle_;
  const int level_;
  TDVColorList& colorList_;
  TDVIntegerList& styleToFont_;
  TDVIntegerList& fontTable_;
  const double twipsPerPixel_;
  TDVRTFBookmarkNames& bookmarks_;
  const TDVRTFOptions options_;
  const int docCodePage_;
};

const TFontInfo& TDVRTFWriter::TextStyle(int32_t styleNo) const {
  // The check against styleToFont_ also keeps styleToFont_[styleNo] in AppendTextStyleCode within
  // range.
  if (!dvStyle_.TextStyles().IsValidIndex(styleNo) || styleNo >= styleToFont_.Count())
    throw EDocViewError("Text style " + std::to_string(styleNo) + " does not exist");
  return dvStyle_.TextStyles()[styleNo];
}

const TParaInfo& TDVRTFWriter::ParaStyle(int32_t paraNo) const {
  if (!dvStyle_.ParaStyles().IsValidIndex(paraNo))
    throw EDocViewError("Paragraph style " + std::to_string(paraNo) + " does not exist");
  return dvStyle_.ParaStyles()[paraNo];
}

void TDVRTFWriter::SaveHeader() {
  const TFontInfos& textStyles = dvStyle_.TextStyles();
  // Takes the language from style 0's charset, or from the document code page when there are no
  // text styles. Style 0's font is font 0, which \deff0 names as the default.
  const int language =
      DVU_Charset2Language(textStyles.Count() > 0 ? FontCharset(0) : CodePageToCharset(docCodePage_));
  Write("{\\rtf1\\ansi\\ansicpg" + std::to_string(docCodePage_) + "\\uc1\\deff0\\deflang" +
        std::to_string(language) + "\\deflangfe" + std::to_string(language));
  // The font and colour tables go straight to the stream, so Direct flushes the opening text
  // first, keeping the header in order.
  SaveFontTable(Direct(), textStyles, fontTable_, docCodePage_);
  SaveColorTable(Direct(), colorList_);
  if (SaveStyleSheet()) SaveStyleSheetGroup();
  Write("\r\n");
}

void TDVRTFWriter::SaveStyleSheetGroup() {
  std::string out = "{\\stylesheet";
  const int paraCount = dvStyle_.ParaStyles().Count();
  for (int i = 0; i < paraCount; ++i) {
    // Paragraph styles take the numbers 0 to n-1.
    out += "{\\s"sv;
    AppendInt(out, i);
    AppendParaStyleCode(out, i, true);
    out += MakeRTFStr2(dvStyle_.ParaStyles()[i].StyleName, docCodePage_);
    out += ";}"sv;
  }
  for (int j = 0; j < dvStyle_.TextStyles().Count(); ++j) {
    out += "{\\*\\cs"sv;
    // Character styles are numbered after the n paragraph styles. With 3 paragraph styles, text
    // style 2 is \cs5, the same offset SaveText uses.
    AppendInt(out, paraCount + j);
    AppendTextStyleCode(out, j, true);
    out += MakeRTFStr2(dvStyle_.TextStyles()[j].StyleName, docCodePage_);
    out += ";}"sv;
  }
  out += "}"sv;
  Write(out);
}

void TDVRTFWriter::AppendTextStyleCode(std::string& out, int32_t styleNo, bool inStyleSheet) const {
  const TFontInfo& style = TextStyle(styleNo);
  out += "\\f"sv;
  AppendInt(out, styleToFont_[styleNo]);
  if (style.Style & fsBold) out += "\\b"sv;
  if (style.Style & fsItalic) out += "\\i"sv;
  if (style.Style & fsUnderline) out += "\\ul"sv;
  if (style.Style & fsStrikeOut) out += "\\strike"sv;
  if (style.VShift < 0) out += "\\sub"sv;
  if (style.VShift > 0) out += "\\super"sv;
  if (style.CharScale != 100) {
    out += "\\charscalex"sv;
    AppendInt(out, style.CharScale);
  }
  if (style.CharSpacing != 0) {
    out += "\\expndtw"sv;
    AppendInt(out, Twips(style.CharSpacing));
  }
  if (style.StyleEx & dvfsAllCaps) out += "\\caps"sv;
  // \lang is written only for an explicit charset that resolves differently from style 0's, since
  // style 0's language is already the file default.
  if (style.Charset != DEFAULT_CHARSET && FontCharset(styleNo) != FontCharset(0)) {
    out += "\\lang"sv;
    AppendInt(out, DVU_Charset2Language(FontCharset(styleNo)));
  }
  out += "\\fs"sv;
  // \fs counts half-points, so size 12 gives \fs24. The multiplication is done in 64 bits.
  AppendInt(out, int64_t{style.Size} * 2);
  // Defaults are left out: no background when it is clNone, no \cf for clWindowText.
  if (style.BackColor != clNone) {
    out += "\\chcbpat"sv;
    AppendColorNo(out, style.BackColor);
  }
  if (style.Color != clWindowText) {
    out += "\\cf"sv;
    AppendColorNo(out, style.Color);
  }
  out += data_.GetExtraRTFCode(dv_rtfs_TextStyle, &style, styleNo, -1, inStyleSheet);
  // The trailing space ends the last control word, so the text that follows is not read as part of
  // it.
  out += ' ';
}

std::string TDVRTFWriter::BorderCode(const TDVBorder& border) const {
  std::string a, b;
  int32_t width = border.Width;
  switch (border.Style) {
    // Single, double and triple borders use the same pattern on every side.
    case dvbSingle: a = b = "\\brdrs"; break;
    case dvbDouble: a = b = "\\brdrdb"; break;
    case dvbTriple: a = b = "\\brdrtriple"; break;
    // The thick-thin patterns are mirrored between left/top and right/bottom, and the width is
    // doubled for these two styles.
    case dvbThickInside:
      a = "\\brdrthtnmg", b = "\\brdrtnthmg";
      width *= 2;
      break;
    case dvbThickOutside:
      a = "\\brdrtnthmg", b = "\\brdrthtnmg";
      width *= 2;
      break;
    case dvbNone: return {};
  }
  // Colour and width go after each side's pattern; the width is converted from pixels to twips.
  const std::string tail = "\\brdrcf" + ColorNo(border.Color) + "\\brdrw" + std::to_string(Twips(width));
  a += tail;
  b += tail;
  const TDVRect& offsets = border.BorderOffsets;
  std::string out = "\\brdrbtw";
  if (border.VisibleBorders.Left) out += "\\brdrl\\brsp" + std::to_string(Twips(offsets.Left)) + a;
  if (border.VisibleBorders.Top) out += "\\brdrt\\brsp" + std::to_string(Twips(offsets.Top)) + a;
  if (border.VisibleBorders.Right) out += "\\brdrr\\brsp" + std::to_string(Twips(offsets.Right)) + b;
  if (border.VisibleBorders.Bottom) out += "\\brdrb\\brsp" + std::to_string(Twips(offsets.Bottom)) + b;
  return out;
}

void TDVRTFWriter::AppendParaStyleCode(std::string& out, int32_t paraNo, bool inStyleSheet) const {
  const TParaInfo& style = ParaStyle(paraNo);
  static constexpr const char* kAlignment[] = {"l", "r", "c", "j"};
  // Only percentages above 100 are written. Single spacing is 240, so 150% gives \sl360\slmult1.
  if (style.LineSpacingType == dvlsPercent && style.LineSpacing > 100) {
    out += "\\sl"sv;
    AppendInt(out, int64_t{style.LineSpacing} * 240 / 100);
    out += "\\slmult1"sv;
  }
  // Alignment outside the left-to-justify range falls back to left; kAlignment is indexed by the
  // alignment value.
  const int alignment = style.Alignment >= dvaLeft && style.Alignment <= dvaJustify ? style.Alignment : dvaLeft;
  out += "\\q"sv;
  out += kAlignment[alignment];
  out += "\\fi"sv;
  AppendInt(out, Twips(style.FirstIndent));
  out += "\\li"sv;
  AppendInt(out, Twips(style.LeftIndent));
  out += "\\ri"sv;
  AppendInt(out, Twips(style.RightIndent));
  out += "\\sb"sv;
  AppendInt(out, Twips(style.SpaceBefore));
  out += "\\sa"sv;
  AppendInt(out, Twips(style.SpaceAfter));
  if (style.Background().Color != clNone) {
    out += "\\cbpat"sv;
    AppendColorNo(out, style.Background().Color);
  }
  if (style.Border().Style != dvbNone && style.Border().Color != clNone) out += BorderCode(style.Border());
  // Style sheet entries carry no nesting depth; only paragraphs in the body get \itap.
  if (!inStyleSheet) {
    out += "\\itap"sv;
    AppendInt(out, level_);
  }
  if (level_ == 1) out += "\\intbl"sv;
  out += data_.GetExtraRTFCode(dv_rtfs_ParaStyle, &style, paraNo, -1, inStyleSheet);
  out += ' ';
}

// A new paragraph (after "\par" unless it is the first one written), with
// the formatting of the paragraph that itemNo belongs to.
void TDVRTFWriter::SaveParaStart(int itemNo, bool pageBreak) {
  // SaveRTFToStream sets dvstRTFSkipPar for the whole save. The first paragraph written therefore
  // has no \par before it, and clearing the flag here makes every later paragraph get one.
  if (!(data_.State & dvstRTFSkipPar)) out_ += "\\par"sv;
  data_.State &= ~static_cast<TDVStates>(dvstRTFSkipPar);
  out_ += "\\pard"sv;
  if (pageBreak) out_ += "\\page"sv;
  // Formatting comes from the paragraph's first item, so a start at any item of the paragraph
  // writes the same style.
  const int32_t paraNo = data_.GetItemPara(data_.GetFirstParaItem(itemNo));
  if (SaveStyleSheet()) {
    out_ += "\\s"sv;
    AppendInt(out_, paraNo);
  }
  AppendParaStyleCode(out_, paraNo, false);
}

void TDVRTFWriter::SaveCheckpoint(const TDVCPInfo& checkpoint) {
  // The name comes from the file-wide list shared with nested documents, encoded for the document
  // code page.
  const std::string name = bookmarks_.Add(checkpoint.Name, docCodePage_);
  Write("{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + "}");
}

// Characters from..to-1 (caret offsets) of text item itemNo.
void TDVRTFWriter::SaveText(int itemNo, int from, int to) {
  const TCustomDVItemInfo& item = *data_.GetItem(itemNo);
  const TFontInfo& style = TextStyle(item.StyleNo);
  // \plain resets character formatting, so each run states all of its formatting rather than
  // inheriting the previous run's.
  out_ += "\\plain "sv;
  if (SaveStyleSheet()) {
    out_ += "\\cs"sv;
    AppendInt(out_, dvStyle_.ParaStyles().Count() + item.StyleNo);
  }
  AppendTextStyleCode(out_, item.StyleNo, false);
  const int codePage = data_.GetStyleCodePage(item.StyleNo);
  const bool rtfCode = (style.Options & dvteoRTFCode) != 0;
  const std::string text = DVU_Copy(data_.GetItemTextR(itemNo), from, to - from, item.ItemOptions, codePage);
  // Unicode text is written straight to the stream through Direct; 8-bit text is gathered.
  if (item.IsUnicode())
    WriteUnicodeRTFStr(Direct(), text, codePage, rtfCode, (options_ & dvrtfDuplicateUnicode) != 0);
  else
    Write(MakeRTFStr(text, rtfCode, codePage));
  // Some readers keep a raised or lowered run's position past the next
  // run's \plain; ending it here reads right everywhere.
  if (style.VShift != 0) Write("\\nosupersub ");
}

void TDVRTFWriter::SaveItems(const TDVFLimits& limits) {
  const int first = limits.StartItemNo, last = limits.EndItemNo;
  // A range inside one text item is always written, even with equal offsets.
  const bool oneTextItem = first == last && data_.GetItemStyle(first) >= 0;
  const auto emptyText = [this](int i) { return data_.GetItemStyle(i) >= 0 && data_.ItemLength(i) == 0; };
  // Whether a paragraph has been begun: a range that starts inside a
  // paragraph begins it at its first written item, so that the paragraph
  // after it gets its "\par" and the two never run together.
  bool inParagraph = false;
  for (int i = first; i <= last; ++i) {
    TCustomDVItemInfo& item = *data_.GetItem(i);
    // Skips a first item whose start offset is at or past its end, and a last item whose end
    // offset is at or before its start. Empty text items are kept, since both offsets there sit at
    // the same point.
    if (!oneTextItem && !emptyText(i) &&
        ((i == first && limits.StartOffs >= data_.GetOffsAfterItem(i)) ||
         (i == last && limits.EndOffs <= data_.GetOffsBeforeItem(i))))
      continue;
    // An item that begins a line opens a new paragraph, or writes \line when it is a line break. A
    // range that starts on a line-break item opens a paragraph instead, because there is none to
    // break.
    if (!item.SameAsPrev() && (inParagraph || !item.BR())) {
      Write("\r\n");
      if (item.BR())
        Write("\\line");
      else
        SaveParaStart(i, item.PageBreakBefore());
      inParagraph = true;
    } else if (!inParagraph) {
      Write("\r\n");
      SaveParaStart(i, false);
      inParagraph = true;
    }
    if (item.Checkpoint) SaveCheckpoint(*item.Checkpoint);
    bool link = false;
    // An item with a non-empty URL is wrapped in a HYPERLINK field. The field result group stays
    // open until the item is written.
    if (item.GetBoolValueEx(dvbpJump, &dvStyle_)) {
      const std::string url = MakeRTFURL(data_.GetURL(item.JumpID), docCodePage_);
      if (!url.empty()) {
        Write("{\\field{\\*\\fldinst HYPERLINK \"" + url + "\"}{\\fldrslt");
        link = true;
      }
    }
    if (item.StyleNo >= 0) {
      // Only the first and last items use the range's offsets; items in between are written whole.
      const int from = i == first ? limits.StartOffs : data_.GetOffsBeforeItem(i);
      const int to = i == last ? limits.EndOffs : data_.GetOffsAfterItem(i);
      SaveText(i, from, to);
    } else {
      // A non-text item writes itself, possibly a nested document, to the stream, so gathered text
      // is flushed before it. It receives the same tables and level.
      item.SaveRTF(Direct(), data_, i, data_.GetItemTextR(i), twipsPerPixel_, level_, colorList_, styleToFont_,
                   fontTable_);
    }
    // Closes the \fldrslt group and the \field group.
    if (link) Write("}}");
  }
}

void TDVRTFWriter::SaveTrailingCheckpoint() {
  // A checkpoint not yet attached to an item is written as a bookmark after everything else.
  if (data_.NotAddedCP()) SaveCheckpoint(*data_.NotAddedCP());
}

}  // namespace

double GetTwipsPerPixel() {
  // An inch is 1440 twips, so at 96 pixels per inch a pixel is 15 twips.
  return 1440.0 / (DocViewPixelsPerInch >= 1 ? DocViewPixelsPerInch : kScreenPixelsPerInch);
}

int32_t RTFTwips(int32_t pixels, double twipsPerPixel) {
  // Rounds to the nearest value and clamps to the 32-bit range. Example: 3 pixels at 15 twips per
  // pixel give 45.
  const double twips = std::nearbyint(pixels * twipsPerPixel);
  return twips >= INT32_MAX ? INT32_MAX : twips <= INT32_MIN ? INT32_MIN : static_cast<int32_t>(twips);
}

std::string TCustomDVData::GetExtraRTFCode(TDVRTFSaveArea area, const void* obj, int index1, int index2,
                                           bool inStyleSheet) {
  // A nested document passes the request up to its root; the root returns an empty string.
  return IsOwnRoot() ? std::string() : GetRootData()->GetExtraRTFCode(area, obj, index1, index2, inStyleSheet);
}

bool TCustomDVData::SaveRTFToStream(TStream& stream, bool selectionOnly, int level, TColor color,
                                    const TDVBackground* /*background*/, TDVColorList* colorList,
                                    TDVIntegerList* styleToFont, TDVIntegerList* fontTable,
                                    double twipsPerPixel) {
  if (!CloseInplaceEditorForSaving()) return false;
  const TDVFLimits limits = DVFGetLimits(GetDVFSaveScope(selectionOnly));
  // The range is empty when it has no start item, runs backwards, or ends past the last item.
  const bool empty =
      limits.StartItemNo < 0 || limits.StartItemNo > limits.EndItemNo || limits.EndItemNo >= ItemCount();
  // A nested document with nothing to write adds nothing to its cell; a
  // file with nothing in it is still a whole, empty file.
  if (empty && level > 0) return true;
  // With an empty range, first 0 and last -1 still give StartPartialExport and EndPartialExport a
  // definite pair.
  const int first = empty ? 0 : limits.StartItemNo, last = empty ? -1 : limits.EndItemNo;
  try {
    TDVStyle* dvStyle = GetDVStyle();
    if (!dvStyle) throw EDocViewError("The document has no style sheet");
    std::optional<TDVColorList> ownColors;
    std::optional<TDVIntegerList> ownStyleToFont, ownFontTable;
    std::optional<TDVRTFBookmarkNames> ownBookmarks;
    // The top level owns the tables and measures twips per pixel itself. A nested call must be
    // handed its file's tables and scale.
    if (level == 0) {
      colorList = &ownColors.emplace();
      styleToFont = &ownStyleToFont.emplace();
      fontTable = &ownFontTable.emplace();
      twipsPerPixel = GetTwipsPerPixel();
    } else if (level < 0 || !colorList || !styleToFont || !fontTable) {
      throw EDocViewError("A nested RTF document needs the tables of its file");
    }
    // The bookmark names of the whole file: those of nested documents too.
    TCustomDVData* root = GetAbsoluteRootData();
    TDVRTFBookmarkNames* bookmarks = root->rtfBookmarks_;
    std::optional<TScopedValue<TDVRTFBookmarkNames*>> publish;
    // The top level always starts a new bookmark list and publishes it on the root for the
    // duration of the save, so nested documents share it. A nested call made outside a top-level
    // save gets a list of its own.
    if (!bookmarks || level == 0) {
      bookmarks = &ownBookmarks.emplace();
      if (level == 0) publish.emplace(root->rtfBookmarks_, bookmarks);
    }

    // The guard calls EndPartialExport on every exit, including an exception.
    StartPartialExport(first, last);
    struct EndExportGuard {
      TCustomDVData& data;
      int first, last;
      ~EndExportGuard() { data.EndPartialExport(first, last); }
    } endExport{*this, first, last};

    TDVRTFWriter writer(*this, stream, *dvStyle, level, *colorList, *styleToFont, *fontTable, twipsPerPixel,
                        *bookmarks);
    try {
      if (level == 0) {
        // The tables are built before SaveHeader writes them, and a colour other than clWindow is
        // added last.
        MakeFontTable(dvStyle->TextStyles(), RTFDocCodePage(*dvStyle), *fontTable, *styleToFont);
        MakeRTFColorTable(*this, *dvStyle, *colorList, true);
        if (color != clWindow) colorList->AddUnique(color);
        writer.SaveHeader();
        writer.Write((GetRTFOptions() & dvrtfDuplicateUnicode) ? "\\uc1" : "\\uc0");
      }
      // The flag is set only while the items are written and is restored afterwards.
      TScopedFlags<TDVStates> skipPar(State, dvstRTFSkipPar);
      if (!empty) {
        writer.SaveItems(limits);
        // A pending checkpoint is written only when the range reaches the very end of the
        // document.
        if (last == ItemCount() - 1 && limits.EndOffs >= GetOffsAfterItem(last)) writer.SaveTrailingCheckpoint();
        // An extra \par keeps an empty last paragraph, which would otherwise vanish from the file.
        if (level == 0 && last > first && IsParaStart(last) && GetItemStyle(last) >= 0 && ItemLength(last) == 0)
          writer.Write("\\par");
      }
      if (level == 0) writer.Write("}");
      // Flushes whatever is still gathered, including the closing brace.
      writer.Direct();
    } catch (const std::exception&) {
      // What was gathered before the failure still reaches the stream.
      try {
        writer.Direct();
      } catch (const std::exception&) {
      }
      throw;
    }
    return true;
  } catch (const std::exception&) {
    // Any failure, including one raised before writing begins, is reported as false.
    return false;
  }
}

bool TCustomDVData::SaveRTF(const std::string& fileName, bool selectionOnly, TColor color,
                            const TDVBackground* background) {
  TMemoryStream stream;
  if (!SaveRTFToStream(stream, selectionOnly, color, background)) return false;
  try {
    // Written beside the file and renamed over it only when complete.
    stream.SaveToFile(fileName);
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

}  // namespace quillet
