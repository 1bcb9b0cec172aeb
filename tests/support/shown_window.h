#pragma once
// A window shown and made the active one, as the keys of a test reach it.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace quillet::test {

inline testing::AssertionResult ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return testing::AssertionFailure() << "the window is not active";
  return testing::AssertionSuccess();
}

}  // namespace quillet::test
