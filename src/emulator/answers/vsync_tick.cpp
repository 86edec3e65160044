// Request 16: wait for the next vertical sync, or read the sync state, with the record and
// display positions at that sync.
#include "emulator/answers/control_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {

namespace {

enum TickCommand : std::uint32_t { kState = 0, kWaitRecord = 5, kWaitDisplay = 6, kStateNow = 7 };

std::uint32_t low(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
std::uint32_t high(std::uint64_t v) { return static_cast<std::uint32_t>(v >> 32); }

}  // namespace

int answer_tick(Board& board, Exchange& exchange) {
  auto* r = exchange.as<orvel_tick>();
  if (!r) return HL_ERROR_PARAMETER;
  ControlState& state = control_state(board);
  std::uint64_t tick = 0;
  switch (r->command) {
    case kWaitRecord:
    case kWaitDisplay:
      tick = state.clock.wait_next_tick();
      break;
    case kState:
    case kStateNow:
      tick = state.clock.tick();
      break;
    default:
      return HL_ERROR_PARAMETER;
  }
  // The record and display side both stand at the first frame of the store.
  const std::uint64_t frame_address = state.layout.frame_address(0);
  const std::uint64_t clock = state.clock.clock_us();

  r->tick_low = r->recordtick_low = r->displaytick_low = low(tick);
  r->tick_high = r->recordtick_high = r->displaytick_high = high(tick);
  r->recordvsync = 1;
  r->recordclock = r->displayclock = clock;
  r->clock_low = low(clock);
  r->clock_high = high(clock);
  r->recordframe = r->displayframe = 0;
  r->recordaddr_low = r->displayaddr_low = low(frame_address);
  r->recordaddr_high = r->displayaddr_high = high(frame_address);
  return HL_OK;
}

}  // namespace quelt::emu
