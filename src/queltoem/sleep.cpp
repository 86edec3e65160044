#include "queltoem/sleep.h"

#include <atomic>
#include <cstdint>

#include "quelt_clib.h"
#include "queltoem/clock.h"

namespace {

std::atomic<ov_sleep_fn> sleep_hook{nullptr};

}  // namespace

ov_sleep_fn ov_sleep_hook_set(ov_sleep_fn hook) { return sleep_hook.exchange(hook); }

extern "C" int hl_usleep(hl_handle* /*hl*/, int usec) {
  if (ov_sleep_fn hook = sleep_hook.load()) {
    hook(usec);
  } else if (usec > 0) {
    ov_clock_pause_ns(static_cast<std::uint64_t>(usec) * 1000u);
  }
  return HL_OK;
}
