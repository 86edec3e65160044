/** @file
 * @brief The seam between the library and the operating system for everything that touches a
 * board.
 *
 * The library reaches the board driver only through this table of operations. A program that
 * wants to run against something else than the kernel driver (a test double, a recorder)
 * installs its own table with ov_platform_set(); the board emulator switched on by
 * QUELT_EMULATE is installed the same way. */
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

/** The operations on device nodes. Each behaves like its POSIX namesake: -1 (MAP_FAILED for
 * mmap) and errno on failure. The library calls them from any thread that uses a handle. */
typedef struct ov_platform_ops {
  int (*open)(const char* path, int flags);                  /**< open(2) of a device node */
  int (*close)(int fd);                                      /**< close(2) */
  int (*ioctl)(int fd, unsigned long request, void* record); /**< ioctl(2) with a request record */
  ssize_t (*pread)(int fd, void* buf, size_t n, off_t offset);        /**< pread(2) */
  ssize_t (*pwrite)(int fd, const void* buf, size_t n, off_t offset); /**< pwrite(2) */
  void* (*mmap)(void* addr, size_t len, int prot, int flags, int fd, off_t offset); /**< mmap(2) */
  int (*munmap)(void* addr, size_t len); /**< munmap(2) */
} ov_platform_ops;

/** @brief Installs a table of operations for the whole process.
 *
 * Install it while no handle is open: a handle's descriptor belongs to the table it was opened
 * with, and every call uses the table in force. A table installed here wins over QUELT_EMULATE.
 * @param ops the table, owned by the caller and kept alive while it is installed; NULL restores
 *            the POSIX operations
 * @return the table that was in force */
const ov_platform_ops* ov_platform_set(const ov_platform_ops* ops);

/** @brief The table of operations in force.
 *
 * The first call switches the board emulator on when the environment variable QUELT_EMULATE
 * names emulated boards.
 * @return the table; never NULL */
const ov_platform_ops* ov_platform(void);

/** @brief The library's monotonic clock.
 *
 * While boards are emulated it runs on the emulator's time, so that a wait on an emulated part
 * costs emulated time, not real time.
 * @return nanoseconds since an unspecified start */
uint64_t ov_clock_now_ns(void);

/** @brief Pauses the calling thread on the library's clock (see ov_clock_now_ns()).
 * @param ns nanoseconds; returns once they have passed */
void ov_clock_pause_ns(uint64_t ns);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
