/*
 * Opens windows through a user action and checks them. WithNewWindow records the visible top-level
 * widgets, then polls every 20 ms while open runs, possibly inside a modal loop. The first new
 * exposed window is handed to look and then closed. LookAt runs Check on the window and on every
 * other visible page of its tab widgets, gathering findings into one TLook.
 */
#include "window_walk.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <set>

#include "screen_checks.h"
#include "support/access_keys.h"

namespace quillet::test {

namespace {

// Menus, tool tips, hidden windows and windows not yet exposed by the window system are passed
// over.
QWidget* NewWindow(const std::set<QWidget*>& before) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (before.contains(top) || !top->isVisible() || qobject_cast<QMenu*>(top)) continue;
    if (top->windowType() == Qt::ToolTip) continue;
    if (top->windowHandle() && top->windowHandle()->isExposed()) return top;
  }
  return nullptr;
}

// A dialog is rejected, as Escape would do, so a caller blocked in its exec goes on.
void Close(QWidget& window) {
  if (auto* dialog = qobject_cast<QDialog*>(&window))
    dialog->reject();
  else
    window.close();
}

void Check(QWidget& window, const std::string& name, TLook& look) {
  // Waits 50 ms first for late layouts and paints.
  QTest::qWait(50);  // late layouts and paints
  for (std::string& text : ForeignTexts(ShownTexts(window))) look.foreign.push_back(name + ": " + text);
  for (std::string& text : CutTexts(window)) look.cut.push_back(name + ": " + text);
  for (std::string& text : WindowAccessKeyFaults(window)) look.keys.push_back(name + ": " + text);
  for (std::string& field : UnreachableFields(window)) look.keys.push_back(name + ": not reached by Tab: " + field);
  SaveShot(window.grab().toImage(), name);
}

}  // namespace

// The poll timer fires in whatever event loop runs, including a modal dialog's inside open.
// Polling stops after 5 s, and the 6 s wait covers an open that returns at once.
bool WithNewWindow(const std::function<void()>& open, const std::function<void(QWidget&)>& look) {
  const QList<QWidget*> tops = QApplication::topLevelWidgets();
  std::set<QWidget*> before;
  for (QWidget* top : tops)
    if (top->isVisible()) before.insert(top);
  bool looked = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = NewWindow(before);
    if (!window) return;
    poll.stop();
    looked = true;
    look(*window);
    Close(*window);
  });
  poll.start();
  QTimer::singleShot(5000, &poll, &QTimer::stop);
  open();
  (void)QTest::qWaitFor([&] { return looked || !poll.isActive(); }, 6000);
  return looked;
}

TLook LookAt(QWidget& window, const std::string& name) {
  TLook look;
  Check(window, name, look);
  // Pages are numbered across all tab widgets: two widgets of 3 tabs each give name-1 to name-4.
  int page = 0;
  for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
    if (!pages->isVisibleTo(&window)) continue;
    const int current = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
      if (i == current || !pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      Check(window, name + "-" + std::to_string(++page), look);
    }
    // The tab that was current is restored once its other pages have been checked.
    pages->setCurrentIndex(current);
  }
  return look;
}

}  // namespace quillet::test
