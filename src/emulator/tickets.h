// The asynchronous requests of one descriptor: answered "running" with a ticket, completed by
// time or by an explicit call, polled, collected (154), released (34) or cancelled (75).
// Every call happens under the emulator's lock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "emulator/board.h"

namespace quelt::emu {

class Tickets {
 public:
  enum class State { running, done, cancelled };

  struct Ticket {
    std::uint32_t id;
    std::vector<std::uint8_t> record;  // the driver's copy, as posted
    std::optional<std::uint64_t> due;  // on the emulator's clock, in nanoseconds
    Completion finish;
    State state = State::running;
    int answer = HL_ACTIVE;
    std::uint64_t finished = 0;  // order of completion
    bool reported = false;       // a poll has seen it end
  };

  void add(std::uint32_t id, std::span<const std::uint8_t> record, Deferred deferred,
           std::uint64_t now_ns);
  Ticket* find(std::uint32_t id);
  std::uint32_t posted_size(std::uint32_t id);  // 0 for an unknown ticket

  // Completes the running tickets whose time has come.
  void settle(Board& board, std::uint64_t now_ns);
  // Completes a running ticket now; false if there is none with that id.
  bool complete(Board& board, std::uint32_t id, std::optional<int> answer);
  bool cancel(std::uint32_t id);  // false for an unknown ticket; an ended one stays as it is
  void cancel_all();
  bool release(std::uint32_t id);  // forgets the ticket; false for an unknown one
  std::vector<std::uint32_t> running() const;

  // What a poll for `id` (0: any ticket of the descriptor) finds now.
  enum class Outcome { done, cancelled, running, nothing };
  struct Poll {
    Outcome outcome;
    std::optional<std::uint64_t> wake;  // when a running ticket is due, if it has a time
  };
  Poll poll(std::uint32_t id);
  std::uint32_t last_reported() const { return last_reported_; }  // the 4-byte read

 private:
  void finish(Board& board, Ticket& ticket, std::optional<int> answer);
  void stop(Ticket& ticket);
  Poll report(Ticket& ticket);

  std::vector<Ticket> tickets_;
  std::uint64_t finished_ = 0;
  std::uint32_t last_reported_ = 0;
};

}  // namespace quelt::emu
