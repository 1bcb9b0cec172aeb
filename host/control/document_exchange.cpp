/*
 * Carries the host's document members onto TDocumentRecord, its editor and its TQvPostil.
 * DocumentOf decodes a host text into a memory stream before the record is touched, so a refused
 * text changes nothing. ExportToText, PutAsciiData, the two insertions, PutBmp and ClearPostil
 * call RefuseWhileBusy first. PutBmp checks a seal picture in stages, each of which can stop
 * before the next costs more: the bitmap headers, the id, the picture's size, then the full
 * expansion.
 */
#include "host/control/document_exchange.h"

#include <vector>

#include "editing/control/editor.h"
#include "editing/table/kept_cell_editor.h"
#include "engine/text/item_text.h"
#include "host/annotation/postil.h"
#include "host/annotation/postil_record.h"
#include "host/codec/document_text.h"
#include "host/codec/hex_codec.h"
#include "host/codec/run_length_text.h"
#include "host/review/document_record.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/graphic.h"

namespace quillet {

namespace {

// How the messages name what the host handed over.
constexpr const char* kDocumentText = "文档文本";

// The document a host text holds, uncompressed; refused before anything is
// touched when the text is not one.
TMemoryStream DocumentOf(std::string_view data) {
  // Both error kinds are rewrapped by DocumentRefusal under the name kDocumentText; any other
  // exception passes through unchanged.
  try {
    return ReadDocumentText(data);
  } catch (const EDocumentTextError& e) {
    throw DocumentRefusal(kDocumentText, e);
  } catch (const EStreamError& e) {
    throw DocumentRefusal(kDocumentText, e);
  }
}

}  // namespace

std::string TDocumentExchange::GetAsciiData() {
  TMemoryStream stream;
  record_.SaveToStream(stream);
  // Applied to the stream the record has just filled, before its bytes become the returned text.
  AfterSaveToStream2(stream);
  return stream.AsString();
}

std::u16string TDocumentExchange::ExportToText() {
  record_.RefuseWhileBusy();
  record_.WriteHostLines();
  // Held until the return, so it lasts through the whole text save.
  const TKeptCellEditor keptCell(record_.Editor());
  TMemoryStream stream;
  // SaveTextToStream signals failure by returning false, not by throwing.
  if (!record_.Editor().DVData().SaveTextToStream("", stream, 0, {.TextOnly = true, .Unicode = true}))
    throw EDocumentRecordError("无法把文档写成文本。当前文档没有改变。", "The document could not be written as text");
  return DVU_Units(stream.AsString());
}

void TDocumentExchange::PutAsciiData(std::string_view data) {
  record_.RefuseWhileBusy();
  TMemoryStream stream = DocumentOf(data);
  record_.LoadFromStream(stream, kDocumentText);
}

void TDocumentExchange::InsertAsciiData(std::string_view data) { Insert(data, false); }

void TDocumentExchange::InsertAsciiDataAtFirst(std::string_view data) { Insert(data, true); }

void TDocumentExchange::Insert(std::string_view data, bool atFirst) {
  record_.RefuseWhileBusy();
  TMemoryStream stream = DocumentOf(data);
  TCustomDocViewEdit& editor = record_.Editor();
  // The end of the first paragraph's item; an empty document has none.
  const int oldCount = editor.GetLineCount();
  // Worked case: in a five-item document with three items inserted, caretItem is 1 and the caret
  // goes to item 4. In a one-item document, caretItem is 0 and the caret goes to item 3. When
  // oldCount is 0 the value is never used.
  const int caretItem = oldCount == 1 ? 0 : 1;
  // The caret follows its item to where the insertion moved it.
  const int added = record_.InsertFromStream(stream, kDocumentText);
  if (atFirst && oldCount > 0) {
    const int32_t end = editor.GetOffsAfterItem(caretItem + added);
    // The same item and offset at both ends give a collapsed caret at the end of that item.
    // Without atFirst, this code leaves the selection alone.
    editor.SetSelectionBounds(caretItem + added, end, caretItem + added, end);
  }
}

void TDocumentExchange::PutBmp(const std::string& bmpID, std::string_view bmp) {
  record_.RefuseWhileBusy();
  // The id arrives as ANSI and is made UTF-8 so it can sit inside the messages.
  const std::string shownID = "图章“" + AnsiToUtf8(bmpID) + "”";
  const std::string_view text = TrimHostText(bmp);
  // The file's headers first: a picture too large is refused before the
  // rest of it is expanded or decoded.
  std::string headers;
  try {
    // The limit is two hexadecimal characters per byte of the file's headers, so only enough text
    // is expanded to read them.
    headers = HexToStr(UnZip(text, 2 * static_cast<size_t>(TBitmap::kFileSizeBytes)));
  } catch (const EConvertError& e) {
    throw EDocumentExchangeError(shownID + "的图片文本不是游程编码的十六进制文本。已有的图章没有改变。", e.what());
  }
  TQvPostil& postil = record_.Postil();
  // The first picture given for an id stays.
  if (postil.GetBmp(bmpID)) return;
  if (!IsPostilSealId(bmpID))
    throw EDocumentExchangeError("图章的名称不能含有“;”或换行符。已有的图章没有改变。",
                                 "A seal id cannot hold \";\" or a line break");
  // Builds the error without throwing it; both the header read and postil.PutBmp throw it.
  const auto notABitmap = [&] {
    return EDocumentExchangeError(shownID + "的图片不是位图。已有的图章没有改变。",
                                  "The seal picture \"" + bmpID + "\" is not a bitmap");
  };
  TSize size;
  try {
    TMemoryStream head(std::vector<uint8_t>(headers.begin(), headers.end()));
    size = TBitmap::FileSize(head);
  } catch (const EInvalidGraphic&) {
    throw notABitmap();
  }
  // A side equal to kMaxSealSide passes; only a side beyond it is refused.
  if (size.cx > kMaxSealSide || size.cy > kMaxSealSide) {
    const std::string limit = std::to_string(kMaxSealSide) + " × " + std::to_string(kMaxSealSide);
    const std::string pixels = std::to_string(size.cx) + " × " + std::to_string(size.cy);
    throw EDocumentExchangeError(shownID + "的图片有 " + pixels + " 像素，超过了图章的上限 " + limit +
                                     "。已有的图章没有改变。",
                                 "The seal picture \"" + bmpID + "\" is " + std::to_string(size.cx) + " x " +
                                     std::to_string(size.cy) + " pixels, beyond " + std::to_string(kMaxSealSide) +
                                     " a side");
  }
  std::string bytes;
  try {
    bytes = HexToStr(UnZip(text));
  } catch (const EConvertError& e) {
    // kMaxUnZipText counts hexadecimal characters. Halving it gives bytes, and >> 20 (applied
    // after the division) turns that into whole MiB, rounded down.
    throw EDocumentExchangeError(shownID + "的图片太大：展开后超过 " + std::to_string(kMaxUnZipText / 2 >> 20) +
                                     " MiB。已有的图章没有改变。",
                                 e.what());
  }
  TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  // A false result is reported with the same not-a-bitmap error as a bad header.
  if (!postil.PutBmp(bmpID, stream)) throw notABitmap();
}

bool TDocumentExchange::IsPostil() const {
  const TQvPostil& postil = record_.Postil();
  // No RefuseWhileBusy here: this member only reads, so it answers during a load or save too.
  return !postil.AllPostil().empty() || !postil.NewPostil().empty();
}

void TDocumentExchange::ClearPostil() {
  record_.RefuseWhileBusy();
  record_.Postil().clear();
  // The annotations are cleared first, so the repaint no longer finds them.
  record_.Editor().Invalidate();
}

}  // namespace quillet
