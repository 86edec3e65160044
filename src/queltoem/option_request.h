// The option request (71), shared by the option calls and the VTR parameter calls.
#pragma once

#include <cstdint>

#include "quelt_clib.h"

namespace quelt {

enum class OptionCommand : std::uint32_t {
  get = 0,
  set = 1,
  load = 2,
  save = 3,
  slave_get = 4,
  slave_set = 5,
  master_get = 6,
  master_set = 7,
  trace_get = 8,
  trace_set = 9,
};

// One option request; `reply` (if given) receives the record as the driver left it, also after
// a failure, and stays zero when the handle is not open.
int option_request(hl_handle* hl, OptionCommand command, int option, int value,
                   orvel_option* reply = nullptr);

}  // namespace quelt
