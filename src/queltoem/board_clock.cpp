// The board's current tick and clock.
#include <cstdint>

#include "queltoem/handle_valid.h"
#include "queltoem/requests.h"

extern "C" {

int hl_currenttime64(hl_handle* hl, int type, uint64_t* ptick, uint64_t* pclock) {
  if (int err = quelt::handle_error(hl)) return err;
  auto r = quelt::request_record<orvel_clock>();
  r.command = static_cast<std::uint32_t>(type);
  const int res = ov_driver_call(hl, HL_CMD_CLOCK, &r);
  // Filled whatever the driver answered: callers look at the result first.
  if (ptick != nullptr) *ptick = std::uint64_t{r.tick_high} << 32 | r.tick_low;
  if (pclock != nullptr) *pclock = std::uint64_t{r.clock_high} << 32 | r.clock_low;
  return res;
}

int hl_currenttime(hl_handle* hl, int type, int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow) {
  std::uint64_t tick = 0;
  std::uint64_t clock = 0;
  const int res = hl_currenttime64(hl, type, &tick, &clock);
  if (res != HL_OK) return res;
  if (ptick != nullptr) *ptick = static_cast<int>(tick & 0xFFFFFFFFU);
  if (pclockhigh != nullptr && pclocklow != nullptr) {
    *pclockhigh = static_cast<std::uint32_t>(clock >> 32);
    *pclocklow = static_cast<std::uint32_t>(clock);
  }
  return (tick >> 32) != 0 ? HL_ERROR_32BITOVERFLOW : HL_OK;
}

}  // extern "C"
