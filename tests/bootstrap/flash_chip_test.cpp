#include <gtest/gtest.h>

#include <string>

#include "common/blob_builder.h"
#include "common/captured_output.h"

namespace {

using namespace quelt::test;

TEST(FlashChip, OneImageInAWildcardEntry) {
  ScratchDir dir;
  const Bytes image = pattern(1000, 3);
  for (const char* name : {"image.bit", "image.BIT", "image.svf", "image.SVF"}) {
    write_bytes(dir / name, image);
    HandleGuard h;
    EXPECT_EQ(bs_flash_chip(&h.pbs, (dir / name).c_str(), 4), HL_ERROR_NOTIMPLEMENTED) << name;
    ASSERT_NE(h.pbs, nullptr);
    ASSERT_EQ(h.pbs->cardcount, 1u);
    const bs_device_setup& e = h.pbs->cards[0];
    EXPECT_EQ(e.devtype, 0xFFF);
    EXPECT_EQ(e.name, nullptr);
    EXPECT_EQ(e.update, nullptr);
    EXPECT_EQ(e.data[4].version, 0x09090909u);
    ASSERT_EQ(e.data[4].buffersize, image.size());
    EXPECT_EQ(Bytes(e.data[4].buffer, e.data[4].buffer + image.size()), image);
  }
  HandleGuard big;
  EXPECT_EQ(bs_flash_chip(&big.pbs, (dir / "image.bit").c_str(), 32), HL_ERROR_PROGRAM);
}

TEST(FlashChip, RefusedFiles) {
  ScratchDir dir;
  write_bytes(dir / "image.mcs", pattern(10, 1));
  write_bytes(dir / "bit", pattern(10, 1));
  write_bytes(dir / "empty.bit", {});
  struct Case {
    std::string path;
    int result;
    const char* output;
  };
  const Case cases[] = {
      {dir / "image.mcs", HL_ERROR_NOTIMPLEMENTED, "Only .bit or .svf files supported."},
      {dir / "bit", HL_ERROR_NOTIMPLEMENTED, "Only .bit or .svf files supported."},
      {dir / "empty.bit", HL_ERROR_FILESEEK, ""},
      {dir / "missing.bit", HL_ERROR_FILEREAD, ""},
  };
  for (const Case& c : cases) {
    bs_handle* pbs = nullptr;
    CapturedOutput output;
    EXPECT_EQ(bs_flash_chip(&pbs, c.path.c_str(), 0), c.result) << c.path;
    EXPECT_EQ(output.text(), c.output) << c.path;
    EXPECT_EQ(pbs, nullptr) << c.path;
  }
}

}  // namespace
