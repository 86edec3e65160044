// The emulator's time. Virtual by default: it moves only when an exchange costs its transport
// time, a part is waited for or the library pauses, so that a wait of seconds on an emulated
// part takes no real time. Real: it is the monotonic clock, and waits are slept.
#pragma once

#include <atomic>
#include <cstdint>

#include "queltoem/clock.h"

namespace quelt::emu {

class EmulatedClock {
 public:
  enum class Mode { virtual_time, real_time };

  explicit EmulatedClock(Mode mode = Mode::virtual_time);
  EmulatedClock(const EmulatedClock&) = delete;
  EmulatedClock& operator=(const EmulatedClock&) = delete;

  Mode mode() const { return mode_.load(std::memory_order_relaxed); }
  bool is_virtual() const { return mode() == Mode::virtual_time; }
  // Time goes on from where it stands.
  void set_mode(Mode mode);

  std::uint64_t now_ns() const;
  // Time that the clock has moved since it was made.
  std::uint64_t elapsed_ns() const { return now_ns() - origin_; }

  // Time that passes while something happens in the same instant of real time: virtual time
  // moves on, real time has passed by itself.
  void advance(std::uint64_t ns);
  // The same, for the costs that one thread at a time adds (the exchanges, which the emulator
  // makes under its lock): cheaper, as no other thread adds to them.
  void charge(std::uint64_t ns) {
    if (is_virtual())
      charged_.store(charged_.load(std::memory_order_relaxed) + ns, std::memory_order_relaxed);
  }
  // Returns once `ns` have passed: virtual time moves on, real time is slept.
  void pause(std::uint64_t ns);
  // Returns once the clock reads `at` or later.
  void wait_until(std::uint64_t at);

  // The clock as the library's seam takes it (ov_clock_set).
  const ov_clock* seam() const { return &seam_; }

 private:
  std::atomic<Mode> mode_;
  std::uint64_t origin_;
  std::atomic<std::uint64_t> virtual_now_;  // with charged_: the virtual time
  std::atomic<std::uint64_t> charged_{0};
  std::atomic<std::int64_t> real_offset_{0};  // added to the monotonic clock in real time
  ov_clock seam_;
};

// The monotonic clock in nanoseconds.
std::uint64_t monotonic_ns();

}  // namespace quelt::emu
