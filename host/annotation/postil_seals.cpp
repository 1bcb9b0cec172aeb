// Seal pictures by id and seals placed on the page.
#include <algorithm>

#include "host/annotation/postil.h"
#include "host/codec/hex_codec.h"
#include "host/codec/run_length_text.h"
#include "platform/core/arith.h"
#include "platform/core/stream.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"

namespace quillet {

// A linear search in insertion order. The PutBmp overloads refuse an id already held, so at most
// one picture can match, and an unknown id gives null.
TBitmap* TQvPostil::GetBmp(const std::string& bmpID) const {
  for (const SealPicture& p : bmpsList)
    if (p.Id == bmpID) return p.Bmp.get();
  return nullptr;
}

bool TQvPostil::PutBmp(const std::string& bmpID, TStream& stream, bool fromDocument) {
  if (GetBmp(bmpID) || !IsPostilSealId(bmpID)) return false;
  auto bmp = std::make_unique<TBitmap>();
  try {
    // The size is read from the stream before decoding, so a picture wider or taller than
    // kMaxSealSide is refused without loading its pixels. A damaged picture or a short stream
    // returns false instead of raising.
    const TSize size = TBitmap::FileSize(stream);
    if (size.cx > kMaxSealSide || size.cy > kMaxSealSide) return false;
    bmp->LoadFromStream(stream);
  } catch (const EInvalidGraphic&) {
    return false;
  } catch (const EStreamError&) {
    return false;
  }
  return PutBmp(bmpID, bmp, fromDocument);
}

// On success bmp is moved from and left null. On any refusal the caller still owns it.
bool TQvPostil::PutBmp(const std::string& bmpID, std::unique_ptr<TBitmap>& bmp, bool fromDocument) {
  if (!bmp || bmp->Empty() || bmp->Width() > kMaxSealSide || bmp->Height() > kMaxSealSide || GetBmp(bmpID) ||
      !IsPostilSealId(bmpID))
    return false;
  bmpsList.push_back(SealPicture{bmpID, std::move(bmp), fromDocument});
  // Seals of this id already recorded show from the next paint on.
  ++baseGeneration_;
  // Raising generation_ also makes ReadPrintPoints read the records again before the next printed
  // page.
  ++generation_;
  return true;
}

bool TQvPostil::PutBmpText(const std::string& bmpID, std::string_view text) {
  if (GetBmp(bmpID) || !IsPostilSealId(bmpID)) return false;
  try {
    // The text is unpacked with UnZip and then read as hexadecimal. A character that is not a
    // hexadecimal digit raises EConvertError, which is returned as false.
    const std::string bytes = HexToStr(UnZip(text));
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return PutBmp(bmpID, stream);
  } catch (const EConvertError&) {
    return false;
  }
}

// The fourth field of each seal record, each preceded by ';', in record order. Seals A and B give
// ";A;B", and no seals give the empty text.
std::string TQvPostil::GetBmpIDs() const {
  std::string ids;
  std::vector<std::string_view> fields;
  for (const std::vector<std::string>* lines : {&slAllPostil, &slNewPostil})
    for (const std::string& line : *lines) {
      if (PostilTagOf(line) != TPostilTag::Seal) continue;
      SplitPostilFields(line, fields);
      if (fields.size() < 4) continue;
      ids += ';';
      ids += fields[3];
    }
  return ids;
}

bool TQvPostil::AddTuZhang(const std::string& bmpID, const std::string& userName, const std::string& currTime,
                           int32_t X, int32_t Y, int32_t HScrollPos, int32_t VScrollPos, int32_t VSmallStep) {
  if (!IsPostilSealId(bmpID)) return false;
  const auto [x, y] = DocumentPoint(X, Y, HScrollPos, VScrollPos, VSmallStep);
  OpenGroup();
  // The record holds QPT, x, y, id, user, time. ShowUserName reads the user and time back from
  // fields 4 and 5.
  const std::string record = "QPT;" + IntToStr(x) + ";" + IntToStr(y) + ";" + bmpID + ";" +
                             PostilSafeName(userName) + ";" + PostilSafeName(currTime);
  AppendNew(record);
  // tuzhangList gets the same record. Undo pops it and Redo pushes it back when a group starts
  // with a seal.
  tuzhangList.push_back(record);
  return true;
}

namespace {

// White is the seal's transparent colour while it is drawn; the mode goes
// back to automatic after.
template <class Drawing>
void DrawWhiteMasked(TBitmap& bmp, Drawing draw) {
  bmp.SetTransparent(true);
  bmp.SetTransparentColor(clWhite);
  draw();
  bmp.SetTransparentMode(tmAuto);
}

}  // namespace

void TQvPostil::DrawTuzhang(TBitmap& bmp, TCanvas& canvas, int32_t x, int32_t y) {
  // Centred at its own size using integer halves: a seal 5 pixels wide at x = 100 starts at 98.
  DrawWhiteMasked(bmp, [&] { canvas.Draw(x - bmp.Width() / 2, y - bmp.Height() / 2, bmp); });
}

void TQvPostil::DrawTuzhang(TBitmap& bmp, TCanvas& canvas, int32_t x, int32_t y, int32_t RectWidth,
                            int32_t RectHeight) {
  // PrintPaint passes the picture's size scaled by ppi/96, so a 96-pixel seal at 600 ppi is
  // stretched to 600.
  const int32_t left = x - RectWidth / 2, top = y - RectHeight / 2;
  DrawWhiteMasked(bmp, [&] { canvas.StretchDraw(TRect{left, top, left + RectWidth, top + RectHeight}, bmp); });
}

}  // namespace quillet
