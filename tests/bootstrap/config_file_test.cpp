#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "boards/brevix/velorahdmi_images.h"
#include "common/blob_builder.h"

namespace {

using namespace quelt::test;
using quelt::bootstrap::crc32_bitwise;

struct ExpectedEntry {
  unsigned chipid;
  unsigned version;
  std::span<const unsigned char> image;
};

const ExpectedEntry builtin_entries[] = {
    {0, 0x01070603, quelt::brevix::virtex5_image()},
    {1, 0x00070105, quelt::brevix::spartan3_image()},
    {2, 0, quelt::brevix::firmware_image()},
};

TEST(ConfigFile, BuiltInTableWritesThreeEntriesThatLoadBack) {
  ScratchDir dir;
  const auto path = dir / "upgrade.cfg";
  HandleGuard builtin;
  ASSERT_EQ(bs_init_data(&builtin.pbs, nullptr, 0), 0);
  ASSERT_EQ(bs_write_file(builtin.pbs, path.c_str()), 0);

  const Bytes file = read_bytes(path);
  ASSERT_EQ(file.size(), 5523516u);
  std::size_t pos = 0;
  for (const ExpectedEntry& e : builtin_entries) {
    ASSERT_LE(pos + 24, file.size());
    EXPECT_EQ(le32_at(file, pos), 0xDEA7801Au);
    EXPECT_EQ(le32_at(file, pos + 4), e.chipid);
    EXPECT_EQ(le32_at(file, pos + 8), e.version);
    EXPECT_EQ(le32_at(file, pos + 12), 0u);
    EXPECT_EQ(le32_at(file, pos + 16), crc32_bitwise(e.image));
    ASSERT_EQ(le32_at(file, pos + 20), e.image.size());
    EXPECT_TRUE(std::equal(e.image.begin(), e.image.end(), file.begin() + pos + 24));
    pos += 24 + e.image.size();
  }
  EXPECT_EQ(pos, file.size());

  HandleGuard loaded;
  ASSERT_EQ(bs_init(&loaded.pbs, path.c_str()), 0);
  ASSERT_EQ(loaded.pbs->cardcount, 1u);
  const bs_device_setup& setup = loaded.pbs->cards[0];
  EXPECT_EQ(setup.devtype, 26);
  EXPECT_EQ(setup.bitfile, brevix_bitfile_data);
  for (const ExpectedEntry& e : builtin_entries) {
    EXPECT_EQ(setup.data[e.chipid].buffersize, e.image.size());
    EXPECT_EQ(setup.data[e.chipid].version, e.version);
  }
}

struct LoadCase {
  const char* what;
  Bytes bytes;
  int result;
  unsigned filled;  // filled slots of the first table entry
};

Bytes flipped(Bytes bytes, std::size_t at) {
  bytes[at] ^= 0x10;
  return bytes;
}

TEST(ConfigFile, LoadingOutcomes) {
  const Bytes two_chips = blob({{26, 0, 7, bit_image(300, 1)}, {26, 2, 9, pattern(70, 2)}});
  Bytes zero_tail = two_chips;
  zero_tail.insert(zero_tail.end(), 4, 0);
  const LoadCase cases[] = {
      {"chips 0 and 2", two_chips, 0, 2},
      {"one image byte flipped", flipped(two_chips, 24 + 150), HL_ERROR_CHECKWORD, 1},
      {"truncated in the last image", Bytes(two_chips.begin(), two_chips.end() - 5),
       HL_ERROR_FILEREAD, 1},
      {"zero bytes after the last entry", zero_tail, HL_ERROR_FILEREAD, 2},
      {"wildcard device type", blob({{0xFFF, 0, 1, pattern(10, 1)}}), HL_ERROR_NOTIMPLEMENTED, 1},
  };
  ScratchDir dir;
  for (const LoadCase& c : cases) {
    const auto path = dir / "case.cfg";
    write_bytes(path, c.bytes);
    HandleGuard h;
    EXPECT_EQ(bs_init(&h.pbs, path.c_str()), c.result) << c.what;
    ASSERT_NE(h.pbs, nullptr) << c.what;
    EXPECT_EQ(bs_get_supported_chip_count(h.pbs, 0), c.filled) << c.what;
  }
}

TEST(ConfigFile, UnreadableFilesLeaveNoHandle) {
  ScratchDir dir;
  write_bytes(dir / "empty.cfg", {});
  const std::pair<std::filesystem::path, int> cases[] = {
      {dir / "empty.cfg", HL_ERROR_FILESEEK},
      {dir / "missing.cfg", HL_ERROR_FILEREAD},
  };
  for (const auto& [path, result] : cases) {
    auto* untouched = reinterpret_cast<bs_handle*>(0x1);
    bs_handle* pbs = untouched;
    EXPECT_EQ(bs_init(&pbs, path.c_str()), result) << path;
    EXPECT_EQ(pbs, untouched) << path;
  }
}

// Chip 0 is served, chip 1 has no image, chip 2 fails.
int partial_provider(bs_device_setup*, unsigned chipid, unsigned* ptype, unsigned* pversion, char*,
                     unsigned char** pbuffer, unsigned* pbuffersize) {
  static unsigned char image[] = {1, 2, 3};
  if (chipid == 1) return -1;
  if (chipid == 2) return HL_ERROR_UNKNOWNFLASH;
  *ptype = 0;
  *pversion = 5;
  *pbuffer = image;
  *pbuffersize = sizeof image;
  return 0;
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConfigFile, WritingFailures) {
  ScratchDir dir;
  HandleGuard h;
  ASSERT_EQ(bs_init_data(&h.pbs, nullptr, 0), 0);
  bs_file_report report{};
  EXPECT_EQ(bs_write_file_report(h.pbs, (dir / "no" / "such.cfg").c_str(), &report),
            HL_ERROR_FILEWRITE);
  EXPECT_EQ(report.os_error, ENOENT);
  // A device is written in place, never replaced.
  EXPECT_EQ(bs_write_file_report(h.pbs, "/dev/full", &report), HL_ERROR_FILEWRITE);
  EXPECT_EQ(report.os_error, ENOSPC);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

  // A failure half way leaves the file that was there, and nothing beside it.
  const auto old_file = dir / "old.cfg";
  const Bytes old_bytes = pattern(1000, 3);
  write_bytes(old_file, old_bytes);
  h.pbs->cards[0].bitfile = partial_provider;
  EXPECT_EQ(bs_write_file_report(h.pbs, old_file.c_str(), &report), HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(report.os_error, 0);
  EXPECT_EQ(read_bytes(old_file), old_bytes);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"old.cfg"});
  EXPECT_EQ(bs_write_file(h.pbs, (dir / "partial.cfg").c_str()), HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"old.cfg"});

  h.pbs->cards[0].devtype = 27;  // no chips are written for this type
  const auto empty = dir / "empty.cfg";
  EXPECT_EQ(bs_write_file(h.pbs, empty.c_str()), 0);
  EXPECT_TRUE(read_bytes(empty).empty());
}

// A link is replaced at its target, and the target keeps its mode.
TEST(ConfigFile, RewritingThroughALink) {
  ScratchDir dir;
  const auto target = dir / "target.cfg";
  write_bytes(target, pattern(10, 1));
  std::filesystem::permissions(
      target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(target, dir / "link.cfg");
  HandleGuard h;
  ASSERT_EQ(bs_init_data(&h.pbs, nullptr, 0), 0);
  h.pbs->cards[0].bitfile = [](bs_device_setup* s, unsigned chipid, unsigned* t, unsigned* v,
                               char* d, unsigned char** b, unsigned* n) {
    return chipid == 0 ? partial_provider(s, chipid, t, v, d, b, n) : -1;
  };
  ASSERT_EQ(bs_write_file(h.pbs, (dir / "link.cfg").c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.cfg"));
  EXPECT_EQ(read_bytes(target), entry({26, 0, 5, {1, 2, 3}}));
  EXPECT_EQ(std::filesystem::status(target).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"link.cfg", "target.cfg"}));
}

}  // namespace
