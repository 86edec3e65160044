// VTR edits: cue to an in point, start in one of the edit modes, poll until the edit has ended.
#include <cstdint>

#include "queltoem/control_request.h"

namespace {

constexpr int start_mode_mask = 7;

// The start opcode for the caller's flags, or nothing when an input edit is given a mode.
int start_opcode(bool binput, int flags) {
  const int mode = flags & start_mode_mask;
  if (binput) return mode == 0 ? HL_VTRMASTER_START_INPUT : -1;
  switch (mode) {
    case 1:
      return HL_VTRMASTER_START_MODE1;
    case 2:
      return HL_VTRMASTER_START_MODE2;
    case 3:
      return HL_VTRMASTER_START_MODE3;
    default:
      return HL_VTRMASTER_START_OTHER;
  }
}

int start_edit(hl_handle* hl, int binput, int tc, int nframes, int flags) {
  if (const int error = hl_vtrmaster(hl, HL_VTRMASTER_INPOINT, tc)) return error;
  const int opcode = start_opcode(binput != 0, flags);
  if (opcode < 0) return HL_ERROR_PARAMETER;
  return hl_vtrmaster(hl, opcode, nframes);
}

}  // namespace

extern "C" {

int hl_vtrcontrol64(hl_handle* hl, int binput, int init, int tc, int nframes, uint64_t* pwhen,
                    int* pvtrtc, int flags) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (init != 0) {
    if (const int error = start_edit(hl, binput, tc, nframes, flags)) return error;
  }
  auto info = quelt::request_record<orvel_masterinfo>();
  const int result = quelt::exchange(hl, HL_CMD_MASTERINFO, info);
  quelt::store_result(pwhen,
                      quelt::join64(info.vtr_devactiontick_high, info.vtr_devactiontick_low));
  quelt::store_result(pvtrtc, static_cast<int>(info.vtr_timecode));
  if (result != HL_OK) return result;
  if (info.vtr_error != 0) return static_cast<int>(info.vtr_error);
  return info.vtr_editing != 0 ? HL_OK : HL_ERROR_NOTRUNNING;
}

int hl_vtrcontrol(hl_handle* hl, int binput, int init, int tc, int nframes, int* pwhen, int* pvtrtc,
                  int flags) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  uint64_t when = pwhen != nullptr ? static_cast<uint64_t>(static_cast<int64_t>(*pwhen)) : 0;
  if (quelt::handle_error(hl)) when = 0;
  const int result = hl_vtrcontrol64(hl, binput, init, tc, nframes,
                                     pwhen != nullptr ? &when : nullptr, pvtrtc, flags);
  quelt::store_result(pwhen, static_cast<int>(quelt::low32(when)));
  if (result == HL_OK && quelt::high32(when) != 0) return HL_ERROR_32BITOVERFLOW;
  return result;
}

int hl_vtredit(hl_handle* hl, int tc, int nframes) {
  return hl_vtrcontrol64(hl, 0, 1, tc, nframes, nullptr, nullptr, 0);
}

}  // extern "C"
