// Switches the emulator on from the environment, once per process.
#include "emulator/autostart.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "emulator/emulator.h"

namespace {

const ov_platform_ops* start_from_environment() {
  const char* boards_text = std::getenv("QUELT_EMULATE");
  if (!boards_text || !*boards_text) return nullptr;
  const char* dir = std::getenv("QUELT_EMULATE_DIR");
  // Lives until the process ends; its destructor saves the boards.
  static quelt::emu::Emulator emulator(boards_text, dir ? dir : "");
  if (!emulator.error().empty())
    std::fprintf(stderr, "QUELT_EMULATE: %s; no board is emulated\n", emulator.error().c_str());
  return emulator.serve();
}

}  // namespace

const ov_platform_ops* ov_emulator_autostart() {
  static const ov_platform_ops* const ops = start_from_environment();
  return ops;
}
