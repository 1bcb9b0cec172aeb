// Flat tool bars and form controls rendered offscreen, key pixels checked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "flat_test_support.h"

namespace quillet::test {
namespace {

TColor WindowColor(const QWidget* w) { return FromQColor(w->palette().color(QPalette::Window)); }

// Builds a main window whose tool bar holds a plain action, a checkable action left checked, a
// separator and a third action. It activates the painter after the window is shown and grabs only
// the bar. Every position below is therefore in the bar's own coordinates.
TEST(FlatControls, ToolBar) {
  QMainWindow window;
  TFlatPainter painter(&window);
  // The expected colours come from Scheme32(), so the depth is pinned to 32 before the painter is
  // activated.
  painter.ColorDepth = 32;
  QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
  bar->addAction(SolidIcon(Qt::blue), QStringLiteral("Bold"));
  QAction* italic = bar->addAction(SolidIcon(Qt::blue), QStringLiteral("Italic"));
  italic->setCheckable(true);
  italic->setChecked(true);
  bar->addSeparator();
  bar->addAction(SolidIcon(Qt::blue), QStringLiteral("Under"));
  window.resize(300, 120);
  window.show();
  painter.SetActive(true);
  Settle();
  // The grab comes after Settle(), so the image reflects the painter activated just above rather
  // than the style the window was first shown with.
  const QImage image = bar->grab().toImage();
  SaveRender(image, "flat_toolbar");
  const TFlatScheme s = Scheme32();
  // The background colour is read from the bar's palette, so the background checks follow whatever
  // window colour the platform palette supplies.
  const TColor c = WindowColor(bar);

  // widgetForAction gives the checked button, whose geometry is relative to the bar, the same
  // origin as the grabbed image.
  const QRect on = bar->widgetForAction(italic)->geometry();
  EXPECT_EQ(Pixel(image, {on.left(), on.center().y()}), s.SelectBorderColor) << "checked button's frame";
  EXPECT_EQ(Pixel(image, {on.left() + 1, on.top() + 2}), s.CheckedAreaColor) << "checked button's fill";
  // The button's top row still shows the bar background lightened by 16, so the frame and fill
  // begin on the second row.
  EXPECT_EQ(Pixel(image, {on.left() + 1, on.top()}), NewColor(c, 16)) << "fills start one pixel down";

  // The separator has no public type, so it is found by class name among the bar's children. If
  // several matched, the last one found would be kept. The ASSERT ends the test when none is
  // found.
  QWidget* separator = nullptr;
  for (QWidget* w : bar->findChildren<QWidget*>())
    if (w->inherits("QToolBarSeparator")) separator = w;
  ASSERT_NE(separator, nullptr);
  const QRect sep = separator->geometry();
  // x is the separator's middle column; for example, a separator 6 wide starting at 100 gives x =
  // 103.
  const int x = sep.left() + sep.width() / 2;
  EXPECT_EQ(Pixel(image, {x, sep.center().y()}), GetShadeColor(c, 30)) << "separator line";
  // Two columns left of the line the background shows again, so the line is narrower than the
  // separator widget.
  EXPECT_EQ(Pixel(image, {x - 2, sep.center().y()}), NewColor(c, 16));
  EXPECT_EQ(Pixel(image, {x, sep.top() + 1}), NewColor(c, 16)) << "the line starts 2 below the top";

  // The grabber: 3-pixel lines on every other row, darkening line by line.
  const QRect handle(0, 0, 12, bar->height());
  EXPECT_EQ(CountColor(image, handle, GetShadeColor(c, 30)), 3);
  EXPECT_EQ(CountColor(image, handle, GetShadeColor(c, 37)), 3);
}

// Lays out a pink panel holding four buttons, followed by an edit, a combo, a check box, a radio
// button, a sunken panel and a group box. The check box is pressed with the mouse and the form is
// grabbed before the release.
TEST(FlatControls, FormOfControls) {
  QWidget form;
  TFlatPainter painter(&form);
  painter.ColorDepth = 32;
  form.resize(260, 330);
  auto* layout = new QVBoxLayout(&form);
  auto* tinted = new QWidget;
  // Without autoFillBackground the pink palette would not be painted, and the parent-tinted
  // button's expectations are built from RGB(200, 120, 120).
  tinted->setAutoFillBackground(true);
  QPalette pink = tinted->palette();
  pink.setColor(QPalette::Window, QColor(200, 120, 120));
  tinted->setPalette(pink);
  auto* tintedLayout = new QHBoxLayout(tinted);
  auto* tint = new QPushButton(QStringLiteral("Tint"));
  // The "parentTint" value on quilletFlat marks this button; its face is expected to be the
  // parent's pink lightened, unlike the plain button beside it.
  tint->setProperty("quilletFlat", "parentTint");
  auto* plain = new QPushButton(QStringLiteral("Plain"));
  auto* glyph = new QPushButton(SolidIcon(Qt::blue), QStringLiteral("Glyph"));
  auto* speed = new QToolButton;
  speed->setIcon(SolidIcon(Qt::blue));
  speed->setAutoRaise(true);
  for (QWidget* w : std::initializer_list<QWidget*>{tint, plain, glyph, speed}) tintedLayout->addWidget(w);
  auto* edit = new QLineEdit(QStringLiteral("text"));
  auto* combo = new QComboBox;
  combo->addItem(QStringLiteral("Item"));
  auto* check = new QCheckBox(QStringLiteral("Check"));
  auto* radio = new QRadioButton(QStringLiteral("Radio"));
  radio->setChecked(true);
  auto* panel = new QFrame;
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setMinimumHeight(24);
  auto* group = new QGroupBox(QStringLiteral("Group"));
  group->setMinimumHeight(40);
  for (QWidget* w : std::initializer_list<QWidget*>{tinted, edit, combo, check, radio, panel, group})
    layout->addWidget(w);
  form.show();
  // The form is made the active window so that the check box, focused by the mouse press, can show
  // its focused frame.
  QApplication::setActiveWindow(&form);
  painter.SetActive(true);
  Settle();
  // The press lands at x = 8, mid-height, over the indicator. The grab happens between press and
  // release, so the check box is captured while held down.
  QTest::mousePress(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
  Settle();
  const QImage image = form.grab().toImage();
  SaveRender(image, "flat_form");
  // The release comes after the grab so the image keeps the pressed look. The toggled state itself
  // is never checked.
  QTest::mouseRelease(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
  const TFlatScheme s = Scheme32();
  // at() maps a point local to a child into form coordinates, because the image is a grab of the
  // whole form.
  auto at = [&](QWidget* w, QPoint p) { return Pixel(image, w->mapTo(&form, p)); };

  // At x = 3, mid-height, the tinted button shows the parent's pink lightened by 16, while the
  // plain button at the same spot shows the scheme's icon background.
  EXPECT_EQ(at(tint, {3, tint->height() / 2}), NewColor(RGB(200, 120, 120), 16)) << "tinted from the parent";
  EXPECT_EQ(at(plain, {3, plain->height() / 2}), s.IconBackColor) << "plain face";
  // The top-left corner lies outside the rounded face, so the parent's pink shows through
  // unchanged.
  EXPECT_EQ(at(tint, {0, 0}), RGB(200, 120, 120)) << "outside the rounded face";
  EXPECT_EQ(at(speed, {1, 1}), RGB(200, 120, 120)) << "idle flat speed button: the parent's colour";
  // The idle auto-raise tool button draws its solid blue icon lightened by 30; the check is at the
  // centre of the button.
  EXPECT_EQ(at(speed, {speed->width() / 2, speed->height() / 2}), NewColor(RGB(0, 0, 255), 30)) << "idle glyph dimmed";
  // Counting over the whole glyph button only requires more than 100 dimmed blue pixels, without
  // depending on where the icon lands.
  EXPECT_GT(CountColor(image, QRect(glyph->mapTo(&form, QPoint(0, 0)), glyph->size()), NewColor(RGB(0, 0, 255), 30)),
            100)
      << "the glyph button's glyph";

  QStyleOptionButton opt;
  opt.initFrom(check);
  // The indicator rectangle is shrunk by 2 on each side. Its corner plus (1, 1) lies in the fill,
  // and its left column at mid-height lies on the frame.
  const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, check).adjusted(2, 2, -2, -2);
  EXPECT_EQ(at(check, box.topLeft() + QPoint(1, 1)), s.CheckedAreaSelectColor) << "pressed check box";
  EXPECT_EQ(at(check, {box.left(), box.center().y()}), s.SelectBorderColor) << "focused check box's frame";

  opt.initFrom(radio);
  const QRect dot = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, radio);
  // The radio button was checked, so the centre of its indicator holds the highlight colour.
  EXPECT_EQ(at(radio, dot.center()), ColorToRGB(clHighlight)) << "radio dot";

  // The edit's leftmost column at mid-height is its border: the form's window colour shaded by 60.
  EXPECT_EQ(at(edit, {0, edit->height() / 2}), GetShadeColor(WindowColor(&form), 60)) << "idle edit border";
  // Two black pixels are checked: 10 from the right edge, then 8 from it and two rows lower. The
  // row is (height - 3) / 2, so a height of 24 gives rows 10 and 12.
  EXPECT_EQ(at(combo, {combo->width() - 10, (combo->height() - 3) / 2}), RGB(0, 0, 0)) << "combo arrow";
  EXPECT_EQ(at(combo, {combo->width() - 8, (combo->height() - 3) / 2 + 2}), RGB(0, 0, 0));

  const TColor face = WindowColor(panel);
  // The sunken panel's top-left corner is the face shaded by 60 and its bottom-right corner the
  // face lightened by 60.
  EXPECT_EQ(at(panel, {0, 0}), GetShadeColor(face, 60)) << "lowered panel: dark at the top left";
  EXPECT_EQ(at(panel, {panel->width() - 1, panel->height() - 1}), NewColor(face, 60));
  // The group frame is sampled at x = 2, half the font height down, where the frame passes level
  // with the title.
  EXPECT_EQ(at(group, {2, group->fontMetrics().height() / 2}), NewColor(WindowColor(group), 60)) << "group frame";
}

// Hover, focus, presses and the dropped list come from the style option.
TEST(FlatControls, StatesFromStyleOptions) {
  // None of these widgets is shown. They only supply palettes, fonts and widget arguments to
  // options drawn by hand into images.
  QWidget form;
  TFlatPainter painter(&form);
  painter.ColorDepth = 32;
  auto* bar = new QToolBar(&form);
  QWidget* tool = bar->widgetForAction(bar->addAction(QStringLiteral("T")));
  auto* combo = new QComboBox(&form);
  auto* button = new QPushButton(&form);
  painter.SetActive(true);
  const TFlatScheme s = Scheme32();
  using S = QStyle;
  // on is State_Enabled alone; a table row with an empty state draws the control disabled.
  const S::State on = S::State_Enabled;
  enum Kind { Tool, Combo, Button };
  // Each row draws one control in one state into a fresh 40 x 24 image and checks one pixel. For
  // example, (39, 12) is the rightmost column at mid-height.
  struct Case {
    const char* what;
    Kind kind;
    S::State state;
    QPoint at;
    TColor want;
  } cases[] = {
      {"tool: hot fill", Tool, on | S::State_MouseOver, {2, 3}, s.SelectColor},
      {"tool: hot frame", Tool, on | S::State_MouseOver, {0, 12}, s.SelectBorderColor},
      {"tool: hot and checked", Tool, on | S::State_MouseOver | S::State_On, {2, 3}, s.CheckedAreaSelectColor},
      {"tool: checked", Tool, on | S::State_On, {2, 3}, s.CheckedAreaColor},
      {"tool: pressed", Tool, on | S::State_Sunken, {2, 3}, s.CheckedAreaSelectColor},
      {"combo: idle arrow", Combo, on, {30, 10}, RGB(0, 0, 0)},
      {"combo: idle button", Combo, on, {35, 3}, ColorToRGB(clBtnFace)},
      {"combo: disabled arrow", Combo, {}, {30, 10}, RGB(255, 255, 255)},
      {"combo: dropped arrow", Combo, on | S::State_On, {30, 10}, RGB(255, 255, 255)},
      {"combo: dropped button", Combo, on | S::State_On, {35, 3}, s.CheckedAreaSelectColor},
      {"combo: focused button", Combo, on | S::State_HasFocus, {35, 3}, s.CheckedAreaColor},
      {"combo: hot border", Combo, on | S::State_MouseOver, {0, 12}, s.SelectBorderColor},
      {"button: hot face", Button, on | S::State_MouseOver, {3, 12}, NewColor(clBtnFace, 40)},
      {"button: idle face", Button, on, {3, 12}, s.IconBackColor},
      {"button: raised edge right", Button, on, {39, 12}, GetShadeColor(clBtnShadow, 50)},
      {"button: pressed edge left", Button, on | S::State_Sunken, {0, 12}, GetShadeColor(clBtnShadow, 50)},
      {"button: pressed, right outline", Button, on | S::State_Sunken, {39, 12}, NewColor(clBtnShadow, 30)},
  };
  // The style is taken from the painter after SetActive and is used directly, so neither widget's
  // own style is involved.
  QStyle* style = painter.Style();
  for (const Case& c : cases) {
    QImage image(40, 24, QImage::Format_ARGB32);
    // Magenta marks pixels the style left unpainted.
    image.fill(Qt::magenta);
    QPainter p(&image);
    if (c.kind == Tool) {
      QStyleOptionToolButton o;
      o.initFrom(tool);
      // The option rectangle covers the whole image, so table points are both image and control
      // coordinates.
      o.rect = image.rect();
      o.state = c.state;
      style->drawComplexControl(S::CC_ToolButton, &o, &p, tool);
    } else if (c.kind == Combo) {
      QStyleOptionComboBox o;
      o.initFrom(combo);
      o.rect = image.rect();
      o.state = c.state;
      // SC_All asks for every sub-control, so the frame, the button and the arrow are all drawn.
      o.subControls = S::SC_All;
      style->drawComplexControl(S::CC_ComboBox, &o, &p, combo);
    } else {
      QStyleOptionButton o;
      o.initFrom(button);
      o.rect = image.rect();
      o.state = c.state;
      style->drawControl(S::CE_PushButton, &o, &p, button);
    }
    // The painter is ended before any pixel is read from the image.
    p.end();
    // The expected value goes through ColorToRGB, so rows given as system colours such as
    // clBtnFace compare with the image's plain pixels.
    EXPECT_EQ(Pixel(image, c.at), ColorToRGB(c.want)) << c.what;
  }
}

// A strip of n 16 x 16 glyphs: red (normal), white (disabled), blue
// (pressed), yellow (down).
QIcon GlyphStrip(int n) {
  // The strip is 16 * n wide, and x / 16 picks the slice colour. With four colours listed, n must
  // lie between 1 and 4.
  QImage image(16 * n, 16, QImage::Format_ARGB32);
  const QColor colors[] = {Qt::red, Qt::white, Qt::blue, Qt::yellow};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16 * n; ++x) image.setPixelColor(x, y, colors[x / 16]);
  return QIcon(QPixmap::fromImage(image));
}

// Where each layout puts a gw x gh glyph, sp pixels from a tw x th caption,
// in a W x H button: the glyph and caption are centred together (right to
// left swaps left and right).
struct GlyphLayout {
  // The name is the string later set as the button's glyphLayout property.
  const char* name;
  Qt::LayoutDirection direction;
  // The point is the glyph's top-left corner inside the W x H image.
  QPoint glyph;  // top-left
};
// With W 90, sp 4, gw 16 and a caption 14 wide, the group is 34 wide. "left" then puts the glyph
// at x = (90 - 34) / 2 = 28 and "right" at (34 + 90) / 2 - 16 = 46. The "left" rows sit one pixel
// higher than centred: (60 - 16) / 2 - 1 = 21. The right-to-left rows reuse the left-to-right
// positions with the names swapped.
std::vector<GlyphLayout> GlyphLayouts(int W, int H, int gw, int gh, int sp, int tw, int th) {
  return {
      {"left", Qt::LeftToRight, {(W - (sp + gw + tw)) / 2, (H - gh) / 2 - 1}},
      {"right", Qt::LeftToRight, {(sp + gw + tw + W) / 2 - gw, (H - gh) / 2}},
      {"top", Qt::LeftToRight, {(W - gw) / 2, (H - (sp + gh + th)) / 2}},
      {"bottom", Qt::LeftToRight, {(W - gw) / 2, (sp + gh + th + H) / 2 - gh}},
      {"left", Qt::RightToLeft, {(sp + gw + tw + W) / 2 - gw, (H - gh) / 2}},
      {"right", Qt::RightToLeft, {(W - (sp + gw + tw)) / 2, (H - gh) / 2 - 1}},
  };
}

// Speed buttons: the glyph where the layout puts it (right to left swaps
// left and right), the glyph strip's slice for the state, and a transparent
// button painted through its lightened face only while highlighted or down.
TEST(FlatControls, SpeedButtonGlyphLayoutsSlicesAndTransparency) {
  // Draws one tool button through the style with a four-slice strip and a caption beside it. Glyph
  // placement is checked for each layout and direction, then the slice chosen for each state, then
  // the transparent face.
  QWidget form;
  TFlatPainter painter(&form);
  painter.ColorDepth = 32;
  painter.DimLevel = 0;  // idle glyphs in their own colours
  auto* button = new QToolButton(&form);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setText(QStringLiteral("Ab"));
  button->setIcon(GlyphStrip(4));
  // numGlyphs and glyphLayout are plain dynamic properties on the button; the expectations below
  // assume the style reads them while drawing.
  button->setProperty("numGlyphs", 4);
  painter.SetActive(true);
  QStyle* style = painter.Style();
  const TFlatScheme s = Scheme32();
  constexpr int W = 90, H = 60, gw = 16, gh = 16, sp = 4;
  const QFontMetrics fm(button->font());
  // The caption's width and height are measured with the button's own font, so the expected
  // positions track the platform font.
  const int tw = fm.horizontalAdvance(QStringLiteral("Ab")), th = fm.height();
  // render draws the button in the given state and direction into a fresh magenta W x H image.
  // Text, icon and button style are copied from the button on every call, so later property and
  // icon changes take effect.
  const auto render = [&](QStyle::State state, Qt::LayoutDirection direction = Qt::LeftToRight) {
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    QStyleOptionToolButton o;
    o.initFrom(button);
    o.rect = image.rect();
    o.state = state;
    o.direction = direction;
    o.text = button->text();
    o.icon = button->icon();
    o.iconSize = QSize(16, 16);
    o.toolButtonStyle = button->toolButtonStyle();
    style->drawComplexControl(QStyle::CC_ToolButton, &o, &p, button);
    p.end();
    return image;
  };
  const QStyle::State on = QStyle::State_Enabled;
  for (const GlyphLayout& l : GlyphLayouts(W, H, gw, gh, sp, tw, th)) {
    SCOPED_TRACE(testing::Message() << l.name << (l.direction == Qt::RightToLeft ? " right to left" : ""));
    button->setProperty("glyphLayout", QString::fromLatin1(l.name));
    const QImage image = render(on, l.direction);
    // Red at the corners (0, 0) and (15, 15), and not red just left of and just below the glyph,
    // pins the glyph to exactly the computed position.
    EXPECT_EQ(Pixel(image, l.glyph + QPoint(0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(image, l.glyph + QPoint(15, 15)), RGB(255, 0, 0));
    EXPECT_NE(Pixel(image, l.glyph + QPoint(-1, 8)), RGB(255, 0, 0));
    EXPECT_NE(Pixel(image, l.glyph + QPoint(8, 16)), RGB(255, 0, 0));
  }
  button->setProperty("glyphLayout", QStringLiteral("top"));
  // middle is the glyph's centre in the "top" layout; x = (90 - 16) / 2 + 8 = 45.
  const QPoint middle((W - gw) / 2 + 8, (H - (sp + gh + th)) / 2 + 8);
  EXPECT_EQ(Pixel(render(on | QStyle::State_Sunken), middle), RGB(0, 0, 255)) << "pressed: third slice";
  EXPECT_EQ(Pixel(render(on | QStyle::State_On), middle), RGB(255, 255, 0)) << "down: fourth slice";
  // Only the red channel is checked, because greying alters the white slice's exact colour.
  EXPECT_GT(qRed(render({}).pixel(middle)), 200) << "disabled: the second (white) slice, greyed";
  // With a two-slice strip there is no fourth slice, so the down state is expected to fall back to
  // the first, red slice.
  button->setProperty("numGlyphs", 2);
  button->setIcon(GlyphStrip(2));
  EXPECT_EQ(Pixel(render(on | QStyle::State_On), middle), RGB(255, 0, 0)) << "no fourth slice: the first";

  // Transparent: nothing under it while idle; highlighted, its face
  // lightened (a flat one's selection colour lightened by 20).
  button->setProperty("transparent", true);
  // At (2, 2) the idle transparent button leaves the magenta fill untouched.
  EXPECT_EQ(Pixel(render(on), {2, 2}), RGB(255, 0, 255));
  EXPECT_EQ(Pixel(render(on | QStyle::State_MouseOver), {2, 2}), NewColor(NewColor(clBtnFace, 40), 5));
  EXPECT_EQ(Pixel(render(on | QStyle::State_MouseOver | QStyle::State_AutoRaise), {2, 2}), NewColor(s.SelectColor, 20));
  // Below 17 bits per pixel, the plain face.
  painter.ColorDepth = 16;
  EXPECT_EQ(Pixel(render(on | QStyle::State_MouseOver | QStyle::State_AutoRaise), {2, 2}),
            ColorToRGB(painter.Scheme().SelectColor));
}

// A bitmap button (a push button with a glyph): the glyph where its layout
// puts it, with its spacing (right to left swaps left and right), always the
// strip's first slice; without a caption, the glyph alone in the middle.
TEST(FlatControls, BitmapButtonGlyphLayouts) {
  // Draws a push button with a three-slice strip and spacing 7 for each layout. It then drops the
  // caption, and finally holds the button down.
  QWidget form;
  TFlatPainter painter(&form);
  painter.ColorDepth = 32;
  painter.DimLevel = 0;  // idle glyphs in their own colours
  auto* button = new QPushButton(GlyphStrip(3), QStringLiteral("Ab"), &form);
  button->setProperty("numGlyphs", 3);
  // The spacing property feeds sp = 7 into the expected positions, in place of the 4 used for
  // speed buttons.
  button->setProperty("spacing", 7);
  painter.SetActive(true);
  QStyle* style = painter.Style();
  constexpr int W = 90, H = 60, gw = 16, gh = 16, sp = 7;
  const QFontMetrics fm(button->font());
  const int tw = fm.horizontalAdvance(QStringLiteral("Ab")), th = fm.height();
  // render takes the caption as an argument, so the caption-less case can be drawn without
  // changing the button.
  const auto render = [&](QStyle::State state, const QString& text,
                          Qt::LayoutDirection direction = Qt::LeftToRight) {
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    QStyleOptionButton o;
    o.initFrom(button);
    o.rect = image.rect();
    o.state = state;
    o.direction = direction;
    o.text = text;
    o.icon = button->icon();
    o.iconSize = QSize(16, 16);
    style->drawControl(QStyle::CE_PushButton, &o, &p, button);
    p.end();
    return image;
  };
  const QStyle::State on = QStyle::State_Enabled;
  for (const GlyphLayout& l : GlyphLayouts(W, H, gw, gh, sp, tw, th)) {
    SCOPED_TRACE(testing::Message() << l.name << (l.direction == Qt::RightToLeft ? " right to left" : ""));
    button->setProperty("glyphLayout", QString::fromLatin1(l.name));
    const QImage image = render(on, button->text(), l.direction);
    EXPECT_EQ(Pixel(image, l.glyph), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(image, l.glyph + QPoint(15, 15)), RGB(255, 0, 0));
    EXPECT_NE(Pixel(image, l.glyph + QPoint(-1, 8)), RGB(255, 0, 0));
    EXPECT_NE(Pixel(image, l.glyph + QPoint(8, 16)), RGB(255, 0, 0));
    // The extra check right of the glyph confirms the 7-pixel spacing keeps the caption off the
    // glyph's right edge.
    EXPECT_NE(Pixel(image, l.glyph + QPoint(16, 8)), RGB(255, 0, 0));
  }
  // No caption: no spacing either, the glyph in the middle.
  button->setProperty("glyphLayout", QStringLiteral("top"));
  const QImage alone = render(on, QString());
  // Without a caption the glyph sits at ((90 - 16) / 2, (60 - 16) / 2) = (37, 22).
  const QPoint middle((W - gw) / 2, (H - gh) / 2);
  EXPECT_EQ(Pixel(alone, middle), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(alone, middle + QPoint(15, 15)), RGB(255, 0, 0));
  EXPECT_NE(Pixel(alone, middle + QPoint(8, 16)), RGB(255, 0, 0));
  // Held down, still the first slice (not the strip's pressed, blue one).
  const QImage held = render(on | QStyle::State_Sunken | QStyle::State_HasFocus, QString());
  // Even while sunken and focused, the centre stays red rather than the blue third slice.
  EXPECT_EQ(Pixel(held, middle + QPoint(8, 8)), RGB(255, 0, 0));
}

// While the space bar holds a bitmap button down it is drawn pressed and
// highlighted; a plain push button held so keeps its idle face.
TEST(FlatControls, BitmapButtonHeldBySpaceBarIsHighlighted) {
  // Two 80 x 30 buttons, one with an icon and one without, are each focused, held with the space
  // bar, grabbed and released. Column 79 is each button's right edge and row 15 its middle.
  QWidget form;
  TFlatPainter painter(&form);
  painter.ColorDepth = 32;
  form.resize(200, 60);
  auto* bitmap = new QPushButton(SolidIcon(Qt::blue), QStringLiteral("Go"), &form);
  bitmap->setGeometry(10, 10, 80, 30);
  auto* plain = new QPushButton(QStringLiteral("Go"), &form);
  plain->setGeometry(100, 10, 80, 30);
  form.show();
  QApplication::setActiveWindow(&form);
  painter.SetActive(true);
  Settle();
  const TFlatScheme s = Scheme32();
  // Both edge checks expect the selection border lightened by 60 and then shaded by 50.
  const TColor hotBorder = NewColor(s.SelectBorderColor, 60);
  for (QPushButton* button : {bitmap, plain}) {
    SCOPED_TRACE(button == bitmap ? "bitmap button" : "push button");
    // The button must have focus before the space key reaches it.
    button->setFocus();
    Settle();
    const QPoint face(3, 15), left(0, 15), right(79, 15);
    const QImage idle = button->grab().toImage();
    EXPECT_EQ(Pixel(idle, face), s.IconBackColor);
    EXPECT_EQ(Pixel(idle, right), GetShadeColor(hotBorder, 50)) << "raised: the edge at the right";
    QTest::keyPress(button, Qt::Key_Space);
    // If the key did not put the button down, the ASSERT ends the test before the held image is
    // compared.
    ASSERT_TRUE(button->isDown());
    const QImage held = button->grab().toImage();
    // Only the button with an icon changes its face while held; the plain button keeps the icon
    // background.
    EXPECT_EQ(Pixel(held, face), button == bitmap ? ColorToRGB(NewColor(clBtnFace, 40)) : s.IconBackColor);
    EXPECT_EQ(Pixel(held, left), GetShadeColor(hotBorder, 50)) << "pressed: the edge at the left";
    QTest::keyRelease(button, Qt::Key_Space);
    // After the release the face is expected back at the icon background.
    EXPECT_EQ(Pixel(button->grab().toImage(), face), s.IconBackColor);
  }
}

// Tool-bar buttons on a transparent bar are not filled; an indeterminate
// one shows the hover colour without a frame; a disabled caption stands on
// the bar's colour, drawn through a bitmap.
TEST(FlatControls, TransparentBarsIndeterminateButtonsAndDisabledCaptions) {
  // The tool button comes from a bar whose transparent property is set. It is drawn by hand in
  // several states, with and without the indeterminate property, and as a disabled text-only
  // button.
  QWidget form;
  TFlatPainter painter(&form);
  painter.ColorDepth = 32;
  auto* bar = new QToolBar(&form);
  bar->setProperty("transparent", true);
  // qobject_cast yields null if the bar's widget for the action is not a QToolButton, and the
  // ASSERT then ends the test.
  auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(bar->addAction(QStringLiteral("T"))));
  ASSERT_NE(tool, nullptr);
  painter.SetActive(true);
  const TFlatScheme s = Scheme32();
  const auto render = [&](QStyle::State state, Qt::ToolButtonStyle buttonStyle = Qt::ToolButtonIconOnly) {
    QImage image(40, 24, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    QStyleOptionToolButton o;
    o.initFrom(tool);
    o.rect = image.rect();
    o.state = state;
    o.text = QStringLiteral("T");
    o.toolButtonStyle = buttonStyle;
    painter.Style()->drawComplexControl(QStyle::CC_ToolButton, &o, &p, tool);
    p.end();
    return image;
  };
  const QStyle::State on = QStyle::State_Enabled;
  // Idle on a transparent bar, the magenta fill survives, while hover still paints the selection
  // colour.
  EXPECT_EQ(Pixel(render(on), {2, 3}), RGB(255, 0, 255)) << "a transparent bar is not filled";
  EXPECT_EQ(Pixel(render(on | QStyle::State_MouseOver), {2, 3}), s.SelectColor) << "states still are";
  tool->setProperty("indeterminate", true);
  const QImage indeterminate = render(on);
  EXPECT_EQ(Pixel(indeterminate, {2, 3}), s.SelectColor);
  EXPECT_EQ(Pixel(indeterminate, {0, 12}), s.SelectColor) << "no frame";
  // The top row stays magenta, matching the one-row offset of the state fills checked in the
  // ToolBar test.
  EXPECT_EQ(Pixel(indeterminate, {2, 0}), RGB(255, 0, 255)) << "one pixel down, as every state fill";
  tool->setProperty("indeterminate", false);
  // The bar colour is read through the bar's background role, not QPalette::Window.
  const TColor barColor = FromQColor(bar->palette().color(bar->backgroundRole()));
  // At (1, 1) a disabled text-only button shows the bar colour lightened by 16, while the enabled
  // one leaves magenta.
  EXPECT_EQ(Pixel(render({}, Qt::ToolButtonTextOnly), {1, 1}), NewColor(barColor, 16)) << "disabled caption's bitmap";
  EXPECT_EQ(Pixel(render(on, Qt::ToolButtonTextOnly), {1, 1}), RGB(255, 0, 255)) << "an enabled caption has none";
}

}  // namespace
}  // namespace quillet::test
