// Sync mode texts: the parser on a name and an optional second word; every mode it yields
// prints as a text whose two words parse back to it (the genlock texts excepted, whose parser
// words are "analog" and "digital").
#include <cstring>
#include <string>

#include "check.h"
#include "quelt_support.h"
#include "text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size);
  const int mode = hl_support_string2syncmode(in.text(), in.second());
  if (mode == -1) return 0;
  char text[HL_SUPPORT_SYNC_SIZE];
  hl_support_syncmode2string(mode, text, sizeof text);
  const int low = mode & 0xFFFF;
  if (low == 2 || low == 3) return 0;
  char* const blank = std::strchr(text, ' ');
  if (blank) *blank = '\0';
  FUZZ_CHECK(hl_support_string2syncmode(text, blank ? blank + 1 : nullptr) == mode);
  return 0;
}
