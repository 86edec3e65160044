// Board memory mapping (internal part).
#pragma once

#include <cstdint>

#include "quelt_clib.h"

// Memory request 79 for region `command` into `reply`; returns the exchange's result.
int ov_mapmem_request(hl_handle* hl, std::uint32_t command, std::uint32_t size, std::uint32_t index,
                      orvel_mapmem& reply);
