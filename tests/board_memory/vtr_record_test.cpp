// Memory recording, playback and display in step with the emulated VTR: the order of the VTR
// and memory commands, and what a VTR error does to the call. The pauses of the waits are
// skipped; the emulated VTR's time moves on with every status read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_fixture.h"
#include "emulator/answers/vtr_master_model.h"
#include "queltoem/sleep.h"

namespace board_memory {
namespace {

using quelt::emu::VtrMaster;

constexpr int kTimecode = 0x01000000;  // 01:00:00:00

class VtrSync : public Card {
 protected:
  void SetUp() override {
    ov_sleep_hook_set([](int) {});
    open("generic:memory.xsize=1280,memory.ysize=720");
    vtr().preroll_ticks = 150;
    vtr().tick_step = 35;
    vtr().cue_reads = 2;
  }
  void TearDown() override {
    Card::TearDown();
    ov_sleep_hook_set(nullptr);
  }
  VtrMaster& vtr() { return state<VtrMaster>(); }

  // What the board was asked, without the status polls: "mode N" (23), "op N" (71, master
  // command), "mem N" (41), "info" (42).
  std::vector<std::string> steps() {
    std::vector<std::string> out;
    for (const auto& e : board().log) {
      if (e.code == HL_CMD_OPMODE)
        out.push_back("mode " + std::to_string(record_of<orvel_opmode>(e).opmode));
      if (e.code == HL_CMD_OPTION && record_of<orvel_option>(e).option != HL_VTRMASTER_RUN)
        out.push_back("op " + std::to_string(record_of<orvel_option>(e).option));
      if (e.code == HL_CMD_MEMORY)
        out.push_back("mem " + std::to_string(record_of<orvel_memory>(e).command));
      if (e.code == HL_CMD_MEMORYINFO) out.push_back("info");
    }
    return out;
  }
  std::uint64_t start_tick(std::uint32_t command) {
    for (const auto& e : sent(HL_CMD_MEMORY)) {
      const auto r = record_of<orvel_memory>(e);
      if (r.command == command) return std::uint64_t{r.value_high} << 32 | r.value;
    }
    ADD_FAILURE() << "no memory command " << command;
    return 0;
  }
  std::vector<std::uint32_t> option_values() {
    std::vector<std::uint32_t> out;
    for (const auto& e : sent(HL_CMD_OPTION))
      if (record_of<orvel_option>(e).option != HL_VTRMASTER_RUN)
        out.push_back(record_of<orvel_option>(e).value);
    return out;
  }
};

TEST_F(VtrSync, RecordingCuesSetsItsPointsThenStartsAtTheEditTick) {
  ASSERT_EQ(hl_memory_record(hl, 100, 110, 1.0, kTimecode, 0), HL_OK);
  const std::vector<std::string> want{"mode 5", "op 37", "op 39",  "op 46", "mem 3",
                                      "mem 4",  "op 44", "mem 11", "mem 14"};
  EXPECT_EQ(steps(), want);
  EXPECT_EQ(option_values(), (std::vector<std::uint32_t>{kTimecode, 10, 10, 0}));
  EXPECT_EQ(start_tick(HL_MEMCMD_RECORD), vtr().edittick);
  EXPECT_FALSE(vtr().editing);  // the call returned after the edit
}

TEST_F(VtrSync, PlaybackStartsTheVtrBeforeItSetsItsPoints) {
  ASSERT_EQ(hl_memory_play(hl, 100, 110, 1.0, kTimecode, 0), HL_OK);
  const std::vector<std::string> want{"mode 1", "op 37", "op 39",  "op 46", "op 35",
                                      "mem 3",  "mem 4", "mem 12", "mem 14"};
  EXPECT_EQ(steps(), want);
  EXPECT_EQ(start_tick(HL_MEMCMD_PLAY), vtr().edittick);
}

TEST_F(VtrSync, DisplayAndRecordFollowTheVtr) {
  ASSERT_EQ(hl_display(hl, nullptr, 0, 0, 0, 20, 10, kTimecode), HL_OK);
  EXPECT_EQ(steps(), (std::vector<std::string>{"mode 1", "op 37", "op 39", "op 46", "op 35",
                                               "mem 3", "mem 4", "mem 12"}));
  EXPECT_EQ(start_tick(HL_MEMCMD_PLAY), vtr().edittick);

  board().log.clear();
  int x = 0, y = 0;
  ASSERT_EQ(hl_record(hl, nullptr, 0, &x, &y, 20, 10, kTimecode), HL_OK);
  EXPECT_EQ(steps(), (std::vector<std::string>{"info", "mode 5", "op 37", "op 39", "op 46", "mem 3",
                                               "mem 4", "op 44", "mem 11"}));
  EXPECT_EQ(start_tick(HL_MEMCMD_RECORD), vtr().edittick);
  EXPECT_EQ(x, 1280);
}

TEST_F(VtrSync, VtrErrorWhileCueingLeavesTheMemoryAlone) {
  vtr().error_at = VtrMaster::ErrorAt{1, HL_ERROR_VTR_NAK};
  EXPECT_EQ(hl_memory_record(hl, 0, 10, 1.0, kTimecode, 0), HL_ERROR_MASTER);
  EXPECT_TRUE(sent(HL_CMD_MEMORY).empty());
}

TEST_F(VtrSync, VtrErrorEndsTheEndWaitWithoutFailingTheCall) {
  // Two reads cue, four start; from the first read of the end wait on the VTR reports an
  // error. The 1000-frame edit is still running when the call returns.
  vtr().error_at = VtrMaster::ErrorAt{7, HL_ERROR_VTR_EDIT};
  EXPECT_EQ(hl_memory_play(hl, 0, 1000, 1.0, kTimecode, 0), HL_OK);
  EXPECT_TRUE(vtr().editing);
  EXPECT_EQ(vtr().reads, 7U);
}

}  // namespace
}  // namespace board_memory
