// CRC-32 by slicing: eight lookup tables let one step consume eight input bytes.
#include "bootstrap/crc32.h"

#include <array>
#include <cstddef>

namespace quelt::bootstrap {
namespace {

using Table = std::array<std::array<std::uint32_t, 256>, 8>;

// tables[k][b]: the register after byte b followed by k zero bytes, starting from 0.
constexpr Table make_tables() {
  Table tables{};
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned char byte[1] = {static_cast<unsigned char>(b)};
    tables[0][b] = crc32_bitwise(byte);
  }
  for (std::size_t k = 1; k < tables.size(); ++k)
    for (unsigned b = 0; b < 256; ++b) {
      const std::uint32_t prev = tables[k - 1][b];
      tables[k][b] = (prev << 8) ^ tables[0][prev >> 24];
    }
  return tables;
}

constexpr Table tables = make_tables();

constexpr std::uint32_t step_byte(std::uint32_t crc, unsigned char byte) {
  return (crc << 8) ^ tables[0][(crc >> 24) ^ byte];
}

constexpr std::uint32_t big_endian_word(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t step_eight(std::uint32_t crc, const unsigned char* p) {
  const std::uint32_t head = crc ^ big_endian_word(p);
  return tables[7][head >> 24] ^ tables[6][(head >> 16) & 0xFF] ^ tables[5][(head >> 8) & 0xFF] ^
         tables[4][head & 0xFF] ^ tables[3][p[4]] ^ tables[2][p[5]] ^ tables[1][p[6]] ^
         tables[0][p[7]];
}

static_assert(tables[0][1] == crc32mask);

}  // namespace

unsigned int crc32(const unsigned char* buffer, unsigned int buffersize) {
  if (!buffer) return 0;
  std::uint32_t crc = 0;
  const unsigned char* p = buffer;
  const unsigned char* const end = buffer + buffersize;
  for (; end - p >= 8; p += 8) crc = step_eight(crc, p);
  for (; p != end; ++p) crc = step_byte(crc, *p);
  return crc;
}

}  // namespace quelt::bootstrap
