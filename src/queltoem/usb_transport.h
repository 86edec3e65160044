// The USB transport: present so that a handle could be driven over USB; not served here.
#pragma once

#include "quelt_clib.h"

struct usb_handle;

extern "C" {
int usb_driver_open(hl_handle* hl, int cardindex, int channelid, int flags);
int usb_driver_close(usb_handle* phandle);
int usb_driver_call(usb_handle* phandle, void* pointer);
}
