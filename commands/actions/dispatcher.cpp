/*
 * Keeps the owner's commands current by calling UpdateNow on each TdvAction child and on the
 * table-grid command. This runs when the focus moves, when the clipboard changes, before a watched
 * menu opens, and when the watched editor's caret, selection or content changes. To follow that
 * editor, it swaps the editor's three notify handlers for chained ones that run the editor's own
 * handler and then UpdateActions, keeping the originals. Unwatch puts the originals back, so at
 * most one editor holds chained handlers at a time.
 */
#include "commands/actions/dispatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "commands/actions/action.h"
#include "commands/actions/insert_table_action.h"
#include "editing/control/editor.h"

namespace quillet {

namespace {

// The editor's own handler first, then the update.
TDVNotifyEvent Chained(TDVNotifyEvent own, TdvActionDispatcher* dispatcher) {
  // The editor's own handler is captured by value, so it keeps running even after Unwatch has
  // moved the saved copies back.
  return [own = std::move(own), dispatcher](TCustomDocView& sender) {
    if (own) own(sender);
    dispatcher->UpdateActions();
  };
}

}  // namespace

TdvActionDispatcher::TdvActionDispatcher(QObject* owner) : QObject(owner), owner_(owner) {
  QObject::connect(qApp, &QApplication::focusChanged, this, [this] { FocusChanged(); });
  // What the clipboard holds decides whether paste can run, whoever put it
  // there and wherever the focus is.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    QObject::connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdateActions(); });
}

// Restoring on destruction keeps the editor from calling chained handlers that point at a
// dispatcher that no longer exists.
TdvActionDispatcher::~TdvActionDispatcher() { Unwatch(); }

void TdvActionDispatcher::UpdateActions() {
  if (!owner_) return;
  for (QObject* child : owner_->children()) {
    if (auto* action = dynamic_cast<TdvAction*>(child)) action->UpdateNow();
    // Not a TdvAction, but its check follows a grid that others may show.
    else if (auto* grid = dynamic_cast<TdvActionTableGrid*>(child)) grid->UpdateNow();
  }
  if (OnUpdate) OnUpdate();
}

void TdvActionDispatcher::WatchMenu(QMenu* menu) {
  QObject::connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

void TdvActionDispatcher::FocusChanged() {
  auto* editor = dynamic_cast<TCustomDocViewEdit*>(FocusedControl());
  // With a home set, a focused editor outside it counts as no editor, so nothing is watched;
  // without a home, any focused editor is watched.
  if (homed_ && !WithinEditor(editor, home_.get())) editor = nullptr;
  // Watching the same editor again is skipped; otherwise its chained handlers would be saved as
  // its own and chained a second time.
  if (editor != watched_.get()) {
    Unwatch();
    if (editor) Watch(editor);
  }
  UpdateActions();
}

void TdvActionDispatcher::Watch(TCustomDocViewEdit* editor) {
  watched_ = editor;
  savedCaretMove_ = editor->OnCaretMove;
  savedSelect_ = editor->OnSelect;
  savedChange_ = editor->OnChange;
  editor->OnCaretMove = Chained(savedCaretMove_, this);
  editor->OnSelect = Chained(savedSelect_, this);
  editor->OnChange = Chained(savedChange_, this);
}

void TdvActionDispatcher::Unwatch() {
  if (TCustomDocViewEdit* editor = watched_.get()) {
    editor->OnCaretMove = std::move(savedCaretMove_);
    editor->OnSelect = std::move(savedSelect_);
    editor->OnChange = std::move(savedChange_);
  }
  watched_ = nullptr;
  savedCaretMove_ = savedSelect_ = savedChange_ = nullptr;
}

}  // namespace quillet
