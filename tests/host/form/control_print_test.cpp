// Embedded controls printed as their widgets' pictures: every kind at its
// size with its text, a memo's lines, and a document holding a button, an
// edit and a memo printed on the recording printer (as built and as read
// back from its stream) and into a PDF file.
#include "host/form/control_print.h"

#include "engine/print/pdf_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/control_item.h"
#include "engine/print/print_component.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"
#include "platform/core/code_page.h"
#include "platform/core/control.h"
#include "platform/core/stream.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/qt_color.h"
#include "platform/gfx/qt_printer_device.h"
#include "platform/core/ole_container.h"
#include "tests/support/ole_object.h"

namespace quillet::test {
namespace {

std::unique_ptr<TControl> Make(const char* className, int32_t width, int32_t height,
                               const std::function<void(TControl&)>& fill = {}) {
  std::unique_ptr<TControl> control = CreateControl(className);
  control->SetBounds(0, 0, width, height);
  if (fill) fill(*control);
  return control;
}

void SetText(TControl& control, const char* utf8) {
  const std::string text = Utf8ToAnsi(TUtf8View(utf8));
  if (auto* caption = dynamic_cast<TCaptionControl*>(&control)) caption->Caption = text;
  if (auto* edit = dynamic_cast<TEdit*>(&control)) edit->Text = text;
  if (auto* memo = dynamic_cast<TMemo*>(&control)) memo->Lines = {text};
}

bool Dark(TColor color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return r + g + b < 3 * 110;
}

// The runs of rows with dark pixels between the columns and rows margin in
// from a picture's edges: one per line of text.
int TextBands(int32_t width, int32_t height, int32_t margin, const std::function<TColor(int32_t, int32_t)>& pixel) {
  int bands = 0;
  bool inBand = false;
  for (int32_t y = margin; y < height - margin; ++y) {
    bool dark = false;
    for (int32_t x = margin; x < width - margin && !dark; ++x) dark = Dark(pixel(x, y));
    if (dark && !inBand) ++bands;
    inBand = dark;
  }
  return bands;
}
int TextBands(const TBitmap& picture, int32_t margin) {
  return TextBands(picture.Width(), picture.Height(), margin,
                   [&](int32_t x, int32_t y) { return picture.GetPixel(x, y); });
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

TEST(ControlPicture, EveryKindIsAPictureOfItsSizeShowingItsText) {
  const struct {
    const char* className;
    int32_t width, height;
  } cases[] = {
      {"TButton", 75, 25}, {"TCheckBox", 97, 17}, {"TEdit", 121, 21},
      {"TMemo", 150, 60},  {"TLabel", 60, 16},    {"TPanel", 100, 40},
  };
  for (const auto& c : cases) {
    const auto blank = Make(c.className, c.width, c.height);
    const auto text = Make(c.className, c.width, c.height, [](TControl& made) { SetText(made, "确定"); });
    const std::unique_ptr<TBitmap> plain = ControlPicture(*blank), shown = ControlPicture(*text);
    ASSERT_NE(shown, nullptr) << c.className;
    ASSERT_NE(plain, nullptr) << c.className;
    EXPECT_EQ(shown->Width(), c.width) << c.className;
    EXPECT_EQ(shown->Height(), c.height) << c.className;
    EXPECT_FALSE(SamePixels(*plain, *shown)) << c.className << ": the text is not drawn";
  }
}

TEST(ControlPicture, CaptionsThatLookLikeMarkupShowAsTyped) {
  // As markup "<br>" is an empty line and the picture would be blank.
  for (const char* className : {"TLabel", "TPanel", "TButton", "TCheckBox", "TEdit", "TMemo"}) {
    const auto blank = Make(className, 90, 40);
    const auto markup = Make(className, 90, 40, [](TControl& c) { SetText(c, "<br>"); });
    EXPECT_FALSE(SamePixels(*ControlPicture(*blank), *ControlPicture(*markup))) << className;
  }
}

TEST(ControlPicture, StateShowsAndEmptyControlsHaveNone) {
  const auto enabled = Make("TEdit", 121, 21, [](TControl& c) { SetText(c, "文字"); });
  const auto disabled = Make("TEdit", 121, 21, [](TControl& c) {
    SetText(c, "文字");
    c.Enabled = false;
  });
  EXPECT_FALSE(SamePixels(*ControlPicture(*enabled), *ControlPicture(*disabled)));
  const auto unchecked = Make("TCheckBox", 97, 17);
  const auto checked = Make("TCheckBox", 97, 17, [](TControl& c) { static_cast<TCheckBox&>(c).Checked = true; });
  EXPECT_FALSE(SamePixels(*ControlPicture(*unchecked), *ControlPicture(*checked)));

  for (const auto& [w, h] : {std::pair{0, 20}, std::pair{20, 0}, std::pair{TControl::kMaxSide, TControl::kMaxSide}})
    EXPECT_EQ(ControlPicture(*Make("TButton", w, h)), nullptr) << w << "x" << h;
  // The handler leaves the image empty without a control.
  TFakePrinterDevice printer;
  TDVPrint print(printer);
  std::unique_ptr<TBitmap> image;
  DVPrintPrintComponent(print, nullptr, image);
  EXPECT_EQ(image, nullptr);
}

// A kind the widgets do not cover.
class TGadget final : public TControl {
 public:
  std::string_view ClassName() const override { return "TGadget"; }
};

TEST(ControlPicture, AKindWithoutAWidgetIsAFrameWithItsClassName) {
  TGadget gadget;
  gadget.SetBounds(0, 0, 90, 30);
  const std::unique_ptr<TBitmap> picture = ControlPicture(gadget);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 90);
  EXPECT_EQ(picture->Height(), 30);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{89, 0}, std::pair{0, 29}, std::pair{89, 29}, std::pair{45, 0}})
    EXPECT_TRUE(Dark(picture->GetPixel(x, y))) << x << "," << y;
  EXPECT_EQ(TextBands(*picture, 2), 1);
}

