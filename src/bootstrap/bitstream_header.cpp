#include "bootstrap/bitstream_header.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quelt::bootstrap {
namespace {

constexpr std::array<unsigned char, 13> preamble = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F,
                                                    0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
constexpr std::array<unsigned char, 4> sync_word = {0xAA, 0x99, 0x55, 0x66};
// Dummy words and the bus width pattern come first; the sync word follows within a few words.
constexpr std::size_t sync_search = 1024;

std::uint32_t big_endian(std::span<const unsigned char> bytes) {
  std::uint32_t value = 0;
  for (unsigned char b : bytes) value = value << 8 | b;
  return value;
}

}  // namespace

bool is_bit_file(std::span<const unsigned char> bytes) {
  if (bytes.size() < preamble.size() ||
      !std::equal(preamble.begin(), preamble.end(), bytes.begin()))
    return false;
  std::size_t pos = preamble.size();
  // Fields a to d: a key, a 16-bit length, the text.
  while (pos < bytes.size() && bytes[pos] >= 'a' && bytes[pos] <= 'd') {
    if (bytes.size() - pos < 3) return false;
    const std::size_t length = big_endian(bytes.subspan(pos + 1, 2));
    pos += 3;
    if (length > bytes.size() - pos) return false;
    pos += length;
  }
  // Field e: the configuration data, with a 32-bit length.
  if (bytes.size() - pos < 5 || bytes[pos] != 'e') return false;
  const std::size_t length = big_endian(bytes.subspan(pos + 1, 4));
  pos += 5;
  if (length > bytes.size() - pos) return false;
  const auto data = bytes.subspan(pos, std::min(length, sync_search));
  return std::search(data.begin(), data.end(), sync_word.begin(), sync_word.end()) != data.end();
}

}  // namespace quelt::bootstrap
