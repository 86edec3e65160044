// Exchanging request records with the board driver (internal to the library).
#pragma once

#include "quelt_clib.h"

// ov_driver_call, the synchronous exchange, is public (quelt_clib.h).

extern "C" {

// Asynchronous exchange. A null slot selects the handle's drivercall slot (and its lock, held
// from post to ready).
int ov_driver_post(hl_handle* hl, int code, orvel_base* pointer,
                   hl_overlapped_internal* overlapped);
int ov_driver_poll(hl_handle* hl, void* pointer, int timeout, hl_overlapped_internal* overlapped);
int ov_driver_ready(hl_handle* hl, void* pointer, hl_overlapped_internal* overlapped, int res);
int ov_driver_cancel(hl_handle* hl, hl_overlapped_internal* overlapped);

int ov_driver_lock(hl_handle* hl, void* plock);
int ov_driver_unlock(hl_handle* hl, void* plock);
}
