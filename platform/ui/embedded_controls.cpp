/*
 * Keeps one Qt widget for each embedded control shown in the host control's client area. A placing
 * pass runs BeginPlacing, then Place for each control, then EndPlacing: Place creates the window
 * on first sight and sets its geometry, enabled state and visibility, and EndPlacing destroys
 * windows the pass skipped or whose control is gone. Each window writes the user's edits back into
 * its control and offers Tab and Shift+Tab to OnTabOut. A filter on the client area swallows key
 * events while the focus is inside one of the windows.
 */
#include "platform/ui/embedded_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/core/code_page.h"
#include "platform/core/control.h"
#include "platform/ui/control.h"
#include "platform/ui/control_widgets.h"
#include "platform/gfx/qt_code_page.h"

namespace quillet {

namespace {

std::string AnsiOf(const QString& text) { return QStringToAnsi(text); }

}  // namespace

class TEmbeddedControls::TWindow final : public TControlWindow, public QObject {
 public:
  // The widget is parented to the host's client area, so Qt may delete it with that area; widget_
  // is a QPointer and reads as null afterwards, which every member checks.
  TWindow(TEmbeddedControls& owner, TControl& control) : owner_(owner), control_(&control) {
    widget_ = MakeControlWidget(control).release();
    widget_->setParent(owner.host_.ClientWidget());
    widget_->installEventFilter(this);
    WriteBack();
    control.SetWindow(this);
  }
  ~TWindow() override {
    // Detaches from the control so it no longer refers to this window; skipped once ControlGone
    // cleared control_.
    if (control_) control_->SetWindow(nullptr);
    delete widget_.data();
  }
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TControl* Control() const { return control_; }
  QWidget* Widget() const { return widget_.data(); }
  bool placed = false;
  bool focusWhenShown = false;

  // A window out of sight takes the focus when it is shown (the viewer
  // scrolls the focused item into view after focusing it).
  void SetFocus() override {
    if (!widget_) return;
    if (widget_->isVisible())
      widget_->setFocus(Qt::TabFocusReason);
    else
      focusWhenShown = true;
  }
  bool Focused() const override { return widget_ && widget_->hasFocus(); }
  void ControlGone() override {
    // With no control the window stops writing back and filtering Tab, and the next EndPlacing
    // erases it.
    control_ = nullptr;
    if (widget_) widget_->hide();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only key presses on the window's own widget, and only while it still has a control.
    if (event->type() != QEvent::KeyPress || watched != widget_ || !control_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab or Backtab without Ctrl or Alt; any other key goes to the widget as usual.
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;
    // Returning true consumes the key. It is backward for Key_Backtab or when Shift is held, so
    // Shift+Tab counts as backward either way; with no OnTabOut the widget handles Tab itself.
    return owner_.OnTabOut &&
           owner_.OnTabOut(*control_, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
  }

 private:
  // What the user changes in the window is the control's from then on.
  void WriteBack() {
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) {
      QObject::connect(line, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (auto* edit = dynamic_cast<TEdit*>(control_)) edit->Text = AnsiOf(text);
      });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget_.data())) {
      QObject::connect(text, &QPlainTextEdit::textChanged, this, [this, text] {
        auto* memo = dynamic_cast<TMemo*>(control_);
        if (!memo) return;
        memo->Lines.clear();
        // The memo's lines are rebuilt from the whole text on each change: "a\nb" gives two lines,
        // an empty text one empty line.
        for (const QString& line : text->toPlainText().split(QLatin1Char('\n'))) memo->Lines.push_back(AnsiOf(line));
      });
    } else if (auto* box = qobject_cast<QCheckBox*>(widget_.data())) {
      QObject::connect(box, &QCheckBox::toggled, this, [this](bool checked) {
        if (auto* check = dynamic_cast<TCheckBox*>(control_)) check->Checked = checked;
      });
    }
  }

  TEmbeddedControls& owner_;
  TControl* control_;
  QPointer<QWidget> widget_;
};

// A key a control's window does not use goes on to its parent, the viewer,
// which would type it into the document behind the control: it stops at
// the viewer's client area.
class TEmbeddedControls::TKeyStop final : public QObject {
 public:
  explicit TKeyStop(const TEmbeddedControls& owner) : owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    // Walks from the focus widget up to the client area; a window's widget on the way eats the
    // key. Focus on the client area itself lets keys through.
    for (const QWidget* w = QApplication::focusWidget(); w && w != watched; w = w->parentWidget())
      for (const auto& window : owner_.windows_)
        if (window->Widget() == w) return true;
    return false;
  }

 private:
  const TEmbeddedControls& owner_;
};

TEmbeddedControls::TEmbeddedControls(TCustomControl& host)
    : host_(host), keyStop_(std::make_unique<TKeyStop>(*this)) {}

TEmbeddedControls::~TEmbeddedControls() {
  // The client area may already be destroyed, leaving nothing to unhook.
  if (QWidget* client = host_.ClientWidget()) client->removeEventFilter(keyStop_.get());
}

void TEmbeddedControls::BeginPlacing() {
  for (const auto& window : windows_) window->placed = false;
}

void TEmbeddedControls::Place(TControl& control, const TRect& r, bool visible) {
  auto found = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->Control() == &control; });
  if (found == windows_.end()) {
    // Without a client area no window can be made and the control is skipped.
    if (!host_.ClientWidget()) return;
    // The key filter goes on with the first window.
    if (windows_.empty()) host_.ClientWidget()->installEventFilter(keyStop_.get());
    windows_.push_back(std::make_unique<TWindow>(*this, control));
    // Refreshed because push_back may invalidate the iterator.
    found = windows_.end() - 1;
  }
  TWindow& window = **found;
  window.placed = true;
  QWidget* widget = window.Widget();
  if (!widget) return;
  // An inverted rectangle gives an empty widget: Left 30, Right 10 gives width 0.
  const QRect place(r.Left, r.Top, std::max(r.Right - r.Left, 0), std::max(r.Bottom - r.Top, 0));
  if (widget->geometry() != place) widget->setGeometry(place);
  widget->setEnabled(control.Enabled);
  if (visible != widget->isVisible()) {
    // A window scrolled out of sight gives the focus back to the viewer.
    if (!visible && widget->hasFocus() && host_.ClientWidget()) host_.SetFocus();
    widget->setVisible(visible);
  }
  // A SetFocus made while the window was hidden takes effect now.
  if (visible && window.focusWhenShown) {
    window.focusWhenShown = false;
    widget->setFocus(Qt::TabFocusReason);
  }
}

void TEmbeddedControls::EndPlacing() {
  // Erasing a window deletes its widget.
  std::erase_if(windows_, [](const auto& window) { return !window->placed || !window->Control(); });
}

QWidget* TEmbeddedControls::WidgetOf(const TControl& control) const {
  for (const auto& window : windows_)
    if (window->Control() == &control) return window->Widget();
  return nullptr;
}

}  // namespace quillet
