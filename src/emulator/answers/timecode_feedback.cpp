// Request 100: the timecodes the board sends and, looped back, receives. The key "timecode"
// (a BCD word) fixes them; else the time of day at 25 frames per second.
#include <chrono>

#include "emulator/handlers.h"
#include "quelt_setup.h"
#include "support/bcd.h"

namespace quelt::emu {

namespace {

std::uint32_t time_of_day_timecode() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto frames = duration_cast<milliseconds>(now).count() % 86400000 / 40;
  const auto seconds = static_cast<std::uint32_t>(frames / 25);
  return support::timecode_word(seconds / 3600, seconds / 60 % 60, seconds % 60,
                                static_cast<std::uint32_t>(frames % 25));
}

void fill(orvel_timecode_values& half, std::uint32_t timecode, std::uint64_t tick, bool received) {
  half.size = sizeof half;
  half.tick_low = static_cast<std::uint32_t>(tick);
  half.tick_high = static_cast<std::uint32_t>(tick >> 32);
  half.altc_tc = half.vtr_tc = half.dltc_tc = timecode;
  for (int i = 0; i < 2; ++i) {
    half.avitc_tc[i] = half.afilm_tc[i] = half.aprod_tc[i] = timecode;
    half.dvitc_tc[i] = half.dfilm_tc[i] = half.dprod_tc[i] = timecode;
  }
  half.altc_received = half.vtr_received = received ? 1 : 0;
}

}  // namespace

int answer_timecode_feedback(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_timecode_feedback>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  const std::uint32_t timecode = board.config().number("timecode", time_of_day_timecode());
  const std::uint64_t tick = board.clock().now_ns() / 20000000;  // 50 fields a second
  fill(record->output, timecode, tick, false);
  fill(record->input, timecode, tick, true);
  return HL_OK;
}

}  // namespace quelt::emu
