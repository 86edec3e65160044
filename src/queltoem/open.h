// Opening and closing a board (internal entry points of the open and close calls).
#pragma once

#include "quelt_clib.h"

extern "C" {
int internal_hl_internal_openex(hl_handle** psv, const char* setup, int openprogram, int opentype,
                                int timeout, int spare);
hl_handle* internal_hl_internal_open(const char* setup);

// Node search: finds the node of card hl->id among the families of `devtype` and opens it into
// hl->fd. 0, 162 when there is no such card, 161 when its node cannot be opened.
int ov_driver_open_unix(hl_handle* hl, int card, int opentype, int devtype);
// Probes hl->queltoem.devicename: 1 when it is card hl->id, else 0. Counts cards and ends the
// family (sets *current to hl->id) when the node does not exist.
int ov_check_card_unix(hl_handle* hl, int* cards, int* current);

// Releases the mappings, the descriptor, the locks and the record.
int ov_driver_close(hl_handle* hl);
}

// A zeroed handle record for card `id` with its locks initialised; null when out of memory.
hl_handle* ov_handle_create(int id);
// Destroys the locks of the record and frees it.
void ov_handle_free(hl_handle* hl);
