// QUELT_EMULATE on any text: a malformed one names its fault and emulates no board; a good one
// emulates boards that the updater's discovery opens, reads and closes.
#include <string_view>

#include "check.h"
#include "emulator/emulator.h"
#include "quelt_bootstrap.h"

namespace {

constexpr unsigned int max_cards = 8;  // the updater's scan

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quelt::fuzz::use_virtual_time();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quelt::emu::Emulator emulator(text);
  if (!emulator.error().empty()) {
    FUZZ_CHECK(emulator.size() == 0);
    return 0;
  }
  emulator.install();
  bs_handle* pbs = nullptr;
  FUZZ_CHECK(bs_init_data(&pbs, nullptr, 0) == HL_OK);
  for (unsigned int card = 0; card < max_cards; ++card) {
    const int result = bs_open(pbs, card, 0);
    bs_close(pbs);
    if (result == HL_ERROR_DEVICENOTFOUND) break;
  }
  bs_free(pbs);
  FUZZ_CHECK(emulator.open_descriptors() == 0);
  return 0;
}
