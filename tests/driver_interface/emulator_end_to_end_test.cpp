// The library against the board emulator behind the platform seam: what a program sees.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "common/emulated_card.h"
#include "emulator/emulator.h"
#include "fake_driver.h"
#include "queltoem/requests.h"

namespace {

using namespace std::chrono_literals;
using quelt::emu::Region;

class EndToEnd : public quelt::test::EmulatedCard {
 protected:
  void TearDown() override {
    if (hl) {
      EXPECT_EQ(hl_close(hl), 0);
      hl = nullptr;
    }
    EXPECT_EQ(emulator().open_descriptors(), 0u);
    EmulatedCard::TearDown();
  }
  // Opens by an open string of the test's own.
  int open(const char* setup, int openprogram = 1, int opentype = 0) {
    return hl_openex(&hl, const_cast<char*>(setup), openprogram, opentype, 0, 0);
  }

  fake::CleanEnvironment env;
};

TEST_F(EndToEnd, OpensTheNamedCardAndClosesIt) {
  start("generic:serial=11;generic:serial=12,node=/dev/tsln0");
  ASSERT_EQ(open("PCI,card:1"), 0);
  EXPECT_STREQ(hl->queltoem.devicename, "/dev/tsln0");
  EXPECT_EQ(hl->queltoem.serialnumber, 12);
  EXPECT_EQ(hl->queltoem.drivermagic, static_cast<int>(emulator().board(1).drivermagic));
  EXPECT_EQ(emulator().board(1).exchanges(HL_CMD_OPEN), 1u);
  EXPECT_EQ(emulator().board(0).exchanges(HL_CMD_OPEN), 0u);

  EXPECT_EQ(hl_close(hl), 0);
  hl = nullptr;
  EXPECT_EQ(emulator().open_descriptors(), 0u);
  EXPECT_EQ(open("PCI,card:2"), HL_ERROR_DEVICENOTFOUND);
}

TEST_F(EndToEnd, RefusedOpenAndOldDriver) {
  start("generic:failcode=15,failwith=79;generic:driverversion=5.2.0.0");
  EXPECT_EQ(open("PCI,card:0"), HL_ERROR_DRIVER_RESOURCES);
  EXPECT_EQ(open("PCI,card:1"), HL_ERROR_DRIVER_MISMATCH);
  EXPECT_EQ(hl, nullptr);
  ASSERT_EQ(open("PCI,card:1", 14), 0) << "the updater's open takes any driver version";
}

TEST_F(EndToEnd, RequestRoundTripWhileTheBoardWakesUp) {
  start("generic");
  ASSERT_EQ(open("PCI"), 0);
  emulator().board(0).faults.sleep_answers = 2;
  fake::CountedPauses pauses;

  auto status = fake::stamped<orvel_mapmem>();
  status.command = 10;
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_MAPMEM, &status), 0);
  EXPECT_EQ(pauses.count(), 2);
  EXPECT_EQ(status.size, 64u * 1024);
  EXPECT_EQ(status.minaddr, 4096u);
  EXPECT_EQ(status.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
  EXPECT_EQ(emulator().board(0).exchanges(HL_CMD_MAPMEM), 3u);
}

TEST_F(EndToEnd, AsyncRoundTripThroughRealTickets) {
  start("generic");
  ASSERT_EQ(open("PCI"), 0);
  emulator().board(0).faults.defer = {{HL_CMD_MAPMEM, 5ms}};

  auto status = fake::stamped<orvel_mapmem>();
  status.command = 10;
  hl_overlapped_internal slot{};
  ASSERT_EQ(ov_driver_post(hl, HL_CMD_MAPMEM, &status.base, &slot), HL_ACTIVE);
  EXPECT_NE(slot.Offset, 0u);
  EXPECT_EQ(emulator().pending().size(), 1u);
  EXPECT_EQ(ov_driver_poll(hl, nullptr, 5000, &slot), 0);
  EXPECT_EQ(ov_driver_ready(hl, &status, &slot, HL_ACTIVE), 0);

  EXPECT_EQ(status.size, 64u * 1024) << "the reply fields come back with the final answer";
  EXPECT_EQ(status.base.cmd_size, sizeof status);
  EXPECT_EQ(slot.Offset, 0u);
  EXPECT_TRUE(emulator().pending().empty());
}

TEST_F(EndToEnd, AsyncPollTimesOutUntilTheBoardFinishes) {
  start("generic");
  ASSERT_EQ(open("PCI"), 0);
  emulator().board(0).faults.defer = {{HL_CMD_MAPMEM, std::nullopt}};

  auto status = fake::stamped<orvel_mapmem>();
  hl_overlapped_internal slot{};
  ASSERT_EQ(ov_driver_post(hl, HL_CMD_MAPMEM, &status.base, &slot), HL_ACTIVE);
  EXPECT_EQ(ov_driver_poll(hl, nullptr, 10, &slot), HL_ACTIVE);

  ASSERT_TRUE(emulator().complete(slot.Offset, HL_ERROR_DRIVER_MEMORY));
  EXPECT_EQ(ov_driver_ready(hl, &status, &slot, HL_ACTIVE), HL_ERROR_DRIVER_MEMORY);
  EXPECT_EQ(status.base.cmd_reply, static_cast<std::uint32_t>(HL_ERROR_DRIVER_MEMORY));
  EXPECT_TRUE(emulator().pending().empty());
}

TEST_F(EndToEnd, MappedMemoryIsWhatTheBoardSees) {
  start("generic:streambuffers=2");
  ASSERT_EQ(open("PCI,channel:1", 1, 0x10), 0);
  quelt::emu::Board& board = emulator().board(0);

  // Status area: shared both ways.
  ASSERT_EQ(hl_mapmem_init(hl, 0, 0, 1), 0);
  void* p = nullptr;
  ASSERT_EQ(hl_mapmem_headeroffset(hl, 4096, &p), 0);
  board.region(Region::status)[4096] = 0x77;
  EXPECT_EQ(*static_cast<unsigned char*>(p), 0x77);
  static_cast<unsigned char*>(p)[1] = 0x66;
  EXPECT_EQ(board.region(Region::status)[4097], 0x66);
  EXPECT_EQ(hl_mapmem_exit(hl, 0, 0, 1), 0);

  // Stream buffers: what the board wrote at the start reads on behind the end.
  const auto& shared = hl->mapmem.shared_streambuffer;
  ASSERT_EQ(shared.buffer_cnt, 2u);
  for (unsigned i = 0; i < 2; ++i) {
    auto region = board.region(Region::streambuffer, i);
    ASSERT_EQ(region.size(), shared.buffer[i].size);
    std::memcpy(region.data(), "head", 4);
    const auto* mapped = reinterpret_cast<const char*>(shared.buffer[i].addr);
    EXPECT_EQ(std::memcmp(mapped + shared.buffer[i].size, "head", 4), 0) << i;
  }

  // VDCP memory of the VTR slave channel, and its option.
  void* vdcp = nullptr;
  int size = 0;
  ASSERT_EQ(hl_vtrslave_vdcpmemory_get(hl, &vdcp, &size), 0);
  ASSERT_NE(vdcp, nullptr);
  board.region(Region::vdcp, 1)[0] = 0x42;
  EXPECT_EQ(*static_cast<unsigned char*>(vdcp), 0x42);
  EXPECT_EQ(board.exchanges(HL_CMD_OPTION), 1u);
}

}  // namespace
