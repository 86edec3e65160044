// Audio and I/O speed words: whatever a parser takes, its name parses back to the same code
// (the audio channel counts that are named "unknown" excepted).
#include <string_view>

#include "check.h"
#include "quelt_support.h"
#include "text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size);
  char* text = in.text();
  if (const int input = hl_support_string2audioinput(text); input != -1)
    FUZZ_CHECK(hl_support_string2audioinput(hl_support_audioinput2string(input)) == input);
  if (const int channels = hl_support_string2audiochannels(text); channels != -1) {
    char* name = hl_support_audiochannels2string(channels);
    if (std::string_view(name) != "unknown")
      FUZZ_CHECK(hl_support_string2audiochannels(name) == channels);
  }
  if (const int frequency = hl_support_string2audiofreq(text); frequency != 0)
    FUZZ_CHECK(hl_support_string2audiofreq(hl_support_audiofreq2string(frequency)) == frequency);
  if (const int speed = hl_support_string2iospeed(text); speed != 0)
    FUZZ_CHECK(hl_support_string2iospeed(hl_support_iospeed2string(speed)) == speed);
  return 0;
}
