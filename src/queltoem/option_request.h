// The option request (71), shared by the option calls and the VTR parameter calls.
#pragma once

#include <cstdint>

#include "quelt_clib.h"

namespace quelt {

// One option request with an HL_OPTIONCMD_ command; `reply` (if given) receives the record as the
// driver left it, also after a failure, and stays zero when the handle is not open.
int option_request(hl_handle* hl, std::uint32_t command, int option, int value,
                   orvel_option* reply = nullptr);

}  // namespace quelt
