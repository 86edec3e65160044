// For each path argument, one line: "<path> serial <n>" when it opens and answers the open
// request, else "<path> errno <n>".
#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "quelt_driver.h"
#include "quelt_platform.h"

int main(int argc, char** argv) {
  const ov_platform_ops* ops = ov_platform();
  for (int i = 1; i < argc; ++i) {
    int fd = ops->open(argv[i], O_RDWR);
    if (fd < 0) {
      std::printf("%s errno %d\n", argv[i], errno);
      continue;
    }
    orvel_open open{};
    open.base = {sizeof open, ORVEL_MAGIC, HL_CMD_OPEN, 0};
    if (ops->ioctl(fd, 0, &open) == 0)
      std::printf("%s serial %u\n", argv[i], open.serialnumber);
    else
      std::printf("%s opened\n", argv[i]);
    ops->close(fd);
  }
  return 0;
}
