// Transport and output of the emulated board.
#pragma once

#include <array>
#include <cstdint>

namespace quelt::emu {

struct TransportState {
  std::uint32_t inpoint = 0;
  std::uint32_t outpoint = 0;
  std::uint32_t position = 0;
  std::uint32_t goto_flags = 0;
  std::uint32_t repeat = 0;
  std::uint32_t preset = 0;
  std::array<std::uint32_t, 3> pulldown{};
  std::uint32_t opmode = 0;
};

}  // namespace quelt::emu
