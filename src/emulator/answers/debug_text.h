// The driver's debug texts as the emulator keeps them: one pending text per debug id, read
// away by request 38. Traces (request 39) add their lines to the text of id 0.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/board.h"

namespace quelt::emu {

// The pending debug text of `debugid` on `board`; tests may set it.
std::string& debug_text(Board& board, std::uint32_t debugid);

}  // namespace quelt::emu
