// The DVF writer: the host's lines, the version, background, styles and
// layout, then the items as text, checkpoint and non-text records.
#include <algorithm>

#include "engine/model/dv_data.h"
#include "engine/model/item_registry.h"
#include "engine/stream/dvf_pictures.h"
#include "engine/base/dvf_tokens.h"
#include "engine/stream/layout_info.h"
#include "engine/style/style_sheet.h"
#include "engine/style/style_stream.h"
#include "engine/view/background.h"
#include "platform/core/arith.h"
#include "platform/core/stream.h"
#include "platform/core/utf16_bytes.h"

namespace quillet {

using namespace std::string_view_literals;

namespace {


// Joins the numbers with single spaces and no trailing space, e.g. {7, 1, 2} gives "7 1 2". An
// empty list gives an empty string.
std::string JoinNumbers(std::initializer_list<int64_t> numbers) {
  std::string line;
  for (int64_t n : numbers) {
    if (!line.empty()) line += ' ';
    AppendInt(line, n);
  }
  return line;
}

// A text line never holds the characters that end lines in the stream: they
// would split the record on reading and could let document text stand where
// a header (or a host line) is expected. They are written as spaces.
void AppendSafeTextLine(std::string& out, std::string_view text, bool unicode) {
  // Single-byte text goes through DVFAppendSafeLine, which does the same cleaning for that
  // encoding.
  if (!unicode) {
    DVFAppendSafeLine(out, text);
    return;
  }
  // The units are the text's: the stream before them may hold an odd number
  // of bytes.
  const std::string_view units = text.substr(0, text.size() & ~size_t{1});
  // The copy starts at this offset, so unit k sits at out[at + 2k] and out[at + 2k + 1]. A
  // replaced unit becomes a space written low byte first, the same byte order the separator is
  // written in below.
  const size_t at = out.size();
  out.append(units);
  for (size_t k = 0; k < Utf16UnitCount(units); ++k) {
    const char16_t unit = Utf16UnitAt(units, k);
    // A zero unit is blanked as well as the line and paragraph ends.
    if (unit == u'\r' || unit == u'\n' || unit == kParagraphSeparator || unit == 0) {
      out[at + 2 * k] = ' ';
      out[at + 2 * k + 1] = '\0';
    }
  }
}

// Each record's text line ends the way its encoding reads it back: a two-byte paragraph separator,
// low byte first, for Unicode text, or CR LF for single-byte text.
void AppendTextLine(std::string& out, std::string_view text, bool unicode) {
  AppendSafeTextLine(out, text, unicode);
  if (unicode) {
    out += static_cast<char>(kParagraphSeparator & 0xFF);
    out += static_cast<char>(kParagraphSeparator >> 8);
  } else {
    out += "\r\n"sv;
  }
}

// Lines gather in a buffer and reach the stream in one write: a table's
// cells are documents of a line or two each, thousands to a save. Whatever
// writes to the stream itself (an item's record, the host's lines, a
// picture) gets it through Direct(), after what has gathered.
class TDVFWriter {
 public:
  // With no style sheet, style_ points at a shared empty one so later code can dereference it
  // without checks. Style names are used only when a real sheet exists and dvfoUseStyleNames is
  // set.
  TDVFWriter(TCustomDVData& data, TStream& stream) : data_(data), stream_(stream) {
    const TDVStyle* dvStyle = data.GetDVStyle();
    style_ = dvStyle ? dvStyle : &EmptyStyles();
    const TDVFOptions options = data.GetDVFOptions();
    useStyleNames_ = dvStyle && (options & dvfoUseStyleNames) != 0;
    binary_ = (options & dvfoSaveBinary) != 0;
    tagsArePChars_ = data.TagsArePChars();
  }

