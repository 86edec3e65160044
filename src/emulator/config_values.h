// The value forms of QUELT_EMULATE keys: numbers and dotted versions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quelt::emu {

// Decimal, or hexadecimal with 0x; nullopt unless the whole text is a number below 2^32.
std::optional<std::uint32_t> parse_number(std::string_view text);
// The same below 2^64.
std::optional<std::uint64_t> parse_number64(std::string_view text);

// "major.minor.patch.fix" (one to four parts of 0..255; missing parts are 0) as a version word:
// fix in bits 31..24, major 23..16, minor 15..8, patch 7..0. Text without a dot is a plain number.
std::optional<std::uint32_t> parse_version(std::string_view text);

}  // namespace quelt::emu
