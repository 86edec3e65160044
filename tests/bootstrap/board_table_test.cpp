#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bootstrap/board_table.h"
#include "common/blob_builder.h"

namespace {

using namespace quelt::test;

std::vector<unsigned> filled_chipids(const bs_device_setup& setup) {
  std::vector<unsigned> ids;
  for (unsigned id = 0; id < BS_CHIP_SLOTS; ++id)
    if (quelt::bootstrap::slot_filled(setup.data[id])) ids.push_back(id);
  return ids;
}

// The blob lives in an allocation of exactly its size, so a read past it is a fault that the
// sanitizer build reports.
int load(HandleGuard& guard, const Bytes& bytes) {
  auto exact = std::make_unique<unsigned char[]>(bytes.size());
  std::memcpy(exact.get(), bytes.data(), bytes.size());
  return bs_init_data(&guard.pbs, exact.get(), static_cast<unsigned>(bytes.size()));
}

TEST(BoardTable, NoDataGivesTheBuiltInTable) {
  for (unsigned size : {0u, 10u}) {
    HandleGuard h;
    unsigned char byte = 0;
    ASSERT_EQ(bs_init_data(&h.pbs, size ? nullptr : &byte, size), 0);
    ASSERT_EQ(h.pbs->cardcount, 1u);
    const bs_device_setup& e = h.pbs->cards[0];
    EXPECT_STREQ(e.name, "Velora HDMI");
    EXPECT_EQ(e.devtype, 26);
    EXPECT_EQ(e.bitfile, velorahdmi_bitfile);
    EXPECT_EQ(e.update, brevix_update);
    EXPECT_TRUE(filled_chipids(e).empty());
    EXPECT_EQ(h.pbs->data, nullptr);
    EXPECT_EQ(h.pbs->hl, nullptr);
  }
  EXPECT_EQ(bs_init_data(nullptr, nullptr, 0), HL_ERROR_PARAMETER);
}

TEST(BoardTable, EntriesAreFiledIntoTheHandlesOwnCopy) {
  const Bytes bytes = blob({{26, 2, 0, pattern(30, 3)},
                            {26, 0, 0x01070603, bit_image(100, 1)},
                            {26, 1, 0x00070105, bit_image(80, 2)}});
  HandleGuard h;
  ASSERT_EQ(bs_init_data(&h.pbs, const_cast<unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size())),
            0);
  ASSERT_EQ(h.pbs->cardcount, 1u);
  const bs_device_setup& e = h.pbs->cards[0];
  EXPECT_STREQ(e.name, "Velora HDMI");
  EXPECT_EQ(e.bitfile, brevix_bitfile_data);
  EXPECT_EQ(e.update, brevix_update);
  EXPECT_EQ(filled_chipids(e), (std::vector<unsigned>{0, 1, 2}));

  const auto* own = reinterpret_cast<unsigned char*>(h.pbs->data);
  EXPECT_EQ(e.data[2].buffer, own + 24);
  EXPECT_EQ(e.data[0].buffer, own + 24 + 30 + 24);
  EXPECT_EQ(e.data[0].version, 0x01070603u);
  EXPECT_EQ(e.data[1].buffersize, 80u);
  EXPECT_EQ(e.data[1].version, 0x00070105u);
  EXPECT_EQ(Bytes(e.data[1].buffer, e.data[1].buffer + 80), bit_image(80, 2));
}

struct FailureCase {
  const char* what;
  Bytes bytes;
  int result;
  unsigned cardcount;
  std::vector<unsigned> filled;
  const char* name;
};

