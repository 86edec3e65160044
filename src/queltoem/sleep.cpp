#include "queltoem/sleep.h"

#include <atomic>
#include <cerrno>
#include <ctime>

#include "quelt_clib.h"

namespace {

std::atomic<ov_sleep_fn> sleep_hook{nullptr};

void real_sleep(int usec) {
  if (usec <= 0) return;
  timespec left{usec / 1000000, static_cast<long>(usec % 1000000) * 1000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

ov_sleep_fn ov_sleep_hook_set(ov_sleep_fn hook) { return sleep_hook.exchange(hook); }

extern "C" int hl_usleep(hl_handle* /*hl*/, int usec) {
  if (ov_sleep_fn hook = sleep_hook.load()) {
    hook(usec);
  } else {
    real_sleep(usec);
  }
  return HL_OK;
}
