// The library's time: a monotonic clock and a pause. While boards are emulated, the emulator
// installs a clock of its own, so that waits on emulated parts cost virtual time, not real time.
#pragma once

#include <stdint.h>

#include "quelt_platform.h"  // ov_clock_now_ns and ov_clock_pause_ns, the clock's public face

extern "C" {

struct ov_clock {
  uint64_t (*now_ns)(void* context);             // monotonic nanoseconds
  void (*pause_ns)(void* context, uint64_t ns);  // returns once `ns` have passed
  void* context;
};

// Installs `clock` for the whole process; null restores the system clock. Returns the clock
// that was in force (null for the system clock). `clock` must outlive its installation.
const ov_clock* ov_clock_set(const ov_clock* clock);
}
