// VTR slave requests of the emulated driver: mode (28), slave information (29, 30), display
// list (93) and VDCP state (136).
#include <algorithm>
#include <cstring>

#include "emulator/answers/vtr_slave_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {
namespace {

constexpr std::uint32_t displaylist_version = 3;
constexpr std::uint32_t vdcp_version = 1;

std::uint32_t low(std::uint64_t value) { return static_cast<std::uint32_t>(value); }
std::uint32_t high(std::uint64_t value) { return static_cast<std::uint32_t>(value >> 32); }

// The slave side's tick and clock, in the two words each that the records carry.
template <class Record>
void stamp_time(Record& record, const VtrSlaveState& state) {
  record.tick_low = low(state.tick);
  record.tick_high = high(state.tick);
  record.clock_low = low(state.clock);
  record.clock_high = high(state.clock);
}

}  // namespace

std::vector<orvel_slaveinfolist_entry> VtrSlaveState::default_displaylist() {
  std::vector<orvel_slaveinfolist_entry> list;
  for (std::int32_t frame = 98; frame <= 100; ++frame) {
    list.push_back(
        {.frame = frame, .speed = 65536, .preset = 0x7, .apreset = 0xFF, .clipid_low = 1});
  }
  return list;
}

int answer_slave_mode(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_slave>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  if (record->command != 0 && record->command != 2 && record->command != 3)
    return HL_ERROR_PARAMETER;
  board.states.get<VtrSlaveState>().mode_command = record->command;
  return HL_OK;
}

int answer_slaveinfo_get(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_slaveinfo>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  const auto& state = board.states.get<VtrSlaveState>();
  const orvel_base header = record->base;
  const std::uint32_t flags = record->flags;
  *record = state.info;
  record->base = header;
  record->flags = flags;
  record->command_tick_low = low(state.tick);
  record->command_tick_high = high(state.tick);
  return HL_OK;
}

int answer_slaveinfo_set(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_slaveinfo>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  board.states.get<VtrSlaveState>().info = *record;
  return HL_OK;
}

int answer_displaylist(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_slaveinfolistv3>();
  if (record == nullptr || record->version != displaylist_version) return HL_ERROR_PARAMETER;
  const auto& state = board.states.get<VtrSlaveState>();
  const std::size_t room = std::min<std::size_t>(record->count, ORVEL_DISPLAYLIST_ENTRIES);
  const std::size_t count = std::min(room, state.displaylist.size());
  std::copy_n(state.displaylist.begin(), count, record->list);
  record->count = state.reported_count.value_or(static_cast<std::uint32_t>(count));
  stamp_time(*record, state);
  record->timecode = state.timecode;
  record->userbytes = state.userbytes;
  return HL_OK;
}

int answer_slaveinfo_vdcp(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_slaveinfo_vdcp>();
  if (record == nullptr || record->version != vdcp_version) return HL_ERROR_PARAMETER;
  const auto& state = board.states.get<VtrSlaveState>();
  const std::size_t length = std::min(state.clipid.size(), sizeof(record->clipidstr));
  std::memcpy(record->clipidstr, state.clipid.data(), length);
  record->cliplength = state.reported_cliplength.value_or(static_cast<std::uint8_t>(length));
  stamp_time(*record, state);
  record->loopcount = state.loopcount;
  record->speed = state.speed;
  return HL_OK;
}

}  // namespace quelt::emu
