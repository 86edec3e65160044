// Cueing, starting and waiting for the VTR against the emulated VTR, with the pauses counted
// instead of slept.
#include "queltoem/vtr_transport.h"

#include <string>

#include "common/captured_output.h"
#include "control_fixture.h"
#include "emulator/answers/vtr_master_model.h"
#include "queltoem/sleep.h"

namespace quelt::test {
namespace {

std::vector<int> pauses;
void count_pause(int usec) { pauses.push_back(usec); }

class VtrTransportTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    pauses.clear();
    ov_sleep_hook_set(count_pause);
  }
  void TearDown() override {
    ov_sleep_hook_set(nullptr);
    ControlTest::TearDown();
  }

  emu::VtrMaster& vtr() { return state<emu::VtrMaster>(); }

  // Pauses as runs: {pause, how many in a row}.
  static std::vector<std::pair<int, int>> runs() {
    std::vector<std::pair<int, int>> out;
    for (const int pause : pauses) {
      if (!out.empty() && out.back().first == pause) {
        ++out.back().second;
      } else {
        out.emplace_back(pause, 1);
      }
    }
    return out;
  }
};

TEST_F(VtrTransportTest, PrerollCuesAndWaitsForTheCuedMode) {
  EXPECT_EQ(ov_vtrpreroll(hl, 0x01000000, 50), HL_OK);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> commands;
  for (const auto& record : sent<orvel_option>(HL_CMD_OPTION))
    commands.emplace_back(record.option, record.value);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {37, 0x01000000}, {39, 50}, {46, 50}};
  EXPECT_EQ(commands, expected);
  EXPECT_EQ(runs(), (std::vector<std::pair<int, int>>{{200000, 3}}));
  EXPECT_EQ(vtr().mode, emu::vtr_cued);

  vtr().error_at = emu::VtrMaster::ErrorAt{vtr().reads + 2, HL_ERROR_VTR_LOCAL};
  EXPECT_EQ(ov_vtrpreroll(hl, 0x01000000, 50), HL_ERROR_MASTER);
}

TEST_F(VtrTransportTest, PrerollGivesUpWhenTheVtrNeverCues) {
  vtr().cue_reads = 1000000;
  EXPECT_EQ(ov_vtrpreroll(hl, 0x01000000, 50), HL_ERROR_TIMEOUT);
  EXPECT_EQ(runs(), (std::vector<std::pair<int, int>>{{200000, 3000}}));  // ten minutes
}

struct StartCase {
  std::uint64_t preroll;
  std::uint64_t step;
  std::vector<std::pair<int, int>> pauses;
};

TEST_F(VtrTransportTest, StartPollsFasterNearTheEditAndReturnsWithinThirtyTicks) {
  const StartCase cases[] = {
      // distances 140..110 far, 100..40 near, 30 reached
      {150, 10, {{200000, 1}, {500000, 4}, {100000, 7}}},
      // distances 141..101 far, 91..31 near, 21 reached
      {151, 10, {{200000, 1}, {500000, 5}, {100000, 7}}},
      {20, 10, {{200000, 1}}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.preroll);
    vtr().preroll_ticks = c.preroll;
    vtr().tick_step = c.step;
    board().log.clear();
    pauses.clear();
    std::uint64_t when = 0;
    EXPECT_EQ(ov_vtrstart(hl, 1, &when), HL_OK);
    EXPECT_EQ(when, vtr().edittick);
    EXPECT_LE(when - vtr().timetick, 30u);
    EXPECT_EQ(runs(), c.pauses);
    const auto first = sent<orvel_option>(HL_CMD_OPTION).at(0);
    EXPECT_EQ(first.option, 44u);  // recording; every later command is 0
    EXPECT_EQ(sent<orvel_option>(HL_CMD_OPTION).back().option, 0u);
  }
}

