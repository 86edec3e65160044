// VTR edits, the master's timecode, and raw master commands, against the emulated VTR.
#include <string>

#include "control_fixture.h"
#include "emulator/answers/vtr_master_model.h"

namespace quelt::test {
namespace {

class VtrMasterTest : public ControlTest {
 protected:
  emu::VtrMaster& vtr() { return state<emu::VtrMaster>(); }

  std::vector<std::pair<std::uint32_t, std::uint32_t>> master_commands() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> commands;
    for (const auto& record : sent<orvel_option>(HL_CMD_OPTION)) {
      if (record.command == 7) commands.emplace_back(record.option, record.value);
    }
    return commands;
  }
};

struct StartCase {
  int binput;
  int flags;
  int result;
  std::uint32_t opcode;  // 0: none sent
};

TEST_F(VtrMasterTest, EditStartsWithTheInPointAndTheModesOpcode) {
  const StartCase cases[] = {
      {0, 1, HL_OK, 35}, {0, 2, HL_OK, 36}, {0, 3, HL_OK, 34},
      {0, 0, HL_OK, 45}, {0, 4, HL_OK, 45}, {0, 9, HL_OK, 35},
      {1, 0, HL_OK, 44}, {1, 8, HL_OK, 44}, {1, 1, HL_ERROR_PARAMETER, 0},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "binput " << c.binput << " flags " << c.flags);
    board().log.clear();
    EXPECT_EQ(hl_vtrcontrol64(hl, c.binput, 1, 0x01000000, 50, nullptr, nullptr, c.flags),
              c.result);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{37, 0x01000000}};
    if (c.opcode != 0) expected.emplace_back(c.opcode, 50);
    EXPECT_EQ(master_commands(), expected);
    EXPECT_EQ(sent<orvel_masterinfo>(HL_CMD_MASTERINFO).size(), c.opcode != 0 ? 1u : 0u);
  }
}

TEST_F(VtrMasterTest, PollingRunsUntilTheEditHasEnded) {
  std::uint64_t when = 0;
  int vtrtc = 0;
  ASSERT_EQ(hl_vtredit(hl, 0x00001000, 20), HL_OK);
  const std::uint64_t started = vtr().devactiontick;
  int result = HL_OK;
  int polls = 0;
  for (; polls < 100 && result == HL_OK; ++polls) {
    result = hl_vtrcontrol64(hl, 0, 0, 0, 0, &when, &vtrtc, 0);
  }
  EXPECT_EQ(result, HL_ERROR_NOTRUNNING);
  // The edit ends 20 frames after its edit tick; the start itself made the first status read.
  EXPECT_EQ(polls, static_cast<int>((vtr().preroll_ticks + 20) / vtr().tick_step) - 1);
  EXPECT_EQ(when, started);
  EXPECT_EQ(vtrtc, static_cast<int>(emu::timecode_of_frames(vtr().position)));
  EXPECT_EQ(sent<orvel_masterinfo>(HL_CMD_MASTERINFO).at(0).base.cmd_size, 204u);
}

TEST_F(VtrMasterTest, PollingReportsTheVtrError) {
  vtr().error_at = emu::VtrMaster::ErrorAt{2, HL_ERROR_VTR_NAK};
  ASSERT_EQ(hl_vtredit(hl, 0x00001000, 200), HL_OK);
  EXPECT_EQ(hl_vtrcontrol64(hl, 0, 0, 0, 0, nullptr, nullptr, 0), HL_ERROR_VTR_NAK);

  // A failed exchange is reported before the VTR's state, and the outputs follow the record.
  board().faults.fail.push_back({HL_CMD_MASTERINFO, 3, HL_ERROR_VTR_OFFLINE});
  std::uint64_t when = 99;
  int vtrtc = 99;
  EXPECT_EQ(hl_vtrcontrol64(hl, 0, 0, 0, 0, &when, &vtrtc, 0), HL_ERROR_VTR_OFFLINE);
  EXPECT_EQ(when, 0u);
  EXPECT_EQ(vtrtc, 0);
}

TEST_F(VtrMasterTest, ThirtyTwoBitTickOverflows) {
  vtr().timetick = 0x1'0000'0005ULL;
  ASSERT_EQ(hl_vtredit(hl, 0x00001000, 20), HL_OK);
  int when = -1;
  EXPECT_EQ(hl_vtrcontrol(hl, 0, 0, 0, 0, &when, nullptr, 0), HL_ERROR_32BITOVERFLOW);
  EXPECT_EQ(when, 5);

  hl_handle unopened = *hl;
  unopened.magic = 0;
  when = 1234;
  EXPECT_EQ(hl_vtrcontrol(&unopened, 0, 0, 0, 0, &when, nullptr, 0), HL_ERROR_HLMAGIC);
  EXPECT_EQ(when, 0);

  vtr().timetick = 100;
  ASSERT_EQ(hl_vtredit(hl, 0x00001000, 20), HL_OK);
  EXPECT_EQ(hl_vtrcontrol(hl, 0, 0, 0, 0, &when, nullptr, 0), HL_OK);
  EXPECT_EQ(when, 100);
}

