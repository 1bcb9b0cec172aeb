#include "app/program_texts.h"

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

TProgramTexts::TProgramTexts() : texts_(std::make_unique<TChineseQtTexts>()) {
  if (gDatesLent) {
    // Qt has read it by now: the C library goes back to the user's locale.
    unsetenv("LC_TIME");
    std::setlocale(LC_ALL, "");
    gDatesLent = false;
  }
  RegisterShownTexts();
}

TProgramTexts::~TProgramTexts() = default;

}  // namespace quillet
