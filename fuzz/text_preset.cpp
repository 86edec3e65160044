// Edit preset letters: every preset that the parser yields prints as letters that parse back
// to it, less bit 0x20, which has no letter written.
#include "check.h"
#include "quelt_support.h"
#include "text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size);
  const int preset = hl_support_string2preset(in.text());
  if (preset == -1) return 0;
  FUZZ_CHECK((preset & ~0xFFF) == 0);
  char letters[HL_SUPPORT_PRESET_SIZE];
  hl_support_preset2string(preset, letters, sizeof letters);
  FUZZ_CHECK(hl_support_string2preset(letters) == (preset & ~0x20));
  return 0;
}
