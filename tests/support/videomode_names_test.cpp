#include <gtest/gtest.h>

#include <set>

#include "support/raster_names.h"
#include "support/written_text.h"

namespace quelt::support::test {
namespace {

TEST(VideomodeNames, Lookups) {
  struct Case {
    unsigned word;
    const char* name;
  } const cases[] = {
      {0, "PAL"},
      {0x28, "SMPTE274/25I"},
      {0x1013, "NTSC/29P"},
      {0x13, "?"},
      {0x6028, "SMPTE274/25I"},
      {0x2050028, "SMPTE274/25I"},
      {0x8000, "?"},
      {0xFFFFFFFF, "?"},
      {0x61, "?"},
      {0x3F, "SMPTE296/24P"},
      {0x103F, "SMPTE296/23P"},
      {0x10FC, "QUADSDI_4096x2160/47P"},
      {0x57, "VESA_640x480/60P"},
      {0x1057, "VESA_640x480/59P"},
      {0x8028, "?"},
      {0x1000, "?"},
      {0x9FFF, "?"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(hl_support_videomode2string(static_cast<int>(c.word)), c.name)
        << std::hex << c.word;
}

// Bits 13, 14 and 16..31 are options and never change the name.
TEST(VideomodeNames, OptionBitsKeepEveryName) {
  for (const Named& raster : raster_names) {
    for (int bit = 13; bit < 32; ++bit) {
      if (bit == 15) continue;
      const unsigned word = raster.code | (1u << bit);
      ASSERT_EQ(hl_support_videomode2string(static_cast<int>(word)), raster.name)
          << std::hex << word;
    }
    const unsigned all_options = raster.code | 0xFFFF6000u;
    EXPECT_EQ(hl_support_videomode2string(static_cast<int>(all_options)), raster.name);
  }
}

TEST(VideomodeNames, EveryValueWithoutAnEntryIsUnnamed) {
  std::set<unsigned> named;
  for (const Named& raster : raster_names) named.insert(raster.code);
  int with_name = 0;
  for (unsigned word = 0; word <= 0xFFFF; ++word) {
    const std::string name = hl_support_videomode2string(static_cast<int>(word));
    const bool has_entry = named.count(word & HL_MODE_RASTERNAMEMASK) != 0;
    ASSERT_EQ(name != "?", has_entry) << std::hex << word;
    if (has_entry && (word & 0x6000) == 0) ++with_name;
  }
  EXPECT_EQ(with_name, 206);
}

}  // namespace
}  // namespace quelt::support::test
