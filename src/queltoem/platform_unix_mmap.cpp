// Mapping board memory regions of the device node, plainly or mirrored.
#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "quelt_platform.h"
#include "quelt_setup.h"
#include "queltoem/platform_unix.h"

namespace {

constexpr int last_region_type = 10;

// File offset of each region type: 0, 1, status area, VDCP memory of I/O channels 0 to 3,
// shared stream buffers 0 to 3.
constexpr std::array<off_t, last_region_type + 1> region_offsets = {
    0x0,        0x10000000, 0x20000000, 0x40000000, 0x40100000, 0x40200000,
    0x40300000, 0x80000000, 0x84000000, 0x88000000, 0x8C000000,
};

constexpr int read_write = PROT_READ | PROT_WRITE;

void* map_plain(int fd, off_t offset, std::size_t len) {
  void* p = ov_platform()->mmap(nullptr, len, read_write, MAP_SHARED, fd, offset);
  return p == MAP_FAILED ? nullptr : p;
}

// Two copies of the region back to back in one reservation, so that the region reads on
// across its end. On failure nothing of it stays mapped.
void* map_mirror(int fd, off_t offset, std::size_t len) {
  const ov_platform_ops* ops = ov_platform();
  void* reservation = ops->mmap(nullptr, 2 * len, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reservation == MAP_FAILED) return nullptr;
  auto* first = static_cast<char*>(reservation);
  char* second = first + len;

  void* got_first = ops->mmap(first, len, read_write, MAP_PRIVATE | MAP_FIXED, fd, offset);
  void* got_second = got_first == first
                         ? ops->mmap(second, len, read_write, MAP_PRIVATE | MAP_FIXED, fd, offset)
                         : MAP_FAILED;
  if (got_first == first && got_second == second) return first;

  // A copy that landed outside the reservation would outlive its release.
  if (got_first != MAP_FAILED && got_first != first) ops->munmap(got_first, len);
  if (got_second != MAP_FAILED && got_second != second) ops->munmap(got_second, len);
  ops->munmap(reservation, 2 * len);
  return nullptr;
}

}  // namespace

extern "C" int ov_driver_unix_mmap(int fd, int type, char** addr, int* size, int preferedsize,
                                   int bmirror) {
  if (type < 0 || type > last_region_type) return HL_ERROR_PARAMETER;
  void* mapping = nullptr;
  if (preferedsize > 0) {
    const auto len = static_cast<std::size_t>(preferedsize);
    const off_t offset = region_offsets[static_cast<std::size_t>(type)];
    mapping = bmirror ? map_mirror(fd, offset, len) : map_plain(fd, offset, len);
  }
  if (!mapping) {
    *addr = nullptr;
    *size = 0;
    return HL_ERROR_MMAPFAILED;
  }
  *addr = static_cast<char*>(mapping);
  *size = preferedsize;
  return HL_OK;
}

extern "C" int ov_driver_unix_munmap(int /*fd*/, int /*type*/, char* addr, int size, int bmirror) {
  if (!addr || size <= 0) return HL_ERROR_MMAPFAILED;
  const auto len = static_cast<std::size_t>(size) * (bmirror ? 2 : 1);
  return ov_platform()->munmap(addr, len) == 0 ? HL_OK : HL_ERROR_MMAPFAILED;
}
