/*
 * Checks the document engine's non-text items: horizontal breaks, pictures, hot pictures, bullets,
 * hotspots and embedded controls. Most tests build items against an `OwnerData` document, then
 * check their sizes, flags, drawing, printing, splitting across pages, text, HTML and RTF output.
 * They also check the round trip through the text record format that `Save` writes and `Load`
 * reads back into a second document. `OwnerData` stands in for the owner callbacks the items call
 * while loading, saving and printing, and it logs those calls. The tests then compare the logs
 * with exact lists. The fixture's `doc` is always the writer and `back` the reader; both share one
 * style whose colours the drawing cases assert on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/model/break_item.h"
#include "engine/model/bullet_item.h"
#include "engine/model/control_item.h"
#include "engine/model/dv_data.h"
#include "engine/model/image_print_info.h"
#include "engine/model/item_registry.h"
#include "engine/model/model_test_items.h"
#include "engine/model/picture_item.h"
#include "engine/base/dvf_tokens.h"
#include "engine/stream/dvf_test_io.h"
#include "engine/style/style_sheet.h"
#include "platform/core/control.h"
#include "platform/core/stream.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_test_util.h"
#include "platform/gfx/recording_canvas.h"

namespace quillet {
namespace {

using test::Describe;

// A document whose owner supplies an image list (Tag 7, two 8 x 6 images),
// pictures and controls stored without body, a parent control, printed
// pictures of controls, the HTML picture files, and records what it is told.
class OwnerData : public TCustomDVData {
 public:
  // The 16 x 6 bitmap added to a list sized 8 x 6 gives the list two images, so index 1 is the
  // last valid index. Several tests rely on that limit.
  OwnerData() {
    images.Tag = 7;
    images.SetSize(8, 6);
    images.Add(TBitmap(16, 6));
  }
  // Only tag 7 resolves to a list. Records naming any other tag find no list, which the
  // hostile-record cases use to test dropped or rejected bullets.
  TCustomImageList* DVFImageListNeeded(int32_t tag) override { return tag == 7 ? &images : nullptr; }
  // Called when a picture record carries no body; the name is logged so a test can check which
  // items were asked for, and in what order.
  std::unique_ptr<TGraphic> DVFPictureNeeded(const std::string& name, const TDVTag&) override {
    asked.push_back("picture " + name);
    return std::make_unique<TBitmap>(5, 4);
  }
  // Bodiless control records are answered with a fresh edit control, logged by item name like
  // pictures.
  std::unique_ptr<TControl> DVFControlNeeded(const std::string& name, const TDVTag&) override {
    asked.push_back("control " + name);
    return CreateControl("TEdit");
  }
  TControl* GetParentControl() const override { return const_cast<TPanel*>(&parent); }
  // Logs each control notice as "action@item", with " none" when no control is passed. Throwing
  // when the action equals `failOn` lets a test make one chosen notice fail.
  void ControlAction2(TDVControlAction action, int itemNo, TControl* control) override {
    actions.push_back(std::to_string(action) + "@" + std::to_string(itemNo) + (control ? "" : " none"));
    if (action == failOn) throw EDocViewError("refused");
  }
  // The returned text encodes the control's class and the requested format number. The text, HTML
  // and RTF expectations ("TEdit as 0/1/2") show which format each export asks for.
  std::string SaveComponentToFile(const std::string&, TControl* control, TDVSaveFormat format) override {
    return std::string(control->ClassName()) + " as " + std::to_string(format);
  }
  // Numbers each saved image with the shared counter and logs the graphic's class. The extension
  // follows the JPEG flag, so the tests can see which export path was taken.
  std::string SavePicture(bool asJPEG, const std::string&, const std::string& imagesPrefix, int& imgSaveNo, bool,
                          TColor, const TGraphic& graphic) override {
    ++imgSaveNo;
    saved.push_back(std::string(graphic.ClassName()));
    return imagesPrefix + "\\pic" + std::to_string(imgSaveNo) + (asJPEG ? ".jpg" : ".bmp");
  }
  // Returns a 4 x 2 all-black picture for any control. The control print test looks for black at
  // the centre of an 8 x 8 bitmap and white outside it.
  std::unique_ptr<TGraphic> DoPrintComponent(TControl*) override {
    auto black = std::make_unique<TBitmap>(4, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) black->SetPixel(x, y, clBlack);
    return black;
  }

  TCustomImageList images;
  TPanel parent;
  std::vector<std::string> asked, actions, saved;
  // A test sets this to a notice's action number to make that notice throw `EDocViewError`.
  int failOn = -1;
};

// Builds a graphic of the named class and fills it from raw file bytes, so JPEG and metafile items
// start from exact known data that can later be compared byte for byte.
std::unique_ptr<TGraphic> Loaded(const char* className, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<TGraphic> graphic = CreateGraphic(className);
  TMemoryStream stream(bytes);
  graphic->LoadFromStream(stream);
  return graphic;
}

using test::Load;
using test::Save;

// Fetches an item by number and casts it to the expected kind. The failure message names the item
// number when the kind is wrong.
template <class T>
T& ItemAt(TCustomDVData& data, int itemNo) {
  auto* item = dynamic_cast<T*>(data.GetItem(itemNo));
  EXPECT_NE(item, nullptr) << itemNo;
  return *item;
}

class NonTextItemsTest : public testing::Test {
 protected:
  // Text style 0's colour is the colour a break with no colour of its own is drawn in, and
  // `SelColor` is the selected break's outline colour. The drawing test checks both pens. Both
  // documents need the style before any item is added or loaded.
  void SetUp() override {
    style.TextStyles()[0].Color = clMaroon;
    style.HoverColor = clLime;
    style.SelColor = clRed;
    style.InactiveSelColor = clGray;
    doc.SetDVStyle(&style);
    back.SetDVStyle(&style);
  }

  // Every kind, with the values that must survive a save and a load.
  void AddEveryKind() {
    // Item order is fixed, and `ExpectEveryKind` checks items 0 to 8 by number, so new kinds must
    // be appended or both lists renumbered.
    doc.AddItem("", std::make_unique<TDVBreakItemInfo>(&doc, 3, dvbs3d, clBlue));
    auto jpeg = std::make_unique<TDVGraphicItemInfo>(&doc, Loaded("TJPEGImage", RedBlueJpeg(20, 10)), dvvaMiddle);
    doc.AddItem("photo", std::move(jpeg));
    auto bmp = std::make_unique<TDVGraphicItemInfo>(&doc, std::make_unique<TBitmap>(RedBlueBitmap(30, 40)), dvvaBaseline);
    // `ImageHeight` 50 stretches the 40-pixel-high bitmap. The loaded copy must draw it as
    // "StretchDraw 1,1,31,51", which proves the override survived the stream.
    bmp->ImageHeight = 50;
    bmp->MinHeightOnPage = 12;
    bmp->VShift = -3;
    bmp->VShiftAbs = true;
    auto& bitmap = static_cast<TBitmap&>(*bmp->Image);
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(clBlue);
    // `ParaNo` -1 keeps the item in the current paragraph; `Describe` shows it as
    // "[photo/-3][drawing/-3]" with no '|' between.
    bmp->ParaNo = -1;
    doc.AddItem("drawing", std::move(bmp));
    doc.AddItem("chart", std::make_unique<TDVHotGraphicItemInfo>(&doc, Loaded("TMetafile", EmfFile(2540, 1270)),
                                                                   dvvaBaseline));
    // A placeable metafile next to the enhanced one, so both metafile kinds are written and read
    // back.
    doc.AddItem("wmf", std::make_unique<TDVGraphicItemInfo>(&doc, Loaded("TMetafile", WmfFile(1440, 720, 1440)),
                                                            dvvaBaseline));
    auto bullet = std::make_unique<TDVBulletItemInfo>(&doc);
    // Bullets and hotspots point at the owner's list; the reader resolves the saved tag 7 back to
    // the reading document's own list.
    bullet->ImageList = &doc.images;
    bullet->ImageIndex = 1;
    doc.AddItem("dot", std::move(bullet));
    auto hotspot = std::make_unique<TDVHotspotItemInfo>(&doc);
    hotspot->ImageList = &doc.images;
    hotspot->HotImageIndex = 1;
    hotspot->VShift = 25;  // an extra line the record must count
    hotspot->ParaNo = -1;
    doc.AddItem("spot", std::move(hotspot));
    auto button = std::make_unique<TButton>();
    button->Caption = "OK";
    button->SetBounds(0, 0, 60, 22);
    auto control = std::make_unique<TDVControlItemInfo>(&doc, std::move(button), dvvaMiddle);
    // `PercentWidth` and `MinHeightOnPage` are control fields that must round-trip, and the
    // button's caption and width check that its body survives too.
    control->PercentWidth = 40;
    control->MinHeightOnPage = 10;
    doc.AddItem("ok", std::move(control));
    doc.AddNL("after", 0, 0);
  }

  void ExpectEveryKind(OwnerData& data) {
    // In `Describe`, each '|' opens a paragraph and each "[name/n]" is an item with its style
    // number. Here -1 is the break, -3 a picture, -10 the hot picture, -6 the bullet, -4 the
    // hotspot, -5 the control and 0 text.
    ASSERT_EQ(Describe(data), "|[/-1]|[photo/-3][drawing/-3]|[chart/-10]|[wmf/-3]|[dot/-6][spot/-4]|[ok/-5]|[after/0]");
    const auto& line = ItemAt<TDVBreakItemInfo>(data, 0);
    EXPECT_EQ(line.LineWidth, 3);
    EXPECT_EQ(line.Style, dvbs3d);
    EXPECT_EQ(line.Color, clBlue);
    const auto& jpeg = ItemAt<TDVGraphicItemInfo>(data, 1);
    EXPECT_EQ(jpeg.VAlign, dvvaMiddle);
    // Comparing saved bytes, not just sizes, shows the JPEG and metafile data are carried without
    // being re-encoded.
    EXPECT_EQ(SavedBytes(*jpeg.Image), RedBlueJpeg(20, 10));
    const auto& bmp = ItemAt<TDVGraphicItemInfo>(data, 2);
    EXPECT_EQ(bmp.ImageHeight, 50);
    EXPECT_EQ(bmp.MinHeightOnPage, 12);
    EXPECT_EQ(bmp.VShift, -3);
    EXPECT_TRUE(bmp.VShiftAbs);
    const auto& bitmap = static_cast<const TBitmap&>(*bmp.Image);
    EXPECT_TRUE(bitmap.Transparent());
    // The transparent colour must come back as a fixed colour, not an automatic one, along with
    // its value.
    EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
    EXPECT_EQ(bitmap.TransparentColor(), clBlue);
    EXPECT_EQ(bitmap.GetPixel(0, 0), clRed);
    EXPECT_EQ(bitmap.GetPixel(29, 39), clBlue);
    EXPECT_EQ(SavedBytes(*ItemAt<TDVHotGraphicItemInfo>(data, 3).Image), EmfFile(2540, 1270));
    EXPECT_EQ(SavedBytes(*ItemAt<TDVGraphicItemInfo>(data, 4).Image), WmfFile(1440, 720, 1440));
    const auto& bullet = ItemAt<TDVBulletItemInfo>(data, 5);
    // The bullet's list must be the reading document's own list, found again by tag, not the
    // writer's.
    EXPECT_EQ(bullet.ImageList, &data.images);
    EXPECT_EQ(bullet.ImageIndex, 1);
    const auto& hotspot = ItemAt<TDVHotspotItemInfo>(data, 6);
    EXPECT_EQ(hotspot.HotImageIndex, 1);
    EXPECT_EQ(hotspot.VShift, 25);
    const auto& control = ItemAt<TDVControlItemInfo>(data, 7);
    EXPECT_EQ(control.PercentWidth, 40);
    EXPECT_EQ(control.MinHeightOnPage, 10);
    EXPECT_EQ(control.VAlign, dvvaMiddle);
    ASSERT_NE(control.Control, nullptr);
    EXPECT_EQ(static_cast<TButton&>(*control.Control).Caption, "OK");
    EXPECT_EQ(control.Control->Width(), 60);
    // A loaded control is parented to the reading owner's parent control.
    EXPECT_EQ(control.Control->Parent(), &data.parent);
  }

  TDVStyle style;
  OwnerData doc, back;
};

// Each row lists an item's expected width, height, minimum widths on screen and printer, and its
// capability flags. The numbers show a one-pixel border on each side: the 30 x 40 picture with
// `ImageHeight` 50 measures 32 x 52, and the 100 x 20 edit measures 102 x 22.
TEST_F(NonTextItemsTest, SizesAndCapabilities) {
  auto emptyControl = std::make_unique<TDVControlItemInfo>(&doc);
  TDVBulletItemInfo noList(&doc);
  TDVGraphicItemInfo ownHeight(&doc, std::make_unique<TBitmap>(30, 40), dvvaBaseline);
  ownHeight.ImageHeight = 50;
  TDVHotspotItemInfo hot(&doc);
  hot.ImageList = &doc.images;
  hot.HotImageIndex = 1;
  auto edit = std::make_unique<TEdit>();
  edit->SetBounds(0, 0, 100, 20);
  TDVControlItemInfo control(&doc, std::move(edit), dvvaBaseline);
  TDVBreakItemInfo line(&doc);
  TDVHotGraphicItemInfo meta(&doc, Loaded("TMetafile", EmfFile(2540, 1270)), dvvaBaseline);
  // The printer has 192 dots per inch against 96 on screen. Every printer minimum width in the
  // table is therefore twice the screen one, for example 32 becoming 64.
  const TDVScreenAndDevice printer{96, 96, 192, 192};
  struct Case {
    const char* name;
    TDVNonTextItemInfo* item;
    int32_t width, height, minWidth, minWidthOnPrinter;
    bool valid, fullWidth, printToBMP, jump, hotCold, requiresLines;
  } cases[] = {
      {"picture with own height", &ownHeight, 32, 52, 32, 64, true, false, true, false, false, true},
      {"metafile hot picture", &meta, 98, 50, 98, 196, true, false, false, true, false, true},
      {"bullet without list", &noList, 2, 2, 2, 4, false, false, true, false, false, true},
      {"hotspot", &hot, 10, 8, 10, 20, true, false, true, true, true, true},
      {"control", &control, 102, 22, 102, 204, true, false, true, false, false, true},
      {"control without one", emptyControl.get(), 2, 2, 2, 4, false, false, true, false, false, true},
      {"break", &line, 0, 0, 20, 40, true, true, false, false, false, false},
  };
  // A break has no width or height of its own but still asks for a minimum of 20 (40 on the
  // printer). It reports full width and is the only kind that needs no extra record lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.item->GetWidth(), c.width);
    EXPECT_EQ(c.item->GetHeight(), c.height);
    EXPECT_EQ(c.item->GetMinWidth(nullptr, nullptr, &doc), c.minWidth);
    EXPECT_EQ(c.item->GetMinWidth(&printer, nullptr, &doc), c.minWidthOnPrinter);
    EXPECT_EQ(c.item->GetBoolValue(dvbpValid), c.valid);
    EXPECT_EQ(c.item->GetBoolValue(dvbpFullWidth), c.fullWidth);
    EXPECT_EQ(c.item->GetBoolValue(dvbpRequiresDVFLines), c.requiresLines);
    EXPECT_EQ(c.item->GetBoolValueEx(dvbpPrintToBMP, &style), c.printToBMP);
    EXPECT_EQ(c.item->GetBoolValueEx(dvbpJump, &style), c.jump);
    EXPECT_EQ(c.item->GetBoolValueEx(dvbpHotColdJump, &style), c.hotCold);
  }
  // A control that follows the document's width asks for no more than 20.
  control.PercentWidth = 50;
  // With a percent width, the item's minimum drops to 20 whatever the control's size.
  EXPECT_EQ(control.GetMinWidth(nullptr, nullptr, &doc), 20);
  TRecordingCanvas canvas;
  int32_t hShift = 0;
  // At 50 percent of a 600-wide document the share is 300. The expected 298 is that share minus
  // the two border pixels seen in the size table.
  EXPECT_TRUE(control.OnDocWidthChange(600, nullptr, false, canvas, &doc, nullptr, hShift));
  EXPECT_EQ(control.Control->Width(), 298);
  EXPECT_TRUE(control.GetBoolValueEx(dvbpAllowsFocus, &style));
  // Focus is allowed only while the control is enabled.
  control.Control->Enabled = false;
  EXPECT_FALSE(control.GetBoolValueEx(dvbpAllowsFocus, &style));
}

// For each style number, the factory must make an item carrying that number. Duplicating it must
// keep the number.
TEST_F(NonTextItemsTest, FactoryMakesEveryKind) {
  const struct {
    int32_t styleNo;
    const char* className;
  } kinds[] = {{dvsBreak, "break"}, {dvsPicture, "picture"}, {dvsHotspot, "hotspot"}, {dvsComponent, "control"},
               {dvsBullet, "bullet"}, {dvsHotPicture, "hot picture"}};
  for (const auto& k : kinds) {
    auto item = CreateDocViewItem(k.styleNo, &doc);
    ASSERT_NE(item, nullptr) << k.className;
    EXPECT_EQ(item->StyleNo, k.styleNo) << k.className;
    EXPECT_EQ(DV_DuplicateItem(*item, &doc)->StyleNo, k.styleNo) << k.className;
  }
}

// The tail holds the kind-specific numbers after the common header. For a bullet it is the list
// tag and index ("7 1"). For a hotspot it is the tag, the image index and the hot index ("9 0 3").
TEST_F(NonTextItemsTest, HeaderTails) {
  TDVBreakItemInfo line(&doc);
  TDVGraphicItemInfo picture(&doc, std::make_unique<TBitmap>(2, 2), dvvaMiddle);
  TDVBulletItemInfo bullet(&doc);
  bullet.ImageList = &doc.images;
  bullet.ImageIndex = 1;
  TDVHotspotItemInfo hotspot(&doc);
  // With no list attached, the item saves its own `ImageListTag` field, 9 here, instead of a
  // list's tag.
  hotspot.ImageListTag = 9;  // no list: the stored tag is kept
  hotspot.HotImageIndex = 3;
  TDVControlItemInfo control(&doc);
  EXPECT_EQ(line.SaveDVFHeaderTail(&doc), "536870911 0 1");
  EXPECT_EQ(picture.SaveDVFHeaderTail(&doc), "1");
  EXPECT_EQ(bullet.SaveDVFHeaderTail(&doc), "7 1");
  EXPECT_EQ(hotspot.SaveDVFHeaderTail(&doc), "9 0 3");
  EXPECT_EQ(control.SaveDVFHeaderTail(&doc), "0");
}

TEST_F(NonTextItemsTest, EveryKindSurvivesTheStream) {
  AddEveryKind();
  // Runs once with default options and once forcing picture and control bodies into the stream.
  // Both must round-trip the same items with no warnings.
  for (TDVFOptions options : {DVDefaultDVFOptions, TDVFOptions{dvfoSavePicturesBody | dvfoSaveControlsBody}}) {
    SCOPED_TRACE(options);
    doc.SetDVFOptions(options);
    back.SetDVFOptions(options);
    // Each round saves `doc` once, which sends one before-and-after pair of notices for the
    // control at item 7. Two rounds give the four entries checked after the loop.
    const std::string dvf = Save(doc);
    ASSERT_TRUE(Load(back, dvf)) << dvf;
    ExpectEveryKind(back);
    EXPECT_EQ(back.GetDVFWarnings(), 0);
    // The loaded document writes the same stream again.
    EXPECT_EQ(Save(back), dvf);
    // The loaded pictures draw.
    TRecordingCanvas canvas;
    // Items 1 to 4 are the four pictures. Each draws inside its one-pixel border at 1,1; the
    // bitmap is stretched to its 30 x 50 override.
    for (int i = 1; i <= 4; ++i) back.GetItem(i)->Paint(0, 0, canvas, 0, &style, nullptr);
    EXPECT_EQ(canvas.Strings(), (std::vector<std::string>{"Draw 1,1 TJPEGImage 20x10",
                                                          "StretchDraw 1,1,31,51 TBitmap 30x40",
                                                          "Draw 1,1 TMetafile 96x48", "Draw 1,1 TMetafile 96x48"}));
  }
  // A control's notices: its body is saved between two paired notices and
  // the reader reports each loaded control.
  EXPECT_EQ(doc.actions, (std::vector<std::string>{"4@7", "5@7", "4@7", "5@7"}));
  // The reader must send at least one "6@7" notice for the loaded control; other notices may come
  // with it.
  EXPECT_NE(std::find(back.actions.begin(), back.actions.end(), "6@7"), back.actions.end());
}

// Option 0 saves pictures without bodies, so each record shows the exact line layout the writer
// produces.
TEST_F(NonTextItemsTest, RecordsAsWritten) {
  doc.SetDVFOptions(0);
  doc.AddItem("", std::make_unique<TDVBreakItemInfo>(&doc));
  auto hotspot = std::make_unique<TDVHotspotItemInfo>(&doc);
  hotspot->ImageList = &doc.images;
  hotspot->VShift = 5;
  // The name's CR LF is written as two spaces, so a name never spans record lines. The hotspot's
  // nonzero `VShift` adds a "vshift=" line, which makes the header count two lines.
  doc.AddItem("a\r\nb", std::move(hotspot));
  doc.AddItem("pic", std::make_unique<TDVGraphicItemInfo>(&doc, std::make_unique<TBitmap>(1, 1), dvvaBaseline));
  EXPECT_EQ(Save(doc),
            "-8 1 2\r\n"
            "-1 0 0 0 0 0 536870911 0 1\r\n"
            "-4 2 0 0 0 0 7 0 0\r\n"  // the name and the vshift line
            "a  b\r\n"
            "vshift=5\r\n"
            "-3 1 0 0 1 0 0\r\n"  // saved without body
            "pic\r\n");
}

// With bodies left out, the reader asks the owner for each picture in document order, the hot
// picture included, and then for the control. Fields stored in the header, like `ImageHeight`,
// still come from the stream.
TEST_F(NonTextItemsTest, BodilessItemsAreAskedOfTheOwner) {
  AddEveryKind();
  doc.SetDVFOptions(0);
  ASSERT_TRUE(Load(back, Save(doc)));
  EXPECT_EQ(back.asked, (std::vector<std::string>{"picture photo", "picture drawing", "picture chart",
                                                  "picture wmf", "control ok"}));
  EXPECT_EQ(ItemAt<TDVGraphicItemInfo>(back, 2).ImageHeight, 50);
  EXPECT_EQ(ItemAt<TDVControlItemInfo>(back, 7).Control->Parent(), &back.parent);
}

// Records from outside: each is read after a good text record, and must
// either fail the whole read or load what the table says.
TEST_F(NonTextItemsTest, HostileRecords) {
  // Every hostile record sits between a good text paragraph and a good closing paragraph. A case
  // that loads must show both around whatever the record added.
  const std::string head = "-8 1 2\r\n0 1 0 0 0 0\r\nbefore\r\n";
  const std::string tail = "0 1 0 0 0 0\r\nafter\r\n";
  const std::string picture = "-3 3 0 1 0 0 0\r\np\r\nTBitmap\r\n";
  // A valid 2 x 2 bitmap body in the stream's hex text form, so cases with a bad header still have
  // a readable body after it.
  const std::string bmpHex = [] {
    TMemoryStream data(SavedBytes(TBitmap(2, 2)));
    return DVFStream2TextString(data);
  }();
  struct Case {
    const char* name;
    std::string record;
    TDVFOptions options;
    bool ok;
    const char* items;
    TDVFWarnings warnings;
  } cases[] = {
      {"break style out of range", "-1 0 0 0 0 0 255 3 1\r\n", 0, false, "", 0},
      {"break width beyond a byte", "-1 0 0 0 0 0 255 0 256\r\n", 0, false, "", 0},
      {"break with an empty tail", "-1 0 0 0 0 0\r\n", 0, true, "|[before/0]|[/-1]|[after/0]", 0},
      {"alignment out of range", "-3 3 0 1 0 0 2\r\np\r\nTBitmap\r\n" + bmpHex + "\r\n", 0, false, "", 0},
      {"picture width out of range", "-3 4 0 1 0 0 0\r\np\r\nTBitmap\r\nwidth=40000\r\n" + bmpHex + "\r\n", 0, false,
       "", 0},
      {"negative min height", "-3 4 0 1 0 0 0\r\np\r\nTBitmap\r\nminheightonpage=-1\r\n" + bmpHex + "\r\n", 0,
       false, "", 0},
      {"an unknown extra property", "-3 4 0 1 0 0 0\r\np\r\nTBitmap\r\nfuture=3\r\n" + bmpHex + "\r\n", 0, true,
       "|[before/0]|[p/-3]|[after/0]", 0},
      {"too few lines for a body", "-3 2 0 1 0 0 0\r\np\r\nTBitmap\r\n", 0, false, "", 0},
      {"unknown picture class", "-3 3 0 1 0 0 0\r\np\r\nTForm\r\n00\r\n", 0, false, "", dvfwUnknownPicFmt},
      {"unknown picture class ignored", "-3 3 0 1 0 0 0\r\np\r\nTForm\r\n00\r\n", dvfoIgnoreUnknownPicFmt, true,
       "|[before/0]|[after/0]", dvfwUnknownPicFmt},
      {"damaged picture", picture + "424D00\r\n", 0, false, "", dvfwUnknownPicFmt},
      {"damaged picture ignored", picture + "424D00\r\n", dvfoIgnoreUnknownPicFmt, true, "|[before/0]|[after/0]",
       dvfwUnknownPicFmt},
      {"picture data not hexadecimal", picture + "ZZ\r\n", 0, false, "", dvfwUnknownPicFmt},
      {"bullet index past the list", "-6 1 0 1 0 0 7 2\r\nb\r\n", 0, false, "", dvfwConvLargeImageIdx},
      {"bullet index past the list, made 0", "-6 1 0 1 0 0 7 2\r\nb\r\n", dvfoConvLargeImageIdxToZero, true,
       "|[before/0]|[b/-6]|[after/0]", dvfwConvLargeImageIdx},
      {"negative bullet index", "-6 1 0 1 0 0 7 -1\r\nb\r\n", 0, false, "", dvfwConvLargeImageIdx},
      {"negative index without a list", "-6 1 0 1 0 0 8 -1\r\nb\r\n", 0, false, "", dvfwConvLargeImageIdx},
      {"bullet of an unknown list is dropped", "-6 1 0 1 0 0 8 5\r\nb\r\n", 0, true, "|[before/0]|[after/0]", 0},
      {"hot index past the list", "-4 1 0 1 0 0 7 0 2\r\nh\r\n", 0, false, "", dvfwConvLargeImageIdx},
      {"unknown control class", "-5 3 0 1 0 0 0\r\nc\r\nTForm\r\n00\r\n", 0, false, "", dvfwUnknownCtrls},
      {"unknown control class ignored", "-5 3 0 1 0 0 0\r\nc\r\nTForm\r\n00\r\n", dvfoIgnoreUnknownCtrls, true,
       "|[before/0]|[after/0]", dvfwUnknownCtrls},
      {"damaged control is skipped", "-5 3 0 1 0 0 0\r\nc\r\nTButton\r\n545046\r\n", 0, true,
       "|[before/0]|[after/0]", dvfwUnknownCtrls},
      {"percent width past 100", "-5 4 0 1 0 0 0\r\nc\r\nTButton\r\npercentwidth=101\r\n00\r\n", 0, false, "", 0},
  };
  // A fresh document for each case keeps warnings and items from leaking between rows. Failed
  // loads must leave the description empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerData data;
    data.SetDVStyle(&style);
    data.SetDVFOptions(c.options);
    ASSERT_EQ(Load(data, head + c.record + tail), c.ok);
    EXPECT_EQ(Describe(data), c.items);
    EXPECT_EQ(data.GetDVFWarnings(), c.warnings);
  }
}

// Neither record's class is known, and both ignore options are set, so both items are dropped.
// Each binary body must be skipped by its own length for the following text record to parse.
TEST_F(NonTextItemsTest, BinaryBodiesOfUnknownKindsAreSkipped) {
  // Unknown picture and control classes in binary records: the binary last
  // line is stepped over and the rest of the stream loads.
  std::string dvf = "-8 1 2\r\n-3 3 0 0 2 0 0\r\np\r\nTForm\r\n";
  // Lengths are given explicitly because the bodies contain zero bytes that a C string would cut
  // short.
  dvf += std::string("\x03\0\0\0abc", 7);
  dvf += "-5 4 0 0 2 0 0\r\nc\r\nTForm\r\nvshift=2\r\n";
  dvf += std::string("\x02\0\0\0xy", 6);
  dvf += "0 1 0 0 0 0\r\nafter\r\n";
  back.SetDVFOptions(dvfoIgnoreUnknownPicFmt | dvfoIgnoreUnknownCtrls);
  ASSERT_TRUE(Load(back, dvf));
  EXPECT_EQ(Describe(back), "|[after/0]");
}

TEST_F(NonTextItemsTest, SaveNoticesArePairedWhenTheSaveFails) {
  AddEveryKind();
  doc.actions.clear();
  // A stream that refuses to grow past the control's record.
  class TLimitedStream : public TMemoryStream {
   public:
    // Throws once a write would pass `limit`, which simulates a device that fills partway through
    // a record.
    int64_t Write(const void* buffer, int64_t count) override {
      if (GetPosition() + count > limit) throw EWriteError("full");
      return TMemoryStream::Write(buffer, count);
    }
    int64_t limit = 0;
  } stream;
  // The first save, with control bodies on, finds where the control body starts. The limited
  // stream then fails four bytes into that body.
  doc.SetDVFOptions(0 | dvfoSaveControlsBody);
  const std::string whole = Save(doc);
  const size_t body = whole.find("545046");  // the control's component stream
  ASSERT_NE(body, std::string::npos);
  doc.actions.clear();
  stream.limit = static_cast<int64_t>(body) + 4;
  EXPECT_FALSE(doc.SaveDVFToStream(stream, false, clNone, nullptr, nullptr));
  // Even though the write fails inside the body, the before notice (4) is still paired with its
  // after notice (5).
  EXPECT_EQ(doc.actions, (std::vector<std::string>{"4@7", "5@7"}));
  // A notice that fails on its own fails the save, after nothing else.
  doc.actions.clear();
  doc.failOn = dvcaBeforeDVFSave;
  TMemoryStream plain;
  // When the before notice itself throws, the save fails with no after notice and nothing further
  // sent.
  EXPECT_FALSE(doc.SaveDVFToStream(plain, false, clNone, nullptr, nullptr));
  EXPECT_EQ(doc.actions, (std::vector<std::string>{"4@7"}));
}

// A 10 x 1000 picture printed at twice the screen resolution. Without `MinHeightOnPage` it gets a
// plain print item; with it, a print item that can be split across pages.
TEST_F(NonTextItemsTest, SplittingATallPicture) {
  TDVGraphicItemInfo picture(&doc, std::make_unique<TBitmap>(10, 1000), dvvaBaseline);
  const TDVScreenAndDevice twice{96, 96, 192, 192};
  EXPECT_EQ(dynamic_cast<TDVMultiImagePrintInfo*>(picture.CreatePrintingDrawItem(&doc, &twice).get()), nullptr);
  picture.MinHeightOnPage = 300;
  auto drawItem = picture.CreatePrintingDrawItem(&doc, &twice);
  auto* split = dynamic_cast<TDVMultiImagePrintInfo*>(drawItem.get());
  ASSERT_NE(split, nullptr);
  // Height 2004 is the 1000 pixels doubled plus the doubled two-pixel border; the single part's
  // height excludes the border, giving 2000.
  EXPECT_EQ(split->Height, 2004);
  EXPECT_THROW(
      {
        try {
          // Splitting before `InitSplit` has set up the parts is refused with this exact message.
          split->SplitAt(100);
        } catch (const EDocViewError& e) {
          EXPECT_STREQ(e.what(), "Internal printing error");
          throw;
        }
      },
      EDocViewError);
  ASSERT_TRUE(split->InitSplit());
  EXPECT_EQ(split->Part(0).Height, 2000);
  // Device pixels are twice the picture's.
  for (auto [y, fits] : {std::pair{0, false}, {598, false}, {600, true}, {1400, true}, {1600, false},
                         {2002, true}}) {
    EXPECT_EQ(split->CanSplitFirst(y), fits) << y;
  }
  EXPECT_FALSE(split->SplitAt(1600));  // 200 would be left
  EXPECT_FALSE(split->SplitAt(400));   // 200 would be the first part
  // A cut at 1200 device units is 600 picture rows. The second part keeps rows 600 to 999, 400
  // rows drawn 800 units high, and reports 600 as its soft page break.
  ASSERT_TRUE(split->SplitAt(1200));
  ASSERT_EQ(split->PartCount(), 2);
  EXPECT_EQ(split->Part(0).ImgHeight, 600);
  EXPECT_EQ(split->Part(1).ImgTop, 600);
  EXPECT_EQ(split->Part(1).ImgHeight, 400);
  EXPECT_EQ(split->Part(1).Height, 800);
  EXPECT_EQ(split->Part(1).GetSoftPageBreakInfo(), 600);
  // The remaining part has 400 rows. Cutting it anywhere would leave a piece under 300 rows, so
  // every further split fails.
  EXPECT_FALSE(split->SplitAt(400));  // the 400 left cannot be cut again

  // The part printed into a bitmap is its slice of the picture.
  TBitmap& image = static_cast<TBitmap&>(*picture.Image);
  // Marks the first row of the second slice, so the bitmap printed for part 1 must start with it
  // at its top-left.
  image.SetPixel(0, 600, clBlack);
  TBitmap slice(10, 400);
  ASSERT_TRUE(picture.PrintToBitmap(slice, false, &doc, split, 1));
  EXPECT_EQ(slice.GetPixel(0, 0), clBlack);
  EXPECT_EQ(slice.GetPixel(1, 0), clWhite);
}

// A fixed seed makes the 200 random pictures repeatable. Cut positions range from -100 to 3899, so
// some fall outside the part. The loop stops at the first refused cut or after 100 cuts.
TEST_F(NonTextItemsTest, SplittingAlwaysMakesProgress) {
  std::mt19937 rng(4711);
  for (int round = 0; round < 200; ++round) {
    const int32_t height = 1 + static_cast<int32_t>(rng() % 3000);
    TDVGraphicItemInfo picture(&doc, std::make_unique<TBitmap>(1, height), dvvaBaseline);
    picture.MinHeightOnPage = 1 + static_cast<int32_t>(rng() % 400);
    TDVMultiImagePrintInfo split(picture, &style, TDVScreenAndDevice{96, 96, 300, 300});
    ASSERT_TRUE(split.InitSplit());
    for (int step = 0; step < 100 && split.SplitAt(static_cast<int32_t>(rng() % 4000) - 100); ++step) {
    }
    // After any sequence of cuts, the parts must tile the picture exactly, each starting where the
    // last ended and summing to its height. When there is more than one part, each must be at
    // least `MinHeightOnPage` rows.
    int64_t total = 0;
    for (int i = 0; i < split.PartCount(); ++i) {
      const TDVImagePrintPart& part = split.Part(i);
      EXPECT_EQ(part.ImgTop, total) << round;
      if (split.PartCount() > 1) {
        EXPECT_GE(part.ImgHeight, picture.MinHeightOnPage) << round;
      }
      total += part.ImgHeight;
    }
    EXPECT_EQ(total, height) << round;
  }
}

TEST_F(NonTextItemsTest, Drawing) {
  struct Case {
    const char* name;
    std::function<void(TRecordingCanvas&)> draw;
    std::vector<std::string> drawn;
  };
  TDVBreakItemInfo line(&doc, 2, dvbsLine, clNone);
  TDVGraphicItemInfo picture(&doc, std::make_unique<TBitmap>(30, 20), dvvaBaseline);
  TDVHotspotItemInfo hotspot(&doc);
  hotspot.ImageList = &doc.images;
  hotspot.HotImageIndex = 1;
  TDVBulletItemInfo badIndex(&doc);
  badIndex.ImageList = &doc.images;
  badIndex.ImageIndex = 5;
  auto button = std::make_unique<TButton>();
  button->SetBounds(0, 0, 40, 10);
  TDVControlItemInfo control(&doc, std::move(button), dvvaBaseline);
  // Printer scale is 2 across and 3 down. The printed 30 x 20 picture therefore lands at 1×2, 1×3
  // and spans 60 by 60, giving "StretchDraw 2,3,62,63".
  const TDVScreenAndDevice printer{96, 96, 192, 288};
  const Case cases[] = {
      {"break", [&](TRecordingCanvas& c) { line.PaintFullWidth(0, 100, 10, c, 0, &style, TRect{}, nullptr); },
       {"Line 5,15-95,15"}},
      {"selected break",
       [&](TRecordingCanvas& c) {
         // Selected with focus, the break gets one extra line above and one below its own line, in
         // the selection colour.
         line.PaintFullWidth(0, 100, 10, c, dvidsSelected | dvidsControlFocused, &style, TRect{}, nullptr);
       },
       {"Line 5,15-95,15", "Line 5,14-95,14", "Line 5,16-95,16"}},
      {"printed break",
       [&](TRecordingCanvas& c) { line.Print(c, 0, 100, 500, false, false, printer, &doc, nullptr, -1); },
       {"Line 10,115-490,115"}},
      {"current and selected picture",
       [&](TRecordingCanvas& c) { picture.Paint(10, 20, c, dvidsCurrent | dvidsSelected, &style, nullptr); },
       {"Draw 11,21 TBitmap 30x20", "Rectangle 9,19,43,43", "Rectangle 10,20,42,42"}},
      {"printed picture",
       [&](TRecordingCanvas& c) { picture.Print(c, 0, 0, 0, false, false, printer, &doc, nullptr, -1); },
       {"StretchDraw 2,3,62,63 TBitmap 30x20"}},
      {"hotspot under the mouse",
       [&](TRecordingCanvas& c) { hotspot.Paint(0, 0, c, dvidsHover | dvidsCurrent, &style, nullptr); },
       {"Draw 1,1 TBitmap 8x6", "Rectangle 0,0,10,8"}},
      {"an index the list lacks draws nothing",
       [&](TRecordingCanvas& c) { badIndex.Paint(0, 0, c, dvidsSelected, &style, nullptr); }, {}},
      {"selected control: frames only",
       [&](TRecordingCanvas& c) { control.Paint(5, 5, c, dvidsSelected, &style, nullptr); },
       {"Rectangle 5,5,47,17"}},
  };
  // Pen details are checked only for the break cases. With no colour of its own, the break uses
  // text style 0's colour. The selection outline uses `SelColor`. The printed pen width 6 is the
  // line width 2 scaled by 288/96.
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    c.draw(canvas);
    EXPECT_EQ(canvas.Strings(), c.drawn) << c.name;
    if (std::string(c.name) == "break") {
      EXPECT_EQ(canvas.Log()[0].Pen.Color, clMaroon);
    }
    if (std::string(c.name) == "selected break") {
      EXPECT_EQ(canvas.Log()[1].Pen.Color, clRed);
    }
    if (std::string(c.name) == "printed break") {
      EXPECT_EQ(canvas.Log()[0].Pen.Width, 6);
      EXPECT_EQ(canvas.Log()[0].Pen.Style, psInsideFrame);
    }
  }
  // Printed controls are the print component's pictures, centred.
  TBitmap bitmap(8, 8);
  // The print component's 4 x 2 black picture is centred in the 8 x 8 bitmap, so it covers (2,3)
  // and leaves (1,3) white.
  ASSERT_TRUE(control.PrintToBitmap(bitmap, false, &doc, nullptr, -1));
  EXPECT_EQ(bitmap.GetPixel(2, 3), clBlack);
  EXPECT_EQ(bitmap.GetPixel(1, 3), clWhite);
  TCustomDVData plain;
  // A plain document returns no printed picture, and the item then reports failure.
  EXPECT_FALSE(control.PrintToBitmap(bitmap, false, &plain, nullptr, -1));
}

TEST_F(NonTextItemsTest, TextHtmlAndRtf) {
  TDVBreakItemInfo thin(&doc), thick(&doc, 4, dvbsLine, clRed);
  // The text form repeats the break character to fill the given width. A width of 0 still yields
  // one character; the Unicode form gives two-byte characters.
  EXPECT_EQ(thin.AsText(3, &doc, "", "", false, false), "---");
  EXPECT_EQ(thick.AsText(0, &doc, "", "", false, false), "=");
  EXPECT_EQ(thick.AsText(2, &doc, "", "", false, true), std::string("=\0=\0", 4));

  const auto html = [&](const TCustomDVItemInfo& item, TDVSaveOptions options, bool css, TDVHTMLBullets& bullets,
                        int& imgSaveNo) {
    TMemoryStream stream;
    item.SaveToHTML(stream, doc, 0, "", "/pages/", "img/p", imgSaveNo, clWhite, options, css, bullets);
    return stream.AsString();
  };
  TDVHTMLBullets bullets;
  int imgSaveNo = 0;
  // The colour style is written only with CSS on, or when `dvsoForceNonTextCSS` forces it; a plain
  // break never gets one.
  EXPECT_EQ(html(thin, 0, true, bullets, imgSaveNo), "<HR noshade size=1>");
  EXPECT_EQ(html(thick, 0, true, bullets, imgSaveNo), "<HR noshade size=4 style='{color : #FF0000}'>");
  EXPECT_EQ(html(thick, dvsoForceNonTextCSS, false, bullets, imgSaveNo),
            "<HR noshade size=4 style='{color : #FF0000}'>");
  EXPECT_EQ(html(thick, 0, false, bullets, imgSaveNo), "<HR noshade size=4>");

  TDVGraphicItemInfo picture(&doc, std::make_unique<TBitmap>(30, 20), dvvaMiddle);
  // The counter in `imgSaveNo` makes each saved file name unique across calls: pic1, then pic2.
  EXPECT_EQ(html(picture, dvsoNoHypertextImageBorders | dvsoImageSizes, true, bullets, imgSaveNo),
            "<IMG align=middle border=0 width=30 height=20 src=\"img/p/pic1.jpg\">");
  picture.VAlign = dvvaBaseline;
  picture.VShift = 50;
  // With baseline alignment, `VShift` 50 is read as a percentage of the 20-pixel height and
  // written as a vertical-align of 10.
  EXPECT_EQ(html(picture, 0, true, bullets, imgSaveNo),
            "<IMG style=\"{vertical-align : 10}\" src=\"img/p/pic2.jpg\">");
  // An image-list image is written once per list, index and colour.
  TDVBulletItemInfo bullet(&doc);
  bullet.ImageList = &doc.images;
  // The second call reuses pic3 from `bullets` instead of saving again. That is why `saved` lists
  // only three pictures after three distinct images.
  EXPECT_EQ(html(bullet, 0, false, bullets, imgSaveNo), "<IMG src=\"img/p/pic3.bmp\">");
  EXPECT_EQ(html(bullet, dvsoImageSizes, false, bullets, imgSaveNo), "<IMG width=8 height=6 src=\"img/p/pic3.bmp\">");
  EXPECT_EQ(doc.saved, (std::vector<std::string>{"TBitmap", "TBitmap", "TBitmap"}));

  auto edit = std::make_unique<TEdit>();
  TDVControlItemInfo control(&doc, std::move(edit), dvvaBaseline);
  EXPECT_EQ(control.AsText(80, &doc, "", "", false, false), "TEdit as 0");
  EXPECT_EQ(html(control, 0, false, bullets, imgSaveNo), "TEdit as 1");

  const auto rtf = [&](const TCustomDVItemInfo& item, int level, TDVColorList& colors) {
    TMemoryStream stream;
    TDVIntegerList styleToFont, fontTable;
    item.SaveRTF(stream, doc, 0, "", 15.0, level, colors, styleToFont, fontTable);
    return stream.AsString();
  };
  TDVColorList colors;
  colors.Add(clBlack);
  // Only the thick break's red is added; the thin break adds nothing, leaving black at index 0 and
  // red at index 1.
  thick.FillRTFColorTable(colors);
  thin.FillRTFColorTable(colors);
  EXPECT_EQ(colors.Count(), 2);
  // The border width is in twips: 4 pixels × 15 = 60 here, and 1 × 15 = 15 for the thin break.
  // Level 1 adds the table-cell codes, and level 2 adds only the nesting depth.
  EXPECT_EQ(rtf(thick, 0, colors), "\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw60\\brdrcf1\\par\\pard");
  EXPECT_EQ(rtf(thin, 1, colors), "\\pard\\intbl\\itap1\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf0\\par\\pard\\intbl\\itap1");
  EXPECT_EQ(rtf(thin, 2, colors), "\\pard\\itap2\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf0\\par\\pard\\itap2");
  EXPECT_EQ(rtf(control, 0, colors), "TEdit as 2");

  const std::string bitmapRtf = rtf(picture, 0, colors);
  // Bitmaps are written as device-independent data with rows padded to four bytes: 30 pixels × 3
  // bytes = 90, padded to 92.
  EXPECT_TRUE(bitmapRtf.starts_with("{\\pict\\dibitmap0\\wbmwidthbytes92\\picw30\\pich20 28000000")) << bitmapRtf;
  EXPECT_EQ(bitmapRtf.back(), '}');
  TDVGraphicItemInfo jpeg(&doc, Loaded("TJPEGImage", RedBlueJpeg(20, 10)), dvvaBaseline);
  EXPECT_TRUE(rtf(jpeg, 0, colors).starts_with("{\\pict\\jpegblip\\picw20\\pich10 FFD8FF")) << rtf(jpeg, 0, colors);
  // Other pictures are drawn into a new metafile (in text units, or
  // enhanced when asked), or into a bitmap when asked; so are bullets.
  TDVGraphicItemInfo emf(&doc, Loaded("TMetafile", EmfFile(2540, 1270)), dvvaBaseline);
  const struct {
    TDVRTFOptions options;
    std::string jpeg, emf, bullet;
  } cases[] = {
      {0, "{\\pict\\wmetafile1\\picw529\\pich265\\picwgoal300\\pichgoal150 010009000003", "{\\pict\\emfblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 010000",
       "{\\pict\\wmetafile1\\picw212\\pich159\\picwgoal120\\pichgoal90 010009000003"},
      {dvrtfSaveEMFDefault, "{\\pict\\emfblip\\picw529\\pich265\\picwgoal300\\pichgoal150 01000000", "{\\pict\\emfblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 010000",
       "{\\pict\\wmetafile1\\picw212\\pich159\\picwgoal120\\pichgoal90 010009000003"},
      {dvrtfSaveBitmapDefault | dvrtfSaveEMFAsWMF, "{\\pict\\dibitmap0\\wbmwidthbytes60\\picw20\\pich10 ",
       "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 010009000003", "{\\pict\\dibitmap0\\wbmwidthbytes24\\picw8\\pich6 280000"},
  };
  for (const auto& c : cases) {
    doc.SetRTFOptions(c.options);
    EXPECT_TRUE(rtf(jpeg, 0, colors).starts_with(c.jpeg)) << c.options << ": " << rtf(jpeg, 0, colors).substr(0, 80);
    EXPECT_TRUE(rtf(emf, 0, colors).starts_with(c.emf)) << c.options << ": " << rtf(emf, 0, colors).substr(0, 80);
    EXPECT_TRUE(rtf(bullet, 0, colors).starts_with(c.bullet)) << c.options << ": " << rtf(bullet, 0, colors).substr(0, 80);
  }
}

// Picture info is asked of item 1 (the JPEG) and of item 3 (the hot picture). Item 5, a bullet,
// must throw.
TEST_F(NonTextItemsTest, DocumentOperations) {
  AddEveryKind();
  std::string name;
  TGraphic* graphic = nullptr;
  TDVVAlign vAlign = dvvaBaseline;
  TDVTag tag;
  doc.GetPictureInfo(1, name, graphic, vAlign, tag);
  EXPECT_EQ(name, "photo");
  EXPECT_EQ(graphic, ItemAt<TDVGraphicItemInfo>(doc, 1).Image.get());
  EXPECT_EQ(vAlign, dvvaMiddle);
  // Hot pictures answer as pictures; other kinds do not.
  doc.GetPictureInfo(3, name, graphic, vAlign, tag);
  EXPECT_EQ(name, "chart");
  EXPECT_THROW(doc.GetPictureInfo(5, name, graphic, vAlign, tag), EDocViewError);

  auto& picture = ItemAt<TDVGraphicItemInfo>(doc, 2);
  // Forces a palette copy, so the test can check that replacing the picture drops the copy instead
  // of keeping the old picture's.
  picture.UpdatePaletteInfo(dvpaCreateCopiesEx, false);
  ASSERT_NE(picture.ImageCopy, nullptr);
  // The expected result is false when the new picture keeps the 30 x 40 size and the alignment,
  // and true when either the alignment or the size changes.
  EXPECT_FALSE(doc.SetPictureInfo(2, "same size", std::make_unique<TBitmap>(30, 40), dvvaBaseline, {}));
  EXPECT_EQ(picture.ImageCopy, nullptr);  // never the old picture's copy
  EXPECT_EQ(doc.GetItemTextR(2), "same size");
  EXPECT_TRUE(doc.SetPictureInfo(2, "same size", nullptr, dvvaMiddle, {}));
  EXPECT_TRUE(doc.SetPictureInfo(2, "bigger", std::make_unique<TBitmap>(31, 40), dvvaMiddle, {}));

  TControl* button = ItemAt<TDVControlItemInfo>(doc, 7).Control.get();
  EXPECT_EQ(doc.FindControlItemNo(button), 7);
  TButton other;
  EXPECT_EQ(doc.FindControlItemNo(&other), -1);
  doc.actions.clear();
  // The notice is sent for item 1, a picture; the log shows that only the later delete of control
  // item 7 produced a notice ("0@7").
  doc.ControlAction(dvcaMoveToUndoList, 1, doc.GetItem(1));  // not a control: nothing
  doc.DeleteItems(7, 1);
  EXPECT_EQ(doc.actions, (std::vector<std::string>{"0@7"}));
}

TEST_F(NonTextItemsTest, ControlLifeInADocument) {
  auto check = std::make_unique<TCheckBox>();
  check->SetBounds(0, 0, 15, 15);
  TDVControlItemInfo item(&doc, std::move(check), dvvaBaseline);
  std::string text;
  // Inserting parents the control to the owner's parent and hides it until `AdjustInserted` places
  // it. The one-pixel border gives Left 41 and Top 51 at position 40, 50.
  item.Inserting(&doc, text, false);
  EXPECT_FALSE(item.Control->Visible);
  EXPECT_EQ(item.Control->Parent(), &doc.parent);
  item.AdjustInserted(40, 50, true);
  EXPECT_TRUE(item.Control->Visible);
  EXPECT_EQ(item.Control->Left, 41);
  EXPECT_EQ(item.Control->Top, 51);
  // Moving to the undo list unparents the control and moving back reparents it. Each move sends
  // its own notice for item 3.
  item.MovingToUndoList(3, &doc);
  EXPECT_EQ(item.Control->Parent(), nullptr);
  item.MovingFromUndoList(3, &doc);
  EXPECT_EQ(item.Control->Parent(), &doc.parent);
  EXPECT_EQ(doc.actions, (std::vector<std::string>{"1@3", "2@3"}));
  item.Inserting(&doc, text, true);
  EXPECT_EQ(item.Control->Parent(), nullptr);
}

// Copies of rect items keep every field of the rect item.
TEST_F(NonTextItemsTest, CopiesKeepTheirFields) {
  TDVGraphicItemInfo picture(&doc, std::make_unique<TBitmap>(3, 3), dvvaMiddle);
  picture.VShift = 7;
  picture.VShiftAbs = true;
  picture.MinHeightOnPage = 99;
  picture.ImageWidth = 12;
  // The duplicate must carry every rect-item field and own a separate graphic, not share the
  // original's.
  auto copy = DV_DuplicateItem(picture, &doc);
  auto& copied = dynamic_cast<TDVGraphicItemInfo&>(*copy);
  EXPECT_TRUE(copied.VShiftAbs);
  EXPECT_EQ(copied.MinHeightOnPage, 99);
  EXPECT_EQ(copied.VShift, 7);
  EXPECT_EQ(copied.ImageWidth, 12);
  ASSERT_NE(copied.Image, nullptr);
  EXPECT_NE(copied.Image.get(), picture.Image.get());

  auto label = std::make_unique<TLabel>();
  label->Caption = "名称";
  TDVControlItemInfo control(&doc, std::move(label), dvvaBaseline);
  control.PercentWidth = 30;
  // The control copy gets a new control object that keeps the original's non-ASCII caption, along
  // with the percent width.
  auto controlCopy = DV_DuplicateItem(control, &doc);
  auto& copiedControl = dynamic_cast<TDVControlItemInfo&>(*controlCopy);
  EXPECT_EQ(copiedControl.PercentWidth, 30);
  ASSERT_NE(copiedControl.Control, nullptr);
  EXPECT_NE(copiedControl.Control.get(), control.Control.get());
  EXPECT_EQ(static_cast<TLabel&>(*copiedControl.Control).Caption, "名称");
}

}  // namespace
}  // namespace quillet
