// Transport and memory commands (41) and operation modes (23) of the emulated driver.
#include "emulator/answers/transport_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {
namespace {

enum MemoryCommand : std::uint32_t {
  inpoint = 3,
  outpoint = 4,
  record_at = 11,
  play_at = 12,
  go_to = 13,
  speed = 14,
  repeat_mode = 17,
  edit_preset = 39,
  pulldown_0 = 40,
  pulldown_1 = 41,
  pulldown_2 = 42,
};

enum OperationMode : std::uint32_t {
  black = 1,
  show_input = 2,
  live = 5,
  colorbar = 11,
};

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
    case inpoint:
      state.inpoint = record->value;
      return HL_OK;
    case outpoint:
      state.outpoint = record->value;
      return HL_OK;
    case record_at:
      state.record_at = tick_of(*record);
      return HL_OK;
    case play_at:
      state.play_at = tick_of(*record);
      return HL_OK;
    case go_to:
      state.position = record->value;
      state.goto_flags = record->flags;
      return HL_OK;
    case speed:
      state.speed = static_cast<std::int32_t>(record->value);
      return HL_OK;
    case repeat_mode:
      state.repeat = record->value;
      return HL_OK;
    case edit_preset:
      state.preset = record->value;
      return HL_OK;
    case pulldown_0:
    case pulldown_1:
    case pulldown_2:
      if (board.cardtype != pulldown_card_family) return HL_ERROR_NOTSUPPORTED;
      state.pulldown[record->command - pulldown_0] = record->value;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

int answer_opmode(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_opmode>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  switch (record->opmode) {
    case black:
    case show_input:
    case live:
    case colorbar:
      board.states.get<TransportState>().opmode = record->opmode;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

}  // namespace quelt::emu
