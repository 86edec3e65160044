// Switches the emulator on from the environment, once per process.
#include "queltoem/emulator_entry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "emulator/emulator.h"

namespace {

// Prints the emulated time used when the program ends.
class TimeReport {
 public:
  explicit TimeReport(const quelt::emu::Emulator* emulator) : emulator_(emulator) {}
  ~TimeReport() {
    if (!emulator_) return;
    const double seconds = std::chrono::duration<double>(emulator_->virtual_time()).count();
    std::fprintf(stderr, "QUELT_EMULATE: %.6f s of emulated time\n", seconds);
  }

 private:
  const quelt::emu::Emulator* emulator_;
};

const ov_platform_ops* start_from_environment() {
  const char* boards_text = std::getenv("QUELT_EMULATE");
  if (!boards_text || !*boards_text) return nullptr;
  const char* dir = std::getenv("QUELT_EMULATE_DIR");
  // Lives until the process ends; its destructor saves the boards.
  static quelt::emu::Emulator emulator(boards_text, dir ? dir : "");
  if (!emulator.error().empty())
    std::fprintf(stderr, "QUELT_EMULATE: %s; no board is emulated\n", emulator.error().c_str());
  const char* report = std::getenv("QUELT_EMULATE_TIME");
  // Made after the emulator, so ended before it.
  static TimeReport time_report(report && *report && std::string_view(report) != "0" ? &emulator
                                                                                     : nullptr);
  return emulator.serve();
}

}  // namespace

const ov_platform_ops* ov_emulator_autostart() {
  static const ov_platform_ops* const ops = start_from_environment();
  return ops;
}
