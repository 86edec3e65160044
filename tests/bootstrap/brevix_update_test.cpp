#include <string>
#include <vector>

#include "boards/brevix/velorahdmi_images.h"
#include "common/blob_builder.h"
#include "emulated_cards.h"

namespace {

using namespace quelt::test;

const std::string upgrade_lines =
    "Upgrading card s/n 100001 to firmware 7.6.3.1. This may take several minutes.\n"
    "Please make sure the computer is NOT powered down during the upgrade procedure.\n\n";
const std::string success_lines =
    "\nFirmware upgrade succeeded.\nPlease completely power down and then restart your system.\n";
const std::string line3 = "  3 7.6.3.1\t4923810\t'virtex  20151022 7.6.3.1'\n";
const std::string line4 = "  4 7.1.5.0\t403026\t'spartan 20150922 7.1.5'\n";
const std::string line5 = "  5 0.0.0.0\t196608\t'firmware'\n";

class BrevixUpdate : public EmulatedCards {
 protected:
  quelt::emu::Board& open_board(std::string_view emulate = "velorahdmi",
                                bs_handle* handle = nullptr) {
    start(emulate, handle);
    EXPECT_EQ(open(), 0);
    board(0).log.clear();
    return board(0);
  }
  std::string run(unsigned chipid, bs_device_setup* setup = nullptr) {
    return printed([&] { result = brevix_update(pbs, setup ? setup : &pbs->cards[0], chipid); });
  }
  int result = -1;
};

TEST_F(BrevixUpdate, AllChipsInOrder) {
  quelt::emu::Board& board = open_board();
  EXPECT_EQ(run(0xFFFFFFFF), "\n" + upgrade_lines + line3 + line4 + line5 + success_lines);
  EXPECT_EQ(result, 0);

  // Each program request is followed by one flash information request and the verification.
  std::vector<std::uint32_t> expected;
  for (int chip = 0; chip < 3; ++chip) {
    expected.insert(expected.end(), {HL_CMD_JTAG, HL_CMD_DEBUG});
    expected.insert(expected.end(), 4, HL_CMD_VERSIONS);  // the library and three flash areas
  }
  EXPECT_EQ(codes(board), expected);

  const auto programs = sent(board, HL_CMD_JTAG);
  const unsigned versions[] = {0x01070603, 0x00070105, 0};
  for (unsigned i = 0; i < 3; ++i) {
    const auto record = record_of<orvel_jtag>(programs[i]);
    EXPECT_EQ(record.base.cmd_size, 64u);
    EXPECT_EQ(record.chip, 3 + i);
    EXPECT_EQ(record.command, 15u);
    EXPECT_EQ(record.data_size, 8388608u);
    EXPECT_EQ(record.version, versions[i]);
    EXPECT_EQ(record.flashversion, 0u);
  }
  for (const auto& info : sent(board, HL_CMD_DEBUG)) {
    const auto record = record_of<orvel_debug>(info);
    EXPECT_EQ(record.base.cmd_size, 1072u);
    EXPECT_EQ(record.debug, 73u);
    EXPECT_EQ(record.offset, 0u);
  }

  // The driver wrote the whole staging buffer: the image, then zeros.
  const auto firmware = quelt::brevix::firmware_image();
  const auto& area = board.nv("flash5", 0x40000);
  EXPECT_TRUE(std::equal(firmware.begin(), firmware.end(), area.begin()));
  EXPECT_TRUE(
      std::all_of(area.begin() + firmware.size(), area.end(), [](auto b) { return b == 0; }));
}

TEST_F(BrevixUpdate, SingleChip) {
  quelt::emu::Board& board = open_board();
  EXPECT_EQ(run(1), "\n" + line4 + success_lines);
  EXPECT_EQ(result, 0);
  const auto programs = sent(board, HL_CMD_JTAG);
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(record_of<orvel_jtag>(programs[0]).chip, 4u);
  board.log.clear();
  EXPECT_EQ(run(7), "\n" + upgrade_lines + line3 + line4 + line5 + success_lines);
  EXPECT_EQ(sent(board, HL_CMD_JTAG).size(), 3u);
}

int failing_on_chip1(bs_device_setup* s, unsigned chipid, unsigned* t, unsigned* v, char* d,
                     unsigned char** b, unsigned* n) {
  return chipid == 1 ? HL_ERROR_UNKNOWNFLASH : velorahdmi_bitfile(s, chipid, t, v, d, b, n);
}

TEST_F(BrevixUpdate, FirstFailureEndsTheSequence) {
  quelt::emu::Board& board = open_board();
  // Every image is had before the first request: a missing one fails the card untouched.
  pbs->cards[0].bitfile = failing_on_chip1;
  EXPECT_EQ(run(0xFFFFFFFF), "\n");
  EXPECT_EQ(result, HL_ERROR_UNKNOWNFLASH);
  EXPECT_TRUE(board.log.empty());

  board.log.clear();
  board.faults.fail.push_back({HL_CMD_DEBUG, board.exchanges(HL_CMD_DEBUG) + 1, HL_ERROR_TIMEOUT});
  pbs->cards[0].bitfile = velorahdmi_bitfile;
  EXPECT_EQ(run(0xFFFFFFFF), "\n" + upgrade_lines + line3);
  EXPECT_EQ(result, HL_ERROR_TIMEOUT);
  EXPECT_TRUE(sent(board, HL_CMD_VERSIONS).empty());
}

TEST_F(BrevixUpdate, StaleFlashFailsVerification) {
  open_board("velorahdmi:verify=stale");
  EXPECT_EQ(run(1), "\n" + line4);
  EXPECT_EQ(result, HL_ERROR_FLASH_VERIFY);
}

TEST_F(BrevixUpdate, VerifyComparesOnlyFlashAreasNamingTheImage) {
  start("generic");
  quelt::emu::Board& board = this->board(0);
  ASSERT_EQ(open(), 0);
  struct Case {
    const char* what;
    std::vector<quelt::emu::VersionModule> modules;
    int result;
  };
  const Case cases[] = {
      {"older version",
       {{0, "flash", "spartan 20150922 7.1.5", 0x00070104}},
       HL_ERROR_FLASH_VERIFY},
      {"same version", {{0, "flash", "x spartan 20150922 7.1.5 y", 0x00070105}}, 0},
      {"module flash2", {{0, "flash2", "spartan 20150922 7.1.5", 0x00070104}}, 0},
      {"other description", {{0, "flash", "virtex", 0x00070104}}, 0},
      {"second device",
       {{0, "cpld"}, {1, "flash", "spartan 20150922 7.1.5", 0x01070105}},
       HL_ERROR_FLASH_VERIFY},
  };
  for (const Case& c : cases) {
    board.modules = c.modules;
    EXPECT_EQ(brevix_verify(pbs, "spartan 20150922 7.1.5", 0x00070105), c.result) << c.what;
  }
}

TEST_F(BrevixUpdate, EmptySlotsAreLeftOff) {
  const Bytes bytes = blob({{26, 0, 0x01070603, bit_image(1000, 1)}, {26, 2, 0, pattern(500, 2)}});
  bs_handle* loaded = nullptr;
  ASSERT_EQ(bs_init_data(&loaded, const_cast<unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size())),
            0);
  quelt::emu::Board& board = open_board("velorahdmi", loaded);
  EXPECT_EQ(run(0xFFFFFFFF), "\n" + upgrade_lines + "  3 7.6.3.1\t1000\t'virtex'\n" +
                                 "  5 0.0.0.0\t500\t'firmware'\n" + success_lines);
  EXPECT_EQ(result, 0);
  const auto programs = sent(board, HL_CMD_JTAG);
  ASSERT_EQ(programs.size(), 2u);
  EXPECT_EQ(record_of<orvel_jtag>(programs[1]).chip, 5u);
}

