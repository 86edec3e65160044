// Requests 104 (where a LUT lives in board memory, switch it on) and 131 (a direct LUT chunk).
// Every table number has a slot in the LUT area of board memory; its low byte picks the slot.
#include "emulator/answers/control_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {

namespace {

constexpr std::uint32_t kKindLarge = 5;  // tables with 4096 source entries
constexpr std::uint32_t kLargeEntries = 4096;
constexpr std::uint32_t kDirectEntries = 1024;
constexpr std::uint32_t kChunk = 128;

}  // namespace

int answer_lutoffset(Board& board, Exchange& exchange) {
  auto* r = exchange.as<orvel_lutoffset>();
  if (!r) return HL_ERROR_PARAMETER;
  ControlState& state = control_state(board);
  switch (r->issue) {
    case 0: {
      const std::uint32_t slot = r->command & 0xFF;
      const std::uint64_t at =
          state.layout.lut_area() + std::uint64_t{slot} * MemoryLayout::kLutSlot;
      r->offset_low = static_cast<std::uint32_t>(at);
      r->offset_high = static_cast<std::uint32_t>(at >> 32);
      r->entries = slot == kKindLarge ? kLargeEntries : state.lut_entries;
      r->dmaalignment = state.lut_alignment;
      return HL_OK;
    }
    case 1:
      ++state.luts_on[r->command];
      return HL_OK;
    default:
      return HL_ERROR_PARAMETER;
  }
}

int answer_lutdata(Board& board, Exchange& exchange) {
  const auto* r = exchange.as<orvel_lutdata>();
  if (!r) return HL_ERROR_PARAMETER;
  if (r->entries > kChunk || r->offset > kDirectEntries || r->entries > kDirectEntries - r->offset)
    return HL_ERROR_PARAMETER;
  auto& table = control_state(board).direct_luts[r->command];
  table.resize(kDirectEntries);
  std::copy_n(r->lut, r->entries, table.begin() + r->offset);
  return HL_OK;
}

}  // namespace quelt::emu
