// The library driving emulated boards through the platform seam, as a program does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "common/emulated_card.h"
#include "emulator/emulator.h"
#include "quelt_clib.h"
#include "queltoem/requests.h"
#include "queltoem/sleep.h"

namespace quelt::emu {
namespace {

using namespace std::chrono_literals;

std::atomic<int> pauses{0};
void count_pause(int) { ++pauses; }

class Library : public quelt::test::EmulatedCard {
 protected:
  // A handle of its own on card `card`, which the test closes.
  hl_handle* open(int card) {
    std::string setup = "PCI,card:" + std::to_string(card);
    hl_handle* handle = nullptr;
    EXPECT_EQ(hl_openex(&handle, setup.data(), 14, 0, 0, 0), 0) << setup;
    return handle;
  }
  void TearDown() override {
    ov_sleep_hook_set(nullptr);
    EmulatedCard::TearDown();
  }
};

TEST_F(Library, OpensEachBoardWithItsIdentityAndStreamBuffers) {
  start("generic:serial=4711,streambuffers=2,cardtype=5;generic:node=/dev/tsln0,serial=9");
  hl_handle* first = open(0);
  hl_handle* second = open(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->queltoem.serialnumber, 4711);
  EXPECT_EQ(first->queltoem.cardtype, 5);
  EXPECT_EQ(static_cast<std::uint32_t>(first->queltoem.drivermagic),
            emulator().board(0).drivermagic);
  EXPECT_STREQ(second->queltoem.devicename, "/dev/tsln0");
  EXPECT_EQ(second->queltoem.serialnumber, 9);

  ASSERT_EQ(first->mapmem.shared_streambuffer.buffer_cnt, 2u);
  auto board = emulator().board(0).region(Region::streambuffer, 1);
  board[0] = 0x5A;
  const auto& mapped = first->mapmem.shared_streambuffer.buffer[1];
  ASSERT_EQ(mapped.size, board.size());
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(mapped.addr)[mapped.size], 0x5A);

  EXPECT_EQ(hl_close(first), 0);
  EXPECT_EQ(hl_close(second), 0);
  EXPECT_EQ(emulator().open_descriptors(), 0u);
  hl_handle* none = nullptr;
  char setup[] = "PCI,card:2";
  EXPECT_EQ(hl_openex(&none, setup, 14, 0, 0, 0), HL_ERROR_DEVICENOTFOUND);
}

TEST_F(Library, TheStatusAreaIsTheBoardsMemory) {
  start("generic");
  hl_handle* card = open(0);
  ASSERT_TRUE(card);
  ASSERT_EQ(hl_mapmem_init(card, 0, 0, 1), 0);
  void* byte = nullptr;
  ASSERT_EQ(hl_mapmem_headeroffset(card, 4096, &byte), 0);
  emulator().board(0).region(Region::status)[4096] = 0x99;
  EXPECT_EQ(*static_cast<std::uint8_t*>(byte), 0x99);
  EXPECT_EQ(hl_mapmem_exit(card, 0, 0, 1), 0);
  EXPECT_EQ(hl_close(card), 0);
}

TEST_F(Library, ASleepingBoardIsRetriedAndARefusedOpenLeavesNoHandle) {
  start("generic:sleep=2;generic:failcode=15,failwith=79");
  ov_sleep_hook_set(count_pause);
  pauses = 0;
  hl_handle* card = open(0);
  ASSERT_TRUE(card);
  orvel_query query{{sizeof query, ORVEL_MAGIC, 0, 0}, HL_QUERY_DEVTYPE, 0, 0};
  EXPECT_EQ(ov_driver_call(card, HL_CMD_QUERY, &query), 0);
  EXPECT_EQ(pauses.load(), 2);
  EXPECT_EQ(hl_close(card), 0);

  hl_handle* refused = nullptr;
  char setup[] = "PCI,card:1";
  EXPECT_EQ(hl_openex(&refused, setup, 14, 0, 0, 0), HL_ERROR_DRIVER_RESOURCES);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(emulator().open_descriptors(), 0u);
}

TEST_F(Library, AsynchronousRequestsCompleteTimeOutAndCancel) {
  start("generic");
  hl_handle* card = open(0);
  ASSERT_TRUE(card);
  hl_overlapped transfer{};
  auto* record = reinterpret_cast<orvel_base*>(transfer.temp);
  auto post = [&](std::optional<std::chrono::milliseconds> after) {
    emulator().board(0).faults.defer = {{HL_CMD_DMA, after}};
    *record = {sizeof(orvel_dma), ORVEL_MAGIC, 0, 0};  // a transfer of no bytes
    return ov_driver_post(card, HL_CMD_DMA, record, &transfer.overlapped);
  };

  int res = post(1ms);
  ASSERT_EQ(res, HL_ACTIVE);
  EXPECT_EQ(ov_driver_poll(card, nullptr, 5000, &transfer.overlapped), 0);
  EXPECT_EQ(ov_driver_ready(card, record, &transfer.overlapped, res), 0);

  res = post(std::nullopt);
  ASSERT_EQ(res, HL_ACTIVE);
  EXPECT_EQ(ov_driver_poll(card, nullptr, 10, &transfer.overlapped), HL_ACTIVE);
  EXPECT_EQ(ov_driver_cancel(card, &transfer.overlapped), 0);
  EXPECT_EQ(ov_driver_ready(card, record, &transfer.overlapped, res), HL_ERROR_CANCELED);
  EXPECT_TRUE(emulator().pending().empty());
  EXPECT_EQ(hl_close(card), 0);
}

}  // namespace
}  // namespace quelt::emu
