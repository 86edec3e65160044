// What the output shows: live input, colour bars or black.
#include <cstdint>

#include "queltoem/control_request.h"

namespace {

enum OperationMode : std::uint32_t {
  black = 1,
  show_input = 2,
  live = 5,
  colorbar = 11,
};

// At once, without options.
int operation_mode(hl_handle* hl, OperationMode mode) {
  if (const int state = quelt::handle_state(hl)) return state;
  auto record = quelt::blank_record<orvel_opmode>();
  record.opmode = mode;
  return quelt::exchange(hl, HL_CMD_OPMODE, record);
}

}  // namespace

extern "C" {

int hl_live(hl_handle* hl) { return operation_mode(hl, live); }

int hl_colorbar(hl_handle* hl) { return operation_mode(hl, colorbar); }

int hl_black(hl_handle* hl) { return operation_mode(hl, black); }

// Stopping shows black.
int hl_stop(hl_handle* hl) { return operation_mode(hl, black); }

int hl_showinput(hl_handle* hl, int showinput, int /*spare*/) {
  if (const int state = quelt::handle_state(hl)) return state;
  switch (showinput & 0xFF) {
    case 0:
    case 1:
      return operation_mode(hl, live);
    case 2:
      return operation_mode(hl, show_input);
    default:
      return HL_ERROR_PARAMETER;
  }
}

}  // extern "C"
