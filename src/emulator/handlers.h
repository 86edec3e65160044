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

// ---- LUT, DMA, capture, record ----
int answer_tick(Board& board, Exchange& exchange);           // 16
int answer_memorysetup(Board& board, Exchange& exchange);    // 49
int answer_dma(Board& board, Exchange& exchange);            // 77
int answer_capture(Board& board, Exchange& exchange);        // 95
int answer_lutoffset(Board& board, Exchange& exchange);      // 104
int answer_captureinfo(Board& board, Exchange& exchange);    // 105
int answer_jackoffset(Board& board, Exchange& exchange);     // 107
int answer_lutdata(Board& board, Exchange& exchange);        // 131
int answer_capture_wait(Board& board, Exchange& exchange);   // 146

}  // namespace quelt::emu
