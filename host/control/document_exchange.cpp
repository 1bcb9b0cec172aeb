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

namespace quillet {

namespace {

// How the messages name what the host handed over.
constexpr const char* kDocumentText = "文档文本";

// The document a host text holds, uncompressed; refused before anything is
// touched when the text is not one.
TMemoryStream DocumentOf(std::string_view data) {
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
  AfterSaveToStream2(stream);
  return stream.AsString();
}

std::u16string TDocumentExchange::ExportToText() {
  record_.RefuseWhileBusy();
  record_.WriteHostLines();
  const TKeptCellEditor keptCell(record_.Editor());
  TMemoryStream stream;
  if (!record_.Editor().DVData().SaveTextToStream("", stream, 0, false, true, true))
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
  const int caretItem = oldCount == 1 ? 0 : 1;
  // The caret follows its item to where the insertion moved it.
  const int added = record_.InsertFromStream(stream, kDocumentText);
  if (atFirst && oldCount > 0) {
    const int32_t end = editor.GetOffsAfterItem(caretItem + added);
    editor.SetSelectionBounds(caretItem + added, end, caretItem + added, end);
  }
}

void TDocumentExchange::PutBmp(const std::string& bmpID, std::string_view bmp) {
  record_.RefuseWhileBusy();
  const std::string shownID = "图章“" + AnsiToUtf8(bmpID) + "”";
  std::string bytes;
  try {
    bytes = HexToStr(UnZip(TrimHostText(bmp)));
  } catch (const EConvertError& e) {
    throw EDocumentExchangeError(shownID + "的图片文本不是游程编码的十六进制文本。已有的图章没有改变。", e.what());
  }
  TQvPostil& postil = record_.Postil();
  // The first picture given for an id stays.
  if (postil.GetBmp(bmpID)) return;
  if (!IsPostilSealId(bmpID))
    throw EDocumentExchangeError("图章的名称不能含有“;”或换行符。已有的图章没有改变。",
                                 "A seal id cannot hold \";\" or a line break");
  TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (!postil.PutBmp(bmpID, stream))
    throw EDocumentExchangeError(shownID + "的图片不是位图。已有的图章没有改变。",
                                 "The seal picture \"" + bmpID + "\" is not a bitmap");
}

bool TDocumentExchange::IsPostil() const {
  const TQvPostil& postil = record_.Postil();
  return !postil.AllPostil().empty() || !postil.NewPostil().empty();
}

void TDocumentExchange::ClearPostil() {
  record_.RefuseWhileBusy();
  record_.Postil().clear();
  record_.Editor().Invalidate();
}

}  // namespace quillet
