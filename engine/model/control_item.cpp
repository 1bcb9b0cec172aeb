/*
 * Implements the item that embeds a control in a document: it owns the control, sizes itself from
 * the control plus a one-pixel frame on each side, and moves the control in and out of the
 * document's parent control as the item is inserted, placed, or moved to and from the undo list.
 * Saving and reading go through DVF records: a name line, then (with a body) a class-name line,
 * extra property lines and one data line. Saving fires dvcaBeforeDVFSave and dvcaAfterDVFSave
 * around the data. Printing, text, HTML and RTF output all come from the document (the print
 * component and SaveComponentToFile), not from the item.
 */
#include "engine/model/control_item.h"

#include <algorithm>
#include <exception>

#include "engine/model/dv_data.h"
#include "engine/model/image_print_info.h"
#include "engine/stream/dvf_controls.h"
#include "engine/base/dvf_tokens.h"
#include "engine/style/style_sheet.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/control.h"
#include "platform/core/stream.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"

namespace quillet {

namespace {

// Zero passes as well as 1..100, so a stored PercentWidth of 0 switches the percent width off
// rather than being rejected.
bool ValidPercent(int32_t value) { return value >= 0 && value <= 100; }

// Tells the document dvcaAfterDVFSave when the save of the control's data
// ends, however it ends. An exception of the notice itself is passed on,
// unless one is on its way already.
class TAfterSaveNotice {
 public:
  // Records how many exceptions are in flight when the save begins, so the destructor can tell
  // whether it runs during normal exit or during unwinding.
  TAfterSaveNotice(TCustomDVData& dvData, int itemNo, const TCustomDVItemInfo& item)
      : dvData_(dvData), itemNo_(itemNo), item_(item), exceptions_(std::uncaught_exceptions()) {}
  // noexcept(false) lets a throwing ControlAction propagate on normal exit. During unwinding a
  // second exception would call std::terminate, so there it is swallowed.
  ~TAfterSaveNotice() noexcept(false) {
    if (std::uncaught_exceptions() == exceptions_) {
      dvData_.ControlAction(dvcaAfterDVFSave, itemNo_, &item_);
      return;
    }
    try {
      dvData_.ControlAction(dvcaAfterDVFSave, itemNo_, &item_);
    } catch (...) {
    }
  }
  // Copying would send dvcaAfterDVFSave once per copy.
  TAfterSaveNotice(const TAfterSaveNotice&) = delete;
  TAfterSaveNotice& operator=(const TAfterSaveNotice&) = delete;

