// Until the emulator models land, no board is ever emulated.
#include "emulator/autostart.h"

const ov_platform_ops* ov_emulator_autostart() { return nullptr; }
