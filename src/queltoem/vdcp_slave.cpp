// State of a VDCP slave channel: clip, loop count and speed.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "queltoem/control_request.h"

namespace {
constexpr std::uint32_t vdcp_version = 1;
}

extern "C" int hl_slaveinfo_vdcp(hl_handle* hl, uint64_t* ptick, uint64_t* pclock, char* pclipidstr,
                                 unsigned char* pclipidstrlength, int* ploopcount, int* pspeed) {
  if (const int state = quelt::handle_error(hl)) return state;
  auto record = quelt::request_record<orvel_slaveinfo_vdcp>();
  record.version = vdcp_version;
  const int result = quelt::exchange(hl, HL_CMD_SLAVEINFO_VDCP, record);
  quelt::store_result(ptick, quelt::join64(record.tick_high, record.tick_low));
  quelt::store_result(pclock, quelt::join64(record.clock_high, record.clock_low));
  if (pclipidstr != nullptr && pclipidstrlength != nullptr) {
    // The length byte can claim up to 255, the clip id holds 253.
    const auto length = std::min<std::size_t>(record.cliplength, sizeof(record.clipidstr));
    std::memcpy(pclipidstr, record.clipidstr, length);
    *pclipidstrlength = static_cast<unsigned char>(length);
  }
  quelt::store_result(ploopcount, static_cast<int>(record.loopcount));
  quelt::store_result(pspeed, static_cast<int>(record.speed));
  return result;
}
