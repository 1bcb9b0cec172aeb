/*
 * Implements picture items: a graphic shown in the text, stretched to ImageWidth by ImageHeight
 * when either is set, and a hot variant that differs only in its style number and its yes to jump
 * and focus queries. The graphic is drawn on screen, printed directly or through a bitmap, saved
 * to and read from the DVF stream as a record of name, class, extra properties and data, and
 * exported as an HTML IMG tag or an RTF pict group. Painted supplies the graphic each drawing path
 * uses; ImageCopy is built by UpdatePaletteInfo and dropped on assignment, on moving to undo and
 * at the start of every palette update. The extra-property count, the saved lines and the get and
 * set methods must agree on the same set of properties.
 */
#include "engine/model/picture_item.h"

#include <algorithm>
#include <cmath>

#include "engine/model/dv_data.h"
#include "engine/model/image_print_info.h"
#include "engine/stream/dvf_pictures.h"
#include "engine/base/dvf_tokens.h"
#include "engine/style/style_sheet.h"
#include "platform/core/arith.h"
#include "platform/core/stream.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/jpeg_image.h"
#include "platform/gfx/metafile.h"

namespace quillet {

namespace {

// A Windows metafile read from a stream is measured in twips.
constexpr uint16_t kStoredMetafileInch = 1440;
// The BMP file header that RTF leaves out, and the placeable header of a
// Windows metafile.
constexpr size_t kBitmapFileHeader = 14, kPlaceableHeader = 22;

// Compares the class name at run time, so only a graphic whose class name is exactly TBitmap
// counts; the transparency properties apply only then.
bool IsBitmap(const TGraphic* graphic) { return graphic && graphic->ClassName() == "TBitmap"; }

// The graphic writes itself, so the bytes are in its own file format.
std::vector<uint8_t> SavedBytes(const TGraphic& graphic) {
  TMemoryStream data;
  graphic.SaveToStream(data);
  return data.Bytes();
}

std::string Hex(const std::vector<uint8_t>& bytes, size_t from) {
  // A from beyond the end is clamped to the end, giving an empty text instead of reading outside
  // the vector.
  TMemoryStream data(std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(std::min(from, bytes.size())),
                                          bytes.end()));
  return DVFStream2TextString(data);
}

// Reads a little-endian unsigned value of size bytes; bytes past the end count as zero. Example:
// bytes 0x20 and 0x03 read with size 2 give 800.
uint32_t ReadLE(const std::vector<uint8_t>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size && at + i < bytes.size(); ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

// An unknown or unreadable picture: a warning, and a read error unless the
// document ignores unknown picture formats.
bool UnknownPicture(TCustomDVData* dvData) {
  // Without a document there is nowhere to record the warning, and the read fails.
  if (!dvData) return false;
  dvData->SetDVFWarnings(dvData->GetDVFWarnings() | dvfwUnknownPicFmt);
  return (dvData->GetDVFOptions() & dvfoIgnoreUnknownPicFmt) != 0;
}

}  // namespace

void DVWriteRTFBitmap(TStream& stream, const TBitmap& bitmap) {
  const std::vector<uint8_t> bytes = SavedBytes(bitmap);
  // The info header follows the file header: width at +4, bits per pixel at +14.
  const auto width = static_cast<int64_t>(ReadLE(bytes, kBitmapFileHeader + 4, 4));
  const auto bitCount = static_cast<int64_t>(ReadLE(bytes, kBitmapFileHeader + 14, 2));
  // Rows are padded to a multiple of 4 bytes: width 10 at 24 bits per pixel gives (240 + 31) / 32
  // * 4 = 32 bytes.
  const int64_t widthBytes = (width * bitCount + 31) / 32 * 4;
  DVFWrite(stream, "\\dibitmap0\\wbmwidthbytes" + std::to_string(widthBytes) + "\\picw" +
                       std::to_string(bitmap.Width()) + "\\pich" + std::to_string(bitmap.Height()) + " ");
  // Starts after the 14-byte file header, so the group carries the info header and the pixels
  // only.
  DVFWrite(stream, Hex(bytes, kBitmapFileHeader));
}

void DVWriteRTFMetafile(TStream& stream, const TMetafile& metafile, bool textMapMode, TSize shownTwips) {
  // Readers take the extent in 0.01 mm or in pixels; the goal size tells them.
  const std::string size = "\\picw" + std::to_string(metafile.MMWidth()) + "\\pich" +
                           std::to_string(metafile.MMHeight()) + "\\picwgoal" + std::to_string(shownTwips.cx) +
                           "\\pichgoal" + std::to_string(shownTwips.cy) + " ";
  const std::vector<uint8_t> bytes = SavedBytes(metafile);
  // Enhanced metafiles are written whole; others leave out the 22-byte placeable header, and
  // textMapMode selects the text mapping mode 1 instead of the anisotropic mode 8 in the keyword.
  if (metafile.Enhanced())
    DVFWrite(stream, "\\emfblip" + size + Hex(bytes, 0));
  else
    DVFWrite(stream, (textMapMode ? "\\wmetafile1" : "\\wmetafile8") + size + Hex(bytes, kPlaceableHeader));
}

TDVGraphicItemInfo::TDVGraphicItemInfo(TCustomDVData* dvData) : TDVRectItemInfo(dvData) { StyleNo = dvsPicture; }

// Takes ownership of the graphic; with a null image the item answers false to dvbpValid.
TDVGraphicItemInfo::TDVGraphicItemInfo(TCustomDVData* dvData, std::unique_ptr<TGraphic> image, TDVVAlign vAlign)
    : TDVGraphicItemInfo(dvData) {
  Image = std::move(image);
  VAlign = vAlign;
}

TDVGraphicItemInfo::~TDVGraphicItemInfo() = default;

bool TDVGraphicItemInfo::GetBoolValue(TDVItemBoolProperty prop) const {
  switch (prop) {
    case dvbpValid:
      return Image != nullptr;
    case dvbpDisplayActiveState:
      return true;
    default:
      return TDVRectItemInfo::GetBoolValue(prop);
  }
}

bool TDVGraphicItemInfo::GetBoolValueEx(TDVItemBoolPropertyEx prop, TDVStyle* dvStyle) const {
  // Every picture except a metafile prints through a bitmap, and so does an item without an image.
  if (prop == dvbpPrintToBMP) return !Image || Image->ClassName() != "TMetafile";
  return TDVRectItemInfo::GetBoolValueEx(prop, dvStyle);
}

int32_t TDVGraphicItemInfo::GetImageWidth(TDVStyle*) const {
  // A positive override wins; zero or a negative value means the graphic's own size, and no image
  // means 0. The height below follows the same rule.
  if (ImageWidth > 0) return ImageWidth;
  return Image ? Image->Width() : 0;
}

int32_t TDVGraphicItemInfo::GetImageHeight(TDVStyle*) const {
  if (ImageHeight > 0) return ImageHeight;
  return Image ? Image->Height() : 0;
}

int32_t TDVGraphicItemInfo::GetMinWidth(const TDVScreenAndDevice* sad, TCanvas*, TCustomDVData*) const {
  const int32_t width = GetWidth();
  // The whole width is scaled to device pixels; without sad or with a zero screen resolution it
  // stays in screen pixels.
  return sad && sad->ppixScreen != 0 ? MulDiv(width, sad->ppixDevice, sad->ppixScreen) : width;
}

void TDVGraphicItemInfo::Assign(const TCustomDVItemInfo& source) {
  if (const auto* picture = dynamic_cast<const TDVGraphicItemInfo*>(&source)) {
    // The graphic is cloned so each item owns its own; the palette copy is not copied but dropped,
    // to be rebuilt by the next UpdatePaletteInfo.
    Image = picture->Image ? picture->Image->Clone() : nullptr;
    ImageCopy.reset();
    ImageWidth = picture->ImageWidth;
    ImageHeight = picture->ImageHeight;
  }
  TDVRectItemInfo::Assign(source);
}

void TDVGraphicItemInfo::UpdatePaletteInfo(TDVPaletteAction action, bool) {
  // Each call first frees the previous copy, so any action other than the two create actions
  // leaves the item with none.
  ImageCopy.reset();
  if (!Image || (action != dvpaCreateCopies && action != dvpaCreateCopiesEx)) return;
  // dvpaCreateCopiesEx renders a graphic that is not a bitmap into a new bitmap of at least 1 by 1
  // pixel; in every other create case the image is cloned.
  if (action == dvpaCreateCopiesEx && !IsBitmap(Image.get())) {
    auto bitmap = std::make_unique<TBitmap>(std::max(Image->Width(), 1), std::max(Image->Height(), 1));
    bitmap->Canvas().Draw(0, 0, *Image);
    ImageCopy = std::move(bitmap);
  } else {
    ImageCopy = Image->Clone();
  }
}

void TDVGraphicItemInfo::MovingToUndoList(int itemNo, TCustomDVData* dvData) {
  // The copy is freed before the item goes to the undo list; UpdatePaletteInfo builds it again
  // when asked.
  ImageCopy.reset();
  TDVRectItemInfo::MovingToUndoList(itemNo, dvData);
}

std::unique_ptr<TDVDrawLineInfo> TDVGraphicItemInfo::CreatePrintingDrawItem(TCustomDVData* dvData,
                                                                           const TDVScreenAndDevice* sad) const {
  TDVStyle* dvStyle = dvData ? dvData->GetDVStyle() : nullptr;
  // Only pictures printed through a bitmap with a positive MinHeightOnPage get a multi-image print
  // info, whose parts give the vertical offset PrintToBitmap draws each part at; the others use
  // the rect item's draw item.
  if (!sad || MinHeightOnPage <= 0 || !GetBoolValueEx(dvbpPrintToBMP, dvStyle))
    return TDVRectItemInfo::CreatePrintingDrawItem(dvData, sad);
  auto info = std::make_unique<TDVMultiImagePrintInfo>(*this, dvStyle, *sad);
  // The size is the item size scaled to the device: 100 by 50 at 96 screen and 192 device ppi
  // becomes 200 by 100.
  info->SetSize(sad->ppixScreen ? MulDiv(GetWidth(), sad->ppixDevice, sad->ppixScreen) : GetWidth(),
                sad->ppiyScreen ? MulDiv(GetHeight(), sad->ppiyDevice, sad->ppiyScreen) : GetHeight());
  return info;
}

// ---- stream ----

int TDVGraphicItemInfo::GetDVFExtraPropertyCount() const {
  int count = TDVRectItemInfo::GetDVFExtraPropertyCount();
  // Must match the lines SaveDVFExtraProperties writes: one per positive size field, two for a
  // transparent bitmap, and one more when its transparent mode is fixed.
  count += (ImageWidth > 0) + (ImageHeight > 0) + (MinHeightOnPage > 0);
  if (IsBitmap(Image.get()) && Image->Transparent()) {
    count += 2;
    if (static_cast<const TBitmap&>(*Image).TransparentMode() == tmFixed) ++count;
  }
  return count;
}

void TDVGraphicItemInfo::SaveDVFExtraProperties(TStream& stream) const {
  TDVRectItemInfo::SaveDVFExtraProperties(stream);
  if (ImageWidth > 0) DVFWriteLine(stream, "width=" + std::to_string(ImageWidth));
  if (ImageHeight > 0) DVFWriteLine(stream, "height=" + std::to_string(ImageHeight));
  if (MinHeightOnPage > 0) DVFWriteLine(stream, "minheightonpage=" + std::to_string(MinHeightOnPage));
  // Transparency is written only for an exact bitmap that is transparent; the color line only for
  // the fixed mode.
  if (IsBitmap(Image.get()) && Image->Transparent()) {
    const auto& bitmap = static_cast<const TBitmap&>(*Image);
    DVFWriteLine(stream, "transparent=1");
    DVFWriteLine(stream, "tmode=" + std::to_string(bitmap.TransparentMode()));
    if (bitmap.TransparentMode() == tmFixed)
      DVFWriteLine(stream, "tcolor=" + std::to_string(bitmap.TransparentColor()));
  }
}

bool TDVGraphicItemInfo::SetExtraIntProperty(TDVExtraItemProperty prop, int32_t value) {
  auto* bitmap = IsBitmap(Image.get()) ? static_cast<TBitmap*>(Image.get()) : nullptr;
  switch (prop) {
    case dvepImageWidth:
    case dvepImageHeight:
    case dvepMinHeightOnPage:
      // The three size properties share one ValidSize check, and the conditional below picks the
      // field that receives the value.
      if (!ValidSize(value)) return false;
      (prop == dvepImageWidth ? ImageWidth : prop == dvepImageHeight ? ImageHeight : MinHeightOnPage) = value;
      return true;
    case dvepTransparent:
      // Transparency settings fail unless Image is already a bitmap, so while reading they take
      // effect only after the class line has created the graphic.
      if (!bitmap) return false;
      bitmap->SetTransparent(value != 0);
      return true;
    case dvepTransparentMode:
      // A mode outside tmAuto to tmFixed is rejected.
      if (!bitmap || value < tmAuto || value > tmFixed) return false;
      bitmap->SetTransparentMode(static_cast<TTransparentMode>(value));
      return true;
    case dvepTransparentColor:
      if (!bitmap) return false;
      bitmap->SetTransparentColor(value);
      return true;
    default:
      return TDVRectItemInfo::SetExtraIntProperty(prop, value);
  }
}

bool TDVGraphicItemInfo::GetExtraIntProperty(TDVExtraItemProperty prop, int32_t& value) const {
  const auto* bitmap = IsBitmap(Image.get()) ? static_cast<const TBitmap*>(Image.get()) : nullptr;
  switch (prop) {
    case dvepImageWidth:
      // The size fields always answer true, even when they hold zero.
      value = ImageWidth;
      return true;
    case dvepImageHeight:
      value = ImageHeight;
      return true;
    case dvepMinHeightOnPage:
      value = MinHeightOnPage;
      return true;
    case dvepTransparent:
      if (!bitmap) return false;
      value = bitmap->Transparent() ? 1 : 0;
      return true;
    case dvepTransparentMode:
      if (!bitmap) return false;
      value = bitmap->TransparentMode();
      return true;
    case dvepTransparentColor:
      if (!bitmap) return false;
      value = bitmap->TransparentColor();
      return true;
    default:
      return TDVRectItemInfo::GetExtraIntProperty(prop, value);
  }
}

void TDVGraphicItemInfo::SaveDVF(TStream& stream, TCustomDVData& dvData, int32_t paraNo, const std::string& name,
                                 const TDVMultiDrawItemPart*, bool forceSameAsPrev) const {
  // The body is written only when the document asks for picture bodies and there is an image; the
  // record head decides how it follows, and a record without a body ends after the head.
  const bool body = (dvData.GetDVFOptions() & dvfoSavePicturesBody) && Image;
  const int readType = WriteBodyRecordHead(stream, dvData, paraNo, name, forceSameAsPrev, body,
                                           body ? Image->ClassName() : std::string_view());
  if (readType == dvfrtNoBody) return;
  if (readType == dvfrtBinary)
    DVFSavePictureBinary(stream, *Image);
  else
    DVFWriteLine(stream, DVFSavePicture(*Image));
}

bool TDVGraphicItemInfo::ReadDVFLine(std::string_view s, TCustomDVData* dvData, int readType, int lineNo,
                                     int lineCount, std::string& name, TDVFReadMode& readMode, TDVFReadState&) {
  if (readType == dvfrtNoBody) {
    if (lineNo != 0) return SetExtraPropertyFromDVFStr(s);
    name = std::string(s);
    if (dvData) Image = dvData->DVFPictureNeeded(name, Tag);
    return true;
  }
  // Name, class name and data at least.
  if (lineCount < 3) return false;
  // On the next-to-last line of a binary record the read mode is switched, so the last line is
  // read as binary data.
  if (readType == dvfrtBinary && lineNo == lineCount - 2) readMode = rmBeforeBinary;
  if (lineNo == 0) {
    name = std::string(s);
    return true;
  }
  if (lineNo == 1) {
    Image = DV_CreateGraphics ? DV_CreateGraphics(std::string(s)) : nullptr;
    unknownClass_ = !Image;
    return Image || UnknownPicture(dvData);
  }
  // Lines between the class line and the last are extra properties, applied to the graphic just
  // created.
  if (lineNo < lineCount - 1) return SetExtraPropertyFromDVFStr(s);
  if (unknownClass_) return true;  // the item stays without a picture and is dropped
  const bool loaded = readType == dvfrtBinary ? DVFLoadPictureBinary(s, *Image) : DVFLoadPicture(s, *Image);
  // A failed load drops the graphic, so the item is left with no picture.
  if (!loaded) {
    Image.reset();
    return UnknownPicture(dvData);
  }
  // Windows metafiles read from the stream are measured in twips, so 1440 units per inch.
  if (auto* metafile = dynamic_cast<TMetafile*>(Image.get()); metafile && !metafile->Enhanced())
    metafile->SetInch(kStoredMetafileInch);
  return true;
}

// ---- drawing ----

void TDVGraphicItemInfo::Paint(int32_t x, int32_t y, TCanvas& canvas, TDVItemDrawStates drawState,
                               const TDVStyle* dvStyle, const TDVDrawLineInfo*) const {
  // The frames are painted at this size even without a graphic; the picture sits one pixel in from
  // (x, y) on both axes.
  const int32_t w = GetImageWidth(nullptr), h = GetImageHeight(nullptr);
  if (const TGraphic* graphic = Painted()) {
    // Stretched only when a size override is set; otherwise drawn at natural size, which is then
    // what w and h hold anyway.
    if (ImageWidth > 0 || ImageHeight > 0)
      canvas.StretchDraw(Bounds(x + 1, y + 1, w, h), *graphic);
    else
      canvas.Draw(x + 1, y + 1, *graphic);
  }
  PaintFrames(canvas, x, y, w, h, drawState, dvStyle);
}

void TDVGraphicItemInfo::Print(TCanvas& canvas, int32_t x, int32_t y, int32_t, bool, bool,
                               const TDVScreenAndDevice& sad, TCustomDVData*, const TDVDrawLineInfo*, int) const {
  const TGraphic* graphic = Painted();
  if (!graphic) return;
  // The one-pixel offset of Paint is scaled to the device on each axis: at 96 screen and 600
  // device ppi it becomes 6 pixels.
  const int32_t frameX = sad.ppixScreen ? MulDiv(1, sad.ppixDevice, sad.ppixScreen) : 1;
  const int32_t frameY = sad.ppiyScreen ? MulDiv(1, sad.ppiyDevice, sad.ppiyScreen) : 1;
  // The canvas state is saved and restored around DV_PictureToDevice, so its changes do not carry
  // over to the items drawn after it.
  canvas.SaveState();
  DV_PictureToDevice(canvas, x + frameX, y + frameY, GetImageWidth(nullptr), GetImageHeight(nullptr), sad, *graphic,
                     true);
  canvas.RestoreState();
}

bool TDVGraphicItemInfo::PrintToBitmap(TBitmap& bitmap, bool, TCustomDVData*, const TDVDrawLineInfo* dli,
                                       int part) const {
  const TGraphic* graphic = Painted();
  if (!graphic) return false;
  int32_t top = 0;
  const auto* split = dynamic_cast<const TDVMultiImagePrintInfo*>(dli);
  // For a part of a split picture the image is drawn shifted up by that part's ImgTop, so the
  // bitmap shows that slice; a part out of range, or a draw item that is not split, starts at the
  // top.
  if (split && part >= 0 && part < split->PartCount()) top = split->Part(part).ImgTop;
  bitmap.Canvas().StretchDraw(Bounds(0, -top, GetImageWidth(nullptr), GetImageHeight(nullptr)), *graphic);
  return true;
}

// ---- export ----

std::string TDVGraphicItemInfo::HTMLExtraAttributes(TDVSaveOptions saveOptions) const {
  // Each attribute ends with a blank so the next one, or src, can follow directly; width and
  // height are written when sizes are asked for or an override is set.
  std::string attributes = (saveOptions & dvsoNoHypertextImageBorders) ? " border=0 " : " ";
  if ((saveOptions & dvsoImageSizes) || ImageWidth > 0 || ImageHeight > 0)
    attributes += "width=" + std::to_string(GetImageWidth(nullptr)) + " height=" +
                  std::to_string(GetImageHeight(nullptr)) + " ";
  return attributes;
}

void TDVGraphicItemInfo::SaveToHTML(TStream& stream, TCustomDVData& dvData, int, const std::string&,
                                    const std::string& path, const std::string& imagesPrefix, int& imgSaveNo,
                                    TColor currentFileColor, TDVSaveOptions saveOptions, bool useCSS,
                                    TDVHTMLBullets&) const {
  // A picture without an image writes nothing to the page.
  if (!Image) return;
  std::string attributes = HTMLExtraAttributes(saveOptions);
  if (useCSS) {
    const std::string css = GetVShiftCSS(dvData.GetDVStyle());
    if (!css.empty()) attributes += "style=\"{" + css + "}\" ";
  }
  // Pages carry pictures as JPEG files, which every browser shows.
  const std::string location = DV_GetHTMLPath(dvData.SavePicture(
      true, path, imagesPrefix, imgSaveNo, (saveOptions & dvsoOverrideImages) != 0, currentFileColor, *Image));
  // Only middle alignment produces an align attribute.
  const std::string align = VAlign == dvvaMiddle ? " align=middle" : "";
  DVFWrite(stream, "<IMG" + align + attributes + "src=\"" + location + "\">");
}

void TDVGraphicItemInfo::SaveRTF(TStream& stream, TCustomDVData& dvData, int, const std::string&,
                                 double twipsPerPixel, int, TDVColorList&, TDVIntegerList&, TDVIntegerList&) const {
  if (!Image || Image->Empty()) return;
  const TDVRTFOptions options = dvData.GetRTFOptions();
  // The goal size in twips: a 100-pixel-wide picture at 15 twips per pixel gives 1500.
  const TSize shown{static_cast<int32_t>(std::lround(GetImageWidth(nullptr) * twipsPerPixel)),
                    static_cast<int32_t>(std::lround(GetImageHeight(nullptr) * twipsPerPixel))};
  DVFWrite(stream, "{\\pict");
  // The branch is chosen by the class name; a JPEG without dvrtfSaveJpegAsJpeg, and any other
  // class, falls to the recording branch at the end.
  const std::string_view kind = Image->ClassName();
  if (kind == "TBitmap") {
    DVWriteRTFBitmap(stream, static_cast<const TBitmap&>(*Image));
  } else if (kind == "TMetafile") {
    const auto& metafile = static_cast<const TMetafile&>(*Image);
    if (metafile.Enhanced() && (options & dvrtfSaveEMFAsWMF)) {
      // One that cannot be played stays enhanced rather than being lost.
      const TMetafile converted = metafile.AsWindowsMetafile();
      // An empty conversion result keeps the enhanced original.
      DVWriteRTFMetafile(stream, converted.Empty() ? metafile : converted, false, shown);
    } else {
      DVWriteRTFMetafile(stream, metafile, false, shown);
    }
  } else if (kind == "TJPEGImage" && (options & dvrtfSaveJpegAsJpeg)) {
    DVFWrite(stream, "\\jpegblip\\picw" + std::to_string(Image->Width()) + "\\pich" +
                         std::to_string(Image->Height()) + " " + Hex(SavedBytes(*Image), 0));
  } else {
    // Drawn into a new metafile, or into a bitmap when asked for or when the
    // picture is too large for a metafile.
    const bool enhanced = (options & dvrtfSaveEMFDefault) != 0;
    const TMetafile recorded =
        (options & dvrtfSaveBitmapDefault) ? TMetafile() : TMetafile::Record(*Image, enhanced);
    // An empty metafile, because a bitmap was asked for or recording gave none, falls back to a
    // bitmap of at least 1 by 1 pixel.
    if (!recorded.Empty()) {
      // A recorded metafile that is not enhanced is written with the text mapping mode; the
      // enhanced one ignores that flag.
      DVWriteRTFMetafile(stream, recorded, !enhanced, shown);
    } else {
      TBitmap bitmap(std::max(Image->Width(), 1), std::max(Image->Height(), 1));
      bitmap.Canvas().Draw(0, 0, *Image);
      DVWriteRTFBitmap(stream, bitmap);
    }
  }
  // Closes the pict group opened above, whichever branch wrote its contents.
  DVFWrite(stream, "}");
}

TDVHotGraphicItemInfo::TDVHotGraphicItemInfo(TCustomDVData* dvData) : TDVGraphicItemInfo(dvData) {
  StyleNo = dvsHotPicture;
}

TDVHotGraphicItemInfo::TDVHotGraphicItemInfo(TCustomDVData* dvData, std::unique_ptr<TGraphic> image,
                                             TDVVAlign vAlign)
    : TDVGraphicItemInfo(dvData, std::move(image), vAlign) {
  // Both constructors set the hot style number after the picture constructor has set the plain
  // one.
  StyleNo = dvsHotPicture;
}

bool TDVHotGraphicItemInfo::GetBoolValueEx(TDVItemBoolPropertyEx prop, TDVStyle* dvStyle) const {
  // These three flags hold for every hot picture; other properties fall back to the plain picture.
  if (prop == dvbpJump || prop == dvbpAllowsFocus || prop == dvbpXORFocus) return true;
  return TDVGraphicItemInfo::GetBoolValueEx(prop, dvStyle);
}

}  // namespace quillet
