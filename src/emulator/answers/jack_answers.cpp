// Jacks (102), the division of the frame memory (106) and jack matrices (153) of the emulated
// driver.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "emulator/answers/jack_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {
namespace {

constexpr std::uint32_t full_percent = 100;

const Jack* jack_of(const JackState& state, std::uint32_t jack) {
  return jack < state.jacks.size() ? &state.jacks[jack] : nullptr;
}

int find_by_name(const JackState& state, orvel_jack& record) {
  const std::string_view name(record.string, strnlen(record.string, sizeof(record.string)));
  const auto found = std::ranges::find(state.jacks, name, &Jack::name);
  if (found == state.jacks.end()) return HL_ERROR_JACK_INVALID;
  record.value = static_cast<std::uint32_t>(found - state.jacks.begin());
  return HL_OK;
}

std::uint32_t jacks_reported(const JackState& state) {
  return state.reported_jacks != 0 ? state.reported_jacks
                                   : static_cast<std::uint32_t>(state.jacks.size());
}

// Sizes that follow from a jack's share of the memory, given in percent or in bytes.
void describe(const JackState& state, orvel_jackmemory_entry& entry) {
  if (entry.usage_percent != 0) {
    const auto percent = std::min(entry.usage_percent, full_percent);
    entry.usage_bytes =
        static_cast<std::uint32_t>(std::uint64_t{state.frame_memory_bytes} * percent / 100);
  }
  entry.info_videosize = state.frame_bytes;
  entry.info_audiosize = state.audio_bytes;
  entry.info_frames = entry.usage_bytes / (state.frame_bytes + state.audio_bytes);
}

}  // namespace

std::vector<Jack> JackState::default_jacks() {
  return {
      {"output", false, 0},
      {"input", true, 0},
      {"output_monitor", false, 1},
      {"input_key", true, 1},
  };
}

int answer_jack(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_jack>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  auto& state = board.states.get<JackState>();
  if (record->command == HL_JACKCMD_NUMBER) return find_by_name(state, *record);
  const Jack* jack = jack_of(state, record->jack);
  if (jack == nullptr) return HL_ERROR_JACK_INVALID;
  switch (record->command) {
    case HL_JACKCMD_NAME:
      std::memcpy(record->string, jack->name.data(),
                  std::min(jack->name.size(), sizeof(record->string)));
      return HL_OK;
    case HL_JACKCMD_OPTION_SET:
      state.options[{record->jack, record->option}] = record->value;
      return HL_OK;
    case HL_JACKCMD_OPTION_GET:
      record->value = state.options[{record->jack, record->option}];
      return HL_OK;
    case HL_JACKCMD_QUERY:
      record->value = state.queries[{record->jack, record->option}];
      return HL_OK;
    case HL_JACKCMD_STATUS:
      record->channel = jack->channel;
      record->card2host = jack->card2host ? 1 : 0;
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

int answer_jack_memory(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_jackmemory>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  auto& state = board.states.get<JackState>();
  if (record->bquery == 0) {
    // The record holds 16 entries, however many jacks the board has.
    if (record->njacks > std::min<std::size_t>(state.jacks.size(), ORVEL_JACKMEMORY_JACKS)) {
      return HL_ERROR_JACK_INVALID;
    }
    std::copy_n(record->jack, record->njacks, state.memory.begin());
  }
  for (auto& entry : state.memory) describe(state, entry);
  record->njacks = jacks_reported(state);
  std::ranges::copy(state.memory, record->jack);
  return HL_OK;
}

int answer_jack_matrix(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_jack_matrix>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  auto& state = board.states.get<JackState>();
  if (jack_of(state, record->jack) == nullptr) return HL_ERROR_JACK_INVALID;
  switch (record->command) {
    case HL_JACKMATRIX_LOAD:
    case HL_JACKMATRIX_SELECT:
      state.matrices[record->jack] = *record;
      return HL_OK;
    case HL_JACKMATRIX_READ: {
      const auto found = state.matrices.find(record->jack);
      const orvel_jack_matrix stored =
          found != state.matrices.end() ? found->second : orvel_jack_matrix{};
      std::ranges::copy(stored.matrix, record->matrix);
      record->matrixtype_source = stored.matrixtype_source;
      record->matrixtype_dest = stored.matrixtype_dest;
      record->matrixid = stored.matrixid;
      record->flags = stored.flags;
      return HL_OK;
    }
    default:
      return HL_ERROR_PARAMETER;
  }
}

}  // namespace quelt::emu
