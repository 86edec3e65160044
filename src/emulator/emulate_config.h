// The QUELT_EMULATE value: boards separated by ';', each "model[:key=value,...]".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "emulator/board.h"

namespace quelt::emu {

struct EmulateConfig {
  std::vector<BoardConfig> boards;  // every board has its node (default /dev/dremlo<position>)
  std::string error;                // one line; when set, `boards` is empty
};

EmulateConfig parse_emulate_config(std::string_view text);

// The node of the board at `position` in the list when it names none.
std::string default_node(std::size_t position);

}  // namespace quelt::emu
