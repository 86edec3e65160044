// Typed reads of a board's QUELT_EMULATE keys.
#include "emulator/board.h"
#include "emulator/config_values.h"

namespace quelt::emu {

bool BoardConfig::has(std::string_view key) const { return keys.find(key) != keys.end(); }

std::string BoardConfig::text(std::string_view key, std::string_view fallback) const {
  auto it = keys.find(key);
  return std::string(it != keys.end() ? std::string_view(it->second) : fallback);
}

std::uint32_t BoardConfig::number(std::string_view key, std::uint32_t fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  return parse_number(it->second).value_or(fallback);
}

std::uint64_t BoardConfig::number64(std::string_view key, std::uint64_t fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  return parse_number64(it->second).value_or(fallback);
}

std::uint32_t BoardConfig::version(std::string_view key, std::uint32_t fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  return parse_version(it->second).value_or(fallback);
}

}  // namespace quelt::emu
