// Request records filled from a board's keys: "<record>.<field>=<number>" overrides a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "emulator/board.h"

namespace quelt::emu {

// A 32-bit word of a request record that a key may set.
struct RecordField {
  std::string_view name;
  std::size_t offset;
};

// Sets every field of `fields` for which the board has the key "<prefix>.<name>".
inline void apply_keys(const BoardConfig& config, std::string_view prefix,
                       std::span<const RecordField> fields, void* record) {
  for (const RecordField& field : fields) {
    const std::string key = std::string(prefix) + "." + std::string(field.name);
    if (!config.has(key)) continue;
    const std::uint32_t value = config.number(key);
    std::memcpy(static_cast<char*>(record) + field.offset, &value, sizeof value);
  }
}

// The parts of a version word: fix in bits 31..24, major 23..16, minor 15..8, patch 7..0.
struct VersionParts {
  std::uint32_t major, minor, patch, fix;
};

inline VersionParts version_parts(std::uint32_t word) {
  return {word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF, word >> 24 & 0xFF};
}

// A text into a fixed field, cut to leave room for the terminator.
template <std::size_t N>
void put_text(char (&field)[N], std::string_view text) {
  const std::size_t length = text.size() < N ? text.size() : N - 1;
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

}  // namespace quelt::emu
