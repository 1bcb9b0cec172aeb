#pragma once
// The program window's size and place between runs, kept in "Quillet.ini"
// of the settings folder. A first run opens the window large enough for
// the tool bars to show whole, centred on the screen.
class QWidget;

namespace quillet {

// Before the window is first shown: the place it had when it was last
// saved, as long as it still lies on a screen; else the first run's.
void RestoreWindowPlace(QWidget& window);
// The window's place now (its normal place when maximized); false when the
// file could not be written.
bool SaveWindowPlace(const QWidget& window);

}  // namespace quillet
