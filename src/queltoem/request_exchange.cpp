#include "queltoem/request_exchange.h"

#include "queltoem/handle_check.h"
#include "queltoem/platform_unix.h"
#include "queltoem/usb_transport.h"

int ov_request_check(const hl_handle* hl, const void* record) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  if (!record) return HL_ERROR_PARAMETER;
  const auto* base = static_cast<const orvel_base*>(record);
  if (base->cmd_magic != ORVEL_MAGIC) return HL_ERROR_INTERNALMAGIC;
  if (base->cmd_size < sizeof(orvel_base)) return HL_ERROR_BUFFERSIZE;
  return HL_OK;
}

bool ov_request_word_fits(const orvel_base* record, std::size_t index) {
  return (index + 1) * sizeof(std::uint32_t) <= record->cmd_size;
}

std::uint32_t ov_request_word(const orvel_base* record, std::size_t index) {
  if (!ov_request_word_fits(record, index)) return 0;
  return reinterpret_cast<const std::uint32_t*>(record)[index];
}

int ov_request_exchange(hl_handle* hl, int code, orvel_base* record) {
  if (hl->usbdriver == 1) {
    record->cmd_code = static_cast<std::uint32_t>(code);
    return usb_driver_call(static_cast<usb_handle*>(hl->usbhandle), record);
  }
  return ov_driver_unix_ioctl(hl->fd, code, record);
}
