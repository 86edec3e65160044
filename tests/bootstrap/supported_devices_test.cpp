#include <gtest/gtest.h>

#include <cstring>

#include "common/blob_builder.h"

namespace {

using namespace quelt::test;

TEST(SupportedDevices, BuiltInTable) {
  HandleGuard h;
  ASSERT_EQ(bs_init_data(&h.pbs, nullptr, 0), 0);
  EXPECT_EQ(bs_get_supported_count(h.pbs), 1u);
  char name[32] = "untouched";
  int devtype = -5;
  ASSERT_EQ(bs_get_supported_info(h.pbs, 0, name, &devtype), 0);
  EXPECT_STREQ(name, "Velora HDMI");
  EXPECT_EQ(devtype, 26);
  EXPECT_EQ(bs_get_supported_info(h.pbs, 0, nullptr, nullptr), 0);

  char other[32] = "untouched";
  devtype = -5;
  EXPECT_EQ(bs_get_supported_info(h.pbs, 1, other, &devtype), HL_ERROR_PARAMETER);
  EXPECT_STREQ(other, "untouched");
  EXPECT_EQ(devtype, -5);

  EXPECT_EQ(bs_get_supported_chip_count(h.pbs, 0), 0u);
  unsigned version = 0;
  char description[BS_DESCRIPTION_SIZE] = {};
  EXPECT_EQ(bs_get_supported_chip_info(h.pbs, 0, 0, &version, description), HL_ERROR_PARAMETER);

  EXPECT_EQ(bs_get_supported_count(nullptr), 0u);
  EXPECT_EQ(bs_get_supported_info(nullptr, 0, name, &devtype), HL_ERROR_PARAMETER);
  EXPECT_EQ(bs_get_supported_chip_count(h.pbs, 1), 0u);
  EXPECT_EQ(bs_get_supported_chip_info(h.pbs, 1, 0, &version, description), HL_ERROR_PARAMETER);
}

TEST(SupportedDevices, LoadedChipsByIndex) {
  const Bytes bytes =
      blob({{26, 0, 0x01070603, bit_image(100, 1)}, {26, 2, 0x00000004, pattern(10, 2)}});
  HandleGuard h;
  ASSERT_EQ(bs_init_data(&h.pbs, const_cast<unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size())),
            0);
  EXPECT_EQ(bs_get_supported_chip_count(h.pbs, 0), 2u);
  unsigned version = 0;
  char description[BS_DESCRIPTION_SIZE] = {};
  ASSERT_EQ(bs_get_supported_chip_info(h.pbs, 0, 1, &version, description), 0);
  EXPECT_EQ(version, 4u);
  EXPECT_STREQ(description, "firmware");
  EXPECT_EQ(bs_get_supported_chip_info(h.pbs, 0, 2, &version, description), HL_ERROR_PARAMETER);
}

TEST(SupportedDevices, EntryLeftByAFailedLoad) {
  const Bytes bytes = blob({{22, 1, 3, pattern(10, 1)}});
  HandleGuard h;
  ASSERT_EQ(bs_init_data(&h.pbs, const_cast<unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size())),
            HL_ERROR_NOTIMPLEMENTED);
  char name[32] = "untouched";
  int devtype = 0;
  ASSERT_EQ(bs_get_supported_info(h.pbs, 0, name, &devtype), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(devtype, 22);
  unsigned version = 0;
  char description[BS_DESCRIPTION_SIZE] = {};
  EXPECT_EQ(bs_get_supported_chip_info(h.pbs, 0, 0, &version, description), HL_ERROR_NODATA);
}

TEST(SupportedDevices, ChipVersionOfTheOpenCard) {
  bs_handle handle{};
  EXPECT_EQ(bs_get_chip_version(&handle, "cpld"), 0u);
  const std::pair<const char*, int> records[] = {{"cpld", 0x100}, {"pcie", 0x200}, {"cpld", 0x300}};
  for (const auto& [name, version] : records) {
    bs_chip_version& r = handle.chipversions[handle.chipversioncount++];
    std::strcpy(r.name, name);
    r.version = version;
  }
  EXPECT_EQ(bs_get_chip_version(&handle, "cpld"), 0x100u);
  EXPECT_EQ(bs_get_chip_version(&handle, "pcie"), 0x200u);
  EXPECT_EQ(bs_get_chip_version(&handle, "PCIE"), 0u);
  EXPECT_EQ(bs_get_chip_version(&handle, "ral"), 0u);
  EXPECT_EQ(bs_get_chip_version(nullptr, "cpld"), 0u);
}

}  // namespace
