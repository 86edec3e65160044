// Where a frame of a channel, or of a jack, lies in board memory.
#include <array>
#include <cstdint>

#include "queltoem/control_request.h"
#include "queltoem/result_store.h"

namespace {

struct ChannelCommand {
  int channel;
  std::uint32_t command;
};

// Request 49: memory setup command by channel.
// clang-format off
constexpr std::array<ChannelCommand, 12> kFrameCommands{{
    {0, 1}, {1, 1}, {2, 3}, {4, 4}, {8, 2}, {16, 7},
    {64, 5}, {128, 6}, {256, 10}, {512, 11}, {1024, 12}, {2048, 13},
}};
// clang-format on

struct JackSelector {
  int channel;
  std::uint32_t range, value;
};

// Request 107: jack range and value by channel.
// clang-format off
constexpr std::array<JackSelector, 10> kJackSelectors{{
    {0, 3, 0}, {1, 3, 0}, {2, 2, 0}, {4, 2, 1}, {64, 2, 2},
    {128, 2, 3}, {256, 2, 4}, {512, 2, 5}, {1024, 2, 6}, {2048, 2, 7},
}};
// clang-format on

template <class Row, std::size_t N>
const Row* find_channel(const std::array<Row, N>& rows, int channel) {
  for (const Row& row : rows)
    if (row.channel == channel) return &row;
  return nullptr;
}

// The two fields of one frame as the driver described them.
struct Fields {
  std::uint64_t addr[2];
  std::uint32_t size[2];
};

template <class Record>
Fields fields_of(const Record& r) {
  Fields f{};
  for (int i = 0; i < 2; ++i) {
    f.addr[i] = quelt::join64(r.addr_high[i], r.addr_low[i]);
    f.size[i] = r.size[i];
  }
  return f;
}

int frame_fields(hl_handle* hl, int frame, int channel, Fields& out) {
  if (frame >= 0) {
    const ChannelCommand* row = find_channel(kFrameCommands, channel);
    if (row == nullptr) return HL_ERROR_PARAMETER;
    auto r = quelt::request_record<orvel_memorysetup>();
    r.command = row->command;
    r.value = static_cast<std::uint32_t>(frame);
    const int res = ov_driver_call(hl, HL_CMD_MEMORYSETUP, &r);
    if (res == HL_OK) out = fields_of(r);
    return res;
  }
  // A negative frame names a jack (bits 19..16) and a frame of it (bits 15..0).
  const JackSelector* row = find_channel(kJackSelectors, channel);
  if (row == nullptr) return HL_ERROR_PARAMETER;
  auto r = quelt::request_record<orvel_jackoffset>();
  r.base.cmd_size = ORVEL_JACKOFFSET_SENTSIZE;
  const auto word = static_cast<std::uint32_t>(frame);
  r.jack = word >> 16 & 0xF;
  r.frame = word & 0xFFFF;
  r.range = row->range;
  r.value = row->value;
  const int res = ov_driver_call(hl, HL_CMD_JACKOFFSET, &r);
  if (res == HL_OK) out = fields_of(r);
  return res;
}

}  // namespace

extern "C" {

int hl_memory_frameinfoex(hl_handle* hl, int frame, int channel, uint64_t* pfield1addr,
                          int* pfield1size, uint64_t* pfield2addr, int* pfield2size) {
  if (int err = quelt::handle_error(hl)) return err;
  Fields f{};
  if (int err = frame_fields(hl, frame, channel, f)) return err;
  quelt::store_result(pfield1addr, f.addr[0]);
  quelt::store_result(pfield1size, f.size[0]);
  quelt::store_result(pfield2addr, f.addr[1]);
  quelt::store_result(pfield2size, f.size[1]);
  return HL_OK;
}

int hl_memory_frameinfo(hl_handle* hl, int frame, int channel, int* pfield1addr, int* pfield1size,
                        int* pfield2addr, int* pfield2size) {
  if (int err = quelt::handle_error(hl)) return err;
  std::uint64_t field1 = 0;
  std::uint64_t field2 = 0;
  const int res =
      hl_memory_frameinfoex(hl, frame, channel, &field1, pfield1size, &field2, pfield2size);
  if (res != HL_OK) return res;
  quelt::store_result(pfield1addr, quelt::low32(field1));
  quelt::store_result(pfield2addr, quelt::low32(field2));
  return quelt::high32(field1) != 0 || quelt::high32(field2) != 0 ? HL_ERROR_32BITOVERFLOW : HL_OK;
}

}  // extern "C"
