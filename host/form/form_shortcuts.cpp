#include "host/form/form_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "commands/actions/action.h"
#include "editing/control/editor.h"

namespace quillet {

TFormShortcuts::TFormShortcuts(QWidget& window, TCustomDocViewEdit& editor)
    : QObject(&window), window_(&window), editor_(&editor) {
  for (QAction* item : window.actions()) item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TFormShortcuts::~TFormShortcuts() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

QAction* TFormShortcuts::ItemFor(const QKeyEvent& key) const {
  if (!window_ || key.key() == 0 || key.key() == Qt::Key_unknown) return nullptr;
  const QKeySequence typed(QKeyCombination(key.modifiers(), Qt::Key(key.key())));
  // Alt with the keypad's 5 is held as a key without the keypad.
  const QKeySequence plain(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
  for (QAction* item : window_->actions())
    for (const QKeySequence& shortcut : item->shortcuts())
      if (shortcut == typed || shortcut == plain) return item;
  return nullptr;
}

bool TFormShortcuts::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // The editor takes every key: the form's are taken before it sees them.
  // A widget inside its document (an embedded edit) is offered the key
  // first, as any other widget of the form.
  const TCustomControl* control = ControlOfWidget(widget);
  const bool atEditor = control && (widget == control->Widget() || widget == control->ClientWidget()) &&
                        WithinEditor(control, editor_.get());
  if (!atEditor && widget != window_) return false;
  auto& key = *static_cast<QKeyEvent*>(event);
  QAction* item = ItemFor(key);
  if (!item) return false;
  if (type == QEvent::ShortcutOverride) {
    // The key comes as a key press, to be run below; no shortcut of the
    // host's or of another form runs it meanwhile.
    key.accept();
    return true;
  }
  // A disabled item leaves the key to the editor, as a shortcut would.
  if (!item->isEnabled()) return false;
  item->trigger();
  return true;
}

}  // namespace quillet
