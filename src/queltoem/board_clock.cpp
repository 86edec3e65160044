// The board's current tick and clock.
#include <cstdint>

#include "queltoem/control_request.h"
#include "queltoem/result_store.h"

extern "C" {

int hl_currenttime64(hl_handle* hl, int type, uint64_t* ptick, uint64_t* pclock) {
  if (int err = quelt::handle_error(hl)) return err;
  auto r = quelt::request_record<orvel_clock>();
  r.command = static_cast<std::uint32_t>(type);
  const int res = ov_driver_call(hl, HL_CMD_CLOCK, &r);
  // Filled whatever the driver answered: callers look at the result first.
  quelt::store_result(ptick, quelt::join64(r.tick_high, r.tick_low));
  quelt::store_result(pclock, quelt::join64(r.clock_high, r.clock_low));
  return res;
}

int hl_currenttime(hl_handle* hl, int type, int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow) {
  std::uint64_t tick = 0;
  std::uint64_t clock = 0;
  const int res = hl_currenttime64(hl, type, &tick, &clock);
  if (res != HL_OK) return res;
  quelt::store_result(ptick, quelt::low32(tick));
  quelt::store_halves(pclockhigh, pclocklow, clock);
  return quelt::high32(tick) != 0 ? HL_ERROR_32BITOVERFLOW : HL_OK;
}

}  // extern "C"
