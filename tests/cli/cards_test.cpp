#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_expect.h"

namespace {

using namespace quelt::test;

const std::string two_boards = "velorahdmi:serial=1;velorahdmi:serial=2";

struct FilterCase {
  const char* what;
  std::vector<std::string> args;
  std::string input;
  std::string expected;  // after the banner
};

TEST(QueltflashCards, SerialAndCardFilters) {
  const FilterCase cases[] = {
      {"-c 9 matches no index", {"-c", "9"}, "", no_board},
      {"-c 1 skips card 0 and does not ask", {"-c", "1"}, "", card_line(2) + updated(2)},
      {"-s 2 updates only that card", {"-s", "2"}, "", card_line(2) + updated(2)},
      {"-s of no card", {"-s", "77"}, "", no_board},
      {"-c wins over -s", {"-s", "77", "-c", "0"}, "", card_line(1) + updated(1)},
      {"-s 0 is no filter and asks",
       {"-s", "0"},
       "n\nn\n",
       card_line(1) + prompt + aborted + card_line(2) + prompt + aborted},
      {"-c -1 is no filter and asks",
       {"-c", "-1"},
       "n\nn\n",
       card_line(1) + prompt + aborted + card_line(2) + prompt + aborted},
      {"-f changes nothing for these boards",
       {"-f", "-a"},
       "",
       card_line(1) + updated(1) + card_line(2) + updated(2)},
  };
  for (const FilterCase& c : cases) {
    const Outcome run = flash(two_boards, c.args, c.input);
    EXPECT_EQ(run.out, banner + c.expected + "\n") << c.what;
    EXPECT_EQ(run.status, 0) << c.what;
  }
}

TEST(QueltflashCards, DriverRefusesTheOpen) {
  const Outcome run = flash("velorahdmi:failcode=15,failwith=79;velorahdmi");
  EXPECT_EQ(run.out, banner +
                         "hl_openex(PCI,card:0) failed: HL_ERROR_DRIVER_RESOURCES. Driver did not "
                         "get resources from the kernel.\n"
                         "\nTo flash firmware on Mac OS X > 10.9, you have to unload the "
                         "\"com.apple.driver.AppleUSBFTDI\" first.\n Please execute: \"sudo "
                         "kextunload -b com.apple.driver.AppleUSBFTDI\"\n\n" +
                         no_board + "\n");
  EXPECT_EQ(run.err,
            "Card 0: opening the card: HL_ERROR_DRIVER_RESOURCES. Driver did not get "
            "resources from the kernel.\n");
  EXPECT_EQ(run.status, 1);
}

// A card found but not read is named on standard error; the scan goes on.
TEST(QueltflashCards, CardsThatCannotBeReadFailTheRun) {
  struct Case {
    const char* keys;
    std::string stdout_line;
    std::string message;
  };
  const Case cases[] = {
      {"failcode=63,failwith=2", "",
       "Card 0: reading the version status: HL_ERROR_MALLOC. Memory allocation failed.\n"},
      {"failcode=74,failwith=88",
       "hl_query(HL_QUERY_DEVTYPE) failed: HL_ERROR_TIMEOUT. Operation timed out.\n",
       "Card 0: reading the device type: HL_ERROR_TIMEOUT. Operation timed out.\n"},
      {"failcode=15,failwith=161",
       "hl_openex(PCI,card:0) failed: HL_ERROR_DEVICEINUSE. The device is in use.\n",
       "Card 0: opening the card: HL_ERROR_DEVICEINUSE. The device is in use.\n"},
  };
  for (const Case& c : cases) {
    const Outcome run =
        flash("velorahdmi:serial=1," + std::string(c.keys) + ";velorahdmi:serial=2");
    EXPECT_EQ(run.out, banner + c.stdout_line + card_line(2) + updated(2) + "\n") << c.keys;
    EXPECT_EQ(run.err.substr(0, run.err.find("Summary:")), c.message) << c.keys;
    EXPECT_EQ(run.status, 1) << c.keys;
  }
}

TEST(QueltflashCards, UnservedDeviceTypeIsSkipped) {
  const Outcome run = flash("velorahdmi:devtype=23,serial=5");
  EXPECT_EQ(run.out, banner + "\nSkipped BreviX\n\n");
  EXPECT_EQ(run.status, 0);
}

TEST(QueltflashCards, FailedUpdates) {
  const std::string virtex_line = "  3 7.6.3.1\t4923810\t'virtex  20151022 7.6.3.1'\n";
  const Outcome write = flash("velorahdmi:serial=7,failcode=78,failwith=163");
  EXPECT_EQ(write.out, banner + card_line(7) + upgrade_lines(7) + virtex_line +
                           "\nUpdate failed: 'HL_ERROR_FLASH_WRITE. Flash write failed.'\n\n\n");
  EXPECT_EQ(write.status, 1);

  const Outcome stale = flash("velorahdmi:serial=7,verify=stale");
  EXPECT_EQ(stale.out, banner + card_line(7) + upgrade_lines(7) + virtex_line +
                           "\nUpdate failed: 'HL_ERROR_FLASH_VERIFY. Verify of the flash after "
                           "programming failed.'\n\n\n");
  EXPECT_EQ(stale.status, 1);

  // A failed card does not stop the scan.
  const Outcome then_good = flash("velorahdmi:serial=7,verify=stale;velorahdmi:serial=8");
  EXPECT_EQ(then_good.out.substr(then_good.out.size() - (card_line(8) + updated(8) + "\n").size()),
            card_line(8) + updated(8) + "\n");
  EXPECT_EQ(then_good.status, 1);
}

TEST(QueltflashCards, SleepingDriverIsWaitedFor) {
  const Outcome run = flash("velorahdmi:serial=7,sleep=3");
  EXPECT_EQ(run.out, banner + card_line(7) + updated(7) + "\n");
  EXPECT_EQ(run.status, 0);
}

}  // namespace
