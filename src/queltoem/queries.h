// One query request (74) to the driver, shared by the calls that read driver values.
#pragma once

#include "quelt_clib.h"

// Sends query `command` with `param`; stores the record's result at *presult (never null) also
// when the exchange failed. Returns the exchange's result.
int hl_query_generic(hl_handle* hl, int* presult, int command, int param);

// The library's own release 6.0.0.0 as a version word.
inline constexpr int quelt_library_version = 0x60000;
