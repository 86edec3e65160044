// The Velora HDMI board: three flash areas written by the driver in one request each, shown in
// the version status as "flash" modules.
#pragma once

#include <memory>

#include "emulator/board.h"

namespace quelt::emu {

std::unique_ptr<Model> make_velorahdmi_model();

}  // namespace quelt::emu
