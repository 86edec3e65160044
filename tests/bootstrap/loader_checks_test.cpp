// What the image checksums cannot see: entries whose header contradicts the rest of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bootstrap/bitstream_header.h"
#include "bootstrap/board_table.h"
#include "common/blob_builder.h"

namespace {

using namespace quelt::test;

struct Refusal {
  const char* what;
  std::vector<EntrySpec> entries;
  int result;
  unsigned entry;  // 1-based; 0 when the file loads
  const char* reason;
};

std::size_t offset_of(const std::vector<EntrySpec>& entries, unsigned number) {
  std::size_t pos = 0;
  for (unsigned i = 0; i + 1 < number; ++i) pos += 24 + entries[i].image.size();
  return pos;
}

TEST(LoaderChecks, EntriesThatContradictTheFileAreRefused) {
  const Bytes bit = bit_image(200, 1);
  const Bytes firmware = pattern(90, 2);
  const Refusal cases[] = {
      {"three chips", {{26, 0, 1, bit}, {26, 1, 2, bit}, {26, 2, 3, firmware}}, 0, 0, nullptr},
      {"chip 1 twice",
       {{26, 1, 1, bit}, {26, 0, 2, bit}, {26, 1, 3, bit}},
       HL_ERROR_FILEFORMAT,
       3,
       "an earlier entry has the same device type and chip id"},
      {"firmware twice",
       {{26, 2, 1, firmware}, {26, 2, 1, firmware}},
       HL_ERROR_FILEFORMAT,
       2,
       "an earlier entry has the same device type and chip id"},
      {"chip 3 of a device type with three",
       {{26, 0, 1, bit}, {26, 3, 1, firmware}},
       HL_ERROR_UNKNOWNFLASH,
       2,
       "its device type has no chip of its chip id"},
      {"chip 31",
       {{26, 31, 1, firmware}},
       HL_ERROR_UNKNOWNFLASH,
       1,
       "its device type has no chip of its chip id"},
      {"firmware as main FPGA",
       {{26, 0, 1, firmware}},
       HL_ERROR_FILEFORMAT,
       1,
       "its chip takes a .bit file and the image is none"},
      {"firmware as clock FPGA",
       {{26, 2, 1, firmware}, {26, 1, 1, firmware}},
       HL_ERROR_FILEFORMAT,
       2,
       "its chip takes a .bit file and the image is none"},
      // The writer leaves an empty entry for an empty slot; it carries no image to check.
      {"empty image for a .bit chip", {{26, 0, 1, {}}}, 0, 0, nullptr},
      // The results the checksum and the magic give stay as they were.
      {"chip 32", {{26, 32, 1, firmware}}, HL_ERROR_PROGRAM, 1, "its chip id is 32 or more"},
      {"checksum",
       {{26, 0, 1, bit}, {26, 2, 1, firmware, 1}},
       HL_ERROR_CHECKWORD,
       2,
       "its image does not match its checksum"},
      {"device type 22",
       {{22, 9, 1, firmware}},
       HL_ERROR_NOTIMPLEMENTED,
       1,
       "no board programmer serves its device type"},
      {"empty firmware entry", {{26, 2, 0, {}}}, 0, 0, nullptr},
  };
  for (const Refusal& c : cases) {
    const Bytes bytes = blob(c.entries);
    HandleGuard h;
    bs_file_report report{};
    EXPECT_EQ(quelt::bootstrap::load_blob(&h.pbs, bytes.data(), bytes.size(), report), c.result)
        << c.what;
    EXPECT_EQ(report.entry, c.entry) << c.what;
    EXPECT_EQ(report.offset, c.entry ? offset_of(c.entries, c.entry) : 0) << c.what;
    EXPECT_STREQ(report.reason, c.reason) << c.what;
  }
}

TEST(LoaderChecks, BitFileHeader) {
  const Bytes good = bit_image(100, 3);
  ASSERT_TRUE(quelt::bootstrap::is_bit_file(good));
  struct Case {
    const char* what;
    std::size_t at;  // byte to change
    unsigned char value;
  };
  const Case spoiled[] = {
      {"preamble", 1, 0x08},
      {"field key", 13, 'x'},
      {"field length past the end", 14, 0xFF},
      {"data length past the end", 50, 0x01},
      {"sync word", 58, 0x00},
  };
  for (const Case& c : spoiled) {
    Bytes bytes = good;
    bytes[c.at] = c.value;
    EXPECT_FALSE(quelt::bootstrap::is_bit_file(bytes)) << c.what;
  }
  for (std::size_t length = 0; length < 62; ++length)
    EXPECT_FALSE(quelt::bootstrap::is_bit_file({good.data(), length})) << length;
}

}  // namespace
