/*
 * Connects the platform's control class to Qt. Each control owns either a plain client widget or a
 * scroll area whose viewport is the client, and those widgets hand their events to TControlBridge.
 * The bridge converts positions, buttons, keys, modifiers, input-method and tablet data into the
 * platform's terms and calls the control's virtual handlers inside an exception guard. The widgets
 * hold a raw pointer back to the control, which the destructor clears before deleting them, so
 * late events reach nobody. A static list of live controls lets application-wide filters pass
 * tablet proximity and input-language changes to controls, and scroll bar actions become scroll
 * codes after which the bar is reset to the position the control recorded. The rest of
 * TCustomControl maps geometry, focus, capture, timers, scroll info and IME queries onto the
 * widgets, and free functions report the cursor, the modifiers and the input locale's code page.
 */
#include "platform/ui/control.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QImage>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTimerEvent>
#include <QVariant>
#include <QWheelEvent>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/code_page.h"
#include "platform/gfx/qt_canvas.h"
#include "platform/ui/cursor_table.h"
#include "platform/ui/key_map.h"

namespace quillet {

namespace {

// The Tag of a child window lives on its widget, so that every child of a
// client area carries one, whoever made it.
constexpr char kTagProperty[] = "quilletTag";

// A null widget, or one whose tag was never set, reads as 0, because an absent property converts
// to 0.
int32_t WidgetTag(const QWidget* w) { return w ? w->property(kTagProperty).toInt() : 0; }
// The tag is stored as a dynamic property on the widget itself, so a child control's Tag and the
// TChildWindow made from its widget read the same value; a null widget is ignored.
void SetWidgetTag(QWidget* w, int32_t value) {
  if (w) w->setProperty(kTagProperty, value);
}

// Reasons with no counterpart here, such as the OtherFocusReason that SetFocus uses, become
// frOther.
TFocusReason FocusReasonOf(Qt::FocusReason r) {
  switch (r) {
    case Qt::MouseFocusReason: return frMouse;
    case Qt::TabFocusReason: return frTab;
    case Qt::BacktabFocusReason: return frBacktab;
    case Qt::ActiveWindowFocusReason: return frActiveWindow;
    case Qt::PopupFocusReason: return frPopup;
    case Qt::ShortcutFocusReason: return frShortcut;
    case Qt::MenuBarFocusReason: return frMenuBar;
    default: return frOther;
  }
}

// Any other button (back, forward and the like) gives false, and the callers then drop the event
// without touching the pressed set or calling the control.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
  }
}

// Floors rather than truncates, so a position of -0.5 becomes -1 instead of 0 and a point just
// left of or above the client stays outside it.
TPoint PointOf(const QPointF& p) {
  return {static_cast<int32_t>(std::floor(p.x())), static_cast<int32_t>(std::floor(p.y()))};
}

// Every control alive, for the tablet's proximity, which no window receives.
std::vector<TCustomControl*>& LiveControls() {
  // Raw pointers with no ownership: the constructor adds each control and the destructor removes
  // it, so the list holds only live controls.
  static std::vector<TCustomControl*> controls;
  return controls;
}

// Proximity packets keep the default X and Y because the position of such an event is not used.
// With no pointing device, the device fields keep their defaults, and any pointer type other than
// eraser or cursor counts as a pen.
TTabletPacket TabletPacketOf(const QTabletEvent& e, TTabletEventKind kind) {
  TTabletPacket p;
  p.Kind = kind;
  if (kind != tekProximityIn && kind != tekProximityOut) {
    const TPoint at = PointOf(e.position());
    p.X = at.X;
    p.Y = at.Y;
  }
  // A driver's pressure is outside data: keep it within 0..1.
  const double pressure = e.pressure();
  // A NaN or infinite pressure becomes 0, and 1.7 becomes 1.0.
  p.Pressure = std::isfinite(pressure) ? std::clamp(pressure, 0.0, 1.0) : 0.0;
  if (const QPointingDevice* device = e.pointingDevice()) {
    switch (device->pointerType()) {
      case QPointingDevice::PointerType::Eraser: p.Pointer = tpEraser; break;
      case QPointingDevice::PointerType::Cursor: p.Pointer = tpCursor; break;
      default: p.Pointer = tpPen; break;
    }
    p.DeviceId = device->systemId();
    p.DeviceName = device->name().toStdString();
  }
  return p;
}

}  // namespace

// The control's side of its widgets: every Qt event that reaches a control
// passes here, is turned into the platform's terms and runs under a guard.
class TControlBridge {
 public:
  // A null control does nothing. Exceptions thrown by the handler are caught here and passed to
  // HandleException, so none unwinds out of the Qt event handler that called it.
  template <class F>
  static void Guard(TCustomControl* c, F&& f) {
    if (!c) return;
    try {
      f(*c);
    } catch (const std::exception& e) {
      c->HandleException(e.what());
    } catch (...) {
      c->HandleException("Unknown exception");
    }
  }

  // A posted call runs under the same guard as an event, so its exceptions are logged the same
  // way.
  static void Posted(TCustomControl* c, const std::function<void()>& call) {
    Guard(c, [&](TCustomControl&) { call(); });
  }

  // The painter is clipped to the region Qt marked for repainting, so drawing outside that region
  // leaves the screen untouched. The painter and the canvas live only for this one event.
  static void Paint(TCustomControl* c, QWidget* client, QPaintEvent* e) {
    if (!c) return;
    QPainter painter(client);
    painter.setClipRegion(e->region());
    TQtCanvas canvas(painter);
    Guard(c, [&](TCustomControl& cc) { cc.Paint(canvas); });
  }

  static void MousePress(TCustomControl* c, QMouseEvent* e, bool doubleClick);
  // The position is converted before the guard; the buttons come from the event and are held
  // during the move.
  static void MouseMove(TCustomControl* c, QMouseEvent* e) {
    const TPoint p = PointOf(e->position());
    Guard(c, [&](TCustomControl& cc) { cc.MouseMove(ShiftStateOf(e->modifiers(), e->buttons()), p.X, p.Y); });
  }
  static void MouseRelease(TCustomControl* c, QMouseEvent* e);
  static void Wheel(TCustomControl* c, QWheelEvent* e);
  static void Leave(TCustomControl* c) {
    Guard(c, [](TCustomControl& cc) { cc.MouseLeave(); });
  }
  static void Resize(TCustomControl* c) {
    Guard(c, [](TCustomControl& cc) { cc.Resize(); });
  }
  // Finds the control's own timer id by scanning timers_ for Qt's id, so a timer already removed
  // from the map is ignored. The id is copied, and the loop returns at once, because WMTimer may
  // call KillTimer or SetTimer and erase the map entry that the loop refers to.
  static void Timer(TCustomControl* c, QTimerEvent* e) {
    if (!c) return;
    for (const auto& [id, qtId] : c->timers_)
      if (qtId == e->timerId()) {
        const uint32_t ours = id;
        Guard(c, [&](TCustomControl& cc) { cc.WMTimer(ours); });
        return;
      }
  }

