#pragma once
// Reading streams out of a compound file (the structured storage that
// embedded objects are saved in). Only reading, and only what lies in the
// bytes: every sector number, chain and size is checked, chains are followed
// a bounded number of steps, and anything that does not hold together gives
// no answer rather than an error.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

using TClassId = std::array<uint8_t, 16>;

struct TCompoundFile {
  TClassId RootClassId{};
  // The streams that stand directly in the root storage, by name (UTF-16
  // names narrowed: characters above 255 become '?').
  std::vector<std::pair<std::string, std::vector<uint8_t>>> RootStreams;

  const std::vector<uint8_t>* Stream(std::string_view name) const;
};

// The compound file in the bytes, or none when they are not one. Streams
// larger than maxStreamSize are left out.
std::optional<TCompoundFile> ReadCompoundFile(std::span<const uint8_t> bytes, size_t maxStreamSize = 16u << 20);

// "{00020906-0000-0000-C000-000000000046}".
std::string ClassIdText(const TClassId& id);

}  // namespace quillet
