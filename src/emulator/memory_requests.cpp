// Requests 79 (describe a memory region) and 156 (number of shared stream buffers).
#include <algorithm>
#include <optional>

#include "emulator/handlers.h"

namespace quelt::emu {

namespace {

struct CommandRow {
  std::uint32_t command;
  Region region;
  bool indexed;  // the record's index picks the buffer
};

constexpr CommandRow command_rows[] = {
    {0, Region::video, false},
    {10, Region::status, false},
    {14, Region::vdcp, false},
    {16, Region::streambuffer, true},
};

std::optional<RegionInfo> described(const Board& board, const orvel_mapmem& request) {
  auto row = std::find_if(std::begin(command_rows), std::end(command_rows),
                          [&](const CommandRow& r) { return r.command == request.command; });
  if (row == std::end(command_rows)) return std::nullopt;
  return board.region_info(row->region, row->indexed ? request.index : 0);
}

}  // namespace

int answer_mapmem(Board& board, Exchange& exchange) {
  auto* request = exchange.as<orvel_mapmem>();
  if (!request) return HL_ERROR_PARAMETER;
  auto info = described(board, *request);
  if (!info) return HL_ERROR_PARAMETER;
  // The driver reports each region at its file offset; a size of -1 asks for the mapping size,
  // which is the region's size here.
  request->addr = info->file_offset;
  request->size = info->size;
  request->minaddr = info->minaddr;
  request->maxaddr = info->maxaddr;
  request->alignment = info->alignment;
  return HL_OK;
}

int answer_streambuffer_info(Board& board, Exchange& exchange) {
  auto* request = exchange.as<orvel_streambuffer_info>();
  if (!request) return HL_ERROR_PARAMETER;
  request->count = board.streambuffer_count();
  return HL_OK;
}

}  // namespace quelt::emu
