// Transport and memory commands (41) and operation modes (23) of the emulated driver.
#include "emulator/answers/transport_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {

int answer_memory_control(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_memory>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  auto& state = board.states.get<TransportState>();
  switch (record->command) {
    case 3:
      state.inpoint = record->value;
      return HL_OK;
    case 4:
      state.outpoint = record->value;
      return HL_OK;
    case 11:
      state.record_at = (std::uint64_t{record->value_high} << 32) | record->value;
      return HL_OK;
    case 12:
      state.play_at = (std::uint64_t{record->value_high} << 32) | record->value;
      return HL_OK;
    case 13:
      state.position = record->value;
      state.goto_flags = record->flags;
      return HL_OK;
    case 14:
      state.speed = static_cast<std::int32_t>(record->value);
      return HL_OK;
    case 17:
      state.repeat = record->value;
      return HL_OK;
    case 39:
      state.preset = record->value;
      return HL_OK;
    case 40:
    case 41:
    case 42:
      if (board.cardtype != 6) return HL_ERROR_NOTSUPPORTED;
      state.pulldown[record->command - 40] = record->value;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

int answer_opmode(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_opmode>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  switch (record->opmode) {
    case 1:
    case 2:
    case 5:
    case 11:
      board.states.get<TransportState>().opmode = record->opmode;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

}  // namespace quelt::emu
