#pragma once
// A control in this process, published on the test bus and shown active
// with its editor's keys, driven by quillet-bus as a host drives it. The
// calls are answered here, so quillet-bus runs beside the event loop, not
// in its way; keys and clicks go to the control's window meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <functional>
#include <memory>

#include "app/dbus/afx_form_adaptor.h"
#include "bus_peer.h"
#include "editing/control/editor.h"
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/main_form.h"

namespace quillet::test {

// Keeps the event loop turning until `done` or ms have passed.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 20000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QTest::qWait(10);
  return done();
}

class ControlOnTestBus : public testing::Test {
 protected:
  void SetUp() override {
    address_ = TestBusAddress();
    QUILLET_REQUIRE_TEST_BUS(address_);
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, kConnection));
    ASSERT_TRUE(bus_->isConnected());
    object_ = std::make_unique<TAfxFormBusObject>(control_, *bus_);
    QString error;
    ASSERT_TRUE(object_->Publish(&error)) << error.toStdString();
    control_.Widget()->show();
    control_.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control_.Widget()));
    MainFormOf(control_).DVEditor().Widget()->setFocus();
  }
  void TearDown() override {
    object_.reset();
    if (bus_) QDBusConnection::disconnectFromBus(kConnection);
  }

  // quillet-bus on the test bus, run while the event loop answers it.
  QProcess* Start(const QStringList& args) {
    auto* process = new QProcess(&owner_);
    process->start(QUILLET_BUS_CLIENT, QStringList{"--address", address_} + args);
    return process;
  }
  RunResult Run(const QStringList& args) {
    QProcess* process = Start(args);
    RunResult result;
    if (!PumpUntil([&] { return process->state() == QProcess::NotRunning; })) return result;
    result.exitCode = process->exitCode();
    result.out = QString::fromUtf8(process->readAllStandardOutput());
    result.err = QString::fromUtf8(process->readAllStandardError());
    return result;
  }

  static constexpr const char* kConnection = "control-on-test-bus";
  QString address_;
  TafxForm control_;
  std::unique_ptr<QDBusConnection> bus_;
  std::unique_ptr<TAfxFormBusObject> object_;
  QObject owner_;
};

}  // namespace quillet::test
