#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "boards/brevix/velorahdmi_images.h"
#include "cli_expect.h"
#include "common/blob_builder.h"
#include "persisted_boards.h"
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

struct UnusableFile {
  const char* name;
  Bytes bytes;
  std::string why;  // after "Cannot use upgrade configuration file '<path>': "
};

// Each says which file and why; no card is opened.
TEST(QueltflashConfiguration, UnusableFilesOpenNoCard) {
  ScratchDir dir, boards;
  const auto good = dir / "good.cfg";
  ASSERT_EQ(flash("", {"-w", good}).status, 0);
  const Bytes bytes = read_bytes(good);
  const std::size_t second = 24 + 4923810;
  Bytes flipped = bytes;
  flipped[second + 24 + 1000] ^= 0x01;
  Bytes bad_magic = bytes;
  bad_magic[second + 3] = 0xDF;
  Bytes chip_flipped = bytes;
  chip_flipped[second + 4] ^= 0x01;  // chip 1 becomes a second chip 0
  std::filesystem::create_directory(dir / "folder.cfg");
  ASSERT_EQ(mkfifo((dir / "pipe.cfg").c_str(), 0644), 0);  // no writer: must not wait for one
  const UnusableFile cases[] = {
      {"chipflip.cfg", chip_flipped,
       "HL_ERROR_FILEFORMAT. The file format is wrong. (entry 2 at offset 4923834: an earlier "
       "entry has the same device type and chip id)"},
      {"high.cfg", blob({{26, 3, 1, pattern(10, 1)}, {26, 31, 1, pattern(10, 2)}}),
       "HL_ERROR_UNKNOWNFLASH. This flash chip is not supported by the software. (entry 1 at "
       "offset 0: its device type has no chip of its chip id)"},
      {"flipped.cfg", flipped,
       "HL_ERROR_CHECKWORD. Checkword is wrong. (entry 2 at offset 4923834: its image does not "
       "match its checksum)"},
      {"magic.cfg", bad_magic,
       "HL_ERROR_FILEREAD. Couldn't read from file. (entry 2 at offset 4923834: no entry header "
       "here (wrong magic))"},
      {"truncated.cfg", Bytes(bytes.begin(), bytes.end() - 100),
       "HL_ERROR_FILEREAD. Couldn't read from file. (entry 3 at offset 5326884: its image runs "
       "past the end of the file)"},
      {"header.cfg", Bytes(bytes.begin(), bytes.begin() + second + 10),
       "HL_ERROR_FILEREAD. Couldn't read from file. (entry 2 at offset 4923834: the file ends "
       "inside its header)"},
      {"empty.cfg", {}, "HL_ERROR_FILESEEK. Couldn't seek in file. (the file is empty)"},
      {"missing.cfg",
       {},
       "HL_ERROR_FILEREAD. Couldn't read from file. (No such file or directory)"},
      {"folder.cfg", {}, "HL_ERROR_FILEREAD. Couldn't read from file. (Is a directory)"},
      {"pipe.cfg", {}, "HL_ERROR_FILESEEK. Couldn't seek in file. (Illegal seek)"},
  };
  for (const UnusableFile& c : cases) {
    const auto path = dir / c.name;
    if (c.name != std::string("missing.cfg") && !std::filesystem::exists(path))
      write_bytes(path, c.bytes);
    const Outcome run =
        flash("velorahdmi", {"-r", path, "-a"}, "", {{"QUELT_EMULATE_DIR", boards.path()}});
    EXPECT_EQ(run.out, banner + "\n") << c.name;
    EXPECT_EQ(run.err,
              "Cannot use upgrade configuration file '" + path.string() + "': " + c.why + "\n")
        << c.name;
    EXPECT_EQ(run.status, 1) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(boards.path()));

  // Its length is not cut to 32 bits: 4 GiB of zeros (sparse) after the good file.
  const auto huge = dir / "huge.cfg";
  std::filesystem::copy_file(good, huge);
  std::filesystem::resize_file(huge, (std::uintmax_t{1} << 32) + bytes.size());
  const Outcome too_big = flash("velorahdmi", {"-r", huge, "-a"});
  EXPECT_EQ(too_big.err, "Cannot use upgrade configuration file '" + huge.string() +
                             "': HL_ERROR_BUFFER_TOLARGE. The buffer is too large. (the file is "
                             "4 GiB or larger)\n");
  EXPECT_EQ(too_big.status, 1);

  // The last -r decides, even when an earlier one loaded.
  const Outcome second_fails = flash("velorahdmi", {"-r", good, "-r", dir / "missing.cfg", "-a"});
  EXPECT_EQ(second_fails.out, banner + "\n");
  EXPECT_EQ(second_fails.status, 1);
}

