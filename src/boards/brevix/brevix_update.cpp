// BreviX firmware programming: one driver request per image, then refresh and verify.
// The request sequence follows once the library's request and version calls are in place.
#include "quelt_bootstrap.h"

extern "C" int brevix_update(bs_handle*, bs_device_setup*, unsigned int) {
  return HL_ERROR_NOTIMPLEMENTED;
}