  void WriteHead(TDVFSaveScope scope, TColor color, const TDVBackground* background, const TDVLayoutInfo* layout);
  void WriteItems(const TDVFLimits& limits);
  void WriteCheckpoint(const TDVCPInfo& cp);
  // What has gathered, written.
  TStream& Direct() {
    if (!out_.empty()) {
      DVFWrite(stream_, out_);
      out_.clear();
    }
    return stream_;
  }

 private:
  // Built on first use and shared by every writer.
  static const TDVStyle& EmptyStyles() {
    static const TDVStyle styles;
    return styles;
  }
  // Header and property lines always end in CR LF, whatever the encoding of the items' text.
  void Line(std::string_view s) {
    out_ += s;
    out_ += "\r\n"sv;
  }
  void WriteBackground(TColor color, const TDVBackground* background);
  void WriteStyles(int32_t kind, const TCustomDVInfos& styles);
  void WriteLayout(const TDVLayoutInfo& layout);
  // A style reference as DVFSaveText and DVFSavePara write it.
  void AppendStyleRef(const TCustomDVInfos& styles, int32_t styleNo, bool text);

  // The pending text record: consecutive paragraphs of one style, paragraph
  // style, options and tag, one line each.
  struct Record {
    // A first of -1 means no record is pending. Flush resets the record to this state.
    int first = -1, count = 0;
    int32_t paraNo = 0;
    // Set when the record's first line continues a paragraph begun by a list marker written before
    // it. Flush writes that line alone with paragraph -1.
    bool continuesParagraph = false;
  };
  bool Joins(const Record& record, int itemNo) const;
  void Flush(Record& record);
  void WritePartialLine(int itemNo, int from, int to);
  void WriteTextHeader(const TCustomDVItemInfo& item, int count, int32_t paraNo, TDVItemOptions options);

