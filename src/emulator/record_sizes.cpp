// The size of each request's record as the driver knows it, so that a record whose cmd_size
// claims more is never read or written past its end. Codes not listed are taken at their word.
#include <algorithm>
#include <array>

#include "emulator/board.h"
#include "quelt_setup.h"

namespace quelt::emu {

namespace {

struct Row {
  std::uint32_t code;
  std::uint32_t size;
};

constexpr Row rows[] = {
    {HL_CMD_OPEN, sizeof(orvel_open)},
    {HL_CMD_DEBUG, sizeof(orvel_debug)},
    {HL_CMD_ASYNC_RELEASE, sizeof(orvel_base)},
    {HL_CMD_DEBUGDUMP, sizeof(orvel_debugdump)},
    {HL_CMD_TRACE, sizeof(orvel_debugdump)},
    {HL_CMD_VERSIONS, sizeof(orvel_versions)},
    {HL_CMD_QUERY, sizeof(orvel_query)},
    {HL_CMD_CANCEL, sizeof(orvel_unixcancel)},
    {HL_CMD_JTAG, sizeof(orvel_jtag)},
    {HL_CMD_MAPMEM, sizeof(orvel_mapmem)},
    {HL_CMD_STREAMBUFFER_INFO, sizeof(orvel_streambuffer_info)},
    {HL_CMD_TICK, sizeof(orvel_tick)},
    {HL_CMD_MEMORYSETUP, sizeof(orvel_memorysetup)},
    {HL_CMD_DMA, sizeof(orvel_dma)},
    {HL_CMD_CAPTURE, sizeof(orvel_capture)},
    {HL_CMD_LUTOFFSET, sizeof(orvel_lutoffset)},
    {HL_CMD_CAPTUREINFO, sizeof(orvel_captureinfo)},
    {HL_CMD_JACKOFFSET, sizeof(orvel_jackoffset)},
    {HL_CMD_LUTDATA, sizeof(orvel_lutdata)},
    {HL_CMD_CAPTURE_WAIT, sizeof(orvel_capture_wait)},
};

constexpr std::size_t kCodes = 256;
constexpr auto by_code = [] {
  std::array<std::uint32_t, kCodes> table{};
  for (const Row& row : rows) table[row.code] = row.size;
  return table;
}();
static_assert(std::all_of(std::begin(rows), std::end(rows),
                          [](const Row& r) { return r.code < kCodes; }));

}  // namespace

std::uint32_t record_size(std::uint32_t code) { return code < kCodes ? by_code[code] : 0; }

std::uint32_t record_size(std::uint32_t code, std::uint32_t first_field) {
  if (code == HL_CMD_DEBUG && is_register_access(first_field)) return sizeof(DebugFields);
  return record_size(code);
}

bool is_register_access(std::uint32_t debug_id) {
  return debug_id == HL_DEBUG_CSR_WRITE || debug_id == HL_DEBUG_CSR_READ ||
         debug_id == HL_DEBUG_BRIDGE_WRITE || debug_id == HL_DEBUG_BRIDGE_READ;
}

}  // namespace quelt::emu
