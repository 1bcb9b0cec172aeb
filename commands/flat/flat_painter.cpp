/*
 * Puts one shared proxy style on the qualifying widgets of a form and takes it off again.
 * SetActive hooks each qualifying descendant of the form and records the style it had set, if any.
 * While the painter is active with auto-detection on, an application-wide event filter hooks
 * widgets polished later inside the form. Turning off, or destroying the painter, restores the
 * recorded styles newest first. Changes to the control set, the container set or the owner-draw
 * override redo the hooks while active, and the style asks PaintedKind at paint time by the same
 * Qualifies rules.
 */
#include "commands/flat/flat_painter.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include "commands/flat/flat_style.h"
#include "commands/font_roles.h"
#include "platform/gfx/qt_code_page.h"

namespace quillet {

namespace {

constexpr int kMenuFontPixels = 12;

// Walks from o itself up through its ancestors. A null form never matches.
bool Within(const QObject* o, const QObject* form) {
  for (; o; o = o->parent())
    if (o == form) return true;
  return false;
}

}  // namespace

// The menu font is the menu role's family at 12 pixels until SetFont replaces it.
TFlatPainter::TFlatPainter(QWidget* form)
    : form_(form), style_(std::make_unique<TFlatStyle>(*this)) {
  font_.setFamily(ToQString(FontFamily(frMenu)));
  font_.setPixelSize(kMenuFontPixels);
}

TFlatPainter::~TFlatPainter() {
  // Every widget gets its previous style back before ours goes.
  if (active_) {
    // active_ is cleared first so that WatchLater only removes the event filter and does not put
    // it back.
    active_ = false;
    InitItems(false);
    WatchLater();
  }
}

QStyle* TFlatPainter::Style() const { return style_.get(); }

TFlatScheme TFlatPainter::Scheme() const {
  // A ColorDepth of zero or less means the primary screen's depth, or 32 with no screen. The
  // scheme is built fresh from Colors on every call.
  int depth = ColorDepth;
  if (depth <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    depth = screen ? screen->depth() : 32;
  }
  TFlatScheme s;
  SetGlobalColor(s, Colors, depth);
  return s;
}

bool TFlatPainter::Qualifies(const QWidget* w) const {
  const auto kind = FlatKind(w);
  // A kind outside the enabled control set never qualifies.
  if (!kind || !(controls_ & FlatBit(*kind))) return false;
  switch (*kind) {
    case fcMainMenu:
      // The bar's own mark keeps the whole main menu out; a popup's own
      // mark is not asked, its items' marks are.
      for (const QObject* o = w; o; o = o->parent())
        if (qobject_cast<const QMenuBar*>(o)) return !IsFlatOff(o);
      return true;
    case fcPopupMenu:
    case fcToolbar:
      return true;
    default:
      break;
  }
  // Every other kind must not be marked off on itself or its parent, and its parent's container
  // kind must be in the enabled set.
  if (IsFlatExcluded(w)) return false;
  const auto container = FlatContainerOf(w);
  return container && (containers_ & FlatBit(*container));
}

std::optional<TFlatControl> TFlatPainter::PaintedKind(const QWidget* w) const {
  if (!active_ || !w || !Qualifies(w)) return std::nullopt;
  return FlatKind(w);
}

void TFlatPainter::Hook(QWidget* w) {
  // A widget already on this style is left alone, so it is never recorded twice.
  if (w->style() == style_.get()) return;
  const bool own = w->testAttribute(Qt::WA_SetStyle);
  if (own && !override_) return;  // a style of its own is kept
  // With the override on, a widget's own style is recorded so it can be given back. A widget
  // following the application style records null, which setStyle later takes as a return to the
  // application style.
  hooked_.push_back({w, own ? w->style() : nullptr});
  w->setStyle(style_.get());
}

// Submenus reached through actions are hooked even when they are not children of the form. The
// style check stops the walk at menus already hooked, which also ends any loop.
void TFlatPainter::HookMenu(QWidget* menu) {
  Hook(menu);
  for (QAction* a : menu->actions())
    if (QMenu* sub = a->menu(); sub && sub->style() != style_.get()) HookMenu(sub);
}

void TFlatPainter::InitItem(QWidget* w) {
  if (!Qualifies(w)) return;
  if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))
    HookMenu(w);
  else
    Hook(w);
}

void TFlatPainter::InitItems(bool enable) {
  if (!enable) {
    // What was hooked, newest first, whether still in the form or not.
    for (auto it = hooked_.rbegin(); it != hooked_.rend(); ++it)
      if (QWidget* w = it->Widget; w && w->style() == style_.get()) w->setStyle(it->Previous);
    // A recorded widget is given its style back only while it still uses this style; one restyled
    // in the meantime keeps its new style.
    hooked_.clear();
    return;
  }
  if (!form_) return;
  for (QWidget* w : form_->findChildren<QWidget*>()) InitItem(w);
}

void TFlatPainter::Rehook() {
  InitItems(false);
  InitItems(true);
}

// The filter is always removed first and installed again only while the painter is active with
// auto-detection on, so it is never left on after either is turned off.
void TFlatPainter::WatchLater() {
  qApp->removeEventFilter(this);
  if (active_ && autoDetect_) qApp->installEventFilter(this);
}

bool TFlatPainter::eventFilter(QObject* watched, QEvent* event) {
  // A widget is complete when it is polished, before it is first shown.
  if (event->type() == QEvent::Polish && watched->isWidgetType() && Within(watched->parent(), form_))
    InitItem(static_cast<QWidget*>(watched));
  // Only widgets whose parent lies within the form are hooked, and the filter never consumes an
  // event.
  return false;
}

void TFlatPainter::SetActive(bool on) {
  if (on == active_) return;
  active_ = on;
  InitItems(on);
  WatchLater();
}

void TFlatPainter::SetFont(const QFont& font) {
  font_ = font;
  // Only hooked menus and menu bars are asked to repaint for the new font.
  for (const THooked& h : hooked_)
    if (h.Widget && (qobject_cast<QMenuBar*>(h.Widget) || qobject_cast<QMenu*>(h.Widget))) h.Widget->update();
}

void TFlatPainter::SetFlatControls(TFlatControls set) {
  // An unchanged set does nothing; a change while active restores every widget and hooks again
  // against the new set.
  if (set == controls_) return;
  controls_ = set;
  if (active_) Rehook();
}

void TFlatPainter::SetFlatContainers(TFlatContainers set) {
  if (set == containers_) return;
  containers_ = set;
  if (active_) Rehook();
}

void TFlatPainter::SetOverrideOwnerDraw(bool on) {
  if (on == override_) return;
  override_ = on;
  if (active_) Rehook();
}

void TFlatPainter::SetAutoDetect(bool on) {
  // Takes effect at once, with no equality check, by reinstalling or removing the event filter.
  autoDetect_ = on;
  WatchLater();
}

}  // namespace quillet
