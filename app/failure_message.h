#pragma once
// How the program's window tells the user that something failed: the
// user's words as the box's text, and a host error's developer line (its
// detail) behind the box's details button, never in the text. Every road of
// the window that can fail (start, save, reload, close, new, open) shows its
// failure through here.
#include <exception>

#include "platform/ui/common_dialogs.h"

namespace quillet {

// The error box for a failure; the caller may add to its text.
TMessageQuestion FailureMessage(const std::exception& e);
// Shows that error box.
void ShowFailure(const std::exception& e);

}  // namespace quillet
