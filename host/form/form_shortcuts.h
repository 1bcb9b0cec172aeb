#pragma once
// The form's shortcuts where a host holds several forms in one window, and
// menus of its own with the same keys: Qt's shortcut map would find them
// all and run none. While the focus is in the form's editor (or a cell
// editor open in it), a key one of the form's items holds is the form's:
// the shortcut map never sees it and the item runs. Elsewhere in the form a
// key goes first to the widget that has the focus (a box edits its own
// text) and is the form's only when none took it. Outside the form the
// items' shortcuts do not apply (their context is the form's window and its
// children), so the host's own act there.
#include <QObject>
#include <QPointer>

#include "platform/ui/control.h"

class QAction;
class QKeyEvent;
class QWidget;

namespace quillet {

class TCustomDocViewEdit;

class TFormShortcuts final : public QObject {
 public:
  // window: the form's window, whose actions are its items; editor: the
  // form's editor. Installs itself on the application and scopes the
  // items' shortcuts to window.
  TFormShortcuts(QWidget& window, TCustomDocViewEdit& editor);
  ~TFormShortcuts() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The item of the form whose shortcut the key is, null when none.
  QAction* ItemFor(const QKeyEvent& key) const;

  QPointer<QWidget> window_;
  TControlRef<TCustomDocViewEdit> editor_;
};

}  // namespace quillet
