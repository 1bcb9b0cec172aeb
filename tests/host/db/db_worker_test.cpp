// The worker's wait for a job outlasts the caller's event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "host/db/db_worker.h"

namespace quillet {
namespace {

// An application that quits ends every event loop at once, the worker's
// wait among them; the job still writes into the waiting frame, so the
// wait holds until the job is done.
TEST(DbWorker, AJobOutlastsAnApplicationThatQuitsDuringIt) {
  TDbWorker worker;
  std::atomic<bool> quitCalled = false;
  int written = 0;
  QTimer::singleShot(20, [&] {
    quitCalled = true;
    QCoreApplication::exit();
  });
  worker.Run([&] {
    while (!quitCalled) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    written = 42;
  });
  EXPECT_EQ(written, 42);
  // The quit was this test's alone: the application's next run starts
  // afresh and ends at once.
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
}

}  // namespace
}  // namespace quillet
