#include "host/control/control_texts.h"

#include <QLocale>
#include <clocale>
#include <cstdlib>

#include "platform/ui/qt_texts.h"

namespace quillet {

namespace {

// Set by PrepareChineseDates for Qt alone: the C library need not have the
// Chinese locale installed, and without it would give up the user's own.
bool gDatesLent = false;

}  // namespace

void PrepareChineseDates() {
  // The user's explicit choice stands.
  if (std::getenv("LC_ALL") || std::getenv("LC_TIME")) return;
  gDatesLent = setenv("LC_TIME", "zh_CN.UTF-8", 1) == 0;
}

TControlTexts::TControlTexts() : texts_(std::make_unique<TChineseQtTexts>()) {
  if (gDatesLent) {
    // Qt keeps the system's formats from their first reading: read them
    // now, then the C library goes back to the user's locale.
    QLocale::system();
    unsetenv("LC_TIME");
    std::setlocale(LC_ALL, "");
    gDatesLent = false;
  }
  RegisterShownTexts();
}

TControlTexts::~TControlTexts() = default;

}  // namespace quillet
