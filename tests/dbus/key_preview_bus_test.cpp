// The control's OnKeyPress on the bus: its KeyPreview set by quillet-bus,
// and a key typed into its editor heard by quillet-bus wait-signal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>

#include "control_on_test_bus.h"

namespace quillet {
namespace {

using test::PumpUntil;

class KeyPreviewOnTheBus : public test::ControlOnTestBus {
 protected:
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
};

TEST_F(KeyPreviewOnTheBus, AKeyTypedIntoTheEditorReachesWaitSignalWithKeyPreviewAlone) {
  QProcess* unheard = TypeWhileWaiting('p', "1");
  EXPECT_EQ(unheard->exitCode(), 1) << "without KeyPreview the editor's keys are its own";
  EXPECT_TRUE(unheard->readAllStandardError().startsWith("No signal OnKeyPress"));

  ASSERT_EQ(Run({"set", "KeyPreview", "true"}).exitCode, 0);
  EXPECT_TRUE(control_.KeyPreview());
  QProcess* heard = TypeWhileWaiting('q', "20");
  EXPECT_EQ(heard->exitCode(), 0) << heard->readAllStandardError().toStdString();
  EXPECT_EQ(heard->readAllStandardOutput(), QByteArray::number('q') + "\n");
  EXPECT_EQ(control_.ExportToText().trimmed(), "pq") << "the key goes on to the editor";
}

}  // namespace
}  // namespace quillet
