// Transport commands, output modes, pull-down and the video mode with its audio format.
#include <functional>

#include "control_fixture.h"
#include "emulator/answers/option_state.h"

namespace quelt::test {
namespace {

using TransportTest = ControlTest;

std::vector<std::pair<std::uint32_t, std::uint32_t>> written(
    const std::vector<orvel_option>& records) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (const auto& record : records) pairs.emplace_back(record.option, record.value);
  return pairs;
}

struct VideoModeCase {
  std::uint32_t mode;
  std::uint32_t video;
  std::uint32_t channels;
  std::uint32_t width;
};

TEST_F(TransportTest, VideoModeSplitsOffTheAudioFormat) {
  const VideoModeCase cases[] = {
      {0x04800000 | 0x2F, 0x2F, 2, 16}, {0x00A00000 | 0x11, 0x11, 0, 32},
      {0x00200000, 0, 6, 32},           {0x00400000, 0, 1, 32},
      {0x00600000, 0, 8, 32},           {0x00C00000 | 0x04000000, 0, 4, 16},
      {0xC01F4023, 0xC01F4023, 0, 32},  // every other field stays in the mode word
      {0xFFFFFFFF, 0xFB1FFFFF, 0, 16},
  };
  for (const VideoModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mode);
    board().log.clear();
    EXPECT_EQ(hl_videomode(hl, static_cast<int>(c.mode)), HL_OK);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {68, c.video}, {63, c.channels}, {33, c.width}};
    EXPECT_EQ(written(sent<orvel_option>(HL_CMD_OPTION)), expected);
  }
}

TEST_F(TransportTest, VideoModeWritesAllThreeAndReportsTheFirstFailure) {
  auto& refused = state<emu::OptionState>().refused;
  refused[63] = HL_ERROR_TOMANYAUDIOCHANNELS;
  refused[33] = HL_ERROR_WRONG_BITDEPTH;
  EXPECT_EQ(hl_videomode(hl, 0x800000), HL_ERROR_TOMANYAUDIOCHANNELS);
  refused[68] = HL_ERROR_VIDEOMODE;
  EXPECT_EQ(hl_videomode(hl, 0x800000), HL_ERROR_VIDEOMODE);
  refused.erase(63);
  refused.erase(68);
  EXPECT_EQ(hl_videomode(hl, 0x800000), HL_ERROR_WRONG_BITDEPTH);
  EXPECT_EQ(sent<orvel_option>(HL_CMD_OPTION).size(), 9u);
}

TEST_F(TransportTest, GeneralOptionEntryRoutesTheVideoMode) {
  EXPECT_EQ(hl_option(hl, 68, 0x04800000), HL_OK);
  EXPECT_EQ(hl_option(hl, 64, 2), HL_OK);
  EXPECT_EQ(hl_sync(hl, 3), HL_OK);
  EXPECT_EQ(hl_sync_output(hl, 4), HL_OK);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{68, 0}, {63, 2}, {33, 16},
                                                                         {64, 2}, {64, 3}, {66, 4}};
  EXPECT_EQ(written(sent<orvel_option>(HL_CMD_OPTION)), expected);
}

struct MemoryCase {
  const char* name;
  std::function<int(hl_handle*)> call;
  std::uint32_t command;
  std::uint32_t value;
};

TEST_F(TransportTest, MemoryCommands) {
  const MemoryCase cases[] = {
      {"goto", [](hl_handle* handle) { return hl_goto(handle, 120); }, 13, 120},
      {"inpoint", [](hl_handle* handle) { return hl_inpoint(handle, 10); }, 3, 10},
      {"outpoint", [](hl_handle* handle) { return hl_outpoint(handle, -1); }, 4, 0xFFFFFFFF},
      {"preset", [](hl_handle* handle) { return hl_preset(handle, 0x1F); }, 39, 0x1F},
  };
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    board().log.clear();
    EXPECT_EQ(c.call(hl), HL_OK);
    const auto records = sent<orvel_memory>(HL_CMD_MEMORY);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].base.cmd_size, 36u);
    EXPECT_EQ(records[0].command, c.command);
    EXPECT_EQ(records[0].value, c.value);
    EXPECT_EQ(records[0].flags, 0u);
  }
}

