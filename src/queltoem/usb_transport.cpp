#include "queltoem/usb_transport.h"

extern "C" int usb_driver_open(hl_handle*, int, int, int) { return HL_ERROR_NOTIMPLEMENTED; }
extern "C" int usb_driver_close(usb_handle*) { return HL_ERROR_NOTIMPLEMENTED; }
extern "C" int usb_driver_call(usb_handle*, void*) { return HL_ERROR_NOTIMPLEMENTED; }
