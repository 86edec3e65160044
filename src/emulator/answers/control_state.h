// What the LUT, DMA and capture answers keep per board: the board clock, the layout of board
// memory and the look-up tables.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "emulator/board.h"

namespace quelt::emu {

// The board's field clock: 50 fields a second of the emulator's clock, as the clock request
// counts them, moved on by the board's "tickbase" key.
class BoardClock {
 public:
  BoardClock() = default;
  BoardClock(EmulatedClock& clock, std::uint64_t tickbase) : clock_(&clock), tickbase_(tickbase) {}
  std::uint64_t tick() const;
  std::uint64_t clock_us() const;
  std::uint64_t wait_next_tick() const;  // waits for the next field; returns its tick

 private:
  EmulatedClock* clock_ = nullptr;
  std::uint64_t tickbase_ = 0;
};

// Where frames and tables lie in the board memory. The memory answers at board addresses
// `base` .. `base` + size; frames fill it from the start, the LUT area is its last part.
struct MemoryLayout {
  std::uint64_t base = 0;
  std::uint64_t size = 0;
  std::uint32_t xsize = 720;
  std::uint32_t ysize = 576;
  std::uint32_t frame_bytes() const { return 2 * xsize * ysize; }
  std::uint32_t frame_stride() const;  // frame bytes rounded up to a page
  std::uint32_t frames() const;
  std::uint64_t frame_address(std::uint32_t frame) const {
    return base + std::uint64_t{frame} * frame_stride();
  }
  std::uint64_t lut_area() const;  // board address of the first table slot
  static constexpr std::uint32_t kLutSlot = 4096 * 4;
  static constexpr std::uint32_t kLutSlots = 256;
};

struct ControlState {
  void set_up(Board& board);  // from the board's keys, on its first request
  bool ready = false;
  BoardClock clock;
  MemoryLayout layout;
  std::uint32_t lut_entries = 1024;           // entries of a table of 1024 sources in board memory
  std::uint32_t lut_alignment = 256;          // DMA alignment the tables ask for
  std::map<std::uint32_t, unsigned> luts_on;  // table -> times switched on
  std::map<std::uint32_t, std::vector<std::uint32_t>> direct_luts;  // table -> 1024 entries
  std::uint32_t captures = 0;
};

ControlState& control_state(Board& board);

// When a transfer of `code` ends: as a test's deferral of that code says, else after the
// milliseconds of the board key `key` (0 by default: at the next poll).
std::optional<std::chrono::milliseconds> completion_delay(const Board& board, std::uint32_t code,
                                                          std::string_view key);

// The bytes of board memory at board address `address`, or an empty span when any of
// [address, address + length) lies outside it.
std::span<std::uint8_t> board_bytes(Board& board, std::uint64_t address, std::uint64_t length);

}  // namespace quelt::emu
