// VTR slave mode, slave information, the display list with its prediction, and VDCP state.
#include <array>
#include <string>

#include "control_fixture.h"
#include "emulator/answers/vtr_slave_state.h"

namespace quelt::test {
namespace {

class VtrSlaveTest : public ControlTest {
 protected:
  emu::VtrSlaveState& slave() { return state<emu::VtrSlaveState>(); }

  static orvel_slaveinfolist_entry entry(int frame, int speed, std::uint32_t fieldpos = 0) {
    return {.frame = frame,
            .speed = speed,
            .preset = 3,
            .apreset = 0x21,
            .fieldpos = fieldpos,
            .clipid_high = 1,
            .clipid_low = 2};
  }

  // The display list with room for `count` entries.
  struct List {
    explicit List(int room) : count(room) {}
    std::array<int, 100> frame{}, field{}, speed{}, preset{}, audio{};
    std::array<std::uint64_t, 100> clip{};
    int count;
    int ask(hl_handle* handle, std::uint64_t* tick = nullptr) {
      return hl_slaveinfo_displaylist(handle, tick, nullptr, frame.data(), field.data(),
                                      speed.data(), preset.data(), clip.data(), &count, nullptr,
                                      nullptr, nullptr, audio.data());
    }
  };
};

TEST_F(VtrSlaveTest, SlaveModes) {
  const std::pair<int, int> modes[] = {{0, 0}, {4, 2}, {5, 3}};
  for (const auto& [mode, command] : modes) {
    board().log.clear();
    EXPECT_EQ(hl_slave(hl, mode), HL_OK);
    const auto record = sent<orvel_slave>(HL_CMD_SLAVE).at(0);
    EXPECT_EQ(record.base.cmd_size, 24u);
    EXPECT_EQ(record.command, static_cast<std::uint32_t>(command));
  }
  board().log.clear();
  for (const int bad : {1, 2, 3, 6, -1}) EXPECT_EQ(hl_slave(hl, bad), HL_ERROR_PARAMETER) << bad;
  EXPECT_EQ(requests(), 0u);
}

TEST_F(VtrSlaveTest, SlaveHandleOpensWithOption46Set) {
  int value = -1;
  EXPECT_EQ(hl_vtrslave_get(hl, 46, &value), HL_OK);
  EXPECT_EQ(value, 0);
  close();
  ASSERT_EQ(hl_openex(&hl, const_cast<char*>("PCI,card:0"), 14, 0x10, 0, 0), HL_OK);
  EXPECT_EQ(hl_vtrslave_get(hl, 46, &value), HL_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(hl_vtrslave_set(hl, 46, 0), HL_OK);
  EXPECT_EQ(hl_vtrslave_get(hl, 46, &value), HL_OK);
  EXPECT_EQ(value, 0);
}

TEST_F(VtrSlaveTest, SlaveInformationTravelsByFieldName) {
  hl_slaveinfo written{};
  written.command_cmd = 0x2001;
  written.command_tick = 77;
  written.command_length = 2;
  written.command_data[15] = 0xEE;
  written.status_data[0] = 0x80;
  written.status_timecode = 0x01020304;
  written.edit_outpoint = 900;
  written.setup_postroll = 5;
  written.command_tick_high = 1;
  ASSERT_EQ(hl_slaveinfo_set(hl, &written), HL_OK);
  const auto set = sent<orvel_slaveinfo>(HL_CMD_SLAVEINFO_SET).at(0);
  EXPECT_EQ(set.base.cmd_size, 156u);
  EXPECT_EQ(set.command_cmd, 0x2001u);
  EXPECT_EQ(set.command_tick_low, 77u);
  EXPECT_EQ(set.command_data[15], 0xEE);
  EXPECT_EQ(set.status_data[0], 0x80);
  EXPECT_EQ(set.edit_outpoint, 900u);
  EXPECT_EQ(set.setup_postroll, 5u);
  EXPECT_EQ(set.command_tick_high, 1u);

  hl_slaveinfo read{};
  read.flags = 0x40;
  ASSERT_EQ(hl_slaveinfo_get(hl, &read, nullptr), HL_OK);
  EXPECT_EQ(sent<orvel_slaveinfo>(HL_CMD_SLAVEINFO_GET).at(0).flags, 0x40u);
  EXPECT_EQ(read.flags, 0x40);
  EXPECT_EQ(read.command_cmd, 0x2001);
  EXPECT_EQ(read.command_tick, static_cast<int>(slave().tick));
  EXPECT_EQ(read.command_data[15], 0xEE);
  EXPECT_EQ(read.status_timecode, 0x01020304);
  EXPECT_EQ(read.edit_outpoint, 900);

  hl_overlapped overlapped{};
  EXPECT_EQ(hl_slaveinfo_get(hl, &read, &overlapped), HL_ERROR_PARAMETER);
  EXPECT_EQ(sent<orvel_slaveinfo>(HL_CMD_SLAVEINFO_GET).size(), 1u);
}

TEST_F(VtrSlaveTest, DisplayListIsPredictedFromTheLastEntry) {
  slave().displaylist = {entry(98, 65536), entry(99, 65536), entry(100, 65536)};
  List list(8);
  std::uint64_t tick = 0;
  EXPECT_EQ(list.ask(hl, &tick), HL_OK);
  EXPECT_EQ(tick, slave().tick);
  EXPECT_EQ(list.count, 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.frame[i], 98 + i);
    EXPECT_EQ(list.field[i], 0);
    EXPECT_EQ(list.speed[i], 65536);
    EXPECT_EQ(list.preset[i], i < 3 ? 3 : 0);
    EXPECT_EQ(list.audio[i], 0x21);
    EXPECT_EQ(list.clip[i], 0x1'0000'0002ULL);
  }
  const auto record = sent<orvel_slaveinfolistv3>(HL_CMD_DISPLAYLIST).at(0);
  EXPECT_EQ(record.base.cmd_size, 2128u);
  EXPECT_EQ(record.version, 3u);
  EXPECT_EQ(record.count, 64u);
}

TEST_F(VtrSlaveTest, PredictionFollowsFieldPositionsAndLargeFrameNumbers) {
  slave().displaylist = {entry(40000, -32768, 0x4000)};
  List list(4);
  EXPECT_EQ(list.ask(hl), HL_OK);
  const int frames[] = {40000, 39999, 39999, 39998};
  const int fields[] = {0x4000, 0xC000, 0x4000, 0xC000};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.frame[i], frames[i]) << i;
    EXPECT_EQ(list.field[i], fields[i]) << i;
  }
}

