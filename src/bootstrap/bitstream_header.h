// Whether bytes are a Xilinx .bit file: the fixed preamble, keyed header fields, the data
// field, and a sync word near the start of the configuration data.
#pragma once

#include <span>

namespace quelt::bootstrap {

bool is_bit_file(std::span<const unsigned char> bytes);

}  // namespace quelt::bootstrap
