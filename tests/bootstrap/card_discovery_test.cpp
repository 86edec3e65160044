#include <string>
#include <vector>

#include "emulated_cards.h"

namespace {

using namespace quelt::test;
using quelt::emu::VersionModule;

using CardDiscovery = EmulatedCards;

std::vector<std::string> names(const bs_handle* pbs) {
  std::vector<std::string> all;
  for (int i = 0; i < pbs->chipversioncount; ++i) all.push_back(pbs->chipversions[i].name);
  return all;
}

TEST_F(CardDiscovery, OpensByIndexAndReadsTheIdentity) {
  start("velorahdmi:serial=10;velorahdmi:serial=11,epld=1.2.3.4");
  ASSERT_EQ(open(1), 0);
  EXPECT_EQ(opened_output, "");
  EXPECT_NE(pbs->hl, nullptr);
  EXPECT_EQ(pbs->cardindex, 1);
  EXPECT_EQ(pbs->devtype, 26);
  EXPECT_EQ(pbs->serial, 11);
  EXPECT_EQ(pbs->version, 0x04010203);
  EXPECT_EQ(names(pbs), (std::vector<std::string>{"clib-oem", "flash", "flash", "flash"}));
  EXPECT_EQ(pbs->chipversions[1].version, 0x00070602);

  bs_close(pbs);
  EXPECT_EQ(pbs->hl, nullptr);
  EXPECT_EQ(pbs->devtype, 0);
  EXPECT_EQ(pbs->serial, 0);
  EXPECT_EQ(pbs->version, 0);
  EXPECT_EQ(pbs->cardindex, 1);  // kept until the next open
  EXPECT_EQ(pbs->chipversioncount, 4);
}

TEST_F(CardDiscovery, OpenFailures) {
  start("velorahdmi:failcode=15,failwith=79");
  EXPECT_EQ(open(0), HL_ERROR_DRIVER_RESOURCES);
  EXPECT_EQ(opened_output,
            "hl_openex(PCI,card:0) failed: HL_ERROR_DRIVER_RESOURCES. Driver did not get resources "
            "from the kernel.\n");
  EXPECT_EQ(open(3), HL_ERROR_DEVICENOTFOUND);
  EXPECT_EQ(opened_output, "");
}

// The open string names the card for card type 0 and is empty for any other.
TEST_F(CardDiscovery, OpenStringByCardType) {
  start("velorahdmi:failcode=15,failwith=161");
  open(0, 1);
  EXPECT_EQ(opened_output.substr(0, 13), "hl_openex() f");
}

TEST_F(CardDiscovery, ModuleGridInOrder) {
  start("generic");
  quelt::emu::Board& board = this->board(0);
  board.modules = {{0, "a", "", 0x02030401}, {0, "b"}, {1, "c"}, {1, "d"}};
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(names(pbs), (std::vector<std::string>{"clib-oem", "a", "b", "clib-oem", "c", "d"}));
  EXPECT_EQ(pbs->chipversions[1].version, 0x02030401);  // patch 1, fix 2, major 3, minor 4
}

TEST_F(CardDiscovery, AtMostThirtyTwoModules) {
  start("generic");
  quelt::emu::Board& board = this->board(0);
  for (int i = 0; i < 40; ++i) board.modules.push_back({0, "m" + std::to_string(i)});
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(pbs->chipversioncount, 32);
  EXPECT_EQ(pbs->chipversions[31].name, std::string("m30"));
}

TEST_F(CardDiscovery, VersionStatusFailureKeepsWhatWasRead) {
  start("velorahdmi:serial=5");
  quelt::emu::Board& board = this->board(0);
  board.faults.fail.push_back({HL_CMD_VERSIONS, 2, HL_ERROR_TIMEOUT});
  EXPECT_EQ(open(), HL_ERROR_TIMEOUT);
  EXPECT_EQ(opened_output, "");
  EXPECT_EQ(pbs->chipversioncount, 1);
  EXPECT_EQ(pbs->devtype, 26);
  EXPECT_EQ(pbs->serial, 5);
  EXPECT_NE(pbs->hl, nullptr);  // released by the next close
}

// main opens the next card without closing one whose identity failed: nothing may leak.
TEST_F(CardDiscovery, AFailedIdentityLeavesNoDescriptorBehind) {
  start("velorahdmi:node=/dev/dremlo0;velorahdmi:node=/dev/dremlo1");
  board(0).faults.fail.push_back({HL_CMD_QUERY, 1, HL_ERROR_TIMEOUT});
  ASSERT_EQ(open(0), HL_ERROR_TIMEOUT);
  ASSERT_EQ(open(1), HL_OK);
  EXPECT_EQ(emulator().open_descriptors(), 1u);
}

TEST_F(CardDiscovery, QueryFailuresNameTheQuery) {
  const char* names_in_order[] = {"HL_QUERY_DEVTYPE", "HL_QUERY_SERIALNUMBER",
                                  "HL_QUERY_HW_EPLDVERSION"};
  start("velorahdmi:node=/dev/dremlo0;velorahdmi:node=/dev/dremlo1;velorahdmi:node=/dev/dremlo2");
  for (unsigned nth = 1; nth <= 3; ++nth)
    board(nth - 1).faults.fail.push_back({HL_CMD_QUERY, nth, HL_ERROR_TIMEOUT});
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(open(i), HL_ERROR_TIMEOUT);
    EXPECT_EQ(opened_output, std::string("hl_query(") + names_in_order[i] +
                                 ") failed: " + hl_geterrortext(HL_ERROR_TIMEOUT) + "\n");
    bs_close(pbs);
  }
}

}  // namespace
