// Binary-coded decimal pairs, and the SMPTE timecode word made of four of them.
#pragma once

#include <cstdint>

namespace quelt::support {

// The last two decimal digits of `value`, tens in the high nibble.
constexpr std::uint32_t bcd2(std::uint64_t value) {
  return static_cast<std::uint32_t>(value / 10 % 10 << 4 | value % 10);
}

// The number that a BCD pair shows.
constexpr std::uint32_t from_bcd2(std::uint32_t pair) {
  return (pair >> 4 & 0xF) * 10 + (pair & 0xF);
}

// Hours, minutes, seconds and frames as BCD pairs from bit 31 down; each keeps its last two
// digits, and no flag bit is set.
constexpr std::uint32_t timecode_word(std::uint64_t hours, std::uint64_t minutes,
                                      std::uint64_t seconds, std::uint64_t frames) {
  return bcd2(hours) << 24 | bcd2(minutes) << 16 | bcd2(seconds) << 8 | bcd2(frames);
}

static_assert(bcd2(59) == 0x59 && bcd2(123) == 0x23 && from_bcd2(0x59) == 59);
static_assert(timecode_word(1, 2, 3, 24) == 0x01020324);

}  // namespace quelt::support
