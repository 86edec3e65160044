// hl_vtrslave_set: one VTR slave parameter through the option request.
#include <cstdint>

#include "quelt_clib.h"
#include "queltoem/requests.h"

namespace {

constexpr std::uint32_t option_set_vtrslave = 5;

}  // namespace

extern "C" int hl_vtrslave_set(hl_handle* hl, int option, int value) {
  if (!hl) return HL_ERROR_HLNULL;
  if (hl->magic != HL_MAGIC) return HL_ERROR_HLMAGIC;
  orvel_option record{};
  record.base.cmd_size = sizeof record;
  record.base.cmd_magic = ORVEL_MAGIC;
  record.command = option_set_vtrslave;
  record.option = static_cast<std::uint32_t>(option);
  record.value = static_cast<std::uint32_t>(value);
  return ov_driver_call(hl, HL_CMD_OPTION, &record);
}
