// The common request handlers, one capability per file; request_table.cpp lists them by code.
#pragma once

#include "emulator/board.h"

namespace quelt::emu {

int answer_open(Board& board, Exchange& exchange);               // 15
int answer_mapmem(Board& board, Exchange& exchange);             // 79
int answer_streambuffer_info(Board& board, Exchange& exchange);  // 156
int answer_async_result(Board& board, Exchange& exchange);       // 154
int answer_async_release(Board& board, Exchange& exchange);      // 34
int answer_cancel(Board& board, Exchange& exchange);             // 75
int answer_option(Board& board, Exchange& exchange);             // 71
int answer_option_at(Board& board, Exchange& exchange);          // 101
int answer_menu(Board& board, Exchange& exchange);               // 81
int answer_memory_control(Board& board, Exchange& exchange);     // 41
int answer_opmode(Board& board, Exchange& exchange);             // 23
int answer_jack(Board& board, Exchange& exchange);               // 102
int answer_jack_memory(Board& board, Exchange& exchange);        // 106
int answer_jack_matrix(Board& board, Exchange& exchange);        // 153
int answer_masterinfo(Board& board, Exchange& exchange);         // 26
int answer_master_tcinfo(Board& board, Exchange& exchange);      // 24
int answer_master_raw(Board& board, Exchange& exchange);         // 103
int answer_slave_mode(Board& board, Exchange& exchange);         // 28
int answer_slaveinfo_get(Board& board, Exchange& exchange);      // 29
int answer_slaveinfo_set(Board& board, Exchange& exchange);      // 30
int answer_displaylist(Board& board, Exchange& exchange);        // 93
int answer_slaveinfo_vdcp(Board& board, Exchange& exchange);     // 136

int answer_query(Board& board, Exchange& exchange);              // 74
int answer_versions(Board& board, Exchange& exchange);           // 63
int answer_firmware_check(Board& board, Exchange& exchange);     // 96
int answer_video(Board& board, Exchange& exchange);              // 21
int answer_memoryinfo(Board& board, Exchange& exchange);         // 42
int answer_version(Board& board, Exchange& exchange);            // 17
int answer_rasterinfo(Board& board, Exchange& exchange);         // 64
int answer_monitorinfo(Board& board, Exchange& exchange);        // 99
int answer_clock(Board& board, Exchange& exchange);              // 61
int answer_realtimeclock(Board& board, Exchange& exchange);      // 128
int answer_timecode_feedback(Board& board, Exchange& exchange);  // 100
int answer_hwverify(Board& board, Exchange& exchange);           // 108
int answer_debug(Board& board, Exchange& exchange);              // 18
int answer_debugdump(Board& board, Exchange& exchange);          // 38
int answer_trace(Board& board, Exchange& exchange);              // 39

// ---- LUT, DMA, capture, record ----
int answer_tick(Board& board, Exchange& exchange);          // 16
int answer_memorysetup(Board& board, Exchange& exchange);   // 49
int answer_dma(Board& board, Exchange& exchange);           // 77
int answer_capture(Board& board, Exchange& exchange);       // 95
int answer_lutoffset(Board& board, Exchange& exchange);     // 104
int answer_captureinfo(Board& board, Exchange& exchange);   // 105
int answer_jackoffset(Board& board, Exchange& exchange);    // 107
int answer_lutdata(Board& board, Exchange& exchange);       // 131
int answer_capture_wait(Board& board, Exchange& exchange);  // 146

}  // namespace quelt::emu
