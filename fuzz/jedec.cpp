// The JEDEC fuse map converter on any file and output size: it writes only inside the output
// (an allocation of exactly that size), produces at most one byte less than its room, and no
// more bytes than the input has fuse states for.
#include <algorithm>
#include <cstring>
#include <memory>

#include "check.h"
#include "quelt_bootstrap.h"

// The first two bytes give the output size; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t allocated = data[0] | data[1] << 8;
  const std::size_t input_size = size - 2;
  const auto input = std::make_unique<unsigned char[]>(input_size);
  std::memcpy(input.get(), data + 2, input_size);
  const auto output = std::make_unique<unsigned char[]>(allocated);
  unsigned int filled = 12345;
  bs_jed_to_bit(input.get(), input_size, output.get(), allocated, &filled);
  FUZZ_CHECK(filled == 0 || filled < allocated);
  const auto fuses = std::count_if(input.get(), input.get() + input_size,
                                   [](unsigned char c) { return c == '0' || c == '1'; });
  FUZZ_CHECK(filled <= static_cast<std::size_t>(fuses) / 8);
  return 0;
}
