// Exporting through the main form's menu with the office suite's converter,
// which takes seconds: meanwhile the window keeps turning its event loop
// behind a progress dialog, the record refuses other operations, and 取消
// ends the suite and leaves no file; a host may delete the control
// meanwhile. Without soffice the cases are skipped, except under CI, where
// they fail.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/form_import_fixture.h"
#include "host/review/document_record.h"
#include "interchange/convert/libreoffice_backend.h"
#include "platform/core/process.h"
#include "support/scoped_env.h"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

// The progress dialog the form shows, once it is up.
QProgressDialog* ShownProgress() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QProgressDialog*>(window); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

class FormExportPeer : public ShownMainForm {
 protected:
  void SetUp() override {
    if (FindProgramOnPath("soffice").empty()) {
      if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice is not installed";
      GTEST_SKIP() << "soffice is not installed";
    }
    ASSERT_TRUE(tempDir.isValid());
    fs::create_directory(temp);
    ShownMainForm::SetUp();
    QTest::keyClicks(QApplication::focusWidget(), "exported text");
  }

  // 文件 → 导出 into `target` as .docx (the first entry), with `tick`
  // called every 20 ms of the event loop until the export returns.
  void Export(const fs::path& target, const std::function<void()>& tick) {
    dialogs.Answers = {File(target.string(), 1)};
    dialogs.Asked.clear();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(20);
    form->MenuItem("FileExport")->trigger();
  }
  TDVLibreOfficeBackend& Backend() {
    return static_cast<TDVLibreOfficeBackend&>(form->Interchange().DVOfficeCon().Backend());
  }

  QTemporaryDir tempDir;
  const fs::path folder{tempDir.path().toStdString()};
  // The conversion's own folders go here, to be seen removed.
  const fs::path temp = folder / "tmp";
  TScopedEnv tmpdir{"TMPDIR", temp.string()};
};

TEST_F(FormExportPeer, TheWindowWorksOnWhileTheSuiteConverts) {
  const fs::path target = folder / "out.docx";
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longestGap = 0;
  int ticksWithProgress = 0;
  bool busy = false;
  Export(target, [&] {
    longestGap = std::max(longestGap, clock.elapsed() - last);
    last = clock.elapsed();
    if (!ShownProgress()) return;
    ++ticksWithProgress;
    busy = form->Record().Busy();
  });
  EXPECT_EQ(dialogs.Asked.size(), 1u) << "nothing but the file is asked";
  // The suite takes seconds; the loop turned all along.
  EXPECT_GT(ticksWithProgress, 10);
  EXPECT_LT(longestGap, 1000);
  EXPECT_TRUE(busy) << "the record refuses other operations meanwhile";
  EXPECT_FALSE(form->Record().Busy());
  EXPECT_EQ(ShownProgress(), nullptr);
  std::ifstream made(target, std::ios::binary);
  char head[4] = {};
  made.read(head, 4);
  EXPECT_EQ(std::string(head, 4), std::string("PK\x03\x04", 4)) << "a .docx was written";
  EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(FormExportPeer, CancelEndsTheSuiteAndLeavesNoFile) {
  const fs::path target = folder / "out.docx";
  pid_t pid = 0;
  QString label, button;
  Export(target, [&] {
    QProgressDialog* progress = ShownProgress();
    if (!progress || pid != 0 || Backend().ProcessId() == 0) return;
    pid = Backend().ProcessId();
    EXPECT_EQ(QApplication::activeModalWidget(), progress) << "the form takes no input meanwhile";
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    button = cancel->text();
    label = progress->labelText();
    cancel->click();
  });
  ASSERT_GT(pid, 0) << "the progress never showed while the suite ran";
  EXPECT_EQ(button, QStringLiteral("取消"));
  EXPECT_TRUE(label.contains(QString::fromStdString(target.string()))) << label.toStdString();
  EXPECT_EQ(dialogs.Asked.size(), 1u) << "a cancel is no failure to report";
  // Neither the suite nor a helper it started is left.
  bool gone = false;
  for (int i = 0; i < 250 && !gone; ++i, ::usleep(20000)) gone = ::kill(-pid, 0) != 0 && errno == ESRCH;
  EXPECT_TRUE(gone);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_empty(temp));
  EXPECT_FALSE(form->Record().Busy());
  EXPECT_EQ(Text(), "exported text");
}

// The host deletes a control whose window holds the progress: the export
// ends as if cancelled, and the form, whose command was still running, goes
// once the command has returned.
TEST(ControlExportPeer, AControlDeletedWhileItsExportRunsGoesOnceTheExportHasReturned) {
  if (FindProgramOnPath("soffice").empty()) {
    if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice is not installed";
    GTEST_SKIP() << "soffice is not installed";
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const fs::path target = fs::path(dir.path().toStdString()) / "out.docx";
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped{dialogs};
  dialogs.Answers = {File(target.string(), 1)};
  auto* control = new TafxForm;
  control->Widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(control->Widget()));
  TMainForm& form = MainFormOf(*control);
  const QPointer<QWidget> formWidget = form.Widget();
  bool deleted = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (deleted || !ShownProgress()) return;
    delete control;
    deleted = true;
  });
  timer.start(20);
  form.MenuItem("FileExport")->trigger();
  timer.stop();
  ASSERT_TRUE(deleted) << "the progress never showed";
  EXPECT_EQ(ShownProgress(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return formWidget.isNull(); }, 5000)) << "the form was kept";
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace quillet::test
