/*
 * Builds the error box for a caught exception: its what() text, the program caption and an error
 * icon, and, for host errors only, their detail.
 */
#include "app/failure_message.h"

#include "host/codec/host_error.h"

namespace quillet {

TMessageQuestion FailureMessage(const std::exception& e) {
  TMessageQuestion message;
  message.Text = e.what();
  message.Caption = "afxQuillet";
  message.Icon = MB_ICONERROR;
  if (const auto* host = dynamic_cast<const EHostError*>(&e)) message.Detail = host->Detail();
  return message;
}

void ShowFailure(const std::exception& e) { CommonDialogs().MessageBox(FailureMessage(e)); }

}  // namespace quillet
