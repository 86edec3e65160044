// Opening and probing the driver's device nodes.
#include <fcntl.h>

#include <cerrno>

#include "quelt_platform.h"
#include "quelt_setup.h"
#include "queltoem/platform_unix.h"

namespace {

// The driver's way of saying that a node has no card behind it.
bool no_such_node(int error) { return error == ENOENT || error == ENXIO || error == ENODEV; }

}  // namespace

ov_node_probe ov_driver_unix_probe(const char* path) {
  const ov_platform_ops* ops = ov_platform();
  const int fd = ops->open(path, O_RDWR);
  if (fd >= 0) {
    ops->close(fd);
    return ov_node_probe::present;
  }
  return no_such_node(errno) ? ov_node_probe::absent : ov_node_probe::busy;
}

int ov_driver_unix_opennode(const char* path, int* pfd) {
  const int fd = ov_platform()->open(path, O_RDWR);
  if (fd < 0) return no_such_node(errno) ? HL_ERROR_DEVICENOTFOUND : HL_ERROR_DEVICEINUSE;
  *pfd = fd;
  return HL_OK;
}

int ov_driver_unix_closenode(int fd) { return ov_platform()->close(fd); }
