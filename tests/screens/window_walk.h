#pragma once
// Windows a user opens, looked at while they show: the test runs what the
// user does (a menu item, a button), waits for the window it brings up,
// looks at it (and at every page of its page controls) and closes it as
// Escape would, so a modal dialog's caller goes on.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace quillet::test {

// What a look found: texts that are not Chinese, texts cut short, access
// keys taken twice or put before their word, fields Tab does not reach.
struct TLook {
  std::vector<std::string> foreign, cut, keys;
};

// Runs open (which may stay in a modal dialog until it closes); the first
// new window that shows meanwhile is handed to look and then closed. False
// when no window showed within a few seconds.
bool WithNewWindow(const std::function<void()>& open, const std::function<void(QWidget&)>& look);

// Checks the window as shown, page by page, and saves its pictures as
// name (and name + "-" + the page's number).
TLook LookAt(QWidget& window, const std::string& name);

}  // namespace quillet::test
