// The generic board: identity from its keys, success and zeros for everything else.
#pragma once

#include <memory>

#include "emulator/board.h"

namespace quelt::emu {

std::unique_ptr<Model> make_generic_model();

}  // namespace quelt::emu
