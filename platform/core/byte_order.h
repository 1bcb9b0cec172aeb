/*
 * Reads and appends 16- and 32-bit unsigned numbers low byte first. The loads read through a raw
 * pointer, so the caller supplies two or four readable bytes.
 */
#pragma once
// Little-endian numbers in byte buffers, as the stored picture formats keep
// them.
#include <cstdint>
#include <vector>

namespace quillet {

inline uint16_t LoadU16LE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t LoadU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

inline void AppendU16LE(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first, so 0x12345678 appends 78 56 34 12.
inline void AppendU32LE(std::vector<uint8_t>& out, uint32_t v) {
  AppendU16LE(out, static_cast<uint16_t>(v));
  AppendU16LE(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace quillet
