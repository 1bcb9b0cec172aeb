#include "platform/ui/work_progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

#include "platform/core/abort.h"

namespace quillet {

TWorkProgress::TWorkProgress(QWidget* over, const std::string& title, const std::string& text, int total,
                             std::chrono::milliseconds showAfter)
    : focus_(QApplication::focusWidget()) {
  dialog_ = new QProgressDialog(over ? over->window() : nullptr);
  dialog_->setObjectName("WorkProgress");
  dialog_->setWindowTitle(QString::fromStdString(title));
  dialog_->setLabelText(QString::fromStdString(text));
  auto* cancel = new QPushButton(QStringLiteral("取消"));
  cancel->setObjectName("btnCancel");
  dialog_->setCancelButton(cancel);
  dialog_->setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
  // Up until the step ends, whatever its count says.
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setRange(0, total);
  // The dialog's own timer shows it once this has passed with the event
  // loop running in Pump.
  dialog_->setMinimumDuration(static_cast<int>(showAfter.count()));
  dialog_->setValue(0);
  // An hourglass set around the step would hide that 取消 can be clicked.
  QApplication::setOverrideCursor(Qt::BusyCursor);
}

TWorkProgress::~TWorkProgress() {
  QApplication::restoreOverrideCursor();
  delete dialog_.data();
  // Without a window manager to give the window its focus back, typed keys
  // would reach nothing until a click.
  if (focus_ && focus_->isVisible() && !QApplication::focusWidget()) focus_->setFocus();
}

void TWorkProgress::Pump() {
  QApplication::processEvents();
  if (!dialog_ || dialog_->wasCanceled()) throw EAbort();
}

void TWorkProgress::SetLabel(const std::string& text) {
  if (dialog_) dialog_->setLabelText(QString::fromStdString(text));
}

void TWorkProgress::SetDone(int done) {
  if (dialog_) dialog_->setValue(done);
  Pump();
}

bool TWorkProgress::Cancelled() const { return !dialog_ || dialog_->wasCanceled(); }

QProgressDialog* TWorkProgress::Dialog() const { return dialog_.data(); }

}  // namespace quillet
