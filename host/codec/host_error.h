#pragma once
// A failure of the host's members as the user reads it (Chinese, UTF-8) and,
// when there is one, its cause in a developer's words.
#include <stdexcept>
#include <string>
#include <utility>

namespace quillet {

class EHostError : public std::runtime_error {
 public:
  explicit EHostError(const std::string& message, std::string detail = {})
      : std::runtime_error(message), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

}  // namespace quillet
