#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "bootstrap/blob_builder.h"
#include "boards/brevix/velorahdmi_images.h"
#include "cli_expect.h"
#include "run_queltflash.h"

namespace {

using namespace quelt::test;

struct LinkedEntry {
  unsigned chipid;
  unsigned version;
  std::span<const unsigned char> image;
};

const LinkedEntry linked[] = {
    {0, 0x01070603, quelt::brevix::virtex5_image()},
    {1, 0x00070105, quelt::brevix::spartan3_image()},
    {2, 0, quelt::brevix::firmware_image()},
};

TEST(QueltflashConfiguration, DumpHoldsTheLinkedImages) {
  ScratchDir dir;
  const auto path = dir / "velorahdmi.cfg";
  const Outcome run = flash("velorahdmi", {"-w", path});
  EXPECT_EQ(run.out, banner);
  EXPECT_EQ(run.status, 0);
  const Bytes file = read_bytes(path);
  ASSERT_EQ(file.size(), 5523516u);
  std::size_t pos = 0;
  for (const LinkedEntry& e : linked) {
    EXPECT_EQ(le32_at(file, pos), 0xDEA7801Au);
    EXPECT_EQ(le32_at(file, pos + 4), e.chipid);
    EXPECT_EQ(le32_at(file, pos + 8), e.version);
    EXPECT_EQ(le32_at(file, pos + 16), quelt::bootstrap::crc32_bitwise(e.image));
    ASSERT_EQ(le32_at(file, pos + 20), e.image.size());
    EXPECT_TRUE(std::equal(e.image.begin(), e.image.end(), file.begin() + pos + 24)) << e.chipid;
    pos += 24 + e.image.size();
  }
}

TEST(QueltflashConfiguration, LoadedImagesAreProgrammed) {
  ScratchDir dir;
  const auto path = dir / "velorahdmi.cfg";
  ASSERT_EQ(flash("", {"-w", path}).status, 0);
  const Outcome run = flash("velorahdmi:serial=9", {"-r", path, "-a"});
  EXPECT_EQ(run.out, banner + card_line(9) + upgrade_lines(9) +
                         "  3 7.6.3.1\t4923810\t'virtex'\n"
                         "  4 7.1.5.0\t403026\t'spartan'\n"
                         "  5 0.0.0.0\t196608\t'firmware'\n" +
                         success_lines + "\n");
  EXPECT_EQ(run.status, 0);
}

TEST(QueltflashConfiguration, UnusableFilesOpenNoCard) {
  ScratchDir dir;
  const auto good = dir / "good.cfg";
  ASSERT_EQ(flash("", {"-w", good}).status, 0);
  const Bytes bytes = read_bytes(good);
  Bytes flipped = bytes;
  flipped[24 + 1000] ^= 0x01;
  write_bytes(dir / "flipped.cfg", flipped);
  write_bytes(dir / "truncated.cfg", Bytes(bytes.begin(), bytes.end() - 100));
  for (const char* name : {"flipped.cfg", "truncated.cfg", "missing.cfg"}) {
    const Outcome run = flash("velorahdmi", {"-r", dir / name, "-a"});
    EXPECT_EQ(run.out, banner + "\n") << name;
    EXPECT_EQ(run.status, 1) << name;
  }
  // The second -r decides, even when the first one loaded.
  const Outcome second_fails = flash("velorahdmi", {"-r", good, "-r", dir / "missing.cfg", "-a"});
  EXPECT_EQ(second_fails.out, banner + "\n");
  EXPECT_EQ(second_fails.status, 1);
}

TEST(QueltflashConfiguration, DumpArguments) {
  ScratchDir dir;
  const Outcome alone = flash("velorahdmi", {"-w"});
  EXPECT_EQ(alone.out, banner + usage);
  EXPECT_EQ(alone.status, 0);

  const auto path = dir / "after-stray.cfg";
  const Outcome stray = flash("velorahdmi", {"-x", "-w", path, "-q"});
  EXPECT_EQ(stray.out, banner);
  EXPECT_EQ(stray.status, 0);
  EXPECT_EQ(std::filesystem::file_size(path), 5523516u);

  const Outcome failed = flash("velorahdmi", {"-w", dir / "no" / "such.cfg"});
  EXPECT_EQ(failed.out, banner + "Dump failed: 'HL_ERROR_FILEWRITE. Couldn't write to file.'\n\n");
  EXPECT_EQ(failed.status, 1);
}

}  // namespace
