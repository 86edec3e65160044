#include "queltoem/clock.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

std::atomic<const ov_clock*> installed{nullptr};

std::uint64_t system_now_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

void system_pause_ns(std::uint64_t ns) {
  if (ns == 0) return;
  timespec left{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

extern "C" const ov_clock* ov_clock_set(const ov_clock* clock) { return installed.exchange(clock); }

extern "C" uint64_t ov_clock_now_ns() {
  const ov_clock* clock = installed.load();
  return clock ? clock->now_ns(clock->context) : system_now_ns();
}

extern "C" void ov_clock_pause_ns(std::uint64_t ns) {
  const ov_clock* clock = installed.load();
  if (clock) {
    clock->pause_ns(clock->context, ns);
  } else {
    system_pause_ns(ns);
  }
}