  // Tab and Shift+Tab reach a control that wants them; true when handled.
  static bool TabKey(TCustomControl* c, QKeyEvent* e);
  static void KeyPress(TCustomControl* c, QKeyEvent* e);
  // Key events carry no button state, so the shift state takes the mouse buttons the application
  // currently sees.
  static void KeyRelease(TCustomControl* c, QKeyEvent* e) {
    TKey key = VirtualKeyOf(*e);
    const TShiftState shift = ShiftStateOf(e->modifiers(), QGuiApplication::mouseButtons());
    Guard(c, [&](TCustomControl& cc) { cc.KeyUp(key, shift); });
  }
  // Skipped while SetFocusSilent is running, so the control is not told of a focus it took
  // quietly; losing focus is always reported.
  static void FocusIn(TCustomControl* c, QFocusEvent* e) {
    if (c && c->silentFocus_) return;
    Guard(c, [&](TCustomControl& cc) { cc.WMSetFocus(FocusReasonOf(e->reason())); });
  }
  static void FocusOut(TCustomControl* c, QFocusEvent* e) {
    Guard(c, [&](TCustomControl& cc) { cc.WMKillFocus(FocusReasonOf(e->reason())); });
  }
  static void InputMethod(TCustomControl* c, QInputMethodEvent* e);
  // Passes the charset of the current input locale, worked out by InputLocaleCharset.
  static void InputLanguage(TCustomControl* c) {
    Guard(c, [](TCustomControl& cc) { cc.WMInputLangChange(InputLocaleCharset()); });
  }
  static void Tablet(TCustomControl* c, const TTabletPacket& packet);
  // Any tablet event other than a press or a release is counted as a move.
  static void TabletPacket(TCustomControl* c, QTabletEvent* e) {
    TTabletEventKind kind;
    switch (e->type()) {
      case QEvent::TabletPress: kind = tekPress; break;
      case QEvent::TabletRelease: kind = tekRelease; break;
      default: kind = tekMove; break;
    }
    Tablet(c, TabletPacketOf(*e, kind));
    // Watched, not taken: the toolkit makes the mouse events of it, which
    // the controls draw and select with.
    e->ignore();
  }
  static QVariant InputMethodQuery(TCustomControl* c, QWidget* w, Qt::InputMethodQuery query);
  static void ScrollAction(TCustomControl* c, TScrollBarKind kind, int action);
  static void ScrollReleased(TCustomControl* c, TScrollBarKind kind);
};

namespace {

// The client area: the whole widget of a plain control, the viewport of a
// scrolling one. A plain control's client also takes keys and focus.
class TClientWidget final : public QWidget {
 public:
  // Mouse tracking makes moves with no button held reach MouseMove, not only drags.
  TClientWidget(TCustomControl* control, bool takesKeys) : control_(control), takesKeys_(takesKeys) {
    setMouseTracking(true);
    // Opaque, so that scrolling copies pixels instead of repainting all.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
  }
  // After this call, every forwarded event meets a null control, and each bridge method returns
  // without calling anything.
  void Detach() { control_ = nullptr; }
  TCustomControl* Control() const { return control_; }

