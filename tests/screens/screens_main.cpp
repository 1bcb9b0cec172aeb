// The window tests start like the program: the control library's start-up
// around the application on the X display that xvfb-run gives them
// (scripts/xvfb-test).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>

#include "host/control/control_startup.h"
#include "tests/support/no_print_system.h"

int main(int argc, char** argv) {
  quillet::test::UseNoPrintSystem();
  quillet::PrepareControlLibrary();
  QApplication app(argc, argv);
  quillet::StartControlLibrary();
  testing::InitGoogleTest(&argc, argv);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "the window tests need an X display (scripts/xvfb-test), not %s\n",
                 qPrintable(QGuiApplication::platformName()));
    return 1;
  }
  return RUN_ALL_TESTS();
}
