// The per-board state of the device control answers, made on a board's first such request.
#include "emulator/answers/control_state.h"

#include <algorithm>
#include <string>

namespace quelt::emu {

namespace {

constexpr std::uint32_t kPage = 4096;
constexpr std::uint64_t kFieldMicroseconds = 20000;
constexpr std::uint32_t kMaxLutEntries = MemoryLayout::kLutSlot / sizeof(std::uint32_t);

}  // namespace

std::uint64_t BoardClock::clock_us() const { return clock_->now_ns() / 1000; }

std::uint64_t BoardClock::tick() const { return tickbase_ + clock_us() / kFieldMicroseconds; }

std::uint64_t BoardClock::wait_next_tick() const {
  const std::uint64_t next = (clock_us() / kFieldMicroseconds + 1) * kFieldMicroseconds;
  clock_->wait_until(next * 1000);
  return tick();
}

std::uint32_t MemoryLayout::frame_stride() const {
  return (frame_bytes() + kPage - 1) / kPage * kPage;
}

std::uint64_t MemoryLayout::lut_area() const {
  const std::uint64_t luts = std::uint64_t{kLutSlot} * kLutSlots;
  return base + (size > luts ? size - luts : 0);
}

std::uint32_t MemoryLayout::frames() const {
  const std::uint32_t stride = frame_stride();
  return stride == 0 ? 0 : static_cast<std::uint32_t>((lut_area() - base) / stride);
}

void ControlState::set_up(Board& board) {
  const BoardConfig& keys = board.config();
  clock = BoardClock(board.clock(), keys.number64("tickbase"));
  lut_entries = std::clamp<std::uint32_t>(keys.number("lutentries", 1024), 1, kMaxLutEntries);
  lut_alignment = keys.number("lutalign", 256);
  layout.base = keys.number64("memorybase");
  layout.size = board.region(Region::video).size();
  layout.xsize = std::clamp<std::uint32_t>(keys.number("xsize", 720), 1, 8192);
  layout.ysize = std::clamp<std::uint32_t>(keys.number("ysize", 576), 1, 4320);
  ready = true;
}

ControlState& control_state(Board& board) {
  auto& state = board.states.get<ControlState>();
  if (!state.ready) state.set_up(board);
  return state;
}

std::optional<std::chrono::milliseconds> completion_delay(const Board& board, std::uint32_t code,
                                                          std::string_view key) {
  for (const Faults::Defer& later : board.faults.defer)
    if (later.code == code) return later.after;
  return std::chrono::milliseconds{board.config().number(key, 0)};
}

std::span<std::uint8_t> board_bytes(Board& board, std::uint64_t address, std::uint64_t length) {
  const MemoryLayout& layout = control_state(board).layout;
  if (address < layout.base) return {};
  const std::uint64_t inside = address - layout.base;
  if (inside > layout.size || length > layout.size - inside) return {};
  return board.region(Region::video).subspan(inside, length);
}

}  // namespace quelt::emu
