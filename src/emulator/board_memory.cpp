// The board's memory regions: their layout, their shared memory, and where the device node maps
// them.
#include <algorithm>
#include <array>

#include "emulator/board_parts.h"

namespace quelt::emu {

namespace {

constexpr std::uint32_t KiB = 1024;
constexpr std::uint32_t MiB = 1024 * KiB;
constexpr std::uint32_t kPage = 4096;

struct RegionRow {
  Region kind;
  const char* name;
  std::uint64_t file_offset;  // of index 0
  std::uint64_t stride;       // between indices
  std::uint32_t size;
  std::uint32_t minaddr;  // the status area keeps its first page to itself
};

constexpr std::array region_rows = {
    RegionRow{Region::video, "quelt-video", 0x0, 0, 64 * MiB, 0},
    RegionRow{Region::audio, "quelt-audio", 0x10000000, 0, 4 * MiB, 0},
    RegionRow{Region::status, "quelt-status", 0x20000000, 0, 64 * KiB, kPage},
    RegionRow{Region::vdcp, "quelt-vdcp", 0x40000000, 0x100000, 64 * KiB, 0},
    RegionRow{Region::streambuffer, "quelt-streambuffer", 0x80000000, 0x4000000, 1 * MiB, 0},
};

constexpr unsigned kVdcpChannels = 4;
constexpr unsigned kMaxStreamBuffers = 8;
constexpr std::uint32_t kMaxStreamBufferSize = 0x4000000;  // the spacing of their file offsets
static_assert(kMaxStreamBuffers * kMaxStreamBufferSize <= 0x80000000ULL, "stream buffers overlap");

const RegionRow& row_of(Region kind) {
  for (const RegionRow& row : region_rows)
    if (row.kind == kind) return row;
  return region_rows[0];
}

std::uint32_t page_round(std::uint32_t size) { return (size + kPage - 1) / kPage * kPage; }

}  // namespace

Board::Memory::Memory(const BoardConfig& config) {
  streambuffers = std::min(config.number("streambuffers", 0), kMaxStreamBuffers);
  std::uint32_t wanted = config.number("streambuffersize", 1 * MiB);
  streambuffer_size = std::clamp(page_round(wanted), kPage, kMaxStreamBufferSize);
}

unsigned Board::Memory::count(Region kind) const {
  switch (kind) {
    case Region::vdcp:
      return kVdcpChannels;
    case Region::streambuffer:
      return streambuffers;
    default:
      return 1;
  }
}

std::uint32_t Board::Memory::size(Region kind) const {
  return kind == Region::streambuffer ? streambuffer_size : row_of(kind).size;
}

std::optional<RegionInfo> Board::region_info(Region kind, unsigned index) const {
  if (index >= memory_->count(kind)) return std::nullopt;
  const RegionRow& row = row_of(kind);
  std::uint32_t size = memory_->size(kind);
  return RegionInfo{row.file_offset + index * row.stride, size, row.minaddr, size, kPage};
}

std::span<std::uint8_t> Board::region(Region kind, unsigned index) {
  auto info = region_info(kind, index);
  if (!info) return {};
  auto& slot = memory_->regions[{kind, index}];
  if (!slot) slot = std::make_unique<SharedMemory>(row_of(kind).name, info->size);
  return slot->valid() ? slot->bytes() : std::span<std::uint8_t>{};
}

unsigned Board::streambuffer_count() const { return memory_->streambuffers; }

std::optional<Board::Mapping> Board::mapping(std::uint64_t file_offset, std::uint64_t length) {
  for (const RegionRow& row : region_rows) {
    for (unsigned index = 0; index < memory_->count(row.kind); ++index) {
      RegionInfo info = *region_info(row.kind, index);
      if (file_offset < info.file_offset || file_offset >= info.file_offset + info.size) continue;
      std::uint64_t inside = file_offset - info.file_offset;
      if (inside % kPage != 0 || length == 0 || length > info.size - inside) return std::nullopt;
      if (region(row.kind, index).empty()) return std::nullopt;
      return Mapping{memory_->regions[{row.kind, index}]->fd(), inside};
    }
  }
  return std::nullopt;
}

}  // namespace quelt::emu