 protected:
  // QWidget::event consumes Tab and Backtab for focus navigation before keyPressEvent would see
  // them. Catching them here lets a control that asks for tabs receive them as ordinary keys.
  bool event(QEvent* e) override {
    if (takesKeys_ && e->type() == QEvent::KeyPress &&
        TControlBridge::TabKey(control_, static_cast<QKeyEvent*>(e)))
      return true;
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent* e) override { TControlBridge::Paint(control_, this, e); }
  void mousePressEvent(QMouseEvent* e) override { TControlBridge::MousePress(control_, e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { TControlBridge::MousePress(control_, e, true); }
  void mouseMoveEvent(QMouseEvent* e) override { TControlBridge::MouseMove(control_, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { TControlBridge::MouseRelease(control_, e); }
  void wheelEvent(QWheelEvent* e) override { TControlBridge::Wheel(control_, e); }
  void leaveEvent(QEvent*) override { TControlBridge::Leave(control_); }
  void resizeEvent(QResizeEvent*) override { TControlBridge::Resize(control_); }
  void timerEvent(QTimerEvent* e) override { TControlBridge::Timer(control_, e); }
  // Only a plain control's client handles keys; a scrolling control's viewport leaves them to the
  // base class and the area takes them.
  void keyPressEvent(QKeyEvent* e) override {
    if (takesKeys_) TControlBridge::KeyPress(control_, e);
    else QWidget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (takesKeys_) TControlBridge::KeyRelease(control_, e);
    else QWidget::keyReleaseEvent(e);
  }
  // A viewport of a scrolling control never reports focus itself; the area does.
  void focusInEvent(QFocusEvent* e) override {
    if (takesKeys_) TControlBridge::FocusIn(control_, e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    if (takesKeys_) TControlBridge::FocusOut(control_, e);
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    if (takesKeys_) TControlBridge::InputMethod(control_, e);
  }
  void tabletEvent(QTabletEvent* e) override { TControlBridge::TabletPacket(control_, e); }
  // The const_cast only lets the bridge read the widget's attribute and map coordinates to it.
  QVariant inputMethodQuery(Qt::InputMethodQuery q) const override {
    if (takesKeys_ && control_)
      return TControlBridge::InputMethodQuery(control_, const_cast<TClientWidget*>(this), q);
    return QWidget::inputMethodQuery(q);
  }

 private:
  TCustomControl* control_;
  bool takesKeys_;
};

// A scrolling control's widget. The viewport (a TClientWidget) handles its
// own events; the area takes keys and focus, and leaves the scrolling to the
// control (the bars' actions become scroll codes).
class TScrollAreaWidget final : public QAbstractScrollArea {
 public:
  // Holds the same kind of raw back pointer as the client, cleared by Detach in the control's
  // destructor.
  explicit TScrollAreaWidget(TCustomControl* control) : control_(control) {}
  void Detach() { control_ = nullptr; }
  TCustomControl* Control() const { return control_; }

 protected:
  // Tab and Backtab are caught here for the same reason as in TClientWidget::event, since the area
  // is the widget that takes keys.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress && TControlBridge::TabKey(control_, static_cast<QKeyEvent*>(e)))
      return true;
    return QAbstractScrollArea::event(e);
  }
  // Returning false leaves the viewport's events unfiltered by the area, so the TClientWidget
  // handlers receive them.
  bool viewportEvent(QEvent*) override { return false; }
  // Empty so that Qt never shifts the viewport on its own; the control moves its contents through
  // ScrollWindow.
  void scrollContentsBy(int, int) override {}
  // The base class would pass the wheel to a scroll bar and move it by its own steps. Ignoring it
  // lets the event go on to the parent instead.
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
  void keyPressEvent(QKeyEvent* e) override { TControlBridge::KeyPress(control_, e); }
  void keyReleaseEvent(QKeyEvent* e) override { TControlBridge::KeyRelease(control_, e); }
  void focusInEvent(QFocusEvent* e) override { TControlBridge::FocusIn(control_, e); }
  void focusOutEvent(QFocusEvent* e) override { TControlBridge::FocusOut(control_, e); }
  void inputMethodEvent(QInputMethodEvent* e) override { TControlBridge::InputMethod(control_, e); }
  QVariant inputMethodQuery(Qt::InputMethodQuery q) const override {
    if (control_) return TControlBridge::InputMethodQuery(control_, const_cast<TScrollAreaWidget*>(this), q);
    return QAbstractScrollArea::inputMethodQuery(q);
  }

 private:
  TCustomControl* control_;
};

// Wheel turns over a scroll bar scroll the control like turns over its client.
class TBarWheelFilter final : public QObject {
 public:
  // The client is held in a QPointer, so the filter falls silent once the client is deleted.
  explicit TBarWheelFilter(QWidget* client) : client_(client) {}

 protected:
  // The copy carries the position remapped into the client's coordinates and is sent
  // synchronously, so Wheel runs with client-relative points. Returning true keeps the bar from
  // scrolling by itself; all other events pass through.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Wheel || !client_) return false;
    auto* w = static_cast<QWheelEvent*>(e);
    QWheelEvent copy(client_->mapFromGlobal(w->globalPosition()), w->globalPosition(), w->pixelDelta(),
                     w->angleDelta(), w->buttons(), w->modifiers(), w->phase(), w->inverted(), w->source());
    QCoreApplication::sendEvent(client_, &copy);
    return true;
  }

 private:
  QPointer<QWidget> client_;
};

// Proximity events go to the application object alone; this hands them to
// every control.
class TProximityFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* e) override;
};

// A change of input language reaches Qt as a keyboard layout change (sent
// to the window that has the focus) or as the input method's new locale; the
// control with the focus hears of either once.
class TInputLanguageWatch final : public QObject {
 public:
  // Besides keyboard layout change events, a change of the input method's locale also triggers
  // Tell.
  explicit TInputLanguageWatch(QObject* parent) : QObject(parent) {
    if (QInputMethod* method = QGuiApplication::inputMethod())
      connect(method, &QInputMethod::localeChanged, this, [] { Tell(); });
  }
  // Only the first control in the live list that reports Focused hears of the change; none does
  // when the focus lies outside every control.
  static void Tell() {
    const auto focused = std::find_if(LiveControls().begin(), LiveControls().end(),
                                      [](const TCustomControl* c) { return c->Focused(); });
    if (focused != LiveControls().end()) TControlBridge::InputLanguage(*focused);
  }

