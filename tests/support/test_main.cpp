// Every test program starts like the product does: the project's font
// configuration, a Qt application object for the graphics and window layers,
// and the window layer's services.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/gfx/font_setup.h"
#include "platform/ui/application.h"
#include "tests/support/no_print_system.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUILLET_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLET_TEST_SANITIZED 1
#endif
#endif

#ifdef QUILLET_TEST_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Many cases share a process and the output keeps only failures, so a case
// that brings the process down is named here: the sanitizers call back before
// they end it (ASAN_OPTIONS handle_abort=1 routes aborts there too).
std::string currentCase;

class CurrentCaseListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    currentCase = std::string(info.test_suite_name()) + "." + info.name();
  }
  void OnTestEnd(const testing::TestInfo&) override { currentCase.clear(); }
};

#ifdef QUILLET_TEST_SANITIZED
void NameTheCaseThatDied() {
  if (!currentCase.empty()) std::fprintf(stderr, "\n[  DIED    ] %s\n", currentCase.c_str());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  quillet::test::UseNoPrintSystem();
  quillet::InstallProjectFontConfig();
  QApplication app(argc, argv);
  quillet::InstallWindowLayer();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new CurrentCaseListener);
#ifdef QUILLET_TEST_SANITIZED
  __sanitizer_set_death_callback(NameTheCaseThatDied);
#endif
  return RUN_ALL_TESTS();
}
