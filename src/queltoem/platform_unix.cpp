// Requests and asynchronous completion on the driver's descriptor.
#include "queltoem/platform_unix.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "quelt_platform.h"
#include "queltoem/assert_report.h"
#include "queltoem/request_record.h"

namespace {

// The collecting requests announce this much room; never more than the posted record holds.
constexpr int collect_size = 256;

struct poll_message {
  std::int32_t ticket;
  std::int32_t timeout;
};
static_assert(sizeof(poll_message) == 8);

}  // namespace

extern "C" int ov_driver_unix_ioctl(int fd, int code, orvel_base* p) {
  p->cmd_code = static_cast<std::uint32_t>(code);
  if (ov_platform()->ioctl(fd, 0, p) != 0) return HL_ERROR_IOCTL_FAILED;
  return static_cast<int>(p->cmd_reply);
}

extern "C" int ov_driver_unix_asyncioctl(int fd, int code, orvel_base* p, int* pmagic) {
  p->cmd_code = static_cast<std::uint32_t>(code);
  if (ov_platform()->ioctl(fd, 0, p) != 0) return HL_ERROR_IOCTL_FAILED;
  if (pmagic) *pmagic = static_cast<int>(p->cmd_magic);
  return static_cast<int>(p->cmd_reply);
}

extern "C" int ov_driver_unix_asyncpoll(int fd, int magic, int* pmagic, int timeout) {
  if (!pmagic) return HL_ERROR_PARAMETER;
  const poll_message message{magic, timeout};
  const ssize_t written = ov_platform()->pwrite(fd, &message, sizeof message, 0);
  if (written == static_cast<ssize_t>(sizeof message)) {
    if (magic != 0) {
      *pmagic = magic;
      return HL_OK;
    }
    const ssize_t res = ov_platform()->pread(fd, pmagic, sizeof(*pmagic), 0);
    if (res != static_cast<ssize_t>(sizeof(*pmagic))) OV_ASSERT_TEXT("res == sizeof(*pmagic)");
    return HL_OK;
  }
  int result = HL_ERROR_CANCELED;
  if (written < 0 && errno == EAGAIN) {
    result = HL_ACTIVE;
    OV_ASSERT(timeout >= 0);
  }
  OV_ASSERT((magic == 0) || (magic == *pmagic));
  return result;
}

extern "C" int ov_driver_unix_asyncready(int fd, int magic, orvel_base* p, int size,
                                         int drivermagic, int* pres) {
  const auto announce = static_cast<std::uint32_t>(
      std::clamp(size, static_cast<int>(sizeof(orvel_base)), collect_size));
  auto prepare = [&] {
    p->cmd_size = announce;
    p->cmd_magic = static_cast<std::uint32_t>(drivermagic);
    p->cmd_reply = static_cast<std::uint32_t>(magic);
  };
  if (pres) {
    prepare();
    *pres = ov_driver_unix_ioctl(fd, HL_CMD_ASYNC_RESULT, p);
  }
  prepare();
  return ov_driver_unix_ioctl(fd, HL_CMD_ASYNC_RELEASE, p);
}

extern "C" int ov_driver_unix_asynccancel(int fd, int magic) {
  auto record = quelt::request_record<orvel_unixcancel>();
  record.cancel_all = magic == 0 ? 1 : 0;
  record.irpmagic = static_cast<std::uint32_t>(magic);
  return ov_driver_unix_ioctl(fd, HL_CMD_CANCEL, &record.base);
}
