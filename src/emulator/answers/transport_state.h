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
  std::uint64_t record_at = 0;  // tick of the last recording start, 0 for at once
  std::uint64_t play_at = 0;
  std::int32_t speed = 0;  // in 1/65536
  std::uint32_t opmode = 0;
};

}  // namespace quelt::emu
