// Timecode texts: any text reads as a timecode; one without flag bits prints as a text that
// reads back to it.
#include "check.h"
#include "quelt_clib.h"
#include "text_input.h"

namespace {

constexpr unsigned digit_bits = 0x3F7F7F3F;  // the BCD digits of hours, minutes, seconds, frames

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size);
  int timecode = 0;
  FUZZ_CHECK(hl_asc2tc(nullptr, in.text(), &timecode) == 0);
  if (static_cast<unsigned>(timecode) & ~digit_bits) return 0;
  char text[16];
  FUZZ_CHECK(hl_tc2asc(nullptr, timecode, text, sizeof text) == 0);
  int again = -1;
  hl_asc2tc(nullptr, text, &again);
  FUZZ_CHECK(again == timecode);
  return 0;
}
