// The board programmers' one way to a board's registers: single accesses, batch brackets, and
// the poll that owns limits, pauses and the timeout codes.
#pragma once

#include <algorithm>
#include <cstdint>

#include "quelt_clib.h"
#include "quelt_driver.h"
#include "queltoem/clock.h"

namespace quelt::boards {

// One read: the exchange's error code, and the value, which counts only when that is 0.
struct Reading {
  int status = HL_OK;
  std::uint32_t value = 0;
  bool ok() const { return status == HL_OK; }
};

// Debug requests on one open board, from one thread. The request record is prepared once and
// each access writes only the words it carries, so the driver sees a fresh record every time.
class RegisterBus {
 public:
  explicit RegisterBus(hl_handle* hl);
  RegisterBus(const RegisterBus&) = delete;
  RegisterBus& operator=(const RegisterBus&) = delete;

  hl_handle* handle() const { return hl_; }

  // Board register window; results are the exchange's error code.
  int write(std::uint32_t addr, std::uint32_t value);
  Reading read(std::uint32_t addr);
  // Registers of the PLX bridge.
  int bridge_write(std::uint32_t offset, std::uint32_t value);
  Reading bridge_read(std::uint32_t offset);
  // Brackets around a run of accesses; closing yields the status of the batch.
  int open_batch();
  int close_batch();

 private:
  Reading exchange(std::uint32_t id, std::uint32_t offset, std::uint32_t value);

  hl_handle* hl_;
  orvel_debug record_;
};

// A run of accesses inside batch brackets. After the first failed access nothing more goes out;
// closing yields that failure, else the status of the batch.
class Batch {
 public:
  explicit Batch(RegisterBus& bus) : bus_(bus), result_(bus.open_batch()) {}
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  bool ok() const { return result_ == HL_OK; }
  void write(std::uint32_t addr, std::uint32_t value) {
    if (ok()) result_ = bus_.write(addr, value);
  }
  // `value` receives the register only when the read succeeds.
  void read(std::uint32_t addr, std::uint32_t& value) {
    if (!ok()) return;
    const Reading reading = bus_.read(addr);
    result_ = reading.status;
    if (reading.ok()) value = reading.value;
  }
  int close() {
    const int batch = bus_.close_batch();
    return ok() ? batch : result_;
  }

 private:
  RegisterBus& bus_;
  int result_;
};

// How long a part takes after a command, and how long it may take at most.
struct PollTiming {
  std::uint64_t typical_ns;  // no read before this has passed since the command
  std::uint64_t limit_ns;    // waiting time after which a read is the last one
};

// What a read value says about the part.
enum class PartState { ready, busy, failed };

// Pauses between reads start short and double up to the longest.
inline constexpr std::uint64_t kFirstPauseNs = 50'000;
inline constexpr std::uint64_t kLongestPauseNs = 10'000'000;

// Reads with `read` (a Reading) and judges each value with `judge` (a PartState) until the part
// is ready: 0; the first failed read's code; 35 (HL_ERROR_PROGRAM) once a value is judged failed;
// 88 (HL_ERROR_TIMEOUT) when the limit passes. `issued_ns` is the clock when the command went
// out, and the limit counts from then: parts that took their commands together give up
// together, and a part waited for only after the limit is read once. The last pause ends at the
// limit and the read after it is the last one: a part that is ready only then has still taken
// too long. A pause that overruns does not cost a read.
template <class Read, class Judge>
int poll_until(Read&& read, Judge&& judge, const PollTiming& timing, std::uint64_t issued_ns) {
  const std::uint64_t start = ov_clock_now_ns();
  const std::uint64_t deadline = issued_ns + timing.limit_ns;
  const std::uint64_t ready_at = std::min(issued_ns + timing.typical_ns, deadline);
  if (start < ready_at) ov_clock_pause_ns(ready_at - start);
  bool last = ready_at == deadline;
  std::uint64_t pause = kFirstPauseNs;
  for (;;) {
    const Reading reading = read();
    if (!reading.ok()) return reading.status;
    const PartState state = judge(reading.value);
    if (state == PartState::failed) return HL_ERROR_PROGRAM;
    if (state == PartState::ready) return last ? HL_ERROR_TIMEOUT : HL_OK;
    const std::uint64_t now = ov_clock_now_ns();
    if (last || now >= deadline) return HL_ERROR_TIMEOUT;
    last = pause >= deadline - now;
    ov_clock_pause_ns(last ? deadline - now : pause);
    pause = std::min(2 * pause, kLongestPauseNs);
  }
}

}  // namespace quelt::boards
