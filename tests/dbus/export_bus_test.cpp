// Calls over the bus while the user exports through the office suite, which
// takes seconds: each is answered at once, a read with its value and a
// change refused as busy, never left waiting for the suite. Without soffice
// the case is skipped, except under CI, where it fails.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "control_on_test_bus.h"
#include "platform/core/process.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

class ExportOnTheBusPeer : public test::ControlOnTestBus {
 protected:
  void SetUp() override {
    if (FindProgramOnPath("soffice").empty()) {
      if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice is not installed";
      GTEST_SKIP() << "soffice is not installed";
    }
    ASSERT_TRUE(tempDir_.isValid());
    test::ControlOnTestBus::SetUp();
  }

  QTemporaryDir tempDir_;
  TScriptedCommonDialogs dialogs_;
  TScopedCommonDialogs scoped_{dialogs_};
};

struct TCall {
  QStringList args;
  QProcess* process = nullptr;
  qint64 started = -1, answered = -1;
};

TEST_F(ExportOnTheBusPeer, CallsDuringAnExportAreAnsweredAtOnce) {
  const fs::path target = fs::path(tempDir_.path().toStdString()) / "out.docx";
  dialogs_.Answers = {test::File(target.string(), 1)};
  TCall calls[] = {{{"get", "TableName"}}, {{"StartTrace"}}};
  QElapsedTimer clock;
  clock.start();
  // Once the progress shows, quillet-bus calls; the test's timer runs in
  // the event loop the export keeps turning.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (calls[0].process) return;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<QProgressDialog*>(window) && window->isVisible()) {
        for (TCall& call : calls) {
          call.process = Start(call.args);
          call.started = clock.elapsed();
          QObject::connect(call.process, &QProcess::finished, [&call, &clock] { call.answered = clock.elapsed(); });
        }
        return;
      }
  });
  timer.start(20);
  MainFormOf(control_).MenuItem("FileExport")->trigger();
  const qint64 exported = clock.elapsed();
  timer.stop();
  EXPECT_TRUE(fs::exists(target));
  for (TCall& call : calls) {
    SCOPED_TRACE(call.args.join(' ').toStdString());
    ASSERT_NE(call.process, nullptr) << "the progress never showed";
    ASSERT_GE(call.answered, 0) << "not answered while the export ran";
    EXPECT_LT(call.answered, exported);
    EXPECT_LT(call.answered - call.started, 3000);
  }
  EXPECT_EQ(calls[0].process->exitCode(), 0) << calls[0].process->readAllStandardError().toStdString();
  const QString refused = QString::fromUtf8(calls[1].process->readAllStandardError());
  EXPECT_TRUE(refused.startsWith(u"afxQuillet.Error.Busy: ")) << refused.toStdString();
  // Once it is done, the change goes through.
  EXPECT_EQ(Run({"StartTrace"}).exitCode, 0);
}

}  // namespace
}  // namespace quillet
