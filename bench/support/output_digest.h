#pragma once
// A digest of a writer's output, shown beside its time, so that a change
// meant only to make a writer faster can be seen to write the same bytes.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace quillet::bench {

// "bytes N fnv1a XXXXXXXXXXXXXXXX": the size and the 64-bit FNV-1a hash.
inline std::string OutputDigest(std::span<const uint8_t> bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  char text[64];
  std::snprintf(text, sizeof text, "bytes %zu fnv1a %016llx", bytes.size(), static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace quillet::bench
