// What the output shows: live input, colour bars or black.
#include <cstdint>

#include "queltoem/control_request.h"

namespace {

// At once, without options.
int operation_mode(hl_handle* hl, std::uint32_t mode) {
  if (const int state = quelt::handle_error(hl)) return state;
  auto record = quelt::request_record<orvel_opmode>();
  record.opmode = mode;
  return quelt::exchange(hl, HL_CMD_OPMODE, record);
}

}  // namespace

extern "C" {

int hl_live(hl_handle* hl) { return operation_mode(hl, HL_OPMODE_LIVE); }

int hl_colorbar(hl_handle* hl) { return operation_mode(hl, HL_OPMODE_COLORBAR); }

int hl_black(hl_handle* hl) { return operation_mode(hl, HL_OPMODE_BLACK); }

// Stopping shows black.
int hl_stop(hl_handle* hl) { return operation_mode(hl, HL_OPMODE_BLACK); }

int hl_showinput(hl_handle* hl, int showinput, int /*spare*/) {
  if (const int state = quelt::handle_error(hl)) return state;
  switch (showinput & 0xFF) {
    case 0:
    case 1:
      return operation_mode(hl, HL_OPMODE_LIVE);
    case 2:
      return operation_mode(hl, HL_OPMODE_SHOWINPUT);
    default:
      return HL_ERROR_PARAMETER;
  }
}

}  // extern "C"
