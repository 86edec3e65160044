// The card of the board_memory tests: an emulated board opened through the library as an
// ordinary application opens it, with its memory at hand.
#pragma once

#include <cstdint>
#include <span>

#include "common/emulated_card.h"
#include "emulator/answers/control_state.h"

namespace board_memory {

using quelt::test::record_of;

class Card : public quelt::test::EmulatedCard {
 protected:
  Card() { program = HL_OPENPROGRAM_APPLICATION; }

  // Board memory at a board address.
  std::span<std::uint8_t> memory(std::uint64_t address, std::size_t length) {
    return quelt::emu::board_bytes(board(), address, length);
  }
};

}  // namespace board_memory
