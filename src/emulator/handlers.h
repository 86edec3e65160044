// The common request handlers, one capability per file; request_table.cpp lists them by code.
#pragma once

#include "emulator/board.h"

namespace quelt::emu {

int answer_open(Board& board, Exchange& exchange);                // 15
int answer_mapmem(Board& board, Exchange& exchange);              // 79
int answer_streambuffer_info(Board& board, Exchange& exchange);  // 156
int answer_async_result(Board& board, Exchange& exchange);        // 154
int answer_async_release(Board& board, Exchange& exchange);       // 34
int answer_cancel(Board& board, Exchange& exchange);              // 75

int answer_query(Board& board, Exchange& exchange);               // 74
int answer_versions(Board& board, Exchange& exchange);            // 63
int answer_firmware_check(Board& board, Exchange& exchange);      // 96
int answer_video(Board& board, Exchange& exchange);               // 21
int answer_masterinfo(Board& board, Exchange& exchange);          // 26
int answer_memoryinfo(Board& board, Exchange& exchange);          // 42
int answer_version(Board& board, Exchange& exchange);             // 17
int answer_rasterinfo(Board& board, Exchange& exchange);          // 64
int answer_monitorinfo(Board& board, Exchange& exchange);         // 99
int answer_clock(Board& board, Exchange& exchange);               // 61
int answer_realtimeclock(Board& board, Exchange& exchange);       // 128
int answer_timecode_feedback(Board& board, Exchange& exchange);   // 100
int answer_hwverify(Board& board, Exchange& exchange);            // 108
int answer_debug(Board& board, Exchange& exchange);               // 18
int answer_debugdump(Board& board, Exchange& exchange);           // 38
int answer_trace(Board& board, Exchange& exchange);               // 39

}  // namespace quelt::emu
