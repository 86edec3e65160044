#include "emulator/emulated_clock.h"

#include <cerrno>
#include <ctime>

namespace quelt::emu {

namespace {

void sleep_ns(std::uint64_t ns) {
  timespec left{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

std::uint64_t seam_now(void* context) { return static_cast<EmulatedClock*>(context)->now_ns(); }
void seam_pause(void* context, std::uint64_t ns) {
  static_cast<EmulatedClock*>(context)->pause(ns);
}

}  // namespace

std::uint64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

// Virtual time starts where the monotonic clock stands, so that the board clocks read as they
// would on a board that has been running.
EmulatedClock::EmulatedClock(Mode mode)
    : mode_(mode),
      origin_(monotonic_ns()),
      virtual_now_(origin_),
      seam_{seam_now, seam_pause, this} {}

void EmulatedClock::set_mode(Mode mode) {
  const std::uint64_t now = now_ns();
  if (mode == Mode::real_time) {
    real_offset_ = static_cast<std::int64_t>(now - monotonic_ns());
  } else {
    virtual_now_ = now - charged_;
  }
  mode_ = mode;
}

std::uint64_t EmulatedClock::now_ns() const {
  if (is_virtual())
    return virtual_now_.load(std::memory_order_relaxed) + charged_.load(std::memory_order_relaxed);
  return monotonic_ns() + static_cast<std::uint64_t>(real_offset_.load(std::memory_order_relaxed));
}

void EmulatedClock::advance(std::uint64_t ns) {
  if (is_virtual()) virtual_now_.fetch_add(ns, std::memory_order_relaxed);
}

void EmulatedClock::pause(std::uint64_t ns) {
  if (is_virtual()) {
    virtual_now_.fetch_add(ns, std::memory_order_relaxed);
  } else if (ns > 0) {
    sleep_ns(ns);
  }
}

void EmulatedClock::wait_until(std::uint64_t at) {
  if (!is_virtual()) {
    const std::uint64_t now = now_ns();
    if (at > now) sleep_ns(at - now);
    return;
  }
  // Another thread may have moved the clock past `at` already; time never runs back.
  std::uint64_t base = virtual_now_.load(std::memory_order_relaxed);
  while (true) {
    const std::uint64_t charged = charged_.load(std::memory_order_relaxed);
    if (base + charged >= at) return;
    if (virtual_now_.compare_exchange_weak(base, at - charged, std::memory_order_relaxed)) return;
  }
}

}  // namespace quelt::emu
