#pragma once
// The window of a step that takes seconds (a conversion by another program,
// a print job of many pages): a progress dialog with 取消, modal over the
// window that started the step, so the user can neither type into a
// document that is being written out nor start a second step meanwhile.
// The step calls Pump() often: the event loop runs there (windows repaint,
// timers fire, calls over the bus are answered), and once the user has
// cancelled, Pump() raises EAbort, which the step lets pass so that what it
// made is undone on the way out.
//
//   TWorkProgress progress(window, "导出文档", "正在导出文档……");
//   backend.OnWaiting = [&] { progress.Pump(); };
#include <QPointer>
#include <QProgressDialog>
#include <chrono>
#include <string>

class QWidget;

namespace quillet {

class TWorkProgress {
 public:
  // `over` the window the dialog is modal to (none: the application).
  // With `total` 0 the dialog shows a busy bar; otherwise SetDone counts
  // up to it. The dialog appears once the step has run for `showAfter`
  // (a step that ends sooner shows nothing).
  TWorkProgress(QWidget* over, const std::string& title, const std::string& text, int total = 0,
                std::chrono::milliseconds showAfter = std::chrono::milliseconds(0));
  ~TWorkProgress();
  TWorkProgress(const TWorkProgress&) = delete;
  TWorkProgress& operator=(const TWorkProgress&) = delete;

  // Lets the event loop run; raises EAbort once the user cancelled, or once
  // the window the step was started from is gone (and the dialog with it).
  void Pump();
  void SetLabel(const std::string& text);
  // How much of `total` is done; then as Pump.
  void SetDone(int done);
  bool Cancelled() const;
  QProgressDialog* Dialog() const;

 private:
  // Goes with the window it is modal to, should that be deleted meanwhile.
  QPointer<QProgressDialog> dialog_;
  // Where the keys went before the dialog took them, given back after it.
  QPointer<QWidget> focus_;
};

}  // namespace quillet
