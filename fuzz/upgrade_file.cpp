// The upgrade configuration file loader on any file: every chip image slot of the handle points
// inside the handle's own copy of the file, and a file that loads, written back, loads again
// with the same table and the same images.
#include <cstring>

#include "check.h"
#include "quelt_bootstrap.h"

namespace {

using quelt::fuzz::scratch_dir;

bool filled(const bs_chip_image& slot) { return slot.buffer != nullptr && slot.buffersize != 0; }

void check_slots_inside(const bs_handle& pbs, std::size_t size) {
  FUZZ_CHECK(pbs.cardcount <= BS_TABLE_SIZE);
  for (unsigned int i = 0; i < pbs.cardcount; ++i) {
    for (const bs_chip_image& slot : pbs.cards[i].data) {
      if (!slot.buffer) continue;
      const auto* const start = reinterpret_cast<const unsigned char*>(pbs.data);
      FUZZ_CHECK(start != nullptr && slot.buffer >= start && slot.buffer <= start + size);
      FUZZ_CHECK(slot.buffersize <= static_cast<std::size_t>(start + size - slot.buffer));
    }
  }
}

void check_same_table(const bs_handle& a, const bs_handle& b) {
  FUZZ_CHECK(a.cardcount == b.cardcount);
  for (unsigned int i = 0; i < a.cardcount; ++i) {
    FUZZ_CHECK(a.cards[i].devtype == b.cards[i].devtype);
    for (unsigned int chip = 0; chip < BS_CHIP_SLOTS; ++chip) {
      const bs_chip_image& x = a.cards[i].data[chip];
      const bs_chip_image& y = b.cards[i].data[chip];
      FUZZ_CHECK(filled(x) == filled(y));
      if (!filled(x)) continue;
      FUZZ_CHECK(x.buffersize == y.buffersize && x.version == y.version);
      FUZZ_CHECK(std::memcmp(x.buffer, y.buffer, x.buffersize) == 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = scratch_dir() / "upgrade.cfg";
  const auto written = scratch_dir() / "written.cfg";
  quelt::fuzz::write_file(file, data, size);
  bs_handle* pbs = nullptr;
  const int result = bs_init(&pbs, file.c_str());
  if (pbs) check_slots_inside(*pbs, size);
  if (result == HL_OK) {
    FUZZ_CHECK(pbs != nullptr);
    FUZZ_CHECK(bs_write_file(pbs, written.c_str()) == HL_OK);
    bs_handle* again = nullptr;
    FUZZ_CHECK(bs_init(&again, written.c_str()) == HL_OK);
    check_same_table(*pbs, *again);
    bs_free(again);
  }
  bs_free(pbs);
  return 0;
}