TEST_F(VtrTransportTest, StartEndsOnAVtrErrorOrAMissedEdit) {
  vtr().error_at = emu::VtrMaster::ErrorAt{3, HL_ERROR_VTR_NAK};
  std::uint64_t when = 0;
  EXPECT_EQ(ov_vtrstart(hl, 0, &when), HL_ERROR_VTR_NAK);
  EXPECT_EQ(when, vtr().edittick);
  EXPECT_EQ(sent<orvel_option>(HL_CMD_OPTION).at(0).option, 35u);

  // The VTR time jumps past the edit tick: the window can no longer come.
  vtr().error_at.reset();
  vtr().error = 0;
  vtr().tick_step = 200;
  when = 0;
  EXPECT_EQ(ov_vtrstart(hl, 0, &when), HL_ERROR_VTR_TICKORDER);
  EXPECT_EQ(when, vtr().edittick);
}

TEST_F(VtrTransportTest, StartGivesUpWhenTheVtrNeverReportsAnEdit) {
  vtr().preroll_ticks = 1u << 30;  // so far ahead that the window never comes
  std::uint64_t when = 0;
  EXPECT_EQ(ov_vtrstart(hl, 0, &when), HL_ERROR_TIMEOUT);
  EXPECT_EQ(pauses.size(), 1u + 240u);  // 120 s in 500 ms steps
}

TEST_F(VtrTransportTest, WaitRunsUntilTheEditEnds) {
  ASSERT_EQ(hl_vtrmaster(hl, 39, 30), HL_OK);
  ASSERT_EQ(hl_vtrmaster(hl, 35, 0), HL_OK);
  pauses.clear();
  EXPECT_EQ(ov_vtrwait(hl), HL_OK);
  EXPECT_FALSE(vtr().editing);
  // The edit ends 150 + 30 ticks after its start, 10 ticks per status read.
  EXPECT_EQ(runs(), (std::vector<std::pair<int, int>>{{500000, 17}, {400000, 1}}));
}

TEST_F(VtrTransportTest, WaitEndsOnAVtrErrorWithoutReportingIt) {
  ASSERT_EQ(hl_vtrmaster(hl, 35, 1000), HL_OK);
  vtr().error_at = emu::VtrMaster::ErrorAt{4, HL_ERROR_VTR_NAK};
  EXPECT_EQ(ov_vtrwait(hl), HL_OK);
  EXPECT_TRUE(vtr().editing);
  EXPECT_EQ(runs(), (std::vector<std::pair<int, int>>{{500000, 4}, {400000, 1}}));

  // A failed exchange ends it too, and is the result.
  board().faults.fail.push_back(
      {HL_CMD_MASTERINFO, board().exchanges(HL_CMD_MASTERINFO) + 1, HL_ERROR_VTR_OFFLINE});
  vtr().error_at.reset();
  vtr().error = 0;
  EXPECT_EQ(ov_vtrwait(hl), HL_ERROR_VTR_OFFLINE);
}

TEST_F(VtrTransportTest, WaitGivesUpWhenTheVtrTimeStandsStill) {
  ASSERT_EQ(hl_vtrmaster(hl, 35, 1000), HL_OK);
  vtr().tick_step = 0;
  EXPECT_EQ(ov_vtrwait(hl), HL_ERROR_VTR_NOTIMECODECHANGE);
  EXPECT_EQ(runs(), (std::vector<std::pair<int, int>>{{500000, 21}, {400000, 1}}));
}

TEST_F(VtrTransportTest, WaitsShowTheVtrTimecodeWhenAsked) {
  hl->vgui = 1;
  vtr().position = emu::frames_of_timecode(0x01000000) - 10;
  vtr().preroll_ticks = 0;
  ASSERT_EQ(hl_vtrmaster(hl, 35, 20), HL_OK);
  EXPECT_EQ(printed([&] { EXPECT_EQ(ov_vtrwait(hl), HL_OK); }),
            "VTRTC 01:00:00:00\nVTRTC 01:00:00:10\n");
}

}  // namespace
}  // namespace quelt::test
