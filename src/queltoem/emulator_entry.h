// Entry of the board emulator into the platform seam. Declared where the platform asks for it;
// the emulator, which libqueltoem always carries, defines it (emulator/autostart.cpp).
#pragma once

#include "quelt_platform.h"

// Reads QUELT_EMULATE (and QUELT_EMULATE_DIR) once; returns the emulator's table when the
// variable is set and not empty, else nullptr. A malformed value is reported on stderr and
// yields the table of an emulator without boards, so that no real board is reached instead.
// With QUELT_EMULATE_TIME set (and not 0) the emulated time used is printed on stderr at exit.
const ov_platform_ops* ov_emulator_autostart();
