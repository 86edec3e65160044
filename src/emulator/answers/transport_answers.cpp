// Transport and memory commands (41) and operation modes (23) of the emulated driver.
#include "emulator/answers/transport_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {
namespace {

constexpr std::uint32_t pulldown_card_family = 6;

std::uint64_t tick_of(const orvel_memory& record) {
  return (std::uint64_t{record.value_high} << 32) | record.value;
}

}  // namespace

int answer_memory_control(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_memory>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  auto& state = board.states.get<TransportState>();
  switch (record->command) {
    case HL_MEMCMD_INPOINT:
      state.inpoint = record->value;
      return HL_OK;
    case HL_MEMCMD_OUTPOINT:
      state.outpoint = record->value;
      return HL_OK;
    case HL_MEMCMD_RECORD:
      state.record_at = tick_of(*record);
      return HL_OK;
    case HL_MEMCMD_PLAY:
      state.play_at = tick_of(*record);
      return HL_OK;
    case HL_MEMCMD_GOTO:
      state.position = record->value;
      state.goto_flags = record->flags;
      return HL_OK;
    case HL_MEMCMD_SPEED:
      state.speed = static_cast<std::int32_t>(record->value);
      return HL_OK;
    case HL_MEMCMD_REPEAT:
      state.repeat = record->value;
      return HL_OK;
    case HL_MEMCMD_PRESET:
      state.preset = record->value;
      return HL_OK;
    case HL_MEMCMD_PULLDOWN:
    case HL_MEMCMD_PULLDOWN + 1:
    case HL_MEMCMD_PULLDOWN + 2:
      if (board.cardtype != pulldown_card_family) return HL_ERROR_NOTSUPPORTED;
      state.pulldown[record->command - HL_MEMCMD_PULLDOWN] = record->value;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

int answer_opmode(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_opmode>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  switch (record->opmode) {
    case HL_OPMODE_BLACK:
    case HL_OPMODE_SHOWINPUT:
    case HL_OPMODE_LIVE:
    case HL_OPMODE_COLORBAR:
      board.states.get<TransportState>().opmode = record->opmode;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

}  // namespace quelt::emu
