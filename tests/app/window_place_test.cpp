// The window's size and place between runs: saved on leaving, found again
// on the next start; a place no screen shows any more, or a settings file
// the user spoiled, gives the first start's place, on the screen.
#include "app/window_place.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "commands/settings_file.h"
#include "support/scoped_env.h"

namespace quillet {
namespace {

class WindowPlace : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home.isValid()); }
  QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
  void Write(const char* text) {
    QFile file(home.filePath("afxQuillet/Quillet.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QTemporaryDir home;
  test::TScopedEnv config{"XDG_CONFIG_HOME", home.path().toStdString()};
};

TEST_F(WindowPlace, ComesBackWhereTheUserLeftIt) {
  QWidget first;
  RestoreWindowPlace(first);
  EXPECT_TRUE(Screen().contains(first.geometry())) << "a first start fits the screen";
  const QRect left(Screen().topLeft() + QPoint(30, 40), QSize(420, 300));
  first.setGeometry(left);
  ASSERT_TRUE(SaveWindowPlace(first));

  QWidget again;
  RestoreWindowPlace(again);
  EXPECT_EQ(again.geometry(), left);
  EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);

  TDVSettingsFile file("Quillet.ini");
  file.WriteBool("Window", "Maximized", true);
  QWidget maximized;
  RestoreWindowPlace(maximized);
  EXPECT_TRUE(maximized.windowState() & Qt::WindowMaximized);
}

TEST_F(WindowPlace, APlaceNoScreenShowsOrASpoiledFileGivesTheFirstPlace) {
  QWidget reference;
  RestoreWindowPlace(reference);
  const QRect firstPlace = reference.geometry();
  ASSERT_TRUE(QDir().mkpath(home.filePath("afxQuillet")));
  for (const char* text : {"[Window]\nLeft=20000\nTop=20000\nWidth=400\nHeight=300\n",
                           "[Window]\nLeft=0\nTop=0\nWidth=-5\nHeight=300\n",
                           "[Window]\nLeft=x\nTop=0\nWidth=99999999999\nHeight=abc\n"}) {
    SCOPED_TRACE(text);
    Write(text);
    QWidget window;
    RestoreWindowPlace(window);
    EXPECT_EQ(window.geometry(), firstPlace);
  }
}

}  // namespace
}  // namespace quillet
