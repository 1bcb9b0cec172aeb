// The window tests start like the program: the project's fonts, dates in
// the Chinese way, the application on the X display that xvfb-run gives
// them (scripts/xvfb-test), the window layer and the Chinese interface.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>

#include "app/program_texts.h"
#include "editing/table/table_item.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/gfx/font_setup.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  quillet::InstallProjectFontConfig();
  quillet::PrepareChineseDates();
  QApplication app(argc, argv);
  quillet::InstallWindowLayer();
  const quillet::TProgramTexts texts;
  quillet::InstallRTFReader();
  quillet::RegisterTableItem();
  testing::InitGoogleTest(&argc, argv);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "the window tests need an X display (scripts/xvfb-test), not %s\n",
                 qPrintable(QGuiApplication::platformName()));
    return 1;
  }
  return RUN_ALL_TESTS();
}
