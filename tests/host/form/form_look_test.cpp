// How the main form looks in its host: the tool bar's icons whole and at
// the screen's scale (each scale is a process of its own, since Qt takes
// the scale as the application starts), and the menus in a dark palette
// dark, their items' captions in one column.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QProcess>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/form/main_form.h"
#include "platform/gfx/fake_printer_device.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"

namespace quillet::test {
namespace {

constexpr char kShotVariable[] = "QUILLET_TOOLBAR_SHOT";

// The rectangle of the image's dark pixels (the icons' ink), in pixels.
QRect InkBounds(const QImage& image, const QRect& within) {
  QRect ink;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (qGray(image.pixel(x, y)) < 150) ink |= QRect(x, y, 1, 1);
  return ink;
}

// Run with the variable set, by the case below: the bold button as this
// process's screen shows it, saved at the screen's pixels.
TEST(FormLookAtScale, BoldButtonShot) {
  const char* shot = std::getenv(kShotVariable);
  if (!shot) GTEST_SKIP() << "run by FormLook.ToolBarIconsAreWholeAtEveryScale";
  TFakePrinterDevice printer;
  TMainForm form(nullptr, &printer);
  form.Widget()->resize(1000, 700);
  ASSERT_TRUE(ShowActive(form.Widget()));
  QWidget* bold = form.Control("FontBoldButton");
  ASSERT_NE(bold, nullptr);
  const QPixmap picture = bold->grab();
  ASSERT_TRUE(picture.toImage().save(QString::fromLocal8Bit(shot)));
}

// At each scale the B of the bold button is drawn whole inside its button,
// centred, and as many screen pixels large as the scale makes it.
TEST(FormLook, ToolBarIconsAreWholeAtEveryScale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::optional<QRect> unscaled;
  for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
    SCOPED_TRACE("QT_SCALE_FACTOR=" + std::to_string(scale));
    const QString path = dir.filePath(QStringLiteral("bold-%1.png").arg(scale));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child runs its one case whole, whatever shard this run is.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    env.insert(QString::fromLatin1(kShotVariable), path);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=FormLookAtScale.BoldButtonShot")});
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    const QImage button(path);
    ASSERT_FALSE(button.isNull());
    const QRect ink = InkBounds(button, button.rect());
    ASSERT_FALSE(ink.isEmpty());
    // Whole: a margin of clear pixels on every side.
    EXPECT_GE(ink.left(), 2);
    EXPECT_GE(ink.top(), 2);
    EXPECT_LE(ink.right(), button.width() - 3);
    EXPECT_LE(ink.bottom(), button.height() - 3);
    // Centred across the button, as at scale 1.
    EXPECT_NEAR(ink.center().x(), button.width() / 2.0, 2 * scale + 1);
    if (!unscaled) {
      unscaled = ink;
      continue;
    }
    // Drawn at the screen's pixels: as large as the scale makes the B.
    EXPECT_NEAR(ink.width(), unscaled->width() * scale, scale + 1);
    EXPECT_NEAR(ink.height(), unscaled->height() * scale, scale + 1);
  }
}

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  return dark;
}

// A host in the Fusion style with a dark palette, for the scope.
class TDarkHost {
 public:
  TDarkHost() : palette_(QApplication::palette()), style_(QApplication::style()->name()) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
  }
  ~TDarkHost() {
    QApplication::setPalette(palette_);
    QApplication::setStyle(QStyleFactory::create(style_));
  }

 private:
  QPalette palette_;
  QString style_;
};

// The left edge of the text on the row, past the icon strip: the first
// column at which the row has light ink.
int TextLeft(const QImage& image, int top, int bottom, int from) {
  for (int x = from; x < image.width(); ++x)
    for (int y = top; y <= bottom; ++y)
      if (qGray(image.pixel(x, y)) > 170) return x;
  return -1;
}

// In a dark host the popup and the menus are dark with light captions, and
// the captions of items with and without icons start in one column.
TEST(FormLook, MenusFollowADarkHostsPalette) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TScopedEnv config{"XDG_CONFIG_HOME", dir.path().toStdString()};
  const TDarkHost host;
  TFakePrinterDevice printer;
  TMainForm form(nullptr, &printer);
  form.Widget()->resize(1000, 700);
  ASSERT_TRUE(ShowActive(form.Widget()));
  for (QMenu* menu : {form.PopupMenu(), form.Menu("EditMenu"), form.Menu("TableMenu")}) {
    SCOPED_TRACE(menu->objectName().toStdString());
    menu->popup(form.Widget()->mapToGlobal(QPoint(200, 200)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shot = menu->grab().toImage();
    shot.save(dir.filePath(menu->objectName() + ".png"));
    std::vector<int> lefts;
    for (QAction* item : menu->actions()) {
      if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) continue;
      const QRect row = menu->actionGeometry(item);
      // The row's ground, away from its icon and text, is dark.
      EXPECT_LT(qGray(shot.pixel(row.right() - 4, row.center().y())), 80) << item->text().toStdString();
      const int left = TextLeft(shot, row.top() + 2, row.bottom() - 2, row.left() + 20);
      EXPECT_GT(left, 0) << item->text().toStdString() << ": no light caption";
      lefts.push_back(left);
    }
    ASSERT_FALSE(lefts.empty());
    // Captions start within a few pixels of each other (a glyph's own side
    // bearing), not an icon's width apart.
    const auto [low, high] = std::minmax_element(lefts.begin(), lefts.end());
    EXPECT_LE(*high - *low, 4);
    menu->hide();
  }
}

}  // namespace
}  // namespace quillet::test
