// Loading look-up tables: direct chunks through requests, or by DMA into board memory.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace {

constexpr std::uint32_t kKindComponents = 0;  // three tables, low byte 1, 2, 3
constexpr std::uint32_t kKindLarge = 5;       // 4096 source entries
constexpr std::uint32_t kKindSwitchOnly = 6;  // no table data
constexpr std::uint32_t kFormatMask = 0xF0000;
constexpr std::uint32_t kFormatNarrow = 0;
constexpr std::uint32_t kFormatWide = 0x10000;

constexpr int kLutThroughMemory = 0;
constexpr int kLutDirect = 1;
constexpr int kDirectEntries = 1024;
constexpr int kChunk = 128;

struct LutCommand {
  std::uint32_t word;
  std::uint32_t kind() const { return word & 0xFF; }
  std::uint32_t format() const { return word & kFormatMask; }
  bool has_data() const { return kind() != kKindSwitchOnly; }
  bool format_known() const { return format() == kFormatNarrow || format() == kFormatWide; }
  std::uint32_t source_count() const { return kind() == kKindLarge ? 4096 : 1024; }
};

std::uint32_t entry(const int* ptable, std::uint32_t i) {
  return static_cast<std::uint32_t>(ptable[i]);
}

int load_direct(hl_handle* hl, LutCommand cmd, const int* ptable) {
  const unsigned shift = cmd.format() == kFormatNarrow ? 14 : 8;
  for (int start = 0; start < kDirectEntries; start += kChunk) {
    auto r = quelt::request_record<orvel_lutdata>();
    r.command = cmd.word;
    r.offset = static_cast<std::uint32_t>(start);
    r.entries = kChunk;
    r.lutid = kLutDirect;
    if (cmd.has_data())
      for (int j = 0; j < kChunk; ++j)
        r.lut[j] = entry(ptable, static_cast<std::uint32_t>(start + j)) << shift;
    if (int err = ov_driver_call(hl, HL_CMD_LUTDATA, &r)) return err;
  }
  return HL_OK;
}

int lut_location(hl_handle* hl, std::uint32_t table, std::uint32_t issue, orvel_lutoffset& r) {
  r = quelt::request_record<orvel_lutoffset>();
  r.command = table;
  r.issue = issue;
  return ov_driver_call(hl, HL_CMD_LUTOFFSET, &r);
}

// A host buffer aligned for the DMA engine; kept across the components of one table.
class WorkBuffer {
 public:
  bool used() const { return storage_ != nullptr; }
  std::uint32_t* get(std::size_t bytes, std::size_t alignment) {
    const std::size_t need = bytes + alignment;
    if (need > capacity_) {
      storage_.reset(new (std::nothrow) unsigned char[need]);
      capacity_ = storage_ ? need : 0;
      if (!storage_) return nullptr;
    }
    const auto base = reinterpret_cast<std::uintptr_t>(storage_.get());
    return reinterpret_cast<std::uint32_t*>(base + (alignment - base % alignment) % alignment);
  }

 private:
  std::unique_ptr<unsigned char[]> storage_;
  std::size_t capacity_ = 0;
};

// Writes one table to the place the driver named, spreading the source over its entries.
int load_component(hl_handle* hl, LutCommand cmd, const int* ptable, const orvel_lutoffset& at,
                   WorkBuffer& work) {
  const std::uint32_t sources = cmd.source_count();
  const std::uint32_t entries = at.entries;
  // The board must hold at least the whole source, and its size must fit one transfer.
  if (entries < sources || entries > INT_MAX / sizeof(std::uint32_t))
    return HL_ERROR_DRIVER_MEMORYMATCH;
  const std::size_t alignment = std::max<std::uint32_t>(at.dmaalignment, 1);
  const std::uint32_t step = entries / sources;
  const bool aligned = reinterpret_cast<std::uintptr_t>(ptable) % alignment == 0;

  const void* source = ptable;
  if (cmd.format() != kFormatWide || entries != sources || !aligned || work.used()) {
    std::uint32_t* values = work.get(std::size_t{entries} * sizeof(std::uint32_t), alignment);
    if (values == nullptr) return HL_ERROR_MALLOC;
    const unsigned shift = cmd.format() == kFormatNarrow ? 6 : 0;
    // A board size that is no multiple of the source repeats the last value at the end.
    for (std::uint32_t i = 0; i < entries; ++i)
      values[i] = entry(ptable, std::min(i / step, sources - 1)) << shift;
    source = values;
  }
  return hl_memory_dmax(hl, 1, static_cast<char*>(const_cast<void*>(source)),
                        static_cast<int>(at.offset_high), static_cast<int>(at.offset_low),
                        static_cast<int>(entries * sizeof(std::uint32_t)), nullptr);
}

std::vector<std::uint32_t> driver_tables(LutCommand cmd) {
  if (cmd.kind() != kKindComponents) return {cmd.word};
  const std::uint32_t high = cmd.word & ~0xFFU;
  return {high | 1, high | 2, high | 3};
}

int load_through_memory(hl_handle* hl, LutCommand cmd, const int* ptable) {
  orvel_lutoffset r;
  if (cmd.has_data()) {
    WorkBuffer work;
    for (std::uint32_t table : driver_tables(cmd)) {
      if (int err = lut_location(hl, table, 0, r)) return err;
      if (int err = load_component(hl, cmd, ptable, r, work)) return err;
    }
  }
  return lut_location(hl, cmd.word, 1, r);
}

}  // namespace

extern "C" int hl_lut(hl_handle* hl, int command, int* ptable, int lutid) {
  if (int err = quelt::handle_error(hl)) return err;
  const LutCommand cmd{static_cast<std::uint32_t>(command)};
  if (lutid != kLutThroughMemory && lutid != kLutDirect) return HL_ERROR_PARAMETER;
  if (cmd.has_data() && (!cmd.format_known() || ptable == nullptr)) return HL_ERROR_PARAMETER;
  return lutid == kLutDirect ? load_direct(hl, cmd, ptable) : load_through_memory(hl, cmd, ptable);
}
