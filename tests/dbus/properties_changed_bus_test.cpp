// The control's properties on the bus stay true in a proxy that caches them:
// each change, by a bus call, by a host in process or by the user in the
// window, goes out as PropertiesChanged with the new value, as gdbus
// monitor sees it.
#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>
#include <QStandardPaths>

#include "control_on_test_bus.h"

namespace quillet {
namespace {

using test::PumpUntil;

class PropertiesOnTheBus : public test::ControlOnTestBus {
 protected:
  // Turns the event loop (the control answers in this process) until the
  // monitor has printed `text`.
  bool Seen(test::BusMonitor& monitor, const QString& text) {
    return PumpUntil(
        [&] {
          monitor.seen += QString::fromUtf8(monitor.process.readAllStandardOutput());
          return monitor.seen.contains(text);
        },
        10000);
  }
};

TEST_F(PropertiesOnTheBus, ChangesByCallsHostsAndTheUserAreToldWithTheirValues) {
  QUILLET_REQUIRE_TOOL(gdbus, "gdbus");
  test::BusMonitor monitor;
  ASSERT_TRUE(monitor.Start(gdbus, address_)) << monitor.seen.toStdString();
  // Each change is told in a PropertiesChanged of the interface (with
  // whatever else changed meanwhile), its new value in it.
  ASSERT_EQ(Run({"get", "UserName"}).exitCode, 0);
  EXPECT_TRUE(Seen(monitor, QStringLiteral("org.freedesktop.DBus.Properties.PropertiesChanged ('afxQuillet.Editor', {")))
      << "the window shown and activated since the object was made: " << monitor.seen.toStdString();
  ASSERT_EQ(Run({"set", "UserName", QStringLiteral("王五")}).exitCode, 0);
  EXPECT_TRUE(Seen(monitor, QStringLiteral("'UserName': <'王五'>"))) << monitor.seen.toStdString();
  // A method changes a property of its own accord.
  ASSERT_EQ(Run({"StartTrace"}).exitCode, 0);
  EXPECT_TRUE(Seen(monitor, QStringLiteral("'IsStartTrace': <true>"))) << monitor.seen.toStdString();
  // The user stops tracking from the window's menu, and the host in process
  // names another reviewer.
  MainFormOf(control_).MenuItem("StopTrace")->trigger();
  EXPECT_TRUE(Seen(monitor, QStringLiteral("'IsStartTrace': <false>"))) << monitor.seen.toStdString();
  control_.SetUserName(QStringLiteral("赵六4"));
  EXPECT_TRUE(Seen(monitor, QStringLiteral("'UserName': <'赵六4'>"))) << monitor.seen.toStdString();
  // Annotation mode, from the menu, makes the editor read-only.
  MainFormOf(control_).MenuItem("BeginComment")->trigger();
  EXPECT_TRUE(Seen(monitor, QStringLiteral("'ReadOnly': <true>"))) << monitor.seen.toStdString();
  // A refused value changes nothing and tells nothing.
  monitor.seen.clear();
  EXPECT_EQ(Run({"set", "AxBorderStyle", "9"}).exitCode, 1);
  ASSERT_EQ(Run({"set", "Caption", "done"}).exitCode, 0);
  EXPECT_TRUE(Seen(monitor, QStringLiteral("'Caption': <'done'>"))) << monitor.seen.toStdString();
  EXPECT_FALSE(monitor.seen.contains(QStringLiteral("AxBorderStyle"))) << monitor.seen.toStdString();
}

}  // namespace
}  // namespace quillet
