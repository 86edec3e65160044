// Common request handlers of the emulator, one per request code (request_table.cpp).
#pragma once

#include "emulator/board.h"

namespace quelt::emu {

// ---- identity and board access ----
int answer_query(Board&, Exchange&);              // 74
int answer_versions(Board&, Exchange&);           // 63
int answer_firmware_check(Board&, Exchange&);     // 96
int answer_video(Board&, Exchange&);              // 21
int answer_masterinfo(Board&, Exchange&);         // 26
int answer_memoryinfo(Board&, Exchange&);         // 42
int answer_version(Board&, Exchange&);            // 17
int answer_rasterinfo(Board&, Exchange&);         // 64
int answer_monitorinfo(Board&, Exchange&);        // 99
int answer_clock(Board&, Exchange&);              // 61
int answer_realtimeclock(Board&, Exchange&);      // 128
int answer_timecode_feedback(Board&, Exchange&);  // 100
int answer_hwverify(Board&, Exchange&);           // 108
int answer_debug(Board&, Exchange&);              // 18
int answer_debugdump(Board&, Exchange&);          // 38
int answer_trace(Board&, Exchange&);              // 39

}  // namespace quelt::emu