// A file that loads but cannot be applied as a whole fails the card before anything is
// written to it.
TEST(QueltflashConfiguration, ImagesThatCannotBeAppliedFailTheCardUntouched) {
  ScratchDir dir;
  struct Case {
    const char* name;
    Bytes bytes;
    std::string after_card_line;
  };
  const Case cases[] = {
      {"nothing.cfg", blob({{26, 2, 0, {}}}),
       "\nNothing to program for card s/n 9.\n"
       "\nUpdate failed: 'HL_ERROR_NODATA. No data provided.'\n\n"},
      // One empty entry for the main FPGA: 24 bytes, as the writer leaves for an empty slot.
      {"empty-main.cfg", blob({{26, 0, 0, {}}}),
       "\nNothing to program for card s/n 9.\n"
       "\nUpdate failed: 'HL_ERROR_NODATA. No data provided.'\n\n"},
      {"too-big.cfg",
       blob({{26, 0, 0x01070603, bit_image(1000, 1)}, {26, 1, 0x00070105, bit_image(8388609, 2)}}),
       "\n\nUpdate failed: 'HL_ERROR_BUFFER_TOLARGE. The buffer is too large.'\n\n"},
  };
  for (const Case& c : cases) {
    ScratchDir boards;
    write_bytes(dir / c.name, c.bytes);
    const Outcome run = flash("velorahdmi:serial=9", {"-r", dir / c.name, "-a"}, "",
                              {{"QUELT_EMULATE_DIR", boards.path()}});
    EXPECT_EQ(run.out, banner + card_line(9) + c.after_card_line + "\n") << c.name;
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(flash_rows("velorahdmi:serial=9", boards.path()), factory_flash) << c.name;
  }
}

// A dump that cannot be completed leaves the file that was there, and nothing beside it.
TEST(QueltflashConfiguration, FailedDumpKeepsTheOldFile) {
  ScratchDir dir;
  const auto path = dir / "upgrade.cfg";
  const Bytes old_bytes = pattern(5000, 9);
  write_bytes(path, old_bytes);
  Invocation inv;
  inv.args = {"-w", path};
  inv.file_size_limit = 1 << 20;
  const Outcome run = run_queltflash(inv);
  EXPECT_EQ(run.out, banner + "Dump failed: 'HL_ERROR_FILEWRITE. Couldn't write to file.'\n\n");
  EXPECT_EQ(run.err, "Cannot write upgrade configuration file '" + path.string() +
                         "': HL_ERROR_FILEWRITE. Couldn't write to file. (File too large)\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read_bytes(path), old_bytes);
  std::vector<std::filesystem::path> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path());
  EXPECT_EQ(left, std::vector<std::filesystem::path>{path});
}

// A file that the user may not write stays, though the folder would let a rename replace it.
TEST(QueltflashConfiguration, DumpKeepsAFileTheUserMayNotWrite) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  const auto path = dir / "kept.cfg";
  const Bytes old_bytes = pattern(5000, 3);
  write_bytes(path, old_bytes);
  fs::permissions(path, fs::perms(0444));
  Invocation inv;
  inv.args = {"-w", path};
  if (geteuid() == 0) inv.uid = 65534;  // root may write any file
  const Outcome run = run_queltflash(inv);
  if (run.status == 124 || run.status == 127) GTEST_SKIP() << "cannot run it as nobody";
  EXPECT_EQ(run.err, "Cannot write upgrade configuration file '" + path.string() +
                         "': HL_ERROR_FILEWRITE. Couldn't write to file. (Permission denied)\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read_bytes(path), old_bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(QueltflashConfiguration, DumpArguments) {
  ScratchDir dir;
  const Outcome alone = flash("velorahdmi", {"-w"});
  EXPECT_EQ(alone.out, banner + usage);
  EXPECT_EQ(alone.status, 2);

  const auto path = dir / "after-stray.cfg";
  const Outcome stray = flash("velorahdmi", {"-x", "-w", path, "-q"});
  EXPECT_EQ(stray.out, banner);
  EXPECT_EQ(stray.status, 0);
  EXPECT_EQ(std::filesystem::file_size(path), 5523516u);

  const auto nowhere = dir / "no" / "such.cfg";
  const Outcome failed = flash("velorahdmi", {"-w", nowhere});
  EXPECT_EQ(failed.out, banner + "Dump failed: 'HL_ERROR_FILEWRITE. Couldn't write to file.'\n\n");
  EXPECT_EQ(failed.err, "Cannot write upgrade configuration file '" + nowhere.string() +
                            "': HL_ERROR_FILEWRITE. Couldn't write to file. (No such file or "
                            "directory)\n");
  EXPECT_EQ(failed.status, 1);
}

}  // namespace
