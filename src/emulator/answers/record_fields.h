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

// A text into a fixed field, cut to leave room for the terminator.
template <std::size_t N>
void put_text(char (&field)[N], std::string_view text) {
  const std::size_t length = text.size() < N ? text.size() : N - 1;
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

}  // namespace quelt::emu
