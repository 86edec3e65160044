// The platform table of the emulator and the one emulator it serves.
#pragma once

#include "emulator/emulator.h"

namespace quelt::emu {

extern const ov_platform_ops emulator_ops;

// Makes `emulator` the one that the table serves (nullptr: none); returns the one before.
Emulator* serve_emulator(Emulator* emulator);
// Stops serving `emulator` if it is the one served.
void forget_served(Emulator* emulator);

}  // namespace quelt::emu
