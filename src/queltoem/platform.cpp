// The OS seam: one table of operations for every contact with a board's device node.
#include "quelt_platform.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "queltoem/emulator_entry.h"

namespace {

int posix_open(const char* path, int flags) { return ::open(path, flags); }
int posix_ioctl(int fd, unsigned long request, void* record) {
  return ::ioctl(fd, request, record);
}

constexpr ov_platform_ops posix_ops = {
    posix_open, ::close, posix_ioctl, ::pread, ::pwrite, ::mmap, ::munmap,
};

std::atomic<const ov_platform_ops*> current_ops{&posix_ops};
std::atomic<bool> explicitly_set{false};
std::once_flag autostart_once;

void autostart() {
  // A table installed by a program or a test wins over the environment.
  if (explicitly_set.load()) return;
  if (const ov_platform_ops* emulated = ov_emulator_autostart()) current_ops.store(emulated);
}

}  // namespace

extern "C" const ov_platform_ops* ov_platform_set(const ov_platform_ops* ops) {
  explicitly_set.store(true);
  return current_ops.exchange(ops ? ops : &posix_ops);
}

extern "C" const ov_platform_ops* ov_platform(void) {
  std::call_once(autostart_once, autostart);
  return current_ops.load();
}