TEST(ControlPicture, AnOleContainerIsAFrameWithTheObjectsClassName) {
  TOleContainer ole;
  ole.LoadComponent(OleContainerStream(OleData(OleFixtureFile()), 160, 40));
  TGadget gadget;
  gadget.SetBounds(0, 0, 160, 40);
  const std::unique_ptr<TBitmap> picture = ControlPicture(ole), other = ControlPicture(gadget);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 160);
  EXPECT_EQ(picture->Height(), 40);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{159, 39}, std::pair{80, 0}, std::pair{0, 20}})
    EXPECT_TRUE(Dark(picture->GetPixel(x, y))) << x << "," << y;
  EXPECT_FALSE(Dark(picture->GetPixel(1, 1)));
  EXPECT_EQ(TextBands(*picture, 2), 1);
  // "Word.Document.8" is wider than "TGadget": the text spans more columns.
  const auto inkWidth = [](const TBitmap& p) {
    int32_t left = p.Width(), right = -1;
    for (int32_t y = 2; y < p.Height() - 2; ++y)
      for (int32_t x = 2; x < p.Width() - 2; ++x)
        if (Dark(p.GetPixel(x, y))) left = std::min(left, x), right = std::max(right, x);
    return right - left;
  };
  EXPECT_GT(inkWidth(*picture), inkWidth(*other) * 3 / 2);
}

TEST(ControlPicture, AMemoShowsEachOfItsLines) {
  const std::vector<std::vector<const char*>> cases = {
      {"第一行"},
      {"第一行", "第二行", "第三行"},
  };
  for (const auto& lines : cases) {
    const auto memo = Make("TMemo", 160, 90, [&](TControl& c) {
      auto& m = static_cast<TMemo&>(c);
      for (const char* line : lines) m.Lines.push_back(Utf8ToAnsi(line));
    });
    const std::unique_ptr<TBitmap> picture = ControlPicture(*memo);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(TextBands(*picture, 4), static_cast<int>(lines.size()));
  }
}

