/*
 * Keeps the main window's place in the "Window" section of a settings file between runs.
 * RestoreWindowPlace takes the saved rectangle only when it is no smaller than the window's
 * minimum size hint or 100 by 100, no larger than 16384 on a side, and at least 100 by 100 of it
 * lies on some screen; otherwise it centres a default size on the primary screen. SaveWindowPlace
 * writes the rectangle that restoring reads.
 */
#include "app/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "commands/settings_file.h"

namespace quillet {

namespace {

constexpr const char* kFile = "Quillet.ini";
constexpr const char* kSection = "Window";
// What the window manager adds around the window: a title bar and borders.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
// The least of a saved place that must lie on a screen to be used again.
constexpr int kVisiblePart = 100;

QRect FirstPlace(const QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
  // The menus and both rows of tool bars ask for their whole width.
  const QSize wanted(std::max(window.sizeHint().width(), 1024), 900);
  // The size is capped to leave room for the frame. Example: a 1366x768 area and a hint of 800
  // give 1024x900 wanted, then min(1024, 1350) by min(900, 720), so 1024x720.
  const QSize size(std::min(wanted.width(), available.width() - kFrameWidth),
                   std::min(wanted.height(), available.height() - kFrameHeight));
  QRect place(QPoint(), size);
  place.moveCenter(available.center());
  return place;
}

bool OnSomeScreen(const QRect& place) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    // A screen counts only if the overlap is at least 100 in both directions, not merely touching.
    const QRect shown = screen->availableGeometry().intersected(place);
    if (shown.width() >= kVisiblePart && shown.height() >= kVisiblePart) return true;
  }
  return false;
}

}  // namespace

void RestoreWindowPlace(QWidget& window) {
  const TDVSettingsFile file(kFile);
  const QRect saved(file.ReadInteger(kSection, "Left", 0), file.ReadInteger(kSection, "Top", 0),
                    file.ReadInteger(kSection, "Width", 0), file.ReadInteger(kSection, "Height", 0));
  const QSize least = window.minimumSizeHint().expandedTo(QSize(kVisiblePart, kVisiblePart));
  // A missing entry reads as 0, which fails the size test and falls back to the first-run place.
  const bool usable = saved.width() >= least.width() && saved.height() >= least.height() && saved.width() <= 16384 &&
                      saved.height() <= 16384 && OnSomeScreen(saved);
  window.setGeometry(usable ? saved : FirstPlace(window));
  // Maximizing after setGeometry keeps the saved rectangle as the one to return to. Without a
  // usable rectangle the saved flag is ignored.
  if (usable && file.ReadBool(kSection, "Maximized", false))
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

bool SaveWindowPlace(const QWidget& window) {
  TDVSettingsFile file(kFile);
  const bool maximized = window.isMaximized();
  // When maximized, the unmaximized rectangle is stored, so the next restore does not start with a
  // screen-sized normal place.
  const QRect place = maximized ? window.normalGeometry() : window.geometry();
  // The && chain stops at the first failed write and leaves the later keys unwritten.
  return file.WriteInteger(kSection, "Left", place.x()) && file.WriteInteger(kSection, "Top", place.y()) &&
         file.WriteInteger(kSection, "Width", place.width()) && file.WriteInteger(kSection, "Height", place.height()) &&
         file.WriteBool(kSection, "Maximized", maximized);
}

}  // namespace quillet
