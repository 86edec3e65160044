// Entry of the board emulator into the platform seam.
#pragma once

#include "quelt_platform.h"

// Reads QUELT_EMULATE (and QUELT_EMULATE_DIR) once; returns the emulator's table when boards
// are to be emulated, else nullptr. A malformed value is reported on stderr and yields nullptr.
const ov_platform_ops* ov_emulator_autostart();
