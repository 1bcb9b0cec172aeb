// A document holding every kind of embedded control and an OLE container,
// in the main form as its user meets it: opened from a file, each control's
// window shown at its item (the OLE container as a frame with its object's
// class name), a click and typing reaching the edit and Tab leaving it for
// the text, saved with what was typed and the object's data unchanged, and
// printed with a picture for every control.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <fstream>

#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "engine/model/control_item.h"
#include "engine/style/style_sheet.h"
#include "host/form/action_dm.h"
#include "host/form/form_interchange.h"
#include "host/form/main_form.h"
#include "platform/core/code_page.h"
#include "platform/core/ole_container.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/embedded_controls.h"
#include "support/dialog_answers.h"
#include "tests/support/ole_object.h"

namespace quillet::test {
namespace {

struct TKind {
  const char* className;
  int32_t width, height;
};
constexpr TKind kKinds[] = {{"TButton", 75, 25}, {"TCheckBox", 97, 17}, {"TEdit", 121, 21}, {"TLabel", 60, 16},
                            {"TMemo", 150, 60},  {"TPanel", 100, 40},   {"TOleContainer", 160, 90}};

// Text, then each kind of control, each in a paragraph of its own.
std::string WriteDocument(const std::string& path) {
  TDVStyle sheet;
  MakeEditSheet(sheet);
  TDocViewEdit writer;
  writer.SetStyle(&sheet);
  writer.DVData().AddNL("controls", 0, 0);
  for (const TKind& kind : kKinds) {
    std::unique_ptr<TControl> control = CreateControl(kind.className);
    if (std::string_view(kind.className) == "TOleContainer")
      control->LoadComponent(OleContainerStream(OleData(OleFixtureFile()), kind.width, kind.height));
    control->SetBounds(0, 0, kind.width, kind.height);
    if (auto* caption = dynamic_cast<TCaptionControl*>(control.get())) caption->Caption = Utf8ToAnsi("标题");
    auto item = std::make_unique<TDVControlItemInfo>(&writer.DVData(), std::move(control), dvvaBaseline);
    item->ParaNo = 0;
    writer.DVData().AddItem("", std::move(item));
  }
  EXPECT_TRUE(writer.SaveDVF(path, false));
  return path;
}

std::vector<const TControl*> Controls(const TCustomDVData& data) {
  std::vector<const TControl*> controls;
  for (int i = 0; i < data.ItemCount(); ++i)
    if (const auto* item = dynamic_cast<const TDVControlItemInfo*>(data.GetItem(i)))
      controls.push_back(item->Control.get());
  return controls;
}

TEST(EmbeddedControlsInTheForm, OpenedShownTypedIntoSavedAndPrinted) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = WriteDocument(dir.path().toStdString() + "/controls.esf");
  TFakePrinterDevice printer;
  TMainForm form(nullptr, &printer);
  form.Widget()->resize(1000, 700);
  form.Widget()->show();
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  TScriptedCommonDialogs dialogs;
  dialogs.Printers = {"Fake"};
  TScopedCommonDialogs scoped(dialogs);
  dialogs.Answers = {File(path)};
  form.Commands().Action("dvActionOpen1")->trigger();

