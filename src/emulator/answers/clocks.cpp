// The board's clocks: the field tick and microsecond clock (61), on the emulator's clock, and
// the real-time clock (128), the time of day.
// The key "rtc=unset" makes the real-time clock run without a valid time (226).
#include <chrono>
#include <ctime>

#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

namespace {

constexpr std::uint64_t field_microseconds = 20000;  // 50 fields per second

}  // namespace

int answer_clock(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_clock>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  const std::uint64_t clock = board.clock().now_ns() / 1000;
  const std::uint64_t tick = clock / field_microseconds;
  record->tick_low = static_cast<std::uint32_t>(tick);
  record->tick_high = static_cast<std::uint32_t>(tick >> 32);
  record->clock_low = static_cast<std::uint32_t>(clock);
  record->clock_high = static_cast<std::uint32_t>(clock >> 32);
  return HL_OK;
}

int answer_realtimeclock(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_realtimeclock>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  record->year = static_cast<std::uint32_t>(utc.tm_year + 1900);
  record->month = static_cast<std::uint32_t>(utc.tm_mon + 1);
  record->day = static_cast<std::uint32_t>(utc.tm_mday);
  record->weekday = static_cast<std::uint32_t>(utc.tm_wday);
  record->hours = static_cast<std::uint32_t>(utc.tm_hour);
  record->minutes = static_cast<std::uint32_t>(utc.tm_min);
  record->seconds = static_cast<std::uint32_t>(utc.tm_sec);
  record->microseconds = static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(since_second).count());
  return board.config().text("rtc") == "unset" ? HL_ERROR_WRONG_TIME : HL_OK;
}

}  // namespace quelt::emu
