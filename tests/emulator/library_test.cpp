// The library driving emulated boards through the platform seam, as a program does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "emulator/emulator.h"
#include "quelt_clib.h"
#include "queltoem/requests.h"
#include "queltoem/sleep.h"

namespace quelt::emu {
namespace {

using namespace std::chrono_literals;

std::atomic<int> pauses{0};
void count_pause(int) { ++pauses; }

class Library : public ::testing::Test {
 protected:
  void start(std::string_view boards_text) {
    emu = std::make_unique<Emulator>(boards_text);
    ASSERT_EQ(emu->error(), "");
    emu->install();
  }
  hl_handle* open(int card) {
    std::string setup = "PCI,card:" + std::to_string(card);
    hl_handle* hl = nullptr;
    EXPECT_EQ(hl_openex(&hl, setup.data(), 14, 0, 0, 0), 0) << setup;
    return hl;
  }
  void TearDown() override {
    ov_sleep_hook_set(nullptr);
    emu.reset();
  }
  std::unique_ptr<Emulator> emu;
};

TEST_F(Library, OpensEachBoardWithItsIdentityAndStreamBuffers) {
  start("generic:serial=4711,streambuffers=2,cardtype=5;generic:node=/dev/tsln0,serial=9");
  hl_handle* first = open(0);
  hl_handle* second = open(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->queltoem.serialnumber, 4711);
  EXPECT_EQ(first->queltoem.cardtype, 5);
  EXPECT_EQ(static_cast<std::uint32_t>(first->queltoem.drivermagic), emu->board(0).drivermagic);
  EXPECT_STREQ(second->queltoem.devicename, "/dev/tsln0");
  EXPECT_EQ(second->queltoem.serialnumber, 9);

  ASSERT_EQ(first->mapmem.shared_streambuffer.buffer_cnt, 2u);
  auto board = emu->board(0).region(Region::streambuffer, 1);
  board[0] = 0x5A;
  const auto& mapped = first->mapmem.shared_streambuffer.buffer[1];
  ASSERT_EQ(mapped.size, board.size());
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(mapped.addr)[mapped.size], 0x5A);

  EXPECT_EQ(hl_close(first), 0);
  EXPECT_EQ(hl_close(second), 0);
  EXPECT_EQ(emu->open_descriptors(), 0u);
  hl_handle* none = nullptr;
  char setup[] = "PCI,card:2";
  EXPECT_EQ(hl_openex(&none, setup, 14, 0, 0, 0), HL_ERROR_DEVICENOTFOUND);
}

TEST_F(Library, TheStatusAreaIsTheBoardsMemory) {
  start("generic");
  hl_handle* hl = open(0);
  ASSERT_TRUE(hl);
  ASSERT_EQ(hl_mapmem_init(hl, 0, 0, 1), 0);
  void* byte = nullptr;
  ASSERT_EQ(hl_mapmem_headeroffset(hl, 4096, &byte), 0);
  emu->board(0).region(Region::status)[4096] = 0x99;
  EXPECT_EQ(*static_cast<std::uint8_t*>(byte), 0x99);
  EXPECT_EQ(hl_mapmem_exit(hl, 0, 0, 1), 0);
  EXPECT_EQ(hl_close(hl), 0);
}

TEST_F(Library, ASleepingBoardIsRetriedAndARefusedOpenLeavesNoHandle) {
  start("generic:sleep=2;generic:failcode=15,failwith=79");
  ov_sleep_hook_set(count_pause);
  pauses = 0;
  hl_handle* hl = open(0);
  ASSERT_TRUE(hl);
  orvel_query query{{sizeof query, ORVEL_MAGIC, 0, 0}, HL_QUERY_DEVTYPE, 0, 0};
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &query), 0);
  EXPECT_EQ(pauses.load(), 2);
  EXPECT_EQ(hl_close(hl), 0);

  hl_handle* refused = nullptr;
  char setup[] = "PCI,card:1";
  EXPECT_EQ(hl_openex(&refused, setup, 14, 0, 0, 0), HL_ERROR_DRIVER_RESOURCES);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(emu->open_descriptors(), 0u);
}

TEST_F(Library, AsynchronousRequestsCompleteTimeOutAndCancel) {
  start("generic");
  hl_handle* hl = open(0);
  ASSERT_TRUE(hl);
  hl_overlapped transfer{};
  auto* record = reinterpret_cast<orvel_base*>(transfer.temp);
  auto post = [&](std::optional<std::chrono::milliseconds> after) {
    emu->board(0).faults.defer = {{HL_CMD_DMA, after}};
    *record = {sizeof(orvel_dma), ORVEL_MAGIC, 0, 0};  // a transfer of no bytes
    return ov_driver_post(hl, HL_CMD_DMA, record, &transfer.overlapped);
  };

  int res = post(1ms);
  ASSERT_EQ(res, HL_ACTIVE);
  EXPECT_EQ(ov_driver_poll(hl, nullptr, 5000, &transfer.overlapped), 0);
  EXPECT_EQ(ov_driver_ready(hl, record, &transfer.overlapped, res), 0);

  res = post(std::nullopt);
  ASSERT_EQ(res, HL_ACTIVE);
  EXPECT_EQ(ov_driver_poll(hl, nullptr, 10, &transfer.overlapped), HL_ACTIVE);
  EXPECT_EQ(ov_driver_cancel(hl, &transfer.overlapped), 0);
  EXPECT_EQ(ov_driver_ready(hl, record, &transfer.overlapped, res), HL_ERROR_CANCELED);
  EXPECT_TRUE(emu->pending().empty());
  EXPECT_EQ(hl_close(hl), 0);
}

}  // namespace
}  // namespace quelt::emu
