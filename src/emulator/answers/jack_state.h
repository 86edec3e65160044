// The jacks of the emulated board and the division of its frame memory.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quelt_driver.h"

namespace quelt::emu {

struct Jack {
  std::string name;
  bool card2host;  // an input
  std::uint32_t channel;
};

struct JackState {
  std::vector<Jack> jacks = default_jacks();
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> options;  // (jack, option)
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> queries;  // (jack, query)

  std::array<orvel_jackmemory_entry, ORVEL_JACKMEMORY_JACKS> memory{};
  std::uint32_t frame_memory_bytes = 1u << 30;
  std::uint32_t frame_bytes = 1920 * 1080 * 2;
  std::uint32_t audio_bytes = 48000 / 25 * 16 * 4;
  std::uint32_t reported_jacks = 0;  // 0: the number of jacks; a test may claim more

  std::map<std::uint32_t, orvel_jack_matrix> matrices;  // by jack, as last loaded

  static std::vector<Jack> default_jacks();
};

}  // namespace quelt::emu