Bytes with_tail(Bytes bytes, const Bytes& tail) {
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

Bytes cut(Bytes bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

TEST(BoardTable, FailingEntries) {
  const Bytes good = blob({{26, 0, 1, bit_image(64, 9)}});
  const FailureCase cases[] = {
      {"zero magic after a good entry",
       with_tail(good, blob({{26, 1, 1, pattern(8, 1), 0, 0}})),
       HL_ERROR_FILEREAD,
       1,
       {0},
       "Velora HDMI"},
      {"four zero bytes after the last entry",
       with_tail(good, Bytes(4, 0)),
       HL_ERROR_FILEREAD,
       1,
       {0},
       "Velora HDMI"},
      {"header cut short",
       with_tail(good, cut(blob({{26, 1, 1, {}}}), 4)),
       HL_ERROR_FILEREAD,
       1,
       {0},
       "Velora HDMI"},
      {"image reaches past the end",
       cut(blob({{26, 0, 1, bit_image(64, 9)}}), 1),
       HL_ERROR_FILEREAD,
       0,
       {},
       nullptr},
      {"chip id 32", blob({{26, 32, 1, pattern(8, 1)}}), HL_ERROR_PROGRAM, 1, {}, "Velora HDMI"},
      {"chip id 3 of a type with three chips",
       blob({{26, 3, 1, pattern(8, 1)}}),
       HL_ERROR_UNKNOWNFLASH,
       1,
       {3},
       "Velora HDMI"},
      {"checksum off by one",
       blob({{26, 0, 1, pattern(8, 1), 1}}),
       HL_ERROR_CHECKWORD,
       1,
       {0},
       "Velora HDMI"},
      {"device type 22",
       blob({{22, 0, 1, pattern(8, 1)}}),
       HL_ERROR_NOTIMPLEMENTED,
       1,
       {0},
       nullptr},
      {"wildcard device type",
       blob({{0xFFF, 3, 1, pattern(8, 1)}}),
       HL_ERROR_NOTIMPLEMENTED,
       1,
       {3},
       nullptr},
  };
  for (const FailureCase& c : cases) {
    HandleGuard h;
    EXPECT_EQ(load(h, c.bytes), c.result) << c.what;
    ASSERT_NE(h.pbs, nullptr) << c.what;
    EXPECT_EQ(h.pbs->cardcount, c.cardcount) << c.what;
    if (c.cardcount == 0) continue;
    EXPECT_EQ(filled_chipids(h.pbs->cards[0]), c.filled) << c.what;
    if (c.name)
      EXPECT_STREQ(h.pbs->cards[0].name, c.name) << c.what;
    else
      EXPECT_EQ(h.pbs->cards[0].name, nullptr) << c.what;
  }
}

TEST(BoardTable, AddBitfileArgumentsAndFullTable) {
  HandleGuard h;
  ASSERT_EQ(load(h, blob({{0, 0, 1, pattern(4, 1)}})), HL_ERROR_NOTIMPLEMENTED);
  EXPECT_EQ(bs_add_bitfile(h.pbs, nullptr), HL_ERROR_PARAMETER);
  Bytes e;
  for (unsigned devtype = 1; devtype < BS_TABLE_SIZE; ++devtype) {
    e = entry({devtype, 0, 1, pattern(4, 1)});
    EXPECT_EQ(bs_add_bitfile(h.pbs, reinterpret_cast<bs_file_entry*>(e.data())),
              HL_ERROR_NOTIMPLEMENTED);
  }
  ASSERT_EQ(h.pbs->cardcount, 16u);
  Bytes seventeenth = entry({26, 0, 1, pattern(4, 1)});
  EXPECT_EQ(bs_add_bitfile(h.pbs, reinterpret_cast<bs_file_entry*>(seventeenth.data())),
            HL_ERROR_BUFFERSIZE);
  EXPECT_EQ(h.pbs->cardcount, 16u);
  bs_free(nullptr);
}

TEST(BoardTable, ChipCountByDeviceType) {
  const std::pair<int, unsigned> cases[] = {{24, 3}, {25, 3},  {26, 3},  {27, 0}, {28, 10},
                                            {29, 0}, {30, 10}, {31, 10}, {32, 0}, {-1, 0}};
  for (const auto& [devtype, count] : cases)
    EXPECT_EQ(bs_get_chipcount(nullptr, devtype), count) << devtype;
}

TEST(BoardTable, ChipIndexCountsOnlyFilledSlots) {
  bs_device_setup setup{};
  unsigned char image[4] = {};
  setup.data[2] = {image, 4, 0, 0};
  setup.data[5] = {image, 4, 0, 0};
  setup.data[7] = {image, 0, 0, 0};    // no length: empty
  setup.data[9] = {nullptr, 4, 0, 0};  // no start: empty
  unsigned chipid = 99;
  EXPECT_EQ(bs_chipindex2chipid(&setup, 0, &chipid), 1);
  EXPECT_EQ(chipid, 2u);
  EXPECT_EQ(bs_chipindex2chipid(&setup, 1, &chipid), 1);
  EXPECT_EQ(chipid, 5u);
  chipid = 99;
  EXPECT_EQ(bs_chipindex2chipid(&setup, 2, &chipid), 0);
  EXPECT_EQ(chipid, 99u);
  EXPECT_EQ(bs_chipindex2chipid(&setup, 0, nullptr), 0);
}

}  // namespace
