/* The seam between the library and the operating system for everything that touches a board. */
#ifndef QUELT_PLATFORM_H
#define QUELT_PLATFORM_H

#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Everything declared here is the library's interface: exported, whatever the visibility
   that the including build sets by default. */
#pragma GCC visibility push(default)

/* Each operation behaves like its POSIX namesake: -1 (MAP_FAILED for mmap) and errno on failure. */
typedef struct ov_platform_ops {
  int (*open)(const char* path, int flags);
  int (*close)(int fd);
  int (*ioctl)(int fd, unsigned long request, void* record);
  ssize_t (*pread)(int fd, void* buf, size_t n, off_t offset);
  ssize_t (*pwrite)(int fd, const void* buf, size_t n, off_t offset);
  void* (*mmap)(void* addr, size_t len, int prot, int flags, int fd, off_t offset);
  int (*munmap)(void* addr, size_t len);
} ov_platform_ops;

/* Installs ops for the whole process and returns the previous table; NULL restores POSIX. */
const ov_platform_ops* ov_platform_set(const ov_platform_ops* ops);

/* The table in force. The first call switches the emulator on when QUELT_EMULATE asks for it. */
const ov_platform_ops* ov_platform(void);

/* The library's time: monotonic nanoseconds, and a pause that returns once `ns` have passed.
   While boards are emulated both run on the emulator's clock, so that a wait on an emulated
   part costs emulated time. */
uint64_t ov_clock_now_ns(void);
void ov_clock_pause_ns(uint64_t ns);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
