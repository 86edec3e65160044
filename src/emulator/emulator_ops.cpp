// The platform table entries: each forwards to the emulator being served. This pointer is the
// only process-wide state of the emulator.
#include "emulator/emulator_ops.h"

#include <sys/mman.h>

#include <atomic>
#include <cerrno>

namespace quelt::emu {

namespace {

std::atomic<Emulator*> served{nullptr};

// With no emulator any more (a test has ended), nothing is reached.
Emulator* serving() {
  Emulator* emulator = served.load();
  if (!emulator) errno = ENODEV;
  return emulator;
}

int node_open(const char* path, int flags) {
  Emulator* e = serving();
  return e ? e->open(path, flags) : -1;
}
int node_close(int fd) {
  Emulator* e = serving();
  return e ? e->close(fd) : -1;
}
int node_ioctl(int fd, unsigned long request, void* record) {
  Emulator* e = serving();
  return e ? e->ioctl(fd, request, record) : -1;
}
ssize_t node_pread(int fd, void* buf, size_t n, off_t offset) {
  Emulator* e = serving();
  return e ? e->pread(fd, buf, n, offset) : -1;
}
ssize_t node_pwrite(int fd, const void* buf, size_t n, off_t offset) {
  Emulator* e = serving();
  return e ? e->pwrite(fd, buf, n, offset) : -1;
}
void* node_mmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  Emulator* e = serving();
  return e ? e->mmap(addr, len, prot, flags, fd, offset) : MAP_FAILED;
}
int node_munmap(void* addr, size_t len) { return ::munmap(addr, len); }

}  // namespace

const ov_platform_ops emulator_ops = {
    node_open, node_close, node_ioctl, node_pread, node_pwrite, node_mmap, node_munmap,
};

Emulator* serve_emulator(Emulator* emulator) { return served.exchange(emulator); }

void forget_served(Emulator* emulator) { served.compare_exchange_strong(emulator, nullptr); }

}  // namespace quelt::emu