  TCustomDVData& data_;
  TStream& stream_;
  std::string out_;
  const TDVStyle* style_;
  bool useStyleNames_;
  bool binary_;
  bool tagsArePChars_;
};

// The host lines go straight to the stream first; the buffer is still empty at this point. Then
// come the version line, background, styles and layout, in that order. The version text is built
// once and kept.
void TDVFWriter::WriteHead(TDVFSaveScope scope, TColor color, const TDVBackground* background,
                           const TDVLayoutInfo* layout) {
  data_.HostLines().QvSave(Direct());
  static const std::string version = JoinNumbers({dvsVersionInfo, 1, 2});
  Line(version);
  const TDVFOptions options = data_.GetDVFOptions();
  // A selection never carries the background.
  if ((options & dvfoSaveBack) && scope != dvfss_Selection) WriteBackground(color, background);
  TDVStyle* dvStyle = data_.GetDVStyle();
  // Styles and layout are written only by data that is its own root.
  const bool ownRoot = data_.GetRootData() == &data_;
  if (ownRoot && dvStyle) {
    if (options & dvfoSaveTextStyles) WriteStyles(kDocPropTextStyles, dvStyle->TextStyles());
    if (options & dvfoSaveParaStyles) {
      WriteStyles(kDocPropParaStyles, dvStyle->ParaStyles());
      WriteStyles(kDocPropListStyles, dvStyle->ListStyles());
    }
  }
  if (ownRoot && (options & dvfoSaveLayout) && layout && scope == dvfss_Full) WriteLayout(*layout);
}

// With no background, a bsNoBitmap style or an empty bitmap, one line carries the style and
// colour. Otherwise the header is followed by the bitmap's class name and the picture itself. A
// binary picture goes through Direct(), so the buffered lines precede it; a text picture is one
// more line.
void TDVFWriter::WriteBackground(TColor color, const TDVBackground* background) {
  const int style = background ? static_cast<int>(background->Style) : 0;
  const auto colorField = static_cast<int32_t>(color);
  if (!background || background->Style == bsNoBitmap || background->Bitmap().Empty()) {
    Line(JoinNumbers({dvsBack, 0, -1, 0, 0, 0, style, colorField}));
    return;
  }
  Line(JoinNumbers({dvsBack, 2, 0, 0, binary_ ? 2 : 0, 0, style, colorField}));
  Line(background->Bitmap().ClassName());
  if (binary_)
    DVFSavePictureBinary(Direct(), background->Bitmap());
  else
    Line(DVFSavePicture(background->Bitmap()));
}

void TDVFWriter::WriteStyles(int32_t kind, const TCustomDVInfos& styles) {
  // A style collection is written as a header naming its kind, an empty name line, then one data
  // line, binary or text as binary_ chooses.
  Line(JoinNumbers({dvsDocProperty, 2, 0, 0, binary_ ? 2 : 0, 0, kind}));
  Line("");  // the style sheet component's name: none here
  DVFWriteDataLine(Direct(), SaveStyleCollection(styles), binary_);
}

void TDVFWriter::WriteLayout(const TDVLayoutInfo& layout) {
  Line(JoinNumbers({dvsDocProperty, 2, 0, 0, binary_ ? 2 : 0, 0, kDocPropLayout}));
  Line("");
  // The layout is saved to memory first so its bytes can go out as a single data line.
  TMemoryStream bytes;
  layout.SaveToStream(bytes);
  DVFWriteDataLine(Direct(), bytes.Bytes(), binary_);
}

// The tag and the raise-event flag are appended to the fixed header on one line. The name follows
// as a single-byte text line, so any line ends in it become spaces.
void TDVFWriter::WriteCheckpoint(const TDVCPInfo& cp) {
  static const std::string head = JoinNumbers({dvsCheckpoint, 1, 0, 0, 0});
  out_ += head;
  out_ += ' ';
  out_ += DVFSaveTag(tagsArePChars_, cp.Tag);
  out_ += cp.RaiseEvent ? " 1\r\n" : " 0\r\n";
  AppendTextLine(out_, cp.Name, false);
}

// A name is written only when names are enabled and the index is valid for that collection; every
// other case writes the bare number.
void TDVFWriter::AppendStyleRef(const TCustomDVInfos& styles, int32_t styleNo, bool text) {
  if (useStyleNames_ && styles.IsValidIndex(styleNo))
    out_ += text ? DVFSaveText(*style_, true, styleNo) : DVFSavePara(*style_, true, styleNo);
  else
    AppendInt(out_, styleNo);
}

// The header fields are, in order: text style, line count, paragraph style, options masked to the
// stored ones, a literal 0, then the tag. The tag is in string form when tags are strings, else
// its integer.
void TDVFWriter::WriteTextHeader(const TCustomDVItemInfo& item, int count, int32_t paraNo,
                                 TDVItemOptions options) {
  AppendStyleRef(style_->TextStyles(), item.StyleNo, true);
  out_ += ' ';
  AppendInt(out_, count);
  out_ += ' ';
  AppendStyleRef(style_->ParaStyles(), paraNo, false);
  out_ += ' ';
  AppendInt(out_, options & DVStoredItemOptions);
  out_ += " 0 "sv;
  if (tagsArePChars_)
    out_ += DVFSaveTag(true, item.Tag);
  else
    AppendInt(out_, item.Tag.Int);
  out_ += "\r\n"sv;
}

// Only paragraph-starting text items join a record, and each is compared with the record's first
// item. For example, three untagged paragraphs with text style 0 and paragraph style 1 give one
// header with count 3 and three lines. A record whose paragraph is -1 always holds just its own
// item.
bool TDVFWriter::Joins(const Record& record, int itemNo) const {
  if (record.first < 0 || record.paraNo == -1) return false;
  const TCustomDVItemInfo& first = *data_.GetItem(record.first);
  const TCustomDVItemInfo& item = *data_.GetItem(itemNo);
  return !item.SameAsPrev() && item.StyleNo >= 0 && item.StyleNo == first.StyleNo && item.ParaNo == record.paraNo &&
         (item.ItemOptions & DVStoredItemOptions) == (first.ItemOptions & DVStoredItemOptions) &&
         DV_CompareTags(item.Tag, first.Tag, tagsArePChars_) && !item.Checkpoint;
}

// Only the first item's checkpoint needs writing, because Joins refuses items that carry one. The
// record is reset on every path.
void TDVFWriter::Flush(Record& record) {
  if (record.first < 0 || record.count == 0) {
    record = {};
    return;
  }
  const TCustomDVItemInfo& first = *data_.GetItem(record.first);
  if (first.Checkpoint) WriteCheckpoint(*first.Checkpoint);
  int next = record.first;
  int count = record.count;
  if (record.continuesParagraph) {
    // The continuation line takes DVFGetItemOptions of the item's options rather than the raw
    // ones.
    WriteTextHeader(first, 1, -1, DVFGetItemOptions(first.ItemOptions));
    AppendTextLine(out_, data_.GetItemTextR(next), first.IsUnicode());
    ++next;
    --count;
  }
  if (count > 0) {
    WriteTextHeader(first, count, record.paraNo, first.ItemOptions);
    for (int i = next; i < next + count; ++i)
      AppendTextLine(out_, data_.GetItemTextR(i), data_.GetItem(i)->IsUnicode());
  }
  record = {};
}

// Offsets map to bytes as (offset - 1) times the unit size. For example, a Unicode item with from
// 2 and to 4 gives bytes 2 to 6, which is its 2nd and 3rd characters.
void TDVFWriter::WritePartialLine(int itemNo, int from, int to) {
  const TCustomDVItemInfo& item = *data_.GetItem(itemNo);
  int32_t paraNo = -1;
  // Only a range that begins at the item's start brings along the item's checkpoint and, unless
  // the item continues a paragraph, its paragraph style. Otherwise the line is a continuation with
  // paragraph -1.
  if (from <= data_.GetOffsBeforeItem(itemNo)) {
    if (item.Checkpoint) WriteCheckpoint(*item.Checkpoint);
    paraNo = item.SameAsPrev() ? -1 : item.ParaNo;
  }
  // An empty range of an item that starts a paragraph still writes an empty line, so the paragraph
  // is kept. An empty continuation writes nothing.
  if (from >= to && item.SameAsPrev()) return;
  const std::string& text = data_.GetItemTextR(itemNo);
  const size_t unit = item.IsUnicode() ? 2 : 1;
  // Both bounds are clamped to the text, and offsets at or below 1 map to byte 0.
  const size_t start = std::min(text.size(), static_cast<size_t>(std::max(from - 1, 0)) * unit);
  const size_t end = std::min(text.size(), static_cast<size_t>(std::max(to - 1, 0)) * unit);
  const TDVItemOptions options = paraNo == -1 ? DVFGetItemOptions(item.ItemOptions) : item.ItemOptions;
  WriteTextHeader(item, 1, paraNo, options);
  AppendTextLine(out_, std::string_view(text).substr(start, end > start ? end - start : 0), item.IsUnicode());
}

void TDVFWriter::WriteItems(const TDVFLimits& limits) {
  const int startNo = limits.StartItemNo, endNo = limits.EndItemNo;
  const bool startsInside = limits.StartOffs > data_.GetOffsBeforeItem(startNo);
  const bool endsInside = limits.EndOffs < data_.GetOffsAfterItem(endNo);
  // A range inside one item writes just that item. A text item becomes a partial line. A non-text
  // item is written only if the range is non-empty, with whichever part is given.
  if (startNo == endNo && (startsInside || endsInside || limits.StartPart || limits.EndPart)) {
    if (data_.GetItemStyle(startNo) >= 0)
      WritePartialLine(startNo, limits.StartOffs, limits.EndOffs);
    else if (limits.EndOffs > limits.StartOffs)
      data_.GetItem(startNo)->SaveDVF(Direct(), data_, data_.GetItemPara(startNo), data_.GetItemTextR(startNo),
                                      limits.StartPart ? limits.StartPart : limits.EndPart, false);
    return;
  }
  bool forceSameAsPrev = false;
  // A selection that starts inside a list paragraph takes the paragraph's
  // marker along, so the pasted text keeps its numbering.
  const int paraStart = data_.GetFirstParaItem(startNo);
  // The marker is saved with paragraph -1 and marked as continuing. forceSameAsPrev then makes the
  // first item written after it continue the marker's paragraph.
  if (startNo != paraStart && data_.GetItemStyle(paraStart) == dvsListMarker) {
    const TCustomDVItemInfo& marker = *data_.GetItem(paraStart);
    if (marker.Checkpoint) WriteCheckpoint(*marker.Checkpoint);
    marker.SaveDVF(Direct(), data_, -1, data_.GetItemTextR(paraStart), nullptr, true);
    forceSameAsPrev = true;
  }
  Record record;
  int from = startNo;
  // A page that begins inside a split item saves that item's part first.
  if (limits.StartPart) {
    const TCustomDVItemInfo& item = *data_.GetItem(startNo);
    item.SaveDVF(Direct(), data_, item.SameAsPrev() ? -1 : item.ParaNo, data_.GetItemTextR(startNo), limits.StartPart,
                 false);
    ++from;
  }
  // ... and one that ends inside one saves its part last.
  const int to = limits.EndPart ? endNo - 1 : endNo;
  for (int i = from; i <= to; ++i) {
    const TCustomDVItemInfo& item = *data_.GetItem(i);
    const bool last = i == endNo;
    // A first text item that starts inside is written from StartOffs to its end as a partial line,
    // never as part of a record.
    if (i == startNo && startsInside && item.StyleNo >= 0) {
      WritePartialLine(i, limits.StartOffs, data_.GetOffsAfterItem(i));
      forceSameAsPrev = false;
      continue;
    }
    if (last && endsInside && item.StyleNo >= 0) break;  // written as a partial line below
    if (Joins(record, i)) {
      ++record.count;
      continue;
    }
    // The pending record is flushed before a new record starts or a non-text item is written, so
    // output keeps item order.
    Flush(record);
    // An item continues its paragraph, and gets paragraph -1, when it is marked so or when it
    // directly follows the copied marker.
    const int32_t paraNo = (item.SameAsPrev() || forceSameAsPrev) ? -1 : item.ParaNo;
    if (item.StyleNo >= 0) {
      record.first = i;
      record.count = 1;
      record.paraNo = paraNo;
      record.continuesParagraph = forceSameAsPrev;
    } else if (!last || limits.EndOffs >= 1) {
      if (item.Checkpoint) WriteCheckpoint(*item.Checkpoint);
      item.SaveDVF(Direct(), data_, paraNo, data_.GetItemTextR(i), nullptr, forceSameAsPrev);
    }
    // The forced continuation applies only to the first item handled after the marker.
    forceSameAsPrev = false;
  }
  // The record is flushed here so that text gathered in the loop comes before the end part and the
  // partial last line.
  Flush(record);
  if (limits.EndPart) {
    const TCustomDVItemInfo& item = *data_.GetItem(endNo);
    if (item.Checkpoint) WriteCheckpoint(*item.Checkpoint);
    item.SaveDVF(Direct(), data_, item.SameAsPrev() ? -1 : item.ParaNo, data_.GetItemTextR(endNo), limits.EndPart,
                 false);
    return;
  }
  if (endsInside && data_.GetItemStyle(endNo) >= 0 && startNo != endNo)
    WritePartialLine(endNo, data_.GetOffsBeforeItem(endNo), limits.EndOffs);
  // The trailing checkpoint stands after the document's last item: written
  // whenever the range reaches that item's end, whatever its kind.
  if (data_.NotAddedCP() && endNo == data_.ItemCount() - 1 && !endsInside) WriteCheckpoint(*data_.NotAddedCP());
}

}  // namespace

// The scope is not used. Every non-empty document is limited to the range from its first item's
// start to its last item's end.
TDVFLimits TCustomDVData::DVFGetLimits(TDVFSaveScope) const {
  TDVFLimits limits;
  if (ItemCount() == 0) return limits;
  limits.StartItemNo = 0;
  limits.StartOffs = GetOffsBeforeItem(0);
  limits.EndItemNo = ItemCount() - 1;
  limits.EndOffs = GetOffsAfterItem(limits.EndItemNo);
  return limits;
}

bool TCustomDVData::SaveDVFToStreamEx(TStream& stream, TDVFSaveScope scope, TColor color,
                                      const TDVBackground* background, const TDVLayoutInfo* layout) {
  // If the inplace editor cannot be closed, nothing is written and the result is false.
  if (!CloseInplaceEditorForSaving()) return false;
  TDVFWriter writer(*this, stream);
  // Each successful return goes through this, so gathered lines reach the stream before true is
  // returned.
  const auto written = [&writer] {
    writer.Direct();
    return true;
  };
  try {
    if (ItemCount() == 0) {
      // An empty document still carries its host lines and a trailing
      // checkpoint; with neither it writes nothing at all.
      if (HostLines().Empty() && !NotAddedCP()) return true;
      writer.WriteHead(scope, color, background, layout);
      if (NotAddedCP()) writer.WriteCheckpoint(*NotAddedCP());
      return written();
    }
    writer.WriteHead(scope, color, background, layout);
    const TDVFLimits limits = DVFGetLimits(scope);
    // Limits outside the items leave the head as the whole output, and this still counts as
    // success.
    if (limits.StartItemNo < 0 || limits.StartItemNo > limits.EndItemNo || limits.EndItemNo >= ItemCount())
      return written();
    StartPartialExport(limits.StartItemNo, limits.EndItemNo);
    // EndPartialExport runs when this scope ends, including by an exception, pairing it with
    // StartPartialExport. limits is declared before the guard, so it outlives the guard.
    struct EndExportGuard {
      TCustomDVData& data;
      const TDVFLimits& limits;
      ~EndExportGuard() { data.EndPartialExport(limits.StartItemNo, limits.EndItemNo); }
    } endExport{*this, limits};
    writer.WriteItems(limits);
    return written();
  } catch (const std::exception&) {
    // What was gathered before the failure still reaches the stream.
    try {
      writer.Direct();
    } catch (const std::exception&) {
    }
    return false;
  }
}

// A zero length is written first, then the content, then the length is patched back. For example,
// a length at 100 and content ending at 150 give 150 - 100 - 4 = 46.
void TCustomDVData::DataWriter(TStream& stream) {
  const int64_t lengthPos = stream.GetPosition();
  WriteI32(stream, 0);
  bool ok;
  {
    // The background option is cleared for the cell's save. The destructor of Restore puts the
    // saved options back even if the save throws.
    TDVFOptions options = GetDVFOptions() & ~static_cast<TDVFOptions>(dvfoSaveBack);
    const TDVFOptions saved = GetDVFOptions();
    SetDVFOptions(options);
    struct Restore {
      TCustomDVData& data;
      TDVFOptions saved;
      ~Restore() { data.SetDVFOptions(saved); }
    } restore{*this, saved};
    ok = SaveDVFToStream(stream, false, clNone, nullptr, nullptr);
  }
  // A cell whose content could not be written is never stored as if whole.
  if (!ok) throw EWriteError("The content of a table cell could not be written");
  const int64_t endPos = stream.GetPosition();
  const int64_t length = endPos - lengthPos - 4;
  if (length > INT32_MAX) throw EWriteError("The content of a table cell is too large");
  // After the patch, the position returns to the content's end so later writes follow the cell.
  stream.SetPosition(lengthPos);
  WriteI32(stream, static_cast<int32_t>(length));
  stream.SetPosition(endPos);
}

}  // namespace quillet
