// Options (71), timed options (101) and the option menu (81) of the emulated driver.
#include <algorithm>
#include <cstring>

#include "emulator/answers/option_state.h"
#include "emulator/answers/vtr_master_model.h"
#include "emulator/handlers.h"

namespace quelt::emu {
namespace {

std::uint32_t value_in(const std::map<std::uint32_t, std::uint32_t>& values, std::uint32_t key) {
  const auto found = values.find(key);
  return found == values.end() ? 0 : found->second;
}

int write_option(OptionState& state, const orvel_option& record) {
  if (const auto refused = state.refused.find(record.option); refused != state.refused.end()) {
    return refused->second;
  }
  state.current[record.option] = record.value;
  return HL_OK;
}

// A driver without an option store answers load and save with 3.
bool has_store(const Board& board, const OptionState& state) {
  return state.has_store && board.config().text("optionstore", "1") != "0";
}

int load_option(const Board& board, OptionState& state, orvel_option& record) {
  if (!has_store(board, state)) return HL_ERROR_NOTIMPLEMENTED;
  const auto found = state.stored.find(record.option);
  if (found == state.stored.end()) return HL_ERROR_PARAMETER;
  record.value = state.current[record.option] = found->second;
  return HL_OK;
}

int save_option(const Board& board, OptionState& state, const orvel_option& record) {
  if (!has_store(board, state)) return HL_ERROR_NOTIMPLEMENTED;
  state.stored[record.option] = record.value;
  return HL_OK;
}

}  // namespace

std::map<std::uint32_t, MenuEntry> OptionState::default_menu() {
  return {
      {0x000000, {"Video mode", 68, 0xFFFFFFFF}},   {0x000100, {"Sync mode", 64, 0xFF}},
      {0x000200, {"Sync output", 66, 0xFF}},        {0x010000, {"Audio channels", 63, 0x0F}},
      {0x010100, {"Audio sample width", 33, 0x30}},
  };
}

int answer_option(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_option>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  auto& state = board.states.get<OptionState>();
  switch (record->command) {
    case HL_OPTIONCMD_GET:
      record->value = value_in(state.current, record->option);
      return HL_OK;
    case HL_OPTIONCMD_SET:
      return write_option(state, *record);
    case HL_OPTIONCMD_LOAD:
      return load_option(board, state, *record);
    case HL_OPTIONCMD_SAVE:
      return save_option(board, state, *record);
    case HL_OPTIONCMD_SLAVE_GET:
      record->value = value_in(state.slave, record->option);
      return HL_OK;
    case HL_OPTIONCMD_SLAVE_SET:
      state.slave[record->option] = record->value;
      return HL_OK;
    case HL_OPTIONCMD_MASTER_GET:
      record->value = board.states.get<VtrMaster>().parameter(record->option);
      record->value_high = 0;
      return HL_OK;
    case HL_OPTIONCMD_MASTER_SET:
      return board.states.get<VtrMaster>().command(record->option, record->value);
    case HL_OPTIONCMD_TRACE_GET:
      record->value = value_in(state.trace, record->option);
      return HL_OK;
    case HL_OPTIONCMD_TRACE_SET:
      state.trace[record->option] = record->value;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

int answer_option_at(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_option_at>();
  if (record == nullptr || record->command != 0) return HL_ERROR_PARAMETER;
  board.states.get<OptionState>().scheduled.push_back(
      {record->option, record->value, (std::uint64_t{record->when_high} << 32) | record->when_low});
  return HL_OK;
}

int answer_menu(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_menu>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  auto& state = board.states.get<OptionState>();
  const auto found = state.menu.find(record->id);
  if (found == state.menu.end()) return HL_ERROR_PARAMETER;
  const MenuEntry& entry = found->second;
  // A label of 64 characters fills the field without a terminator, as a driver may.
  std::memcpy(record->label, entry.label.data(),
              std::min(entry.label.size(), sizeof(record->label)));
  record->value = value_in(state.current, entry.option);
  record->mask = entry.mask;
  return HL_OK;
}

}  // namespace quelt::emu
