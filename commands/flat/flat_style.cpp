/*
 * A proxy style that paints flat looks for the widgets the painter reports through PaintedKind and
 * hands everything else to the base style. Each draw call first builds system colours from the
 * option's palette and keeps them in force for that call through TScopedFlatColors. It then picks
 * a flat painter by element and widget kind. Menu items are checked per action for the off mark
 * both when sized and when drawn, so a marked item is measured and painted by the base style
 * alike. Polish turns hover tracking on where it was off, and unpolish undoes only that.
 */
#include "commands/flat/flat_style.h"

#include <QAction>
#include <cmath>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QStyleOption>

#include "commands/flat/flat_measure.h"
#include "commands/flat/flat_paint.h"
#include "commands/flat/flat_painter.h"
#include "platform/gfx/qt_color.h"

namespace quillet {

namespace {

// Marks the widgets whose hover attribute polish turned on, so that unpolish turns it off on those
// widgets only.
constexpr char kHoverSet[] = "_quilletFlatHover";
constexpr int kMenuFrame = 3;   // frame, inner band or shadow: 3 pixels a side
constexpr int kIndicator = 16;  // the check box's side

// The text a menu gives the style for the action.
QString ItemText(const QAction* a, bool inBar) {
  // Rebuilds the text a menu gives the style for an action. Popup items get the native shortcut
  // after a tab when their text has none, and menu-bar items never do. ItemOff compares against
  // this text while sizing.
  QString text = a->text();
  if (!inBar && !text.contains(u'\t') && !a->shortcut().isEmpty())
    text += u'\t' + a->shortcut().toString(QKeySequence::NativeText);
  return text;
}

QColor Between(const QColor& a, const QColor& b, double t) {
  // Mixes each channel linearly and rounds; t 0.45 between 0 and 200 gives 90.
  const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// The system colours a paint takes from the widget's palette. A light
// palette keeps the project's own light table, which the painting was made
// for; a dark one gives its own, with the shadow grey halfway to the text
// so that separators and disabled items still show.
TFlatSystemColors SystemColorsOf(const QPalette& pal) {
  TFlatSystemColors c;
  for (size_t i = 0; i < c.Colors.size(); ++i) c.Colors[i] = GetSysColor(static_cast<int>(i));
  const QColor window = pal.color(QPalette::Window), text = pal.color(QPalette::WindowText);
  // The palette counts as dark when its window is less light than its text.
  c.Dark = window.lightness() < text.lightness();
  if (!c.Dark) return c;
  // System colours are indexed by their low byte.
  const auto set = [&c](TColor system, const QColor& color) { c.Colors[system & 0xFF] = FromQColor(color); };
  // With a window grey of 30 and a text grey of 220, the shadow comes out at 116.
  const QColor shadow = Between(window, text, 0.45);
  set(clBtnFace, pal.color(QPalette::Button));
  set(clMenu, window);
  set(clMenuBar, window);
  set(clScrollBar, pal.color(QPalette::Button));
  set(clWindow, pal.color(QPalette::Base));
  set(clWindowText, pal.color(QPalette::Text));
  set(clMenuText, text);
  set(clBtnText, pal.color(QPalette::ButtonText));
  set(clHighlight, pal.color(QPalette::Highlight));
  set(clMenuHighlight, pal.color(QPalette::Highlight));
  set(clHighlightText, pal.color(QPalette::HighlightedText));
  set(clBtnShadow, shadow);
  set(clInactiveCaption, shadow);
  set(clGrayText, pal.color(QPalette::Disabled, QPalette::WindowText));
  set(clBtnHighlight, pal.color(QPalette::Light));
  set(cl3DLight, pal.color(QPalette::Midlight));
  set(cl3DDkShadow, pal.color(QPalette::Shadow));
  set(clInfoBk, pal.color(QPalette::ToolTipBase));
  set(clInfoText, pal.color(QPalette::ToolTipText));
  return c;
}

}  // namespace

void TFlatStyle::polish(QWidget* w) {
  QProxyStyle::polish(w);
  if (!w->testAttribute(Qt::WA_Hover)) {
    w->setAttribute(Qt::WA_Hover);
    w->setProperty(kHoverSet, true);
  }
}

void TFlatStyle::unpolish(QWidget* w) {
  if (w->property(kHoverSet).toBool()) {
    w->setAttribute(Qt::WA_Hover, false);
    w->setProperty(kHoverSet, QVariant());
  }
  QProxyStyle::unpolish(w);
}

// A kind's bit must be in kindBits. An inactive painter reports no kind, so then every call falls
// to the base style.
bool TFlatStyle::Paints(const QWidget* w, int kindBits) const {
  const auto kind = k_.PaintedKind(w);
  return kind && (FlatBit(*kind) & kindBits);
}

bool TFlatStyle::PaintsMenu(const QWidget* w) const {
  return Paints(w, FlatBit(fcMainMenu) | FlatBit(fcPopupMenu));
}

// An option that is not a menu item counts as off. A missing action gives false, because IsFlatOff
// asks for a non-null object.
bool TFlatStyle::ItemOff(const QStyleOption* o, const QWidget* w, bool measuring) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(o);
  if (!item) return true;
  const QAction* action = nullptr;
  if (!measuring) {
    // Drawn items have their place in the menu.
    if (auto* menu = qobject_cast<const QMenu*>(w)) action = menu->actionAt(item->rect.center());
    if (auto* bar = qobject_cast<const QMenuBar*>(w)) action = bar->actionAt(item->rect.center());
  } else {
    // While the menu measures, places are not known yet: the item is the
    // first visible action with its text.
    const bool inBar = qobject_cast<const QMenuBar*>(w);
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    for (const QAction* a : w->actions()) {
      if (!a->isVisible()) continue;
      // A separator matches the first visible separator. Any other item matches the first visible
      // action whose rebuilt text equals the option's, so two actions with the same text share the
      // first one's mark.
      if (separator ? a->isSeparator() : !a->isSeparator() && ItemText(a, inBar) == item->text) {
        action = a;
        break;
      }
    }
  }
  return IsFlatOff(action);
}

// Flat menus get no margins, and a 3-pixel frame when FlatMenu is on. Flat check boxes get a
// 16-pixel indicator, and radio buttons 16 wide by 15 high.
int TFlatStyle::pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const {
  switch (m) {
    case PM_MenuPanelWidth:
      if (k_.FlatMenu && PaintsMenu(w)) return kMenuFrame;
      break;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      if (PaintsMenu(w)) return 0;
      break;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
      if (Paints(w, FlatBit(fcCheckBox))) return kIndicator;
      break;
    case PM_ExclusiveIndicatorWidth:
      if (Paints(w, FlatBit(fcRadioButton))) return kIndicator;
      break;
    case PM_ExclusiveIndicatorHeight:
      if (Paints(w, FlatBit(fcRadioButton))) return kIndicator - 1;
      break;
    default:
      break;
  }
  return QProxyStyle::pixelMetric(m, o, w);
}

QSize TFlatStyle::sizeFromContents(ContentsType type, const QStyleOption* o, const QSize& size,
                                   const QWidget* w) const {
  const bool bar = type == CT_MenuBarItem;
  // Measures painted menu items with the flat font and the icon strip width. The caption stops at
  // the tab; without one, left(-1) gives the whole text. A separator measures as "-".
  if ((type == CT_MenuItem || bar) && PaintsMenu(w) && !ItemOff(o, w, true)) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(o);
    const int iconSize = proxy()->pixelMetric(PM_SmallIconSize, o, w);
    TMenuItemText text;
    const qsizetype tab = item->text.indexOf(u'\t');
    text.Caption = item->menuItemType == QStyleOptionMenuItem::Separator ? QStringLiteral("-") : item->text.left(tab);
    if (tab >= 0) text.ShortCut = item->text.mid(tab + 1);
    if (!item->icon.isNull()) text.Image = item->icon.actualSize(QSize(iconSize, iconSize));
    text.TopLevel = bar;
    // Measured in the widget's own font, a 30-pixel shortcut in a 70-pixel result leaves 40. Once
    // the menu adds the shortcut back, it is counted only once.
    QSize got = MeasureMenuItem(QFontMetrics(k_.Font()), text, k_.IconWidth);
    // The menu adds the widest shortcut of its own accord after asking.
    if (!text.ShortCut.isEmpty()) got.rwidth() -= w->fontMetrics().horizontalAdvance(text.ShortCut);
    return got;
  }
  return QProxyStyle::sizeFromContents(type, o, size, w);
}

