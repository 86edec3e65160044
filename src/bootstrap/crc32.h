// CRC-32 of image entries: polynomial 0x04C11DB7, initial value 0, most significant bit first,
// no reflection, no final XOR.
#pragma once

#include <cstdint>
#include <span>

namespace quelt::bootstrap {

inline constexpr std::uint32_t crc32mask = 0x04C11DB7;

// The definition, one bit at a time; the reference that the fast path must match.
constexpr std::uint32_t crc32_bitwise(std::span<const unsigned char> bytes, std::uint32_t crc = 0) {
  for (const unsigned char byte : bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = (crc >> 31) != 0;
      const bool data = ((byte >> bit) & 1) != 0;
      crc <<= 1;
      if (top != data) crc ^= crc32mask;
    }
  }
  return crc;
}

// Table-driven, eight bytes per step; same results as crc32_bitwise.
unsigned int crc32(const unsigned char* buffer, unsigned int buffersize);

}  // namespace quelt::bootstrap
