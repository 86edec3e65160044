// Moving what the board plays from its memory: go-to, in and out points, repeat, presets,
// pull-down.
#include <cstdint>

#include "queltoem/control_request.h"

namespace {

constexpr int pulldown_card_family = 6;
constexpr int pulldown_first_option = 212;  // pull-down commands 0..2 elsewhere
constexpr int pulldown_commands = 3;

int memory_command(hl_handle* hl, std::uint32_t command, int value, int flags = 0) {
  if (const int state = quelt::handle_error(hl)) return state;
  auto record = quelt::request_record<orvel_memory>();
  record.command = command;
  record.value = static_cast<std::uint32_t>(value);
  record.flags = static_cast<std::uint32_t>(flags);
  return quelt::exchange(hl, HL_CMD_MEMORY, record);
}

}  // namespace

extern "C" {

int hl_goto(hl_handle* hl, int frame) { return memory_command(hl, HL_MEMCMD_GOTO, frame); }

int hl_position(hl_handle* hl, int frame, int /*field*/, int repeat, int flags) {
  if (const int error = memory_command(hl, HL_MEMCMD_GOTO, frame, flags)) return error;
  return memory_command(hl, HL_MEMCMD_REPEAT, repeat);
}

int hl_inpoint(hl_handle* hl, int frame) { return memory_command(hl, HL_MEMCMD_INPOINT, frame); }

int hl_outpoint(hl_handle* hl, int frame) { return memory_command(hl, HL_MEMCMD_OUTPOINT, frame); }

int hl_preset(hl_handle* hl, int preset) { return memory_command(hl, HL_MEMCMD_PRESET, preset); }

int hl_pulldown(hl_handle* hl, int cmd, int param) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (cmd < 0 || cmd >= pulldown_commands) return HL_ERROR_PARAMETER;
  if (hl->queltoem.cardtype == pulldown_card_family) {
    return memory_command(hl, HL_MEMCMD_PULLDOWN + static_cast<std::uint32_t>(cmd), param);
  }
  return hl_option_set(hl, pulldown_first_option + cmd, param);
}

}  // extern "C"