TEST_F(VtrSlaveTest, FastSpeedIsNotPredicted) {
  slave().displaylist = {entry(98, 65536), entry(99, 65536), entry(100, 131072)};
  List list(8);
  EXPECT_EQ(list.ask(hl), HL_OK);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.frame[3], 0);

  slave().displaylist = {entry(100, 98303)};
  List edge(3);
  EXPECT_EQ(edge.ask(hl), HL_OK);
  EXPECT_EQ(edge.count, 3);
  slave().displaylist = {entry(100, -98304)};
  EXPECT_EQ(edge.ask(hl), HL_OK);
  EXPECT_EQ(edge.count, 1);
}

TEST_F(VtrSlaveTest, EmptyListGivesBlankEntries) {
  slave().displaylist.clear();
  List list(5);
  list.frame.fill(7);
  EXPECT_EQ(list.ask(hl), HL_OK);
  EXPECT_EQ(list.count, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.frame[i], 0);
    EXPECT_EQ(list.audio[i], 0xFFFF);
    EXPECT_EQ(list.clip[i], 0u);
  }
  EXPECT_EQ(list.frame[5], 7);
}

TEST_F(VtrSlaveTest, ListCountBeyondTheRecordIsCut) {
  slave().displaylist.assign(64, entry(10, 0));
  for (int i = 0; i < 64; ++i) slave().displaylist[i].frame = i;
  slave().reported_count = 5000;
  List list(100);
  EXPECT_EQ(list.ask(hl), HL_OK);
  EXPECT_EQ(list.count, 100);
  EXPECT_EQ(list.frame[63], 63);
  EXPECT_EQ(list.frame[64], 63);  // predicted at speed 0 from the last entry the record holds
  EXPECT_EQ(list.frame[99], 63);
}

TEST_F(VtrSlaveTest, DisplayListRefusesMissingLists) {
  int frames[4];
  int count = 4;
  EXPECT_EQ(hl_slaveinfo_displaylist(hl, nullptr, nullptr, frames, frames, frames, nullptr, nullptr,
                                     &count, nullptr, nullptr, nullptr, frames),
            HL_ERROR_PROGRAM);
  count = -1;
  EXPECT_EQ(hl_slaveinfo_displaylist(hl, nullptr, nullptr, frames, frames, frames, frames, nullptr,
                                     &count, nullptr, nullptr, nullptr, frames),
            HL_ERROR_PROGRAM);
  EXPECT_EQ(hl_slaveinfo_displaylist(hl, nullptr, nullptr, frames, frames, frames, frames, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, frames),
            HL_ERROR_PROGRAM);
  EXPECT_EQ(requests(), 0u);
}

TEST_F(VtrSlaveTest, VdcpClipIdIsCopiedWithoutTerminator) {
  std::uint64_t tick = 0;
  std::uint64_t clock = 0;
  char clip[300];
  std::memset(clip, 'x', sizeof(clip));
  unsigned char length = 0;
  int loops = -1;
  int speed = 0;
  slave().loopcount = 2;
  EXPECT_EQ(hl_slaveinfo_vdcp(hl, &tick, &clock, clip, &length, &loops, &speed), HL_OK);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(std::string(clip, 9), "CLIP0001x");
  EXPECT_EQ(tick, slave().tick);
  EXPECT_EQ(clock, slave().clock);
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(speed, 65536);
  const auto record = sent<orvel_slaveinfo_vdcp>(HL_CMD_SLAVEINFO_VDCP).at(0);
  EXPECT_EQ(record.base.cmd_size, 2128u);
  EXPECT_EQ(record.version, 1u);

  // A length byte that claims more than the clip id holds.
  slave().reported_cliplength = 255;
  std::memset(clip, 'x', sizeof(clip));
  EXPECT_EQ(hl_slaveinfo_vdcp(hl, nullptr, nullptr, clip, &length, nullptr, nullptr), HL_OK);
  EXPECT_EQ(length, 253);
  EXPECT_EQ(clip[253], 'x');
}

}  // namespace
}  // namespace quelt::test