// Every image is checked before the first request: a bad one fails the card untouched.
TEST_F(BrevixUpdate, ImagesAreCheckedBeforeAnythingIsWritten) {
  const Bytes bytes =
      blob({{26, 0, 0x01070603, bit_image(1000, 1)}, {26, 1, 0x00070105, bit_image(8388609, 2)}});
  bs_handle* loaded = nullptr;
  ASSERT_EQ(bs_init_data(&loaded, const_cast<unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size())),
            0);
  quelt::emu::Board& board = open_board("velorahdmi", loaded);
  EXPECT_EQ(run(0xFFFFFFFF), "\n");
  EXPECT_EQ(result, HL_ERROR_BUFFER_TOLARGE);
  EXPECT_TRUE(board.log.empty());
}

TEST_F(BrevixUpdate, NothingToProgramIsAFailure) {
  const Bytes bytes = blob({{26, 2, 0, {}}});  // one empty entry
  bs_handle* loaded = nullptr;
  ASSERT_EQ(bs_init_data(&loaded, const_cast<unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size())),
            0);
  quelt::emu::Board& board = open_board("velorahdmi", loaded);
  for (unsigned chipid : {0xFFFFFFFFu, 1u}) {
    EXPECT_EQ(run(chipid), "\nNothing to program for card s/n 100001.\n") << chipid;
    EXPECT_EQ(result, HL_ERROR_NODATA) << chipid;
  }
  EXPECT_TRUE(board.log.empty());
}

TEST_F(BrevixUpdate, ProgramRequestBounds) {
  quelt::emu::Board& board = open_board();
  std::vector<unsigned char> too_big(8388609, 1);
  CapturedOutput refusals;
  EXPECT_EQ(brevix_program(pbs, 3, 1, "big", too_big.data(), 8388609), HL_ERROR_BUFFER_TOLARGE);
  EXPECT_EQ(brevix_program(pbs, 3, 1, "empty", too_big.data(), 0), HL_ERROR_NODATA);
  EXPECT_EQ(brevix_program(pbs, 3, 1, "none", nullptr, 10), HL_ERROR_NODATA);
  EXPECT_EQ(refusals.text(), "");
  EXPECT_TRUE(sent(board, HL_CMD_JTAG).empty());

  const std::string long_text(300, 'd');
  CapturedOutput header;
  EXPECT_EQ(brevix_program(pbs, 3, 1, long_text.c_str(), too_big.data(), 8388608), 0);
  EXPECT_EQ(header.text(), "  3 0.0.1.0\t8388608\t'" + std::string(255, 'd') + "'\n");
  EXPECT_EQ(board.nv_values()["flash3.description"], std::string(255, 'd'));
}

TEST_F(BrevixUpdate, FlashCommandFollowsTheCardsDeviceType) {
  const std::pair<int, unsigned> commands[] = {{22, 13}, {23, 12}, {24, 11}, {25, 14},
                                               {26, 15}, {27, 16}, {28, 0},  {0, 0}};
  quelt::emu::Board& board = open_board();
  const unsigned char image[4] = {1, 2, 3, 4};
  for (const auto& [devtype, command] : commands) {
    pbs->devtype = devtype;
    printed([&] { brevix_program(pbs, 4, 0, "x", image, sizeof image); });
    EXPECT_EQ(record_of<orvel_jtag>(sent(board, HL_CMD_JTAG).back()).command, command) << devtype;
  }
}

}  // namespace
