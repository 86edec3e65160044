// Frame information, the board clock and vertical sync waits.
#include <gtest/gtest.h>

#include <array>

#include "card_fixture.h"

namespace board_memory {
namespace {

using FrameInfo = Card;

TEST_F(FrameInfo, ChannelSelectsTheSetupCommand) {
  open();
  // clang-format off
  const std::array<std::array<int, 2>, 12> rows{{
      {0, 1}, {1, 1}, {2, 3}, {4, 4}, {8, 2}, {16, 7},
      {64, 5}, {128, 6}, {256, 10}, {512, 11}, {1024, 12}, {2048, 13}}};
  // clang-format on
  for (auto [channel, command] : rows) {
    board().log.clear();
    std::uint64_t addr = 0;
    ASSERT_EQ(hl_memory_frameinfoex(hl, 5, channel, &addr, nullptr, nullptr, nullptr), HL_OK)
        << channel;
    const auto r = record_of<orvel_memorysetup>(sent(HL_CMD_MEMORYSETUP).at(0));
    EXPECT_EQ(r.command, static_cast<std::uint32_t>(command)) << channel;
    EXPECT_EQ(r.value, 5U);
  }
}

TEST_F(FrameInfo, NegativeFrameNamesAJack) {
  open();
  std::uint64_t a1 = 0, a2 = 0;
  int s1 = 0, s2 = 0;
  ASSERT_EQ(hl_memory_frameinfoex(hl, static_cast<int>(0xFFF20003U), 4, &a1, &s1, &a2, &s2), HL_OK);
  const auto jacks = sent(HL_CMD_JACKOFFSET);
  ASSERT_EQ(jacks.size(), 1U);
  EXPECT_EQ(jacks[0].size, 68U);
  const auto r = record_of<orvel_jackoffset>(jacks[0]);
  EXPECT_EQ((std::array{r.jack, r.frame, r.range, r.value}),
            (std::array<std::uint32_t, 4>{2, 3, 2, 1}));
  const auto& layout = quelt::emu::control_state(board()).layout;
  EXPECT_EQ(a1, layout.frame_address(3));
  EXPECT_EQ(a2, a1 + layout.frame_bytes() / 2);
  EXPECT_EQ(s1, static_cast<int>(layout.frame_bytes() / 2));
  EXPECT_EQ(s2, s1);

  const std::array<std::array<std::uint32_t, 3>, 4> selectors{
      {{1, 3, 0}, {2, 2, 0}, {256, 2, 4}, {2048, 2, 7}}};
  for (auto [channel, range, value] : selectors) {
    board().log.clear();
    ASSERT_EQ(hl_memory_frameinfoex(hl, static_cast<int>(0xFFF00001U), static_cast<int>(channel),
                                    nullptr, nullptr, nullptr, nullptr),
              HL_OK);
    const auto j = record_of<orvel_jackoffset>(sent(HL_CMD_JACKOFFSET).at(0));
    EXPECT_EQ(j.range, range) << channel;
    EXPECT_EQ(j.value, value) << channel;
  }
}

TEST_F(FrameInfo, UnknownChannelsAreRefusedWithoutARequest) {
  open();
  for (auto [frame, channel] :
       std::array<std::array<int, 2>, 5>{{{5, 32}, {5, -1}, {5, 3}, {-1, 8}, {-1, 16}}})
    EXPECT_EQ(hl_memory_frameinfoex(hl, frame, channel, nullptr, nullptr, nullptr, nullptr),
              HL_ERROR_PARAMETER)
        << frame << " " << channel;
  EXPECT_TRUE(board().log.empty());
}

TEST_F(FrameInfo, FailureWritesNothing) {
  open();
  board().faults.fail.push_back({HL_CMD_MEMORYSETUP, 1, HL_ERROR_HLJ_FRAMENR});
  std::uint64_t a1 = 77;
  int s1 = 77;
  EXPECT_EQ(hl_memory_frameinfoex(hl, 0, 1, &a1, &s1, nullptr, nullptr), HL_ERROR_HLJ_FRAMENR);
  EXPECT_EQ(a1, 77U);
  EXPECT_EQ(s1, 77);

  // The 32-bit form as well, for a failed exchange and for a refused channel.
  int low1 = 77, low2 = 77;
  board().faults.fail.push_back({HL_CMD_MEMORYSETUP, 2, HL_ERROR_HLJ_FRAMENR});
  EXPECT_EQ(hl_memory_frameinfo(hl, 0, 1, &low1, &s1, &low2, nullptr), HL_ERROR_HLJ_FRAMENR);
  EXPECT_EQ(hl_memory_frameinfo(hl, 0, 32, &low1, &s1, &low2, nullptr), HL_ERROR_PARAMETER);
  EXPECT_EQ((std::array{low1, s1, low2}), (std::array{77, 77, 77}));
}

TEST_F(FrameInfo, ThirtyTwoBitFormStoresLowWordsAndFlagsHighOnes) {
  // Frame 0 starts just below 4 GiB: field 1 fits 32 bits, field 2 does not.
  open("generic:memorybase=0xFFFF0000");
  int a1 = 0, a2 = 0, s1 = 0, s2 = 0;
  EXPECT_EQ(hl_memory_frameinfo(hl, 0, 1, &a1, &s1, &a2, &s2), HL_ERROR_32BITOVERFLOW);
  const auto& layout = quelt::emu::control_state(board()).layout;
  EXPECT_EQ(static_cast<std::uint32_t>(a1), 0xFFFF0000U);
  EXPECT_EQ(static_cast<std::uint32_t>(a2),
            static_cast<std::uint32_t>(0xFFFF0000ULL + layout.frame_bytes() / 2));
  EXPECT_EQ(s1, static_cast<int>(layout.frame_bytes() / 2));

  open("generic");
  EXPECT_EQ(hl_memory_frameinfo(hl, 1, 1, &a1, &s1, &a2, &s2), HL_OK);
  EXPECT_EQ(static_cast<std::uint32_t>(a1),
            quelt::emu::control_state(board()).layout.frame_stride());
}

TEST_F(FrameInfo, ClockRequestCarriesTheKindAndFillsBothForms) {
  open();
  std::uint64_t tick = 0, clock = 0;
  ASSERT_EQ(hl_currenttime64(hl, 3, &tick, &clock), HL_OK);
  EXPECT_EQ(record_of<orvel_clock>(sent(HL_CMD_CLOCK).at(0)).command, 3U);
  int tick32 = 0;
  std::uint32_t high = 0, low = 0;
  ASSERT_EQ(hl_currenttime(hl, 0, &tick32, &high, &low), HL_OK);
  EXPECT_GE(static_cast<std::uint32_t>(tick32), static_cast<std::uint32_t>(tick));
  EXPECT_GE(std::uint64_t{high} << 32 | low, clock);

  // A failed exchange still fills the 64-bit outputs; the 32-bit form leaves its own alone.
  board().faults.fail.push_back({HL_CMD_CLOCK, 3, HL_ERROR_TRANSFER});
  tick = clock = 99;
  EXPECT_EQ(hl_currenttime64(hl, 0, &tick, &clock), HL_ERROR_TRANSFER);
  EXPECT_EQ(tick, 0U);
  board().faults.fail.push_back({HL_CMD_CLOCK, 4, HL_ERROR_TRANSFER});
  tick32 = 99;
  EXPECT_EQ(hl_currenttime(hl, 0, &tick32, &high, &low), HL_ERROR_TRANSFER);
  EXPECT_EQ(tick32, 99);
}

using Vsync = Card;

TEST_F(Vsync, OperationSelectsTheTickCommand) {
  open();
  for (auto [operation, command] :
       std::array<std::array<int, 2>, 4>{{{0, 6}, {1, 5}, {2, 7}, {3, 0}}}) {
    board().log.clear();
    ASSERT_EQ(hl_vsyncwait(hl, operation, nullptr), HL_OK);
    const auto r = record_of<orvel_tick>(sent(HL_CMD_TICK).at(0));
    EXPECT_EQ(r.command, static_cast<std::uint32_t>(command));
    EXPECT_EQ(r.value, 0U);
    EXPECT_EQ(r.base.cmd_size, sizeof(orvel_tick));
  }
  board().log.clear();
  EXPECT_EQ(hl_vsyncwait(hl, 4, nullptr), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_vsyncwait(hl, -1, nullptr), HL_ERROR_PARAMETER);
  EXPECT_TRUE(board().log.empty());
}

TEST_F(Vsync, WaitReachesTheNextTick) {
  open();
  hl_vsyncwait_info before{}, after{};
  before.size = after.size = sizeof(hl_vsyncwait_info);
  ASSERT_EQ(hl_vsyncwait(hl, 2, &before), HL_OK);
  ASSERT_EQ(hl_vsyncwait(hl, 0, &after), HL_OK);
  EXPECT_GT(after.tick, before.tick);
}

TEST_F(Vsync, HighTickWordsNeedTheLargerRecord) {
  open("generic:tickbase=0x100000000");
  hl_vsyncwait_info small{};
  small.size = 72;
  small.tick_high = -5;
  EXPECT_EQ(hl_vsyncwait(hl, 2, &small), HL_ERROR_32BITOVERFLOW);
  EXPECT_EQ(small.elements, 12);
  EXPECT_EQ(small.tick_high, -5);  // beyond what the caller's record holds
  EXPECT_NE(small.tick, 0);

  hl_vsyncwait_info large{};
  large.size = 76;
  EXPECT_EQ(hl_vsyncwait(hl, 2, &large), HL_OK);
  EXPECT_EQ(large.elements, 17);
  EXPECT_EQ(large.tick_high, 1);
  EXPECT_EQ(large.recordtick_high, 1);

  open("generic");
  EXPECT_EQ(hl_vsyncwait(hl, 2, &small), HL_OK);
}

TEST_F(Vsync, FailedExchangeStillFillsTheRecord) {
  open();
  board().faults.fail.push_back({HL_CMD_TICK, 1, HL_ERROR_TRANSFER});
  hl_vsyncwait_info info{};
  info.size = 72;
  info.tick = 1234;
  EXPECT_EQ(hl_vsyncwait(hl, 3, &info), HL_ERROR_TRANSFER);
  EXPECT_EQ(info.elements, 12);
  EXPECT_EQ(info.tick, 0);
}

}  // namespace
}  // namespace board_memory
