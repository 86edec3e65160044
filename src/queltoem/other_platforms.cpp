// Entry points that only other platforms implement.
#include "queltoem/other_platforms.h"

extern "C" int ov_audiodriver_call(hl_handle*, int, void*) { return HL_ERROR_NOTIMPLEMENTED; }

extern "C" int hl_matrixfilter(hl_handle*, int, int*, int, int, int*, int) {
  return HL_ERROR_NOTIMPLEMENTED;
}
