/*
 * Classifies widgets for flat painting by their Qt class and their parentage, and reads the
 * dynamic properties that steer that painting. FlatKind maps a widget to one control kind, or to
 * none. It tests the menu bar, menus and tool-bar members before the generic classes, because a
 * tool button inside a tool bar is a different kind from one outside. FlatContainerOf then names
 * the kind of the widget's parent. The glyph and flag readers fall back to fixed defaults when the
 * widget is null or the property is missing, and they clamp numeric values into range.
 */
#include "commands/flat/flat_kinds.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

namespace quillet {

namespace {

// Compares the exact class, not its subclasses, so only a plain QFrame or QWidget passes; a QLabel
// or any other QFrame descendant does not.
bool IsExactly(const QObject* o, const QMetaObject& meta) { return o && o->metaObject() == &meta; }

// Walks every ancestor, not just the parent, so a submenu of a submenu still counts as under the
// bar.
bool UnderMenuBar(const QWidget* menu) {
  for (const QObject* p = menu->parent(); p; p = p->parent())
    if (qobject_cast<const QMenuBar*>(p)) return true;
  return false;
}

}  // namespace

bool IsFlatOff(const QObject* object) {
  return object && object->property(kFlatProperty).toString() == QLatin1String("off");
}

// Only the widget and its direct parent are asked, so a mark further up does not reach
// grandchildren. A null parent gives false through IsFlatOff.
bool IsFlatExcluded(const QWidget* widget) { return IsFlatOff(widget) || IsFlatOff(widget->parentWidget()); }

bool IsParentTint(const QWidget* widget) {
  return widget->property(kFlatProperty).toString() == QLatin1String("parentTint");
}

TGlyphLayout GlyphLayoutOf(const QWidget* widget) {
  const QString layout = widget ? widget->property("glyphLayout").toString() : QString();
  if (layout == QLatin1String("right")) return TGlyphLayout::Right;
  if (layout == QLatin1String("top")) return TGlyphLayout::Top;
  if (layout == QLatin1String("bottom")) return TGlyphLayout::Bottom;
  return TGlyphLayout::Left;
}

int NumGlyphsOf(const QWidget* widget) {
  const QVariant n = widget ? widget->property("numGlyphs") : QVariant();
  // A missing property gives 1, and other values are clamped: 0 reads as 1 and 9 as 4.
  return n.isValid() ? std::clamp(n.toInt(), 1, 4) : 1;
}

int GlyphSpacingOf(const QWidget* widget) {
  const QVariant n = widget ? widget->property("spacing") : QVariant();
  // A missing property gives 4, a negative value becomes 0, and anything past 64 becomes 64.
  return n.isValid() ? std::clamp(n.toInt(), 0, 64) : 4;
}

bool IsTransparent(const QWidget* widget) { return widget && widget->property("transparent").toBool(); }
bool IsIndeterminate(const QWidget* widget) { return widget && widget->property("indeterminate").toBool(); }

std::optional<TFlatControl> FlatKind(const QWidget* w) {
  if (!w) return std::nullopt;
  if (qobject_cast<const QMenuBar*>(w)) return fcMainMenu;
  // Menus are tested before the tool-bar branch, so a menu parented to a tool bar still gets a
  // menu kind.
  if (qobject_cast<const QMenu*>(w)) return UnderMenuBar(w) ? fcMainMenu : fcPopupMenu;
  if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QToolBar*>(w->parentWidget())) {
    // The tool bar, its buttons and its separators; widgets put in a tool
    // bar (a combo box) are controls of their own kind.
    if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QToolButton*>(w) ||
        w->inherits("QToolBarSeparator"))
      return fcToolbar;
  }
  if (qobject_cast<const QComboBox*>(w)) return fcCombo;
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
    if (qobject_cast<const QComboBox*>(w->parentWidget())) return std::nullopt;  // the combo box paints it
    // An input mask on the edit makes it the mask-edit kind.
    return edit->inputMask().isEmpty() ? fcEdit : fcMaskEdit;
  }
  if (qobject_cast<const QPlainTextEdit*>(w)) return fcMemo;
  if (qobject_cast<const QTextEdit*>(w)) return fcRichEdit;
  if (qobject_cast<const QCheckBox*>(w)) return fcCheckBox;
  if (qobject_cast<const QRadioButton*>(w)) return fcRadioButton;
  if (auto* button = qobject_cast<const QPushButton*>(w)) return button->icon().isNull() ? fcButton : fcBitBtn;
  // Any tool button that reaches here stands outside a tool bar, since those inside one returned
  // above.
  if (qobject_cast<const QToolButton*>(w)) return fcSpeedButton;
  if (qobject_cast<const QGroupBox*>(w)) return fcGroupBox;
  if (IsExactly(w, QFrame::staticMetaObject)) return fcPanel;
  return std::nullopt;
}

// Depends on the enum order. The first four kinds (the two menus, the tool bar and the control
// bar) skip the container test, and every later kind takes it.
bool NeedsContainer(TFlatControl kind) { return kind > fcControlbar; }

// Looks at the parent and, for tab pages and scroll boxes, two levels further up. A tab page is a
// page in the tab widget's QStackedWidget, and a scroll box's content sits in the scroll area's
// viewport. The frame, coolbar, control-bar and page-scroller kinds are never returned. The widget
// must not be null.
std::optional<TFlatContainer> FlatContainerOf(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  if (!p) return std::nullopt;
  if (qobject_cast<const QToolBar*>(p)) return xccToolbar;
  if (qobject_cast<const QGroupBox*>(p)) return xccGroupBox;
  if (IsExactly(p, QFrame::staticMetaObject)) return xccPanel;
  const QWidget* pp = p->parentWidget();
  if (qobject_cast<const QStackedWidget*>(pp) && qobject_cast<const QTabWidget*>(pp->parentWidget()))
    return xccTabSheet;
  if (pp && qobject_cast<const QScrollArea*>(pp->parentWidget())) return xccScrollBox;
  // A window, or a plain widget laying out part of one (a main window's
  // central widget).
  if (p->isWindow() || IsExactly(p, QWidget::staticMetaObject)) return xccForm;
  return std::nullopt;
}

}  // namespace quillet