  TDocViewEdit& editor = form.DVEditor();
  const std::vector<const TControl*> controls = Controls(editor.DVData());
  ASSERT_EQ(controls.size(), std::size(kKinds));
  for (size_t k = 0; k < controls.size(); ++k) {
    SCOPED_TRACE(kKinds[k].className);
    QWidget* window = editor.EmbeddedControls().WidgetOf(*controls[k]);
    ASSERT_NE(window, nullptr);
    int32_t left = 0, top = 0;
    ASSERT_TRUE(editor.GetItemClientCoords(editor.DVData().FindControlItemNo(controls[k]), left, top));
    EXPECT_EQ(window->geometry(), QRect(left + 1, top + 1, kKinds[k].width, kKinds[k].height));
    EXPECT_EQ(window->parentWidget(), editor.ClientWidget());
    EXPECT_TRUE(window->isVisible());
  }
  // The OLE container: a frame with the object's class name.
  const auto& ole = dynamic_cast<const TOleContainer&>(*controls.back());
  EXPECT_EQ(ole.OleClassName(), "Word.Document.8");
  const QImage frame = editor.EmbeddedControls().WidgetOf(ole)->grab().toImage();
  EXPECT_EQ(frame.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(frame.pixelColor(3, 3), QColor(Qt::white));
  int inked = 0;
  for (int x = 2; x < frame.width() - 2; ++x) inked += frame.pixelColor(x, frame.height() / 2).lightness() < 128;
  EXPECT_GT(inked, 5) << "the class name is written across the middle";

  // A click in the edit and typing: the text is the control's; Tab goes on
  // to the next control (the editor has no tab navigation of its own).
  const auto* edit = dynamic_cast<const TEdit*>(controls[2]);
  QWidget* editWindow = editor.EmbeddedControls().WidgetOf(*edit);
  QTest::mouseClick(editWindow, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(editWindow->hasFocus());
  QTest::keyClicks(editWindow, "typed");
  EXPECT_EQ(edit->Text, "typed");
  QTest::keyClick(editWindow, Qt::Key_Tab);
  EXPECT_TRUE(editor.EmbeddedControls().WidgetOf(*controls[4])->hasFocus()) << "the memo";

  // Saved into its file and read back: what was typed, and the object's
  // data byte for byte.
  editor.Modified = true;
  form.Commands().Action("dvActionSave1")->trigger();
  TDVStyle sheet;
  MakeEditSheet(sheet);
  TDocViewEdit reader;
  reader.SetStyle(&sheet);
  ASSERT_TRUE(reader.LoadDVF(path));
  const std::vector<const TControl*> read = Controls(reader.DVData());
  ASSERT_EQ(read.size(), std::size(kKinds));
  EXPECT_EQ(dynamic_cast<const TEdit&>(*read[2]).Text, "typed");
  EXPECT_EQ(dynamic_cast<const TOleContainer&>(*read.back()).Data(), OleData(OleFixtureFile()));

  // Printed: a picture of each control at its size.
  TPrintQuestion all;
  dialogs.Answers = {{true, all}};
  form.MenuItem("FilePrint")->trigger();
  std::vector<std::string> printed, expected;
  for (const auto& page : printer.Pages())
    for (const TCanvasRecord& record : page)
      if (record.Kind == TCanvasOp::StretchDraw && record.GraphicClass == "TBitmap")
        printed.push_back(std::to_string(record.GraphicSize.cx) + "x" + std::to_string(record.GraphicSize.cy));
  for (const TKind& kind : kKinds)
    expected.push_back(std::to_string(kind.width + 2) + "x" + std::to_string(kind.height + 2));
  std::sort(printed.begin(), printed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(printed, expected);
}

// Keys go to the control that has the focus and only there: a check box
// takes the space bar and nothing else, and a letter it does not use must
// not fall through to the document behind it.
TEST(EmbeddedControlsInTheForm, KeysStayInTheFocusedControl) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString() + "/controls.xml";
  const auto control = [](const char* name, const char* kind, int width) {
    return std::string("<control class=\"") + kind + "\" data=\"object " + name + ": " + kind +
           "&#13;&#10;Width = " + std::to_string(width) + "&#13;&#10;Height = 21&#13;&#10;end\"/>";
  };
  {
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"windows-1250\"?><book><document><text>before</text>"
        << control("C", "TCheckBox", 97) << "<text> between </text>" << control("E", "TEdit", 121)
        << control("F", "TEdit", 121) << "</document></book>";
  }
  TFakePrinterDevice printer;
  TMainForm form(nullptr, &printer);
  form.Widget()->resize(1000, 700);
  form.Widget()->show();
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped(dialogs);
  // XML is the import dialog's last entry, after the converters found.
  dialogs.Answers = {File(path, static_cast<int>(form.Interchange().ImportFormats().size()))};
  form.MenuItem("FileImport")->trigger();

  TDocViewEdit& editor = form.DVEditor();
  const std::vector<const TControl*> controls = Controls(editor.DVData());
  ASSERT_EQ(controls.size(), 3u);
  const auto text = [&editor] {
    std::string all;
    for (int i = 0; i < editor.DVData().ItemCount(); ++i) all += editor.DVData().GetItemTextR(i);
    return all;
  };
  const std::string before = text();
  ASSERT_EQ(before, "before between ");

  const auto* box = dynamic_cast<const TCheckBox*>(controls[0]);
  ASSERT_NE(box, nullptr);
  QWidget* boxWindow = editor.EmbeddedControls().WidgetOf(*box);
  QTest::mouseClick(boxWindow, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(boxWindow->hasFocus());
  EXPECT_TRUE(box->Checked) << "the click checked it";
  QTest::keyClicks(QApplication::focusWidget(), "xyz");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(text(), before) << "the letters went nowhere else";
  EXPECT_FALSE(editor.Modified);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(box->Checked) << "the space bar is the box's";

  // An edit takes the letters; Tab moves on to the next control.
  const auto* edit = dynamic_cast<const TEdit*>(controls[1]);
  QWidget* editWindow = editor.EmbeddedControls().WidgetOf(*edit);
  QTest::mouseClick(editWindow, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::keyClicks(QApplication::focusWidget(), "typed");
  EXPECT_EQ(edit->Text, "typed");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(editor.EmbeddedControls().WidgetOf(*controls[2])->hasFocus());
  EXPECT_EQ(text(), before);
}

}  // namespace
}  // namespace quillet::test
