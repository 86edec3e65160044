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

}  // namespace quelt::emu
