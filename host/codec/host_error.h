#pragma once
// A failure of the host's members as the user reads it (Chinese, UTF-8) and,
// when there is one, its cause in a developer's words.
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/library_export.h"

namespace quillet {

class QUILLET_EXPORT EHostError : public std::runtime_error {
 public:
  explicit EHostError(const std::string& message, std::string detail = {})
      : std::runtime_error(message), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

// An error as a program shows it: its message, then the host error's
// detail on a line of its own when it has one.
inline std::string MessageAndDetail(const std::exception& e) {
  const auto* host = dynamic_cast<const EHostError*>(&e);
  return host && !host->Detail().empty() ? std::string(e.what()) + "\n" + host->Detail() : std::string(e.what());
}

}  // namespace quillet
