// The open string on any text, parsed alone and then opened against two emulated boards: a
// string that does not parse is refused with 160 and nothing else is, an open gives a handle
// exactly when it succeeds, and the handle closes.
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "check.h"
#include "emulator/emulator.h"
#include "quelt_clib.h"
#include "queltoem/open_string.h"

namespace {

quelt::emu::Emulator& emulator() {
  static quelt::emu::Emulator* const emu = [] {
    ::unsetenv("ORVEL");
    ::unsetenv("HARLO_CMD");
    quelt::fuzz::use_virtual_time();
    auto* e = new quelt::emu::Emulator("generic:serial=1;velorahdmi:serial=2");
    e->install();
    return e;
  }();
  return *emu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  emulator();
  const auto bytes = std::make_unique<char[]>(size);
  std::memcpy(bytes.get(), data, size);
  ov_open_setup setup;
  const bool parsed = ov_open_string_parse({bytes.get(), size}, setup);

  const auto text = std::make_unique<char[]>(size + 1);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  hl_handle* hl = nullptr;
  const int result = hl_openex(&hl, text.get(), 14, 0, 0, 0);
  if (size > 0 && std::memchr(data, 0, size) == nullptr)
    FUZZ_CHECK((result == HL_ERROR_HLOPENSTRING) == !parsed);
  FUZZ_CHECK((result == HL_OK) == (hl != nullptr));
  if (hl) FUZZ_CHECK(hl_close(hl) == HL_OK);
  FUZZ_CHECK(emulator().open_descriptors() == 0);
  return 0;
}