// ---- printing a document ----

class ControlPrinting : public testing::Test {
 protected:
  void SetUp() override {
    view.SetStyle(&sheet);
    view.SetBounds(0, 0, 500, 400);
    view.Show();
  }

  void AddControls(TDocView& target) {
    const auto add = [&](std::unique_ptr<TControl> control) {
      target.AddItem("", std::make_unique<TDVControlItemInfo>(&target.DVData(), std::move(control), dvvaBaseline));
    };
    add(Make("TButton", 75, 25, [](TControl& c) { SetText(c, "确定"); }));
    add(Make("TEdit", 121, 21, [](TControl& c) { SetText(c, "编辑框"); }));
    add(Make("TMemo", 150, 60, [](TControl& c) {
      static_cast<TMemo&>(c).Lines = {Utf8ToAnsi("第一行"), Utf8ToAnsi("第二行")};
    }));
  }

  struct Printed {
    // The handler's pictures, and the bitmaps stretched onto the pages (each
    // control's picture inside its one-pixel frame), as sizes, smallest first.
    std::vector<std::string> Pictures, OnPages;
  };
  static std::string SizeText(int32_t width, int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
  }
  static Printed Print(TDocView& source, bool withHandler) {
    TFakePrinterDevice printer;
    TDVPrint print(printer);
    Printed printed;
    if (withHandler)
      print.OnPrintComponent = [&](TCustomDVPrint& sender, TControl* control, std::unique_ptr<TBitmap>& image) {
        DVPrintPrintComponent(sender, control, image);
        if (image) printed.Pictures.push_back(SizeText(image->Width(), image->Height()));
      };
    print.AssignSource(&source);
    EXPECT_EQ(print.FormatPages(), 1);
    print.Print("controls", 1, false);
    for (const auto& page : printer.Pages())
      for (const TCanvasRecord& record : page)
        if (record.Kind == TCanvasOp::StretchDraw && record.GraphicClass == "TBitmap")
          printed.OnPages.push_back(SizeText(record.GraphicSize.cx, record.GraphicSize.cy));
    std::sort(printed.Pictures.begin(), printed.Pictures.end());
    std::sort(printed.OnPages.begin(), printed.OnPages.end());
    return printed;
  }
  static void ExpectControlsPrinted(TDocView& source) {
    const Printed printed = Print(source, true);
    EXPECT_EQ(printed.Pictures, (std::vector<std::string>{"121x21", "150x60", "75x25"}));
    EXPECT_EQ(printed.OnPages, (std::vector<std::string>{"123x23", "152x62", "77x27"}));
  }

  TDVStyle sheet;
  TDocView view{nullptr};
};

TEST_F(ControlPrinting, AButtonAnEditAndAMemoPrintAsPicturesOfTheirSizes) {
  AddControls(view);
  view.Format();
  ExpectControlsPrinted(view);
  // Without the handler the controls leave no picture.
  EXPECT_TRUE(Print(view, false).OnPages.empty());
}

TEST_F(ControlPrinting, ControlsReadFromAStreamPrintToo) {
  AddControls(view);
  view.Format();
  TMemoryStream stream;
  ASSERT_TRUE(view.SaveDVFToStream(stream, false));
  stream.SetPosition(0);

  TDocView read(nullptr);
  read.SetStyle(&sheet);
  read.SetBounds(0, 0, 500, 400);
  read.Show();
  ASSERT_TRUE(read.LoadDVFFromStream(stream));
  read.Format();
  ASSERT_EQ(read.DVData().ItemCount(), 3);
  const auto* memo = dynamic_cast<const TDVControlItemInfo*>(read.DVData().GetItem(2));
  ASSERT_NE(memo, nullptr);
  const auto* lines = dynamic_cast<const TMemo*>(memo->Control.get());
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->Lines, (std::vector<std::string>{Utf8ToAnsi("第一行"), Utf8ToAnsi("第二行")}));
  ExpectControlsPrinted(read);
}