 protected:
  // The change may be sent to the window and to its focus widget: telling
  // twice finds the style already switched.
  bool eventFilter(QObject*, QEvent* e) override {
    // Returns false so the event still reaches its receiver.
    if (e->type() == QEvent::KeyboardLayoutChange) Tell();
    return false;
  }
};

// Creates one watch per application, and only for a GUI application, which has an input method.
// The application owns it; the QPointer turns null if it is destroyed, so a later application gets
// a new watch.
void EnsureInputLanguageWatch() {
  static QPointer<TInputLanguageWatch> watch;
  if (watch || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  watch = new TInputLanguageWatch(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watch);
}

// Any application object will do here, since proximity events are delivered to the application
// object.
void EnsureProximityFilter() {
  static QPointer<TProximityFilter> filter;
  if (filter || !QCoreApplication::instance()) return;
  filter = new TProximityFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace

// The control's Qt side. The widget pointers are QPointers, so they read as null once Qt deletes
// those widgets, for example with their parent.
struct TCustomControl::Impl {
  // The outer widget: the scroll area of a scrolling control, the client of a plain one.
  QPointer<QWidget> widget;
  QPointer<TClientWidget> client;
  QPointer<TScrollAreaWidget> area;
  // Indexed by TScrollBarKind. Holds the values SetScrollInfo stored after clamping, and the
  // positions SetScrollPos set.
  TScrollInfo bars[2];
  // Whether the bar is shown; it is shown when it can scroll or when disableNoScroll asked for it.
  bool barShown[2] = {false, false};
  // The requested visibility, kept so that reparenting can apply it again.
  bool visible = true;
  // True while a preedit string is showing, so that the event which empties it still reaches the
  // control once.
  bool composing = false;
  Qt::MouseButtons pressed;  // buttons pressed in this control, which capture the mouse
  // Owned here and released in the destructor before the widget is deleted.
  std::unique_ptr<TBarWheelFilter> barWheel;
  QObject postTarget;  // context of posted calls: going with the control drops them
  QImage measureSurface;  // under Canvas()

  // Null for a plain control, which has no scroll area, so every scroll method returns early for
  // it.
  QScrollBar* Bar(TScrollBarKind kind) const {
    if (!area) return nullptr;
    return kind == sbVertical ? area->verticalScrollBar() : area->horizontalScrollBar();
  }
};

// ------------------------------------------------------------------ bridge

void TControlBridge::MousePress(TCustomControl* c, QMouseEvent* e, bool doubleClick) {
  // The button joins the pressed set before the guard, so HasCapture is already true inside
  // MouseDown. A left double click calls DblClick and then MouseDown with ssDouble; a double click
  // with another button gives only MouseDown with ssDouble.
  TMouseButton button;
  if (!c || !ButtonOf(e->button(), button)) return;
  c->d_->pressed |= e->button();
  const TPoint p = PointOf(e->position());
  TShiftState shift = ShiftStateOf(e->modifiers(), e->buttons());
  if (doubleClick) shift |= ssDouble;
  Guard(c, [&](TCustomControl& cc) {
    if (doubleClick && button == mbLeft) cc.DblClick();
    cc.MouseDown(button, shift, p.X, p.Y);
  });
}

// Clears only the released button, so capture lasts while any other button is still held.
void TControlBridge::MouseRelease(TCustomControl* c, QMouseEvent* e) {
  TMouseButton button;
  if (!c || !ButtonOf(e->button(), button)) return;
  c->d_->pressed &= ~Qt::MouseButtons(e->button());
  const TPoint p = PointOf(e->position());
  Guard(c, [&](TCustomControl& cc) { cc.MouseUp(button, ShiftStateOf(e->modifiers(), e->buttons()), p.X, p.Y); });
}

// A zero vertical delta, as from a horizontal-only wheel, is ignored so the parent may take it.
// Worked example: three events of +40 each. The first two only accumulate, and each is accepted
// because a remainder is pending. The third brings the total to 120, which gives one DoMouseWheel
// call with +120 and leaves 0. A single event of -360 gives three calls of -120.
void TControlBridge::Wheel(TCustomControl* c, QWheelEvent* e) {
  if (!c) return;
  const int dy = e->angleDelta().y();
  if (dy == 0) {
    e->ignore();
    return;
  }
  // Fine-grained wheels send parts of a notch; only whole notches scroll.
  c->wheelAccumulator_ += dy;
  const TPoint p = PointOf(e->position());
  const TShiftState shift = ShiftStateOf(e->modifiers(), e->buttons());
  bool handled = false;
  while (std::abs(c->wheelAccumulator_) >= 120) {
    const int32_t delta = c->wheelAccumulator_ > 0 ? 120 : -120;
    c->wheelAccumulator_ -= delta;
    Guard(c, [&](TCustomControl& cc) { handled = cc.DoMouseWheel(shift, delta, p) || handled; });
  }
  // When nothing was handled and no remainder is pending, the event is left ignored, so it
  // propagates to the parent widget.
  e->setAccepted(handled || c->wheelAccumulator_ != 0);
}

// Asks the control's dialog codes. If it wants tabs or all keys, the key runs through KeyPress as
// an ordinary key and the event is reported handled, so Qt does not move the focus.
bool TControlBridge::TabKey(TCustomControl* c, QKeyEvent* e) {
  if (!c || (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)) return false;
  TDlgCodes codes = 0;
  Guard(c, [&](TCustomControl& cc) { codes = cc.WMGetDlgCode(); });
  if (!(codes & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) return false;
  KeyPress(c, e);
  return true;
}

// A key with no virtual code skips KeyDown. KeyDown takes the key by reference: setting it to 0
// marks the key as taken. Return, Enter and Escape that are not taken go to the form unless the
// control wants all keys; in that case no characters are delivered either.
void TControlBridge::KeyPress(TCustomControl* c, QKeyEvent* e) {
  if (!c) return;
  TKey key = VirtualKeyOf(*e);
  const TShiftState shift = ShiftStateOf(e->modifiers(), QGuiApplication::mouseButtons());
  bool taken = false;
  if (key != 0) Guard(c, [&](TCustomControl& cc) {
      cc.KeyDown(key, shift);
      taken = key == 0;
    });
  const int qtKey = e->key();
  if (!taken && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Escape)) {
    TDlgCodes codes = 0;
    Guard(c, [&](TCustomControl& cc) { codes = cc.WMGetDlgCode(); });
    if (!(codes & DLGC_WANTALLKEYS)) {
      e->ignore();  // the form's default or cancel button
      return;
    }
  }
  // Typed text follows the key, as it does on the platform even when
  // KeyDown took the key.
  const QString text = e->text();
  // Each UTF-16 unit goes to KeyPress on its own, so a character outside the basic plane arrives
  // as two calls, one for each surrogate.
  for (const QChar ch : text) {
    char16_t unit = ch.unicode();
    Guard(c, [&](TCustomControl& cc) { cc.KeyPress(unit); });
  }
  e->accept();
}

// The control's own TabletEvent runs first, then the listeners. The weak lifetime stops the loop
// if a handler destroys the control. The count check skips a listener that an earlier one removed
// from the live map.
void TControlBridge::Tablet(TCustomControl* c, const TTabletPacket& packet) {
  if (!c) return;
  const std::weak_ptr<void> alive = c->Lifetime();
  Guard(c, [&](TCustomControl& cc) { cc.TabletEvent(packet); });
  // A copy: a listener may remove itself or others while it runs.
  const auto listeners = c->tabletListeners_;
  for (const auto& [id, listener] : listeners) {
    if (alive.expired()) return;
    if (c->tabletListeners_.count(id)) Guard(c, [&packet, &listener = listener](TCustomControl&) { listener(packet); });
  }
}

// Takes a snapshot of the live controls with their lifetimes, since a handler may destroy controls
// and so change the list. A control gone by its turn is skipped. Returns false so the application
// still processes the event.
bool TProximityFilter::eventFilter(QObject*, QEvent* e) {
  if (e->type() != QEvent::TabletEnterProximity && e->type() != QEvent::TabletLeaveProximity) return false;
  const TTabletPacket packet = TabletPacketOf(
      *static_cast<QTabletEvent*>(e), e->type() == QEvent::TabletEnterProximity ? tekProximityIn : tekProximityOut);
  std::vector<std::pair<TCustomControl*, std::weak_ptr<void>>> controls;
  for (TCustomControl* c : LiveControls()) controls.emplace_back(c, c->Lifetime());
  for (const auto& [c, alive] : controls)
    if (!alive.expired()) TControlBridge::Tablet(c, packet);
  return false;
}

// The committed text goes to ImeResult before the composition update. The caret defaults to the
// end of the preedit (preedit "abc" with no cursor attribute gives 3), and a Cursor attribute
// overrides it. An empty preedit after composing sends one empty ImeComposition, and composing
// then turns false, so no further empty updates follow.
void TControlBridge::InputMethod(TCustomControl* c, QInputMethodEvent* e) {
  if (!c) return;
  const QString commit = e->commitString();
  if (!commit.isEmpty())
    Guard(c, [&](TCustomControl& cc) { cc.ImeResult(std::u16string_view(reinterpret_cast<const char16_t*>(commit.utf16()), commit.size())); });
  const QString preedit = e->preeditString();
  if (!preedit.isEmpty() || c->d_->composing) {
    int32_t caret = static_cast<int32_t>(preedit.size());
    for (const auto& a : e->attributes())
      if (a.type == QInputMethodEvent::Cursor) caret = a.start;
    c->d_->composing = !preedit.isEmpty();
    Guard(c, [&](TCustomControl& cc) {
      cc.ImeComposition(std::u16string_view(reinterpret_cast<const char16_t*>(preedit.utf16()), preedit.size()),
                        caret);
    });
  }
  e->accept();
}

// ImEnabled reports the widget's attribute. Any query other than ImEnabled and ImCursorRectangle
// returns an invalid QVariant.
QVariant TControlBridge::InputMethodQuery(TCustomControl* c, QWidget* w, Qt::InputMethodQuery query) {
  switch (query) {
    case Qt::ImEnabled: return w->testAttribute(Qt::WA_InputMethodEnabled);
    case Qt::ImCursorRectangle: {
      TRect r{};
      Guard(c, [&](TCustomControl& cc) { r = cc.ImeCompositionRect(); });
      // The control's rectangle is in client coordinates and is shifted by the client's offset
      // within the queried widget. For a scrolling control that widget is the area, where the
      // viewport sits inside the frame: with the viewport at (2,2), a Left of 10 becomes 12.
      const QPoint origin = c->d_->client ? c->d_->client->mapTo(w, QPoint(0, 0)) : QPoint(0, 0);
      return QRect(r.Left + origin.x(), r.Top + origin.y(), r.Width(), r.Height());
    }
    default: return {};
  }
}

// Maps Qt's slider actions to scroll codes and passes the bar's slider position. A move counts as
// THUMBTRACK while the thumb is held and as THUMBPOSITION otherwise. An action outside the list
// returns without calling the control.
void TControlBridge::ScrollAction(TCustomControl* c, TScrollBarKind kind, int action) {
  QScrollBar* sb = c->d_->Bar(kind);
  if (!sb) return;
  TScrollCode code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = sb->isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION; break;
    default: return;
  }
  const int32_t pos = sb->sliderPosition();
  Guard(c, [&](TCustomControl& cc) {
    if (kind == sbVertical) cc.WMVScroll(code, pos);
    else cc.WMHScroll(code, pos);
  });
  // The bar shows the control's position, not the step Qt took; only a
  // dragged thumb follows the mouse whatever the control did.
  if (code != SB_THUMBTRACK) sb->setSliderPosition(c->d_->bars[kind].Pos);
}

// On release of a dragged thumb, sends a final THUMBPOSITION. The bar is then set to the control's
// recorded position, since during tracking it was left where the mouse put it.
void TControlBridge::ScrollReleased(TCustomControl* c, TScrollBarKind kind) {
  QScrollBar* sb = c->d_->Bar(kind);
  if (!sb) return;
  const int32_t pos = sb->sliderPosition();
  Guard(c, [&](TCustomControl& cc) {
    if (kind == sbVertical) cc.WMVScroll(SB_THUMBPOSITION, pos);
    else cc.WMHScroll(SB_THUMBPOSITION, pos);
  });
  sb->setValue(c->d_->bars[kind].Pos);
}

// ------------------------------------------------------------ child windows

int32_t TChildWindow::Left() const { return widget_ ? widget_->x() : 0; }
// Without a widget, the position reads 0 and the setters do nothing.
int32_t TChildWindow::Top() const { return widget_ ? widget_->y() : 0; }
void TChildWindow::SetLeft(int32_t value) {
  if (widget_) widget_->move(value, widget_->y());
}
void TChildWindow::SetTop(int32_t value) {
  if (widget_) widget_->move(widget_->x(), value);
}
// Reads the same widget property as TCustomControl::Tag, so a child control's tag shows through
// its TChildWindow.
int32_t TChildWindow::Tag() const { return WidgetTag(widget_); }
void TChildWindow::SetTag(int32_t value) { SetWidgetTag(widget_, value); }

// ----------------------------------------------------------------- control

TCustomControl::TCustomControl(bool scrollBars) : d_(std::make_unique<Impl>()) {
  // A scrolling control builds an area with the client as its viewport. Both bars stay off until
  // SetScrollInfo shows them, and the area starts with no focus policy until SetTabStop sets one.
  if (scrollBars) {
    auto* area = new TScrollAreaWidget(this);
    auto* client = new TClientWidget(this, false);
    area->setViewport(client);
    area->setFocusPolicy(Qt::NoFocus);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d_->area = area;
    d_->client = client;
    d_->widget = area;
    // Filters the wheel events of both bars and forwards them to the client, through Wheel like
    // any other wheel turn.
    d_->barWheel = std::make_unique<TBarWheelFilter>(client);
    for (const TScrollBarKind kind : {sbHorizontal, sbVertical}) {
      QScrollBar* sb = d_->Bar(kind);
      sb->installEventFilter(d_->barWheel.get());
      // The area is the connection context, so the connections end when the area is deleted.
      QObject::connect(sb, &QAbstractSlider::actionTriggered, area,
                       [this, kind](int action) { TControlBridge::ScrollAction(this, kind, action); });
      QObject::connect(sb, &QAbstractSlider::sliderReleased, area,
                       [this, kind] { TControlBridge::ScrollReleased(this, kind); });
    }
    // The vertical bar alone changes sides with right-to-left reading.
    area->horizontalScrollBar()->setLayoutDirection(Qt::LeftToRight);
    // The area inherits no direction to the client, so SetLeftScrollBar mirrors only the vertical
    // bar's side and never the content's coordinates.
    client->setLayoutDirection(Qt::LeftToRight);
  } else {
    // A plain control's single widget is both client and key taker, so it forwards keys, focus and
    // input-method events itself.
    auto* client = new TClientWidget(this, true);
    client->setFocusPolicy(Qt::NoFocus);
    d_->client = client;
    d_->widget = client;
  }
  // The first control created installs the application-wide filters; later calls find them already
  // in place.
  LiveControls().push_back(this);
  EnsureProximityFilter();
  EnsureInputLanguageWatch();
}

// The order matters. The lifetime expires first, so tablet dispatch loops stop. The control then
// leaves the live list so filters no longer find it. The widgets are detached before deletion, and
// the bar filter goes before the widget. If a parent already deleted the widget, the QPointer is
// null and the delete does nothing.
TCustomControl::~TCustomControl() {
  // References to the control read as none from here on.
  lifetime_.reset();
  std::erase(LiveControls(), this);
  // The widget outlives no part of the control: events raised while it goes
  // (focus leaving, say) reach nobody.
  if (d_->area) d_->area->Detach();
  if (d_->client) d_->client->Detach();
  d_->barWheel.reset();
  delete d_->widget.data();
}

// Walks up the parent chain, and the first client or scroll area found wins. So a widget inside a
// control's client maps to that control, and a nested child control is found before its parent.
TCustomControl* ControlOfWidget(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (const auto* client = dynamic_cast<const TClientWidget*>(widget)) return client->Control();
    if (const auto* area = dynamic_cast<const TScrollAreaWidget*>(widget)) return area->Control();
  }
  return nullptr;
}

// The call always runs later from the event loop, never at once, and under the exception guard; it
// captures this, which the postTarget context keeps from outliving the control.
void TCustomControl::PostCall(std::function<void()> call) {
  QMetaObject::invokeMethod(
      &d_->postTarget, [this, call = std::move(call)] { TControlBridge::Posted(this, call); }, Qt::QueuedConnection);
}

QWidget* TCustomControl::Widget() const { return d_->widget.data(); }
QWidget* TCustomControl::ClientWidget() const { return d_->client.data(); }

// A child control is placed in the parent's client area (the viewport for a scrolling parent); a
// null parent detaches it.
void TCustomControl::SetParent(TCustomControl* parent) { SetParentWidget(parent ? parent->ClientWidget() : nullptr); }

// Reparenting hides a widget in Qt, so the remembered visibility is applied again whenever a
// parent is given.
void TCustomControl::SetParentWidget(QWidget* parent) {
  QWidget* w = Widget();
  if (!w) return;
  w->setParent(parent);
  if (parent) w->setVisible(d_->visible);
}

// Each of these reads 0 without a widget.
int32_t TCustomControl::Left() const { return Widget() ? Widget()->x() : 0; }
int32_t TCustomControl::Top() const { return Widget() ? Widget()->y() : 0; }
int32_t TCustomControl::Width() const { return Widget() ? Widget()->width() : 0; }
int32_t TCustomControl::Height() const { return Widget() ? Widget()->height() : 0; }

// Negative sizes are clamped to 0.
void TCustomControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (QWidget* w = Widget()) w->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

// For a scrolling control these are the viewport's size, which excludes the frame and any shown
// bars.
int32_t TCustomControl::ClientWidth() const { return ClientWidget() ? ClientWidget()->width() : 0; }
int32_t TCustomControl::ClientHeight() const { return ClientWidget() ? ClientWidget()->height() : 0; }
// The origin is always 0,0 in client coordinates.
TRect TCustomControl::ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

// Returns the point unchanged when there is no client; ScreenToClient does the same.
TPoint TCustomControl::ClientToScreen(TPoint p) const {
  if (!ClientWidget()) return p;
  const QPoint g = ClientWidget()->mapToGlobal(QPoint(p.X, p.Y));
  return {g.x(), g.y()};
}

TPoint TCustomControl::ScreenToClient(TPoint p) const {
  if (!ClientWidget()) return p;
  const QPoint c = ClientWidget()->mapFromGlobal(QPoint(p.X, p.Y));
  return {c.x(), c.y()};
}

// Returns the requested state, which stays true while, for example, the widget has no parent or
// sits in a hidden parent.
bool TCustomControl::Visible() const { return d_->visible; }
void TCustomControl::Show() {
  d_->visible = true;
  if (Widget()) Widget()->show();
}
void TCustomControl::Hide() {
  d_->visible = false;
  if (Widget()) Widget()->hide();
}
// False also when an ancestor is disabled, since Qt's isEnabled reflects the ancestors.
bool TCustomControl::Enabled() const { return Widget() && Widget()->isEnabled(); }
void TCustomControl::SetEnabled(bool value) {
  if (Widget()) Widget()->setEnabled(value);
}
int32_t TCustomControl::Tag() const { return WidgetTag(Widget()); }
void TCustomControl::SetTag(int32_t value) { SetWidgetTag(Widget(), value); }

// Created once, on first use, and drawing is disabled, so it serves only for measuring. The image
// is kept in Impl because the canvas is built on it.
TCanvas& TCustomControl::Canvas() {
  if (!canvas_) {
    // A 96 ppi surface, as the screen's logical resolution; measuring needs
    // no painter.
    d_->measureSurface = QImage(1, 1, QImage::Format_RGB32);
    auto canvas = std::make_unique<TQtCanvas>(d_->measureSurface);
    canvas->SetDrawingEnabled(false);
    canvas_ = std::move(canvas);
  }
  return *canvas_;
}

// Schedules a repaint of the whole client.
void TCustomControl::Invalidate() {
  if (ClientWidget()) ClientWidget()->update();
}

// An empty rectangle is ignored.
void TCustomControl::InvalidateRect(const TRect& r) {
  if (ClientWidget() && !r.IsEmpty()) ClientWidget()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TCustomControl::Update() {
  // Painting what is marked is the window's business: its update request
  // paints every marked widget in it now.
  if (!ClientWidget() || !ClientWidget()->isVisible()) return;
  // Sent synchronously, so the marked widgets are painted before this call returns.
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(ClientWidget()->window(), &request);
}

// Repaints the client at once, whether or not anything was marked.
void TCustomControl::Refresh() {
  if (ClientWidget() && ClientWidget()->isVisible()) ClientWidget()->repaint();
}

// For a scrolling control the area holds the focus; for a plain control the widget is the client,
// so either check covers both.
bool TCustomControl::Focused() const {
  QWidget* w = Widget();
  return w && (w->hasFocus() || (d_->client && d_->client->hasFocus()));
}

// The focus policy is not consulted; a control that is visible and enabled can be focused through
// SetFocus.
bool TCustomControl::CanFocus() const {
  QWidget* w = Widget();
  return w && w->isVisible() && w->isEnabled();
}

void TCustomControl::SetFocus() {
  if (QWidget* w = Widget()) w->setFocus(Qt::OtherFocusReason);
}

// Also true when a child window inside the control holds the focus.
bool TCustomControl::ContainsFocus() const {
  QWidget* w = Widget();
  QWidget* focus = QApplication::focusWidget();
  return w && focus && (focus == w || w->isAncestorOf(focus));
}

// The flag is set only for the duration of the call, so only a FocusIn delivered during SetFocus
// is suppressed.
void TCustomControl::SetFocusSilent() {
  if (!CanFocus()) return;
  silentFocus_ = true;
  SetFocus();
  silentFocus_ = false;
}

// Walks the window's focus chain past the control's own descendants and past top-level windows. It
// stops at the first visible, enabled, tab-focusable widget of the same window, and returns false
// on coming back to itself or after 100000 steps.
bool TCustomControl::FocusNextControl(bool backward) {
  QWidget* self = Widget();
  if (!self) return false;
  // The focus chain runs through every widget of the window once.
  QWidget* w = self;
  for (int guard = 0; guard < 100000; ++guard) {
    w = backward ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == self) return false;
    if (self->isAncestorOf(w) || w->isWindow()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == self->window()) {
      w->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

bool TCustomControl::TabStop() const { return Widget() && (Widget()->focusPolicy() & Qt::TabFocus); }

// TabFocus alone, so a click does not focus the control through Qt.
void TCustomControl::SetTabStop(bool value) {
  if (QWidget* w = Widget()) w->setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

// The value is remembered and applied to the client only, so the bars keep their own cursor.
void TCustomControl::SetCursor(TCursor value) {
  cursor_ = value;
  if (ClientWidget()) ClientWidget()->setCursor(ScreenCursor(value));
}

void TCustomControl::SetCapture() {
  if (ClientWidget()) ClientWidget()->grabMouse();
}

// Releases only a grab this client holds, leaving another widget's grab alone.
void TCustomControl::ReleaseCapture() {
  if (ClientWidget() && QWidget::mouseGrabber() == ClientWidget()) ClientWidget()->releaseMouse();
}

// Also true while any button pressed in the control is held, matching Qt's implicit grab.
bool TCustomControl::HasCapture() const {
  return ClientWidget() && (QWidget::mouseGrabber() == ClientWidget() || d_->pressed != Qt::NoButton);
}

// Reusing an id replaces the earlier timer. The interval is capped at INT32_MAX, and a failed
// start (id 0) is not recorded. The timer runs on the client, so it arrives through
// TClientWidget::timerEvent.
void TCustomControl::SetTimer(uint32_t id, uint32_t milliseconds) {
  if (!ClientWidget()) return;
  KillTimer(id);
  const int qtId = ClientWidget()->startTimer(static_cast<int>(std::min<uint32_t>(milliseconds, INT32_MAX)));
  if (qtId != 0) timers_[id] = qtId;
}

// An unknown id does nothing.
void TCustomControl::KillTimer(uint32_t id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (ClientWidget()) ClientWidget()->killTimer(it->second);
  timers_.erase(it);
}

// Worked example: Min 0, Max 99, Page 10 gives a span of 100 and a top of 99-9=90, so Pos is
// clamped to 0..90 and the bar scrolls with a page step of 10. With Page 200 the page is clamped
// to 100 and the top to 0, so the bar is disabled and is shown only with disableNoScroll. A Max
// below Min is raised to Min. The 64-bit arithmetic avoids overflow for extreme ranges.
void TCustomControl::SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info, bool disableNoScroll) {
  QScrollBar* sb = d_->Bar(bar);
  if (!sb) return;
  TScrollInfo s = info;
  s.Max = std::max(s.Max, s.Min);
  const int64_t span = int64_t{s.Max} - s.Min + 1;
  s.Page = static_cast<int32_t>(std::clamp<int64_t>(s.Page, 0, span));
  const int32_t top = static_cast<int32_t>(std::max<int64_t>(s.Min, int64_t{s.Max} - std::max(s.Page - 1, 0)));
  s.Pos = std::clamp(s.Pos, s.Min, top);
  d_->bars[bar] = s;
  const bool scrollable = top > s.Min;
  sb->setRange(s.Min, top);
  sb->setPageStep(std::max(s.Page, 1));
  sb->setValue(s.Pos);
  sb->setEnabled(scrollable);
  d_->barShown[bar] = scrollable || disableNoScroll;
  const Qt::ScrollBarPolicy policy = d_->barShown[bar] ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (bar == sbVertical) d_->area->setVerticalScrollBarPolicy(policy);
  else d_->area->setHorizontalScrollBarPolicy(policy);
}

// Returns the clamped values that were stored, not those passed in.
TScrollInfo TCustomControl::GetScrollInfo(TScrollBarKind bar) const { return d_->bars[bar]; }

// Always false for a plain control.
bool TCustomControl::ScrollBarVisible(TScrollBarKind bar) const { return d_->area && d_->barShown[bar]; }

// Clamps with the same top as SetScrollInfo. A plain control returns the stored position
// unchanged.
int32_t TCustomControl::SetScrollPos(TScrollBarKind bar, int32_t pos) {
  QScrollBar* sb = d_->Bar(bar);
  TScrollInfo& s = d_->bars[bar];
  if (!sb) return s.Pos;
  s.Pos = std::clamp(pos, s.Min, static_cast<int32_t>(std::max<int64_t>(s.Min, int64_t{s.Max} - std::max(s.Page - 1, 0))));
  sb->setValue(s.Pos);
  return s.Pos;
}

// Right-to-left moves the vertical bar to the left; the client and the horizontal bar were pinned
// left-to-right in the constructor.
void TCustomControl::SetLeftScrollBar(bool value) {
  if (d_->area) d_->area->setLayoutDirection(value ? Qt::RightToLeft : Qt::LeftToRight);
}

// Only fkSunken sets a line width, 2; the other kinds keep the current one. A plain control has no
// frame.
void TCustomControl::SetFrame(TFrameKind kind) {
  if (!d_->area) return;
  switch (kind) {
    case fkNone: d_->area->setFrameStyle(QFrame::NoFrame); break;
    case fkThemed: d_->area->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken); break;
    case fkSunken:
      d_->area->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      d_->area->setLineWidth(2);
      break;
  }
}

// Moves the client's pixels by dx and dy, and Qt repaints the exposed strip. Child widgets inside
// the client move with them.
void TCustomControl::ScrollWindow(int32_t dx, int32_t dy) {
  if (QWidget* c = ClientWidget()) c->scroll(dx, dy, c->rect());
}

// Lists only direct widget children of the client, leaving out top-level windows parented to it.
std::vector<TChildWindow> TCustomControl::ChildWindows() const {
  std::vector<TChildWindow> out;
  if (!ClientWidget()) return out;
  for (QObject* o : ClientWidget()->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) out.emplace_back(static_cast<QWidget*>(o));
  return out;
}

// Set on the outer widget, the one that receives input-method events in both kinds of control.
void TCustomControl::SetImeEnabled(bool value) {
  if (QWidget* w = Widget()) w->setAttribute(Qt::WA_InputMethodEnabled, value);
}

// Only when focused; Qt then asks for ImCursorRectangle again through InputMethodQuery.
void TCustomControl::UpdateImePosition() {
  if (Focused()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

// Logs the message with qWarning; any exception raised while building the string is swallowed,
// since the method is noexcept.
void TCustomControl::HandleException(std::string_view message) noexcept {
  try {
    qWarning("%s", std::string(message).c_str());
  } catch (...) {
  }
}

// The default handlers do nothing; derived controls override the ones they need.
void TCustomControl::Paint(TCanvas&) {}
void TCustomControl::MouseDown(TMouseButton, TShiftState, int32_t, int32_t) {}
void TCustomControl::MouseMove(TShiftState, int32_t, int32_t) {}
void TCustomControl::MouseUp(TMouseButton, TShiftState, int32_t, int32_t) {}
void TCustomControl::DblClick() {}
void TCustomControl::MouseLeave() {}
void TCustomControl::KeyDown(TKey&, TShiftState) {}
void TCustomControl::KeyPress(char16_t&) {}
void TCustomControl::KeyUp(TKey&, TShiftState) {}
void TCustomControl::WMSetFocus(TFocusReason) {}
void TCustomControl::WMKillFocus(TFocusReason) {}
// By default only the arrow keys are wanted, so Tab, Return, Enter and Escape go to the form.
TDlgCodes TCustomControl::WMGetDlgCode() { return DLGC_WANTARROWS; }

// Wheel passes deltas of plus or minus 120: a negative delta scrolls down and a positive one
// scrolls up.
bool TCustomControl::DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos) {
  return wheelDelta < 0 ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos);
}

bool TCustomControl::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TCustomControl::DoMouseWheelUp(TShiftState, TPoint) { return false; }
void TCustomControl::WMTimer(uint32_t) {}
void TCustomControl::Resize() {}
void TCustomControl::WMVScroll(TScrollCode, int32_t) {}
void TCustomControl::WMHScroll(TScrollCode, int32_t) {}
void TCustomControl::ImeComposition(std::u16string_view, int32_t) {}
void TCustomControl::ImeResult(std::u16string_view) {}
TRect TCustomControl::ImeCompositionRect() { return {}; }
void TCustomControl::TabletEvent(const TTabletPacket&) {}

// Ids count up from nextTabletListener_. Removing a listener, even from inside a dispatch, is
// honoured because Tablet iterates a copy and checks each id again.
uint32_t TCustomControl::AddTabletListener(TTabletListener listener) {
  const uint32_t id = nextTabletListener_++;
  tabletListeners_.emplace(id, std::move(listener));
  return id;
}

// An unknown id does nothing.
void TCustomControl::RemoveTabletListener(uint32_t id) { tabletListeners_.erase(id); }

// In screen coordinates.
TPoint GetCursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

// Asks the keyboard now, rather than taking the state from the last event.
TShiftState GetShiftState() {
  return ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

// Uses the input method's locale, or the system's when there is no input method. Languages not
// listed keep 1252. Chinese gives 950 for the Traditional script or for Taiwan, Hong Kong and
// Macao, and 936 otherwise. The Cyrillic group gives 1250 when written in the Latin script and
// 1251 otherwise. The last group gets kUnicodeOnlyCodePage.
int InputLocaleCodePage() {
  const QInputMethod* method = QGuiApplication::inputMethod();
  const QLocale locale = method ? method->locale() : QLocale::system();
  int codePage = 1252;
  switch (locale.language()) {
    // The C locale names no language, so no code page of its own.
    case QLocale::C: case QLocale::AnyLanguage: codePage = CP_ACP; break;
    case QLocale::Chinese:
      codePage = locale.script() == QLocale::TraditionalChineseScript || locale.territory() == QLocale::Taiwan ||
                         locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Macao
                     ? 950
                     : 936;
      break;
    case QLocale::Japanese: codePage = 932; break;
    case QLocale::Korean: codePage = 949; break;
    case QLocale::Thai: codePage = 874; break;
    case QLocale::Vietnamese: codePage = 1258; break;
    case QLocale::Greek: codePage = 1253; break;
    case QLocale::Turkish: case QLocale::Azerbaijani: codePage = 1254; break;
    case QLocale::Hebrew: case QLocale::Yiddish: codePage = 1255; break;
    case QLocale::Arabic: case QLocale::Persian: case QLocale::Urdu: codePage = 1256; break;
    case QLocale::Estonian: case QLocale::Latvian: case QLocale::Lithuanian: codePage = 1257; break;
    case QLocale::Russian: case QLocale::Ukrainian: case QLocale::Belarusian: case QLocale::Bulgarian:
    case QLocale::Macedonian: case QLocale::Serbian: case QLocale::Kazakh: case QLocale::Kyrgyz:
    case QLocale::Mongolian: case QLocale::Tatar:
      codePage = locale.script() == QLocale::LatinScript ? 1250 : 1251;
      break;
    case QLocale::Polish: case QLocale::Czech: case QLocale::Slovak: case QLocale::Hungarian:
    case QLocale::Slovenian: case QLocale::Croatian: case QLocale::Romanian: case QLocale::Albanian:
    case QLocale::Bosnian:
      codePage = 1250;
      break;
    case QLocale::Hindi: case QLocale::Marathi: case QLocale::Sanskrit: case QLocale::Konkani: case QLocale::Nepali:
    case QLocale::Bangla: case QLocale::Assamese: case QLocale::Punjabi: case QLocale::Gujarati: case QLocale::Odia:
    case QLocale::Tamil: case QLocale::Telugu: case QLocale::Kannada: case QLocale::Malayalam: case QLocale::Sinhala:
    case QLocale::Georgian: case QLocale::Armenian: case QLocale::Divehi: case QLocale::Syriac: case QLocale::Tibetan:
    case QLocale::Khmer: case QLocale::Lao: case QLocale::Amharic: case QLocale::Tigrinya: case QLocale::Inuktitut:
      codePage = kUnicodeOnlyCodePage;
      break;
    default: break;
  }
  return codePage;
}

// CP_ACP and kUnicodeOnlyCodePage both fall back to the charset of 1252; every other page maps
// directly. The result is narrowed to a byte.
uint8_t InputLocaleCharset() {
  const int codePage = InputLocaleCodePage();
  return static_cast<uint8_t>(CodePageToCharset(codePage == CP_ACP || codePage == kUnicodeOnlyCodePage ? 1252 : codePage));
}

}  // namespace quillet