 private:
  TCustomDVData& dvData_;
  int itemNo_;
  const TCustomDVItemInfo& item_;
  int exceptions_;
};

}  // namespace

// dvsComponent is the style number that marks the item as a control item.
TDVControlItemInfo::TDVControlItemInfo(TCustomDVData* dvData) : TDVRectItemInfo(dvData) { StyleNo = dvsComponent; }

// Takes ownership of the control but gives it no parent; Inserting does that.
TDVControlItemInfo::TDVControlItemInfo(TCustomDVData* dvData, std::unique_ptr<TControl> control, TDVVAlign vAlign)
    : TDVControlItemInfo(dvData) {
  Control = std::move(control);
  VAlign = vAlign;
}

TDVControlItemInfo::~TDVControlItemInfo() = default;

bool TDVControlItemInfo::GetBoolValue(TDVItemBoolProperty prop) const {
  switch (prop) {
    case dvbpValid:
      // An item without a control reports itself invalid, which is how a failed read gets the item
      // dropped.
      return Control != nullptr;
    case dvbpDisplayActiveState:
    case dvbpImmediateControlOwner:
      return true;
    default:
      return TDVRectItemInfo::GetBoolValue(prop);
  }
}

bool TDVControlItemInfo::GetBoolValueEx(TDVItemBoolPropertyEx prop, TDVStyle* dvStyle) const {
  switch (prop) {
    case dvbpAllowsFocus:
      // Checks each condition in order, so a null Control never reaches the member calls.
      return Control && Control->Windowed() && Control->TabStop && Control->CanFocus();
    case dvbpXORFocus:
      return false;
    default:
      return TDVRectItemInfo::GetBoolValueEx(prop, dvStyle);
  }
}

// Without a control the image is 0×0, and GetWidth and GetHeight then give only the 2-pixel frame.
int32_t TDVControlItemInfo::GetImageWidth(TDVStyle*) const { return Control ? Control->Width() : 0; }
int32_t TDVControlItemInfo::GetImageHeight(TDVStyle*) const { return Control ? Control->Height() : 0; }

int32_t TDVControlItemInfo::GetMinWidth(const TDVScreenAndDevice* sad, TCanvas* canvas, TCustomDVData* dvData) const {
  // A percent width in 1..100 defers to the rect item, since the real width follows the document.
  if (PercentWidth > 0 && PercentWidth <= 100) return TDVRectItemInfo::GetMinWidth(sad, canvas, dvData);
  const int32_t width = GetWidth();
  // Scales screen pixels to device pixels: a width of 102 with 96 screen and 600 device ppi gives
  // 102 × 600 / 96, about 638. A zero screen ppi leaves the width unscaled instead of dividing by
  // zero.
  return sad && sad->ppixScreen != 0 ? MulDiv(width, sad->ppixDevice, sad->ppixScreen) : width;
}

void TDVControlItemInfo::Assign(const TCustomDVItemInfo& source) {
  // Only a control item source copies PercentWidth and the control; any other source gives just
  // the rect item's fields.
  if (const auto* item = dynamic_cast<const TDVControlItemInfo*>(&source)) {
    PercentWidth = item->PercentWidth;
    // The old control is released first. If CreateControl does not know the source's class name,
    // the item is left with no control.
    Control.reset();
    if (item->Control) {
      std::unique_ptr<TControl> copy = CreateControl(item->Control->ClassName());
      if (copy) {
        copy->LoadComponent(item->Control->SaveComponent());
        Control = std::move(copy);
      }
    }
  }
  TDVRectItemInfo::Assign(source);
}

// Only with a screen/device pair, a positive MinHeightOnPage and printing to a bitmap does the
// item get a multi-image print info that can be split across pages. Otherwise the rect item's
// drawing is used.
std::unique_ptr<TDVDrawLineInfo> TDVControlItemInfo::CreatePrintingDrawItem(TCustomDVData* dvData,
                                                                           const TDVScreenAndDevice* sad) const {
  TDVStyle* dvStyle = dvData ? dvData->GetDVStyle() : nullptr;
  if (!sad || MinHeightOnPage <= 0 || !GetBoolValueEx(dvbpPrintToBMP, dvStyle))
    return TDVRectItemInfo::CreatePrintingDrawItem(dvData, sad);
  auto info = std::make_unique<TDVMultiImagePrintInfo>(*this, dvStyle, *sad);
  // Each axis is scaled by its own device/screen ppi ratio, and left unscaled when the screen ppi
  // is zero.
  info->SetSize(sad->ppixScreen ? MulDiv(GetWidth(), sad->ppixDevice, sad->ppixScreen) : GetWidth(),
                sad->ppiyScreen ? MulDiv(GetHeight(), sad->ppiyDevice, sad->ppiyScreen) : GetHeight());
  return info;
}

void TDVControlItemInfo::Focusing() {
  // A control that has no window is not given the focus.
  if (Control && Control->Windowed()) Control->SetFocus();
}

// ---- life in a document ----

void TDVControlItemInfo::Inserting(TCustomDVData* dvData, std::string& text, bool safe) {
  if (Control) {
    // Hidden first, so it is not seen at an old position before AdjustInserted places and shows
    // it.
    Control->Hide();
    Control->SetParent(!safe && dvData ? dvData->GetParentControl() : nullptr);
  }
  TDVRectItemInfo::Inserting(dvData, text, safe);
}

void TDVControlItemInfo::AdjustInserted(int32_t x, int32_t y, bool) {
  if (!Control) return;
  // The +1 on each axis places the control inside the 1-pixel frame that GetWidth and GetHeight
  // add.
  Control->SetBounds(x + 1, y + 1, Control->Width(), Control->Height());
  Control->Show();
}

void TDVControlItemInfo::MovingToUndoList(int itemNo, TCustomDVData* dvData) {
  // Leaves the parent so the control disappears while the item sits in the undo list. The document
  // hears about it before the rect item does its part.
  if (Control) Control->SetParent(nullptr);
  if (dvData) dvData->ControlAction(dvcaMoveToUndoList, itemNo, this);
  TDVRectItemInfo::MovingToUndoList(itemNo, dvData);
}

void TDVControlItemInfo::MovingFromUndoList(int itemNo, TCustomDVData* dvData) {
  // Without a document nothing happens, and the control stays without a parent.
  if (!dvData) return;
  dvData->ControlAction(dvcaMoveFromUndoList, itemNo, this);
  if (Control) Control->SetParent(dvData->GetParentControl());
}

bool TDVControlItemInfo::OnDocWidthChange(int32_t docWidth, TDVDrawLineInfo*, bool, TCanvas&, TCustomDVData*,
                                          const TDVScreenAndDevice*, int32_t&) {
  // PercentWidth 0, or any value outside 1..100, leaves the control's width alone.
  if (!Control || PercentWidth < 1 || PercentWidth > 100) return false;
  // Computed in 64 bits so large widths cannot overflow. Example: docWidth 600 at 50% gives 300 −
  // 2 = 298, and the item with its frame is then 300 wide.
  Control->SetWidth(static_cast<int32_t>(int64_t{docWidth} * PercentWidth / 100 - 2));
  return true;
}

// ---- stream ----

int TDVControlItemInfo::GetDVFExtraPropertyCount() const {
  // Adds one for each property that SaveDVFExtraProperties writes; the two conditions must stay
  // the same as there.
  return TDVRectItemInfo::GetDVFExtraPropertyCount() + (MinHeightOnPage > 0) + (PercentWidth > 0);
}

void TDVControlItemInfo::SaveDVFExtraProperties(TStream& stream) const {
  TDVRectItemInfo::SaveDVFExtraProperties(stream);
  // Zero values are not written, which matches the count above.
  if (MinHeightOnPage > 0) DVFWriteLine(stream, "minheightonpage=" + std::to_string(MinHeightOnPage));
  if (PercentWidth > 0) DVFWriteLine(stream, "percentwidth=" + std::to_string(PercentWidth));
}

bool TDVControlItemInfo::SetExtraIntProperty(TDVExtraItemProperty prop, int32_t value) {
  switch (prop) {
    case dvepMinHeightOnPage:
      // A rejected value leaves the field unchanged and returns false.
      if (!ValidSize(value)) return false;
      MinHeightOnPage = value;
      return true;
    case dvepPercentWidth:
      if (!ValidPercent(value)) return false;
      PercentWidth = value;
      return true;
    default:
      return TDVRectItemInfo::SetExtraIntProperty(prop, value);
  }
}

bool TDVControlItemInfo::GetExtraIntProperty(TDVExtraItemProperty prop, int32_t& value) const {
  switch (prop) {
    case dvepMinHeightOnPage:
      // Always succeeds, including for 0.
      value = MinHeightOnPage;
      return true;
    case dvepPercentWidth:
      value = PercentWidth;
      return true;
    default:
      return TDVRectItemInfo::GetExtraIntProperty(prop, value);
  }
}

void TDVControlItemInfo::SaveDVF(TStream& stream, TCustomDVData& dvData, int32_t paraNo, const std::string& name,
                                 const TDVMultiDrawItemPart*, bool forceSameAsPrev) const {
  // A body is written only when dvfoSaveControlsBody is set and there is a control.
  const bool body = (dvData.GetDVFOptions() & dvfoSaveControlsBody) && Control;
  const int readType = WriteBodyRecordHead(stream, dvData, paraNo, name, forceSameAsPrev, body,
                                           body ? Control->ClassName() : std::string_view());
  // A record without a body sends neither notice.
  if (readType == dvfrtNoBody) return;
  const int itemNo = dvData.GetItemNo(this);
  dvData.ControlAction(dvcaBeforeDVFSave, itemNo, this);
  // Built only after dvcaBeforeDVFSave is sent, so dvcaAfterDVFSave follows it once, even if
  // writing the data throws.
  TAfterSaveNotice after(dvData, itemNo, *this);
  // The head writer's answer chooses between binary data and a single text line.
  if (readType == dvfrtBinary)
    DVFSaveControlBinary(stream, *Control);
  else
    DVFWriteLine(stream, DVFSaveControl(*Control));
}

bool TDVControlItemInfo::ReadDVFLine(std::string_view s, TCustomDVData* dvData, int readType, int lineNo,
                                     int lineCount, std::string& name, TDVFReadMode& readMode,
                                     TDVFReadState& readState) {
  // Any control created while reading is placed in the document's parent control, or in none
  // without a document.
  TControl* parent = dvData ? dvData->GetParentControl() : nullptr;
  if (readType == dvfrtNoBody) {
    if (lineNo != 0) return SetExtraPropertyFromDVFStr(s);
    name = std::string(s);
    if (dvData) Control = dvData->DVFControlNeeded(name, Tag);
    if (Control) Control->SetParent(parent);
    return true;
  }
  // A body record needs at least the name, the class name and the data line.
  if (lineCount < 3) return false;
  if (readType == dvfrtBinary && lineNo == lineCount - 2) readMode = rmBeforeBinary;
  if (lineNo == 0) {
    name = std::string(s);
    return true;
  }
  if (lineNo == 1) {
    Control = CreateControl(s);
    if (Control) {
      Control->SetParent(parent);
      return true;
    }
    // The warning is set even when unknown controls are ignored. Skipping passes over the rest of
    // the record.
    if (dvData) dvData->SetDVFWarnings(dvData->GetDVFWarnings() | dvfwUnknownCtrls);
    if (!dvData || !(dvData->GetDVFOptions() & dvfoIgnoreUnknownCtrls)) return false;
    readState = rstSkip;
    return true;
  }
  // Lines between the class name and the last line are extra properties.
  if (lineNo < lineCount - 1) return SetExtraPropertyFromDVFStr(s);
  const bool loaded = readType == dvfrtBinary ? DVFLoadControlBinary(s, Control, {}, parent)
                                              : DVFLoadControl(s, Control, {}, parent);
  if (!loaded) {
    // Without a control the item reports itself invalid through dvbpValid.
    Control.reset();
    readState = rstSkip;
    if (dvData) dvData->SetDVFWarnings(dvData->GetDVFWarnings() | dvfwUnknownCtrls);
  }
  return true;
}

// ---- drawing ----

void TDVControlItemInfo::Paint(int32_t x, int32_t y, TCanvas& canvas, TDVItemDrawStates drawState,
                               const TDVStyle* dvStyle, const TDVDrawLineInfo*) const {
  // Draws only the frames around the control's area; the control itself is not drawn here.
  PaintFrames(canvas, x, y, GetImageWidth(nullptr), GetImageHeight(nullptr), drawState, dvStyle);
}

bool TDVControlItemInfo::PrintToBitmap(TBitmap& bitmap, bool, TCustomDVData* dvData, const TDVDrawLineInfo* dli,
                                       int part) const {
  if (!Control || !dvData) return false;
  std::unique_ptr<TGraphic> image = dvData->DoPrintComponent(Control.get());
  if (!image) return false;
  const auto* split = dynamic_cast<const TDVMultiImagePrintInfo*>(dli);
  // A valid part of a split print is drawn shifted up by the part's ImgTop, so that slice lands at
  // the bitmap's top. An out-of-range part falls through to the whole-image path.
  if (split && part >= 0 && part < split->PartCount()) {
    bitmap.Canvas().Draw(0, -split->Part(part).ImgTop, *image);
    return true;
  }
  // The bitmap only grows. Example: a 100×50 bitmap and an 80×70 image give 100×70, with the image
  // drawn at (10, 0).
  if (bitmap.Width() < image->Width() || bitmap.Height() < image->Height())
    bitmap.SetSize(std::max(bitmap.Width(), image->Width()), std::max(bitmap.Height(), image->Height()));
  bitmap.Canvas().Draw((bitmap.Width() - image->Width()) / 2, (bitmap.Height() - image->Height()) / 2, *image);
  return true;
}

// ---- export ----

std::string TDVControlItemInfo::AsText(int, TCustomDVData* dvData, const std::string&, const std::string& path,
                                       bool, bool unicode) const {
  if (!dvData || !Control) return {};
  const std::string text = dvData->SaveComponentToFile(path, Control.get(), dvsfText);
  if (!unicode) return text;
  std::string units;
  // Converts the ANSI text to UTF-16 and stores each unit as two bytes, low byte first, so 'A'
  // becomes 0x41, 0x00.
  for (char16_t unit : MultiByteToWideChar(CP_ACP, text)) {
    units += static_cast<char>(unit & 0xFF);
    units += static_cast<char>(unit >> 8);
  }
  return units;
}

void TDVControlItemInfo::SaveToHTML(TStream& stream, TCustomDVData& dvData, int, const std::string&,
                                    const std::string& path, const std::string&, int&, TColor, TDVSaveOptions, bool,
                                    TDVHTMLBullets&) const {
  // Writes nothing when there is no control or the output is empty.
  if (!Control) return;
  const std::string html = dvData.SaveComponentToFile(path, Control.get(), dvsfHTML);
  if (!html.empty()) DVFWrite(stream, html);
}

void TDVControlItemInfo::SaveRTF(TStream& stream, TCustomDVData& dvData, int, const std::string&, double, int,
                                 TDVColorList&, TDVIntegerList&, TDVIntegerList&) const {
  if (!Control) return;
  // RTF gets no path, unlike text and HTML output.
  const std::string rtf = dvData.SaveComponentToFile({}, Control.get(), dvsfRTF);
  if (!rtf.empty()) DVFWrite(stream, rtf);
}

}  // namespace quillet
