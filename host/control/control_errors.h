#pragma once
// The refusals any member of the control may raise, whatever its own work:
// a call at the wrong time, from the wrong thread, or a control deleted
// under its own member. Each is an EHostError: what() the user's message
// (Chinese), Detail() the cause in a host developer's words.
#include <string>

#include "host/codec/host_error.h"
#include "platform/core/library_export.h"

namespace quillet {

// A member that changes the document or its state, called while a load or
// save waits for the database (LoadFromDB and UpdateToDB keep the event
// loop turning meanwhile, so a host's timer or signal handler can call in).
// The bus refuses its calls meanwhile with the same text.
class QUILLET_EXPORT EControlBusyError : public EHostError {
 public:
  EControlBusyError()
      : EHostError("控件正在加载或保存文档，请在完成后再调用。",
                   "The control is busy loading or saving its document; call again when it is done") {}
};

// A member called from a thread other than the one that made the control.
class QUILLET_EXPORT EControlThreadError : public EHostError {
 public:
  using EHostError::EHostError;
};

// The control was deleted while the member waited for the database; the
// message says what became of the load or save.
class QUILLET_EXPORT EControlDeletedError : public EHostError {
 public:
  using EHostError::EHostError;
};

}  // namespace quillet