TEST_F(TransportTest, PositionGoesThenSetsTheRepeatMode) {
  EXPECT_EQ(hl_position(hl, 50, 1, 3, 0x4), HL_OK);
  auto records = sent<orvel_memory>(HL_CMD_MEMORY);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].command, 13u);
  EXPECT_EQ(records[0].value, 50u);
  EXPECT_EQ(records[0].flags, 0x4u);
  EXPECT_EQ(records[1].command, 17u);
  EXPECT_EQ(records[1].value, 3u);

  board().log.clear();
  board().faults.fail.push_back({HL_CMD_MEMORY, 3, HL_ERROR_HLJ_FRAMENR});
  EXPECT_EQ(hl_position(hl, 99999, 0, 3, 0), HL_ERROR_HLJ_FRAMENR);
  records = sent<orvel_memory>(HL_CMD_MEMORY);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].command, 13u);
}

TEST_F(TransportTest, PulldownByCardFamily) {
  EXPECT_EQ(hl_pulldown(hl, 3, 1), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_pulldown(hl, -1, 1), HL_ERROR_PARAMETER);
  EXPECT_EQ(requests(), 0u);
  EXPECT_EQ(hl_pulldown(hl, 1, 5), HL_OK);
  const auto options = sent<orvel_option>(HL_CMD_OPTION);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0].option, 213u);
  EXPECT_EQ(options[0].value, 5u);

  open("generic:cardtype=6");
  EXPECT_EQ(hl_pulldown(hl, 3, 1), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_pulldown(hl, 1, 5), HL_OK);
  EXPECT_EQ(hl_pulldown(hl, 2, 6), HL_OK);
  const auto records = sent<orvel_memory>(HL_CMD_MEMORY);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].command, 41u);
  EXPECT_EQ(records[0].value, 5u);
  EXPECT_EQ(records[1].command, 42u);
  EXPECT_TRUE(sent<orvel_option>(HL_CMD_OPTION).empty());
}

struct OutputCase {
  const char* name;
  std::function<int(hl_handle*)> call;
  int result;
  std::uint32_t opmode;  // 0: no request
};

TEST_F(TransportTest, OutputModes) {
  const OutputCase cases[] = {
      {"live", hl_live, HL_OK, 5},
      {"colorbar", hl_colorbar, HL_OK, 11},
      {"black", hl_black, HL_OK, 1},
      {"stop", hl_stop, HL_OK, 1},
      {"showinput 0", [](hl_handle* handle) { return hl_showinput(handle, 0, 0); }, HL_OK, 5},
      {"showinput 1", [](hl_handle* handle) { return hl_showinput(handle, 1, 0); }, HL_OK, 5},
      {"showinput 2", [](hl_handle* handle) { return hl_showinput(handle, 2, 0); }, HL_OK, 2},
      {"showinput 0x102", [](hl_handle* handle) { return hl_showinput(handle, 0x102, 0); }, HL_OK,
       2},
      {"showinput 3", [](hl_handle* handle) { return hl_showinput(handle, 3, 0); },
       HL_ERROR_PARAMETER, 0},
      {"showinput 0x1FF", [](hl_handle* handle) { return hl_showinput(handle, 0x1FF, 0); },
       HL_ERROR_PARAMETER, 0},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    board().log.clear();
    EXPECT_EQ(c.call(hl), c.result);
    const auto records = sent<orvel_opmode>(HL_CMD_OPMODE);
    if (c.opmode == 0) {
      EXPECT_TRUE(records.empty());
      continue;
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].base.cmd_size, 48u);
    EXPECT_EQ(records[0].opmode, c.opmode);
    EXPECT_EQ(records[0].when_low | records[0].when_high | records[0].flags, 0u);
  }
}

}  // namespace
}  // namespace quelt::test
