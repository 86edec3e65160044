// The common request handlers by request code; a board's model is asked first.
#include <algorithm>
#include <array>

#include "emulator/board.h"
#include "emulator/handlers.h"

namespace quelt::emu {

namespace {

struct Row {
  std::uint32_t code;
  Handler handler;
};

constexpr Row rows[] = {
    {HL_CMD_OPEN, answer_open},
    {HL_CMD_ASYNC_RELEASE, answer_async_release},
    {HL_CMD_CANCEL, answer_cancel},
    {HL_CMD_MAPMEM, answer_mapmem},
    {HL_CMD_ASYNC_RESULT, answer_async_result},
    {HL_CMD_STREAMBUFFER_INFO, answer_streambuffer_info},
    {HL_CMD_OPTION, answer_option},
    {HL_CMD_OPTION_AT, answer_option_at},
    {HL_CMD_MENU, answer_menu},
    {HL_CMD_MEMORY, answer_memory_control},
    {HL_CMD_OPMODE, answer_opmode},
    {HL_CMD_JACK, answer_jack},
    {HL_CMD_JACKMEMORY, answer_jack_memory},
    {HL_CMD_JACK_MATRIX, answer_jack_matrix},
    {HL_CMD_MASTERINFO, answer_masterinfo},
    {HL_CMD_MASTERTCINFO, answer_master_tcinfo},
    {HL_CMD_MASTERRAW, answer_master_raw},
    {HL_CMD_SLAVE, answer_slave_mode},
    {HL_CMD_SLAVEINFO_GET, answer_slaveinfo_get},
    {HL_CMD_SLAVEINFO_SET, answer_slaveinfo_set},
    {HL_CMD_DISPLAYLIST, answer_displaylist},
    {HL_CMD_SLAVEINFO_VDCP, answer_slaveinfo_vdcp},
    {HL_CMD_QUERY, answer_query},
    {HL_CMD_VERSIONS, answer_versions},
    {HL_CMD_FIRMWARE_CHECK, answer_firmware_check},
    {HL_CMD_VIDEO, answer_video},
    {HL_CMD_MEMORYINFO, answer_memoryinfo},
    {HL_CMD_VERSION, answer_version},
    {HL_CMD_RASTERINFO, answer_rasterinfo},
    {HL_CMD_MONITORINFO, answer_monitorinfo},
    {HL_CMD_CLOCK, answer_clock},
    {HL_CMD_REALTIMECLOCK, answer_realtimeclock},
    {HL_CMD_TIMECODE_FEEDBACK, answer_timecode_feedback},
    {HL_CMD_HWVERIFY, answer_hwverify},
    {HL_CMD_DEBUG, answer_debug},
    {HL_CMD_DEBUGDUMP, answer_debugdump},
    {HL_CMD_TRACE, answer_trace},
    {HL_CMD_TICK, answer_tick},
    {HL_CMD_MEMORYSETUP, answer_memorysetup},
    {HL_CMD_DMA, answer_dma},
    {HL_CMD_CAPTURE, answer_capture},
    {HL_CMD_LUTOFFSET, answer_lutoffset},
    {HL_CMD_CAPTUREINFO, answer_captureinfo},
    {HL_CMD_JACKOFFSET, answer_jackoffset},
    {HL_CMD_LUTDATA, answer_lutdata},
    {HL_CMD_CAPTURE_WAIT, answer_capture_wait},
};

constexpr bool codes_unique() {
  for (std::size_t i = 0; i < std::size(rows); ++i)
    for (std::size_t j = i + 1; j < std::size(rows); ++j)
      if (rows[i].code == rows[j].code) return false;
  return true;
}
static_assert(codes_unique(), "a request code has two handlers");

// Looked up on every request: by code, at once.
constexpr std::size_t kCodes = 256;
constexpr auto by_code = [] {
  std::array<Handler, kCodes> table{};
  for (const Row& row : rows) table[row.code] = row.handler;
  return table;
}();
static_assert(std::all_of(std::begin(rows), std::end(rows),
                          [](const Row& r) { return r.code < kCodes; }));

}  // namespace

Handler find_handler(std::uint32_t code) { return code < kCodes ? by_code[code] : nullptr; }

}  // namespace quelt::emu