TEST_F(ControlPrinting, AnOleContainerLoadsSavesItsDataUnchangedAndPrints) {
  const std::vector<uint8_t> data = OleData(OleFixtureFile());
  std::unique_ptr<TControl> ole = CreateControl("TOleContainer");
  ole->LoadComponent(OleContainerStream(data));
  view.AddItem("", std::make_unique<TDVControlItemInfo>(&view.DVData(), std::move(ole), dvvaBaseline));
  view.Format();
  TMemoryStream stream;
  ASSERT_TRUE(view.SaveDVFToStream(stream, false));

  TDocView read(nullptr);
  read.SetStyle(&sheet);
  read.SetBounds(0, 0, 500, 400);
  stream.SetPosition(0);
  ASSERT_TRUE(read.LoadDVFFromStream(stream));
  read.Format();
  ASSERT_EQ(read.DVData().ItemCount(), 1);
  const auto* item = dynamic_cast<const TDVControlItemInfo*>(read.DVData().GetItem(0));
  ASSERT_NE(item, nullptr);
  const auto* container = dynamic_cast<const TOleContainer*>(item->Control.get());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Data(), data);
  EXPECT_EQ(container->OleClassName(), "Word.Document.8");
  // Saved again, the document holds the same object bytes.
  TMemoryStream again;
  ASSERT_TRUE(read.SaveDVFToStream(again, false));
  const std::vector<uint8_t> bytes = again.Bytes();
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), data.begin(), data.end()), bytes.end());

  const Printed printed = Print(read, true);
  EXPECT_EQ(printed.Pictures, (std::vector<std::string>{"160x90"}));
  EXPECT_EQ(printed.OnPages, (std::vector<std::string>{"162x92"}));
}

// A real print into a PDF file, its images listed by pdfimages
// (poppler-utils). Without pdfimages the test skips, except under CI
// (CI=true), where it fails.
TEST_F(ControlPrinting, APdfPrintHoldsThePicturesOfTheControls) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdfimages");
  const QString pdfimages = QStandardPaths::findExecutable("pdfimages");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  AddControls(view);
  view.Format();
  TQtPrinterDevice printer;
  printer.SetOutputFileName((dir.path() + "/controls.pdf").toStdString());
  TDVPrint print(printer);
  print.OnPrintComponent = DVPrintPrintComponent;
  print.AssignSource(&view);
  ASSERT_EQ(print.FormatPages(), 1);
  print.Print("controls", 1, false);

  QProcess list;
  list.start(pdfimages, {"-list", dir.path() + "/controls.pdf"});
  ASSERT_TRUE(list.waitForFinished(30000));
  // page num type width height ...: after two heading lines, one line per image.
  std::vector<std::string> sizes;
  const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList fields = lines[i].simplified().split(' ');
    if (fields.size() > 4 && fields[2] == "image")
      sizes.push_back(fields[3].toStdString() + "x" + fields[4].toStdString());
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<std::string>{"123x23", "152x62", "77x27"})) << lines.join('\n').toStdString();

  // The memo's picture, taken out of the file, shows its two lines.
  QProcess extract;
  extract.start(pdfimages, {dir.path() + "/controls.pdf", dir.path() + "/image"});
  ASSERT_TRUE(extract.waitForFinished(30000));
  int memos = 0;
  for (const QString& name : QDir(dir.path()).entryList({"image-*"})) {
    const QImage image(dir.path() + "/" + name);
    if (image.width() != 152 || image.height() != 62) continue;
    ++memos;
    EXPECT_EQ(TextBands(image.width(), image.height(), 5,
                        [&](int32_t x, int32_t y) { return FromQColor(image.pixelColor(x, y)); }),
              2);
  }
  EXPECT_EQ(memos, 1);
}

}  // namespace
}  // namespace quillet::test
