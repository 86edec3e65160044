// I/O mode texts: the parser on any text and offset; every word it yields prints as a text that
// parses back to the same word, unless the word sets both bits of its range or its matrix,
// which print as nothing.
#include "check.h"
#include "quelt_support.h"
#include "text_input.h"

namespace {

constexpr unsigned format_mask = 0xFF;
constexpr unsigned range_mask = 0x30000;
constexpr unsigned matrix_mask = 0xC0000;
constexpr unsigned clip_bit = 0x1000000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size, true);
  const int parsed = hl_support_string2iomode(in.text(), in.offset());
  if (parsed == -1) return 0;
  const auto word = static_cast<unsigned>(parsed);
  FUZZ_CHECK((word & ~(format_mask | range_mask | matrix_mask | clip_bit)) == 0);
  if ((word & range_mask) == range_mask || (word & matrix_mask) == matrix_mask) return 0;
  char text[HL_SUPPORT_IOMODE_SIZE];
  hl_support_iomode2string(parsed, text, sizeof text);
  FUZZ_CHECK(hl_support_string2iomode(text, 0) == parsed);
  return 0;
}