void TFlatStyle::drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const {
  const TFlatSystemColors colors = SystemColorsOf(o->palette);
  // The colours stay in force only until this call returns, so every flat painter below reads the
  // table derived from this option's palette.
  const TScopedFlatColors inForce(colors);
  switch (e) {
    case PE_PanelMenu:
      // The width comes from this style's own pixelMetric through proxy(), so with FlatMenu on the
      // strip starts inside the 3-pixel flat frame.
      if (PaintsMenu(w))
        return PaintMenuPanel(*p, k_, o->rect, proxy()->pixelMetric(PM_MenuPanelWidth, o, w),
                              o->direction == Qt::RightToLeft);
      break;
    case PE_FrameMenu:
      if (k_.FlatMenu && PaintsMenu(w)) return PaintMenuFrame(*p, k_, o->rect, o->direction == Qt::RightToLeft);
      break;
    case PE_PanelToolBar:
      if (Paints(w, FlatBit(fcToolbar))) return PaintToolBarPanel(*p, k_, *o);
      break;
    case PE_IndicatorToolBarSeparator:
      if (Paints(w, FlatBit(fcToolbar))) return PaintToolBarSeparator(*p, k_, *o);
      break;
    case PE_IndicatorToolBarHandle:
      // The handle is painted flat only while the control-bar kind is also in the control set.
      if (Paints(w, FlatBit(fcToolbar)) && (k_.FlatControls() & FlatBit(fcControlbar)))
        return PaintToolBarHandle(*p, k_, *o);
      break;
    case PE_PanelLineEdit:
      if (Paints(w, FlatBit(fcEdit) | FlatBit(fcMaskEdit)))
        if (auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(o)) return PaintEdit(*p, k_, *frame, w);
      break;
    case PE_IndicatorCheckBox:
      if (Paints(w, FlatBit(fcCheckBox))) return PaintCheckBox(*p, k_, *o);
      break;
    case PE_IndicatorRadioButton:
      if (Paints(w, FlatBit(fcRadioButton))) return PaintRadio(*p, k_, *o);
      break;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(e, o, p, w);
}

void TFlatStyle::drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const {
  const TFlatSystemColors colors = SystemColorsOf(o->palette);
  const TScopedFlatColors inForce(colors);
  switch (e) {
    case CE_MenuItem:
      if (PaintsMenu(w) && !ItemOff(o, w, false))
        return PaintMenuItem(*p, k_, *qstyleoption_cast<const QStyleOptionMenuItem*>(o),
                             proxy()->pixelMetric(PM_SmallIconSize, o, w));
      break;
    case CE_MenuEmptyArea:
      if (PaintsMenu(w)) return;  // the panel lies there already
      break;
    case CE_MenuBarItem:
      if (PaintsMenu(w) && !ItemOff(o, w, false))
        return PaintMenuBarItem(*p, k_, *qstyleoption_cast<const QStyleOptionMenuItem*>(o),
                                proxy()->pixelMetric(PM_SmallIconSize, o, w));
      break;
    case CE_MenuBarEmptyArea:
      // Without DrawMenuBar, the bar's empty area goes to the base style even though its items are
      // still painted flat.
      if (k_.DrawMenuBar && PaintsMenu(w)) return FillMenuBar(*p, k_, o->rect);
      break;
    case CE_PushButton:
      if (Paints(w, FlatBit(fcButton) | FlatBit(fcBitBtn)))
        if (auto* button = qstyleoption_cast<const QStyleOptionButton*>(o)) return PaintButton(*p, k_, *button, w);
      break;
    case CE_ShapedFrame:
      if (auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(o)) {
        // A plain-QFrame panel is tested before the text editors, which reach this element through
        // their own frames.
        if (Paints(w, FlatBit(fcPanel))) return PaintPanel(*p, *frame);
        if (Paints(w, FlatBit(fcMemo) | FlatBit(fcRichEdit))) return PaintEdit(*p, k_, *frame, w);
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawControl(e, o, p, w);
}

void TFlatStyle::drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                                    const QWidget* w) const {
  const TFlatSystemColors colors = SystemColorsOf(o->palette);
  const TScopedFlatColors inForce(colors);
  switch (c) {
    case CC_ToolButton:
      if (auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(o)) {
        if (Paints(w, FlatBit(fcToolbar))) return PaintToolButton(*p, k_, *button, w);
        if (Paints(w, FlatBit(fcSpeedButton))) return PaintSpeedButton(*p, k_, *button, w);
      }
      break;
    case CC_ComboBox:
      if (Paints(w, FlatBit(fcCombo)))
        if (auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(o)) return PaintCombo(*p, k_, *combo, w);
      break;
    case CC_GroupBox:
      // A group box with a title check box is left to the base style.
      if (auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(o))
        if (Paints(w, FlatBit(fcGroupBox)) && !(box->subControls & SC_GroupBoxCheckBox))
          return PaintGroupBox(*p, *box, w);
      break;
    default:
      break;
  }
  QProxyStyle::drawComplexControl(c, o, p, w);
}

}  // namespace quillet
