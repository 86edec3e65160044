// Request 77: the DMA engine. It moves bytes between the caller's memory (the addresses are in
// the same process) and the board memory, after checking every line of the transfer against
// both. The transfer ends later, like a real DMA, through the core's tickets.
#include <chrono>
#include <cstring>
#include <optional>

#include "emulator/answers/control_state.h"
#include "emulator/handlers.h"

namespace quelt::emu {

namespace {

enum Shape : std::uint32_t { kLinear = 0, kRectangle = 1, kLineList = 2 };

// A transfer as lines: line l moves `length` bytes between host offset host + l * host_pitch
// and board address board + l * board_pitch.
struct Lines {
  std::uint64_t host, host_pitch, board, board_pitch, length, count;
};

// a * b + c, or nullopt when it does not fit 64 bits.
std::optional<std::uint64_t> mul_add(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  std::uint64_t product = 0;
  std::uint64_t sum = 0;
  if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum))
    return std::nullopt;
  return sum;
}

std::optional<Lines> lines_of(const orvel_dma& r) {
  const std::uint64_t board = std::uint64_t{r.offseth & 0xFFFFU} << 32 | r.offsetl;
  switch (r.flags) {
    case kLinear:
      return Lines{0, 0, board, 0, r.size, 1};
    case kRectangle: {
      const auto first = mul_add(r.yoffset, r.lineoffset, board + r.xoffset);
      if (!first) return std::nullopt;
      return Lines{0, r.xsize, *first, r.lineoffset, r.xsize, r.ysize};
    }
    case kLineList:
      return Lines{r.lineoffset, r.xoffset, board, r.yoffset, r.xsize, r.ysize};
    default:
      return std::nullopt;
  }
}

// Offsets grow with the line number, so the first and the last line bound the whole transfer.
int check(Board& board, const orvel_dma& r, const Lines& l) {
  if (l.length == 0 || l.count == 0) return HL_OK;
  if (r.addr == 0) return HL_ERROR_MEM_NULL;
  const std::uint64_t last = l.count - 1;
  const auto host_end = mul_add(last, l.host_pitch, l.host + l.length);
  if (!host_end || *host_end > r.size) return HL_ERROR_MEM_BUFFERSIZE;
  const auto extent = mul_add(last, l.board_pitch, l.length);
  if (!extent || board_bytes(board, l.board, *extent).empty()) return HL_ERROR_PARAMETER_TOLARGE;
  return HL_OK;
}

int move(Board& board, const orvel_dma& r) {
  const std::optional<Lines> l = lines_of(r);
  if (!l) return HL_ERROR_PARAMETER;
  if (int err = check(board, r, *l)) return err;
  auto* host = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(r.addr));
  for (std::uint64_t i = 0; i < l->count && l->length != 0; ++i) {
    std::uint8_t* mine = host + l->host + i * l->host_pitch;
    std::uint8_t* theirs = board_bytes(board, l->board + i * l->board_pitch, l->length).data();
    if (r.bcard2host)
      std::memcpy(mine, theirs, l->length);
    else
      std::memcpy(theirs, mine, l->length);
  }
  return HL_OK;
}

}  // namespace

int answer_dma(Board& board, Exchange& exchange) {
  const auto* request = exchange.as<orvel_dma>();
  if (!request) return HL_ERROR_PARAMETER;
  const std::optional<Lines> l = lines_of(*request);
  if (!l) return HL_ERROR_PARAMETER;
  // A transfer the engine cannot make is refused at once; a good one runs until it is polled.
  if (int err = check(board, *request, *l)) return err;
  const auto after = completion_delay(board, HL_CMD_DMA, "dmatime");
  exchange.defer(after, [](Board& b, std::span<std::uint8_t> record) -> int {
    orvel_dma posted;
    if (record.size() < sizeof posted) return HL_ERROR_PARAMETER;
    std::memcpy(&posted, record.data(), sizeof posted);
    return move(b, posted);
  });
  return HL_ACTIVE;
}

}  // namespace quelt::emu
