#pragma once
// Access keys as a user meets them: within one menu, or one window as it
// shows (a page of a tabbed dialog at a time), each key opens one item
// only, so pressing it acts rather than moving the highlight; and a Chinese
// caption carries its key after the word, "左(&L)", never "(&L)左". Fields
// without a key are reached by Tab.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QTabBar>
#include <QWidget>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/controls/picture_radio.h"
#include "platform/ui/control.h"

namespace quillet::test {

// The key a caption marks with "&" ("&&" is a plain "&"), upper case.
inline std::optional<QChar> AccessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return std::nullopt;
}

inline bool HasChinese(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

struct TCaption {
  QString where;
  QString text;
};

// "where: caption" for each caption whose key another one has, or whose
// key does not stand after its word.
inline std::vector<std::string> AccessKeyFaults(const std::vector<TCaption>& captions) {
  std::vector<std::string> faults;
  std::map<QChar, QString> taken;
  for (const TCaption& c : captions) {
    const std::optional<QChar> key = AccessKey(c.text);
    if (!key) continue;
    const QString at = c.where + QStringLiteral(": ") + c.text;
    if (HasChinese(c.text)) {
      const qsizetype mark = c.text.indexOf(QStringLiteral("(&"));
      if (mark <= 0 || c.text.at(mark - 1).isSpace())
        faults.push_back((at + QStringLiteral(" [key before the word]")).toStdString());
    }
    const auto [it, added] = taken.emplace(*key, c.text);
    if (!added) faults.push_back((at + QStringLiteral(" [key also on ") + it->second + u']').toStdString());
  }
  return faults;
}

// The menu's visible items, and each submenu's on its own.
inline std::vector<std::string> MenuAccessKeyFaults(const QMenu& menu) {
  std::vector<TCaption> captions;
  std::vector<std::string> faults;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    captions.push_back({menu.objectName(), action->text()});
    if (const QMenu* sub = action->menu()) {
      const std::vector<std::string> inner = MenuAccessKeyFaults(*sub);
      faults.insert(faults.end(), inner.begin(), inner.end());
    }
  }
  const std::vector<std::string> own = AccessKeyFaults(captions);
  faults.insert(faults.end(), own.begin(), own.end());
  return faults;
}

// The captions of the window as it shows now: labels, buttons, group
// boxes, tabs and picture options.
inline std::vector<std::string> WindowAccessKeyFaults(const QWidget& window) {
  std::vector<TCaption> captions;
  std::set<const TDVPictureRadioButton*> options;
  for (const QWidget* w : window.findChildren<const QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    const QString where = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w)) captions.push_back({where, label->text()});
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) captions.push_back({where, button->text()});
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) captions.push_back({where, group->title()});
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i) captions.push_back({where, tabs->tabText(i)});
    // A control may own more than one widget: its caption counts once.
    if (const auto* option = dynamic_cast<const TDVPictureRadioButton*>(ControlOfWidget(w));
        option && options.insert(option).second)
      captions.push_back({where, QString::fromStdString(option->Caption())});
  }
  return AccessKeyFaults(captions);
}

// "where" for each field of the window as it shows now that Tab never
// reaches: a button, edit, list, box or option with no tab focus. A popup
// (the colour palette) moves among its fields by the arrow keys instead;
// a list's header is no field.
inline std::vector<std::string> UnreachableFields(const QWidget& window) {
  std::vector<std::string> faults;
  if (window.windowType() == Qt::Popup) return faults;
  for (const QWidget* w : window.findChildren<const QWidget*>()) {
    if (!w->isVisibleTo(&window) || !w->isEnabled() || qobject_cast<const QHeaderView*>(w)) continue;
    const bool field = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
                       qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                       qobject_cast<const QAbstractItemView*>(w) ||
                       dynamic_cast<const TDVPictureRadioButton*>(ControlOfWidget(w));
    if (!field) continue;
    const QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    if (!(target->focusPolicy() & Qt::TabFocus))
      faults.push_back((QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName()).toStdString());
  }
  return faults;
}

}  // namespace quillet::test
