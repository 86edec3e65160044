// Waiting for a vertical sync, and the record and display positions at that sync.
#include <array>
#include <cstdint>

#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace {

// Tick request command by operation; 5 and 6 wait for the next sync.
constexpr std::array<std::uint32_t, 4> kTickCommands{6, 5, 7, 0};

// Above this size the caller's record has room for the high words of the ticks.
constexpr int kSizeWithoutHighTicks = 72;
constexpr int kElementsLow = 12;
constexpr int kElementsAll = 17;

int as_int(std::uint32_t v) { return static_cast<int>(v); }

void fill_low(hl_vsyncwait_info& info, const orvel_tick& r) {
  info.elements = kElementsLow;
  info.tick = as_int(r.tick_low);
  info.recordtick = as_int(r.recordtick_low);
  info.displaytick = as_int(r.displaytick_low);
  info.recordaddr = as_int(r.recordaddr_low);
  info.displayaddr = as_int(r.displayaddr_low);
  info.recordframe = as_int(r.recordframe);
  info.displayframe = as_int(r.displayframe);
  info.openprogram = as_int(r.openprogram);
  info.opentick = as_int(r.opentick_low);
  info.closetick = as_int(r.closetick_low);
  info.recordaddr_high = as_int(r.recordaddr_high);
  info.displayaddr_high = as_int(r.displayaddr_high);
}

void fill_high(hl_vsyncwait_info& info, const orvel_tick& r) {
  info.elements = kElementsAll;
  info.tick_high = as_int(r.tick_high);
  info.recordtick_high = as_int(r.recordtick_high);
  info.displaytick_high = as_int(r.displaytick_high);
  info.opentick_high = as_int(r.opentick_high);
  info.closetick_high = as_int(r.closetick_high);
}

bool has_high_ticks(const orvel_tick& r) {
  return (r.tick_high | r.recordtick_high | r.displaytick_high | r.opentick_high |
          r.closetick_high) != 0;
}

}  // namespace

extern "C" int hl_vsyncwait(hl_handle* hl, int operation, hl_vsyncwait_info* pinfo) {
  if (int err = quelt::handle_error(hl)) return err;
  if (operation < 0 || operation >= static_cast<int>(kTickCommands.size()))
    return HL_ERROR_PARAMETER;
  auto r = quelt::request_record<orvel_tick>();
  r.command = kTickCommands[static_cast<std::size_t>(operation)];
  const int res = ov_driver_call(hl, HL_CMD_TICK, &r);
  if (pinfo == nullptr) return res;
  fill_low(*pinfo, r);
  if (pinfo->size > kSizeWithoutHighTicks) {
    fill_high(*pinfo, r);
  } else if (res == HL_OK && has_high_ticks(r)) {
    return HL_ERROR_32BITOVERFLOW;
  }
  return res;
}