TEST_F(VtrMasterTest, MasterParametersAndTimecode) {
  ASSERT_EQ(hl_vtrmaster(hl, 37, 0x10000000), HL_OK);
  ASSERT_EQ(hl_vtrmaster(hl, 80, 12), HL_OK);
  int value = 0;
  int high = -1;
  EXPECT_EQ(hl_vtrmaster_get(hl, 37, &value, &high), HL_OK);
  EXPECT_EQ(value, 0x10000000);
  EXPECT_EQ(high, 0);
  EXPECT_EQ(hl_vtrmaster_get(hl, 80, &value, nullptr), HL_OK);
  EXPECT_EQ(value, 12);

  int timecode = 0;
  int userbytes = -1;
  char infobits[17];
  std::memset(infobits, 'x', sizeof(infobits));
  std::uint64_t tick = 0;
  std::uint64_t clock = 0;
  EXPECT_EQ(hl_vtrmaster_info(hl, &timecode, &userbytes, infobits, &tick, &clock), HL_OK);
  EXPECT_EQ(timecode, static_cast<int>(emu::timecode_of_frames(vtr().position)));
  EXPECT_EQ(userbytes, 0);
  EXPECT_EQ(tick, vtr().timetick);
  EXPECT_EQ(clock, vtr().timetick * 40000);
  EXPECT_EQ(infobits[0], static_cast<char>(emu::vtr_seeking));
  EXPECT_EQ(infobits[16], 'x');

  hl_handle unopened = *hl;
  unopened.magic = 0;
  EXPECT_EQ(hl_vtrmaster_info(&unopened, &timecode, &userbytes, infobits, &tick, &clock),
            HL_ERROR_HLMAGIC);
  EXPECT_EQ(timecode, 0);
  EXPECT_EQ(tick, 0u);
  EXPECT_EQ(clock, 0u);
  EXPECT_EQ(infobits[0], 0);
}

struct RawCase {
  std::string text;
  int result;
  std::uint32_t command;
  std::vector<std::uint8_t> data;
};

TEST_F(VtrMasterTest, RawCommandTextIsParsedAsHexDigits) {
  const std::string sixteen(35, 'a');  // command and 16 bytes
  const std::string seventeen(37, 'b');
  const RawCase cases[] = {
      {"2001", HL_OK, 0x200, {}},
      {"12 34 56", HL_OK, 0x123, {0x45}},
      {"a-B:c 0d\n", HL_OK, 0xABC, {0x0D}},
      {"61.0C", HL_OK, 0x610, {}},
      {"2", HL_OK, 0x200, {}},
      {"ab", HL_OK, 0xAB0, {}},
      {sixteen, HL_OK, 0xAAA, std::vector<std::uint8_t>(16, 0xAA)},
      {sixteen + "c", HL_OK, 0xAAA, std::vector<std::uint8_t>(16, 0xAA)},
      {seventeen, HL_ERROR_PARAMETER, 0, {}},
      {"", HL_ERROR_PARAMETER, 0, {}},
      {"xyz-", HL_ERROR_PARAMETER, 0, {}},
  };
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.text);
    board().log.clear();
    std::string text = c.text;
    EXPECT_EQ(hl_vtrmaster_raw(hl, text.data(), nullptr), c.result);
    const auto records = sent<orvel_masterraw>(HL_CMD_MASTERRAW);
    if (c.result != HL_OK) {
      EXPECT_TRUE(records.empty());
      continue;
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].base.cmd_size, 100u);
    EXPECT_EQ(records[0].backnowledge, 0u);
    EXPECT_EQ(records[0].vtr_command, c.command);
    EXPECT_EQ(
        std::vector<std::uint8_t>(records[0].vtr_data, records[0].vtr_data + records[0].vtr_length),
        c.data);
  }
  EXPECT_EQ(hl_vtrmaster_raw(hl, nullptr, nullptr), HL_ERROR_PARAMETER);
}

TEST_F(VtrMasterTest, RawReplyBecomesText) {
  char command[] = "20 01";
  char reply[64];
  vtr().next_raw_reply = emu::RawReply{0x101, 2, {0x0A, 0xFF}};
  EXPECT_EQ(hl_vtrmaster_raw(hl, command, reply), HL_OK);
  EXPECT_STREQ(reply, "101 0a ff");
  EXPECT_EQ(sent<orvel_masterraw>(HL_CMD_MASTERRAW).at(0).backnowledge, 1u);

  vtr().position = emu::frames_of_timecode(0x01020304);
  char sense[] = "60C 01";  // current time sense
  EXPECT_EQ(hl_vtrmaster_raw(hl, sense, reply), HL_OK);
  EXPECT_STREQ(reply, "704 04 03 02 01");
}

TEST_F(VtrMasterTest, RawReplyIsBoundedByTheRecord) {
  char command[] = "200";
  char reply[64];
  std::memset(reply, 'x', sizeof(reply));
  emu::RawReply liar{0xFFFF1, 200, {}};
  liar.data.fill(0x5A);
  vtr().next_raw_reply = liar;
  EXPECT_EQ(hl_vtrmaster_raw(hl, command, reply), HL_OK);
  std::string expected = "ff1";
  for (int i = 0; i < 16; ++i) expected += " 5a";
  EXPECT_EQ(std::string(reply), expected);
  EXPECT_EQ(reply[expected.size() + 1], 'x');

  board().faults.fail.push_back({HL_CMD_MASTERRAW, 2, HL_ERROR_VTR_NOACK});
  EXPECT_EQ(hl_vtrmaster_raw(hl, command, reply), HL_ERROR_VTR_NOACK);
  EXPECT_STREQ(reply, "");
}

}  // namespace
}  // namespace quelt::test
