// Requests 49 (where a frame of a channel lies) and 107 (where a frame of a jack lies). Every
// channel and jack shares the one frame store at the start of board memory; a frame's second
// field follows its first.
#include <algorithm>
#include <array>
#include <cstring>

#include "emulator/answers/control_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {

namespace {

constexpr std::array<std::uint32_t, 11> kSetupCommands{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13};
constexpr std::uint32_t kJacks = 16;

template <class Record>
int describe_frame(Board& board, std::uint32_t frame, Record& r) {
  const MemoryLayout& layout = control_state(board).layout;
  if (frame >= layout.frames()) return HL_ERROR_HLJ_FRAMENR;
  const std::uint32_t field = layout.frame_bytes() / 2;
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint64_t at = layout.frame_address(frame) + i * field;
    r.addr_low[i] = static_cast<std::uint32_t>(at);
    r.addr_high[i] = static_cast<std::uint32_t>(at >> 32);
    r.size[i] = field;
  }
  return HL_OK;
}

}  // namespace

int answer_memorysetup(Board& board, Exchange& exchange) {
  auto* r = exchange.as<orvel_memorysetup>();
  if (!r) return HL_ERROR_PARAMETER;
  if (std::find(kSetupCommands.begin(), kSetupCommands.end(), r->command) == kSetupCommands.end())
    return HL_ERROR_PARAMETER;
  return describe_frame(board, r->value, *r);
}

int answer_jackoffset(Board& board, Exchange& exchange) {
  // The library announces the record without its last word, so work on a full-size copy.
  auto bytes = exchange.bytes();
  if (bytes.size() < offsetof(orvel_jackoffset, pad)) return HL_ERROR_PARAMETER;
  orvel_jackoffset r{};
  std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
  if (r.jack >= kJacks || (r.range != 2 && r.range != 3)) return HL_ERROR_PARAMETER;
  const int res = describe_frame(board, r.frame, r);
  std::memcpy(bytes.data(), &r, std::min(bytes.size(), sizeof r));
  return res;
}

}  // namespace quelt::emu
