// Entry points that only other platforms implement: 3 on this one.
#pragma once

#include "quelt_clib.h"

extern "C" {

// The audio driver path.
int ov_audiodriver_call(hl_handle* hl, int code, void* pointer);
}
