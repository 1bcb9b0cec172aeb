#pragma once
// The windows that show the controls a document embeds: one widget per
// control, a child of a viewer's client area, made when the control is first
// placed and gone when the control is no longer placed or goes itself. The
// user's edits (an edit's text, a memo's lines, a check mark) go back into
// the control, so that the document stores them. Tab and Shift+Tab in a
// control's window are handed to the viewer, which moves the focus on; any
// other key stays with the window that has the focus, used or not.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/geometry.h"

class QWidget;

namespace quillet {

class TControl;
class TCustomControl;

class TEmbeddedControls {
 public:
  explicit TEmbeddedControls(TCustomControl& host);
  ~TEmbeddedControls();
  TEmbeddedControls(const TEmbeddedControls&) = delete;
  TEmbeddedControls& operator=(const TEmbeddedControls&) = delete;

  // A placing pass: every control shown is placed between the two calls;
  // the windows of controls not placed go at EndPlacing.
  void BeginPlacing();
  // The control's window at r (client pixels), hidden unless visible.
  void Place(TControl& control, const TRect& r, bool visible);
  void EndPlacing();

  // Tab (backward: Shift+Tab) pressed in a control's window; true when the
  // viewer moved the focus, false to leave the key to the window's own
  // focus chain.
  std::function<bool(TControl& control, bool backward)> OnTabOut;

  // The window showing the control; null when none does.
  QWidget* WidgetOf(const TControl& control) const;
  size_t Count() const { return windows_.size(); }

 private:
  class TWindow;
  class TKeyStop;
  TCustomControl& host_;
  std::vector<std::unique_ptr<TWindow>> windows_;
  std::unique_ptr<TKeyStop> keyStop_;
};

}  // namespace quillet
