// The control's OnKeyPress on the bus: a control in this process, published
// on the test bus, its KeyPreview set by quillet-bus, and a key typed into
// its editor heard by quillet-bus wait-signal. The calls are answered here,
// so quillet-bus runs beside the event loop, not in its way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <functional>

#include "app/dbus/afx_form_adaptor.h"
#include "bus_peer.h"
#include "editing/control/editor.h"
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/main_form.h"

namespace quillet {
namespace {

// Keeps the event loop turning until `done` or ms have passed.
bool PumpUntil(const std::function<bool()>& done, int ms = 20000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QTest::qWait(10);
  return done();
}

class KeyPreviewOnTheBus : public testing::Test {
 protected:
  void SetUp() override {
    address_ = test::TestBusAddress();
    QUILLET_REQUIRE_TEST_BUS(address_);
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, "key-preview"));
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
    if (bus_) QDBusConnection::disconnectFromBus("key-preview");
  }

  // quillet-bus on the test bus, run while the event loop answers it.
  QProcess* Start(const QStringList& args) {
    auto* process = new QProcess(&owner_);
    process->start(QUILLET_BUS_CLIENT, QStringList{"--address", address_} + args);
    return process;
  }
  int Run(const QStringList& args) {
    QProcess* process = Start(args);
    if (!PumpUntil([&] { return process->state() == QProcess::NotRunning; })) return -1;
    return process->exitCode();
  }

  // Waits for OnKeyPress while `key` is typed into the editor: the key
  // goes once the wait has made its call (SetBorderSize), so it listens.
  QProcess* TypeWhileWaiting(char key, const char* timeout) {
    const int height = control_.Height() + 1;
    QProcess* wait = Start({"wait-signal", "OnKeyPress", "--timeout", timeout, "SetBorderSize",
                            QString::number(height), "600"});
    EXPECT_TRUE(PumpUntil([&] { return control_.Height() == height; })) << "the wait made no call";
    QTest::keyClick(QApplication::focusWidget(), key);
    PumpUntil([&] { return wait->state() == QProcess::NotRunning; });
    return wait;
  }

  QString address_;
  TafxForm control_;
  std::unique_ptr<QDBusConnection> bus_;
  std::unique_ptr<TAfxFormBusObject> object_;
  QObject owner_;
};

TEST_F(KeyPreviewOnTheBus, AKeyTypedIntoTheEditorReachesWaitSignalWithKeyPreviewAlone) {
  QProcess* unheard = TypeWhileWaiting('p', "1");
  EXPECT_EQ(unheard->exitCode(), 1) << "without KeyPreview the editor's keys are its own";
  EXPECT_TRUE(unheard->readAllStandardError().startsWith("No signal OnKeyPress"));

  ASSERT_EQ(Run({"set", "KeyPreview", "true"}), 0);
  EXPECT_TRUE(control_.KeyPreview());
  QProcess* heard = TypeWhileWaiting('q', "20");
  EXPECT_EQ(heard->exitCode(), 0) << heard->readAllStandardError().toStdString();
  EXPECT_EQ(heard->readAllStandardOutput(), QByteArray::number('q') + "\n");
  EXPECT_EQ(control_.ExportToText().trimmed(), "pq") << "the key goes on to the editor";
}

}  // namespace
}  // namespace quillet
