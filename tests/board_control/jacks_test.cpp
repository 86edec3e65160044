// Jack names, status, options and queries, the frame memory division and jack matrices.
#include <array>
#include <climits>
#include <string>

#include "control_fixture.h"
#include "emulator/answers/jack_state.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace quelt::test {
namespace {

using JacksTest = ControlTest;

TEST_F(JacksTest, FindByName) {
  char name[] = "input";
  int jack = -1;
  EXPECT_EQ(hl_jack_find(hl, -1, name, 0, &jack), HL_OK);
  EXPECT_EQ(jack, 1);
  const auto record = sent<orvel_jack>(HL_CMD_JACK).at(0);
  EXPECT_EQ(record.base.cmd_size, 92u);
  EXPECT_EQ(record.command, 1u);
  EXPECT_STREQ(record.string, "input");

  // A name longer than the record holds is cut to 31 characters.
  std::string longer(40, 'n');
  EXPECT_EQ(hl_jack_find(hl, -1, longer.data(), 0, &jack), HL_ERROR_JACK_INVALID);
  const auto cut = sent<orvel_jack>(HL_CMD_JACK).at(1);
  EXPECT_EQ(std::string(cut.string, sizeof(cut.string)), std::string(31, 'n') + '\0');
}

TEST_F(JacksTest, FindByNumberCutsTheNameToTheBuffer) {
  char buffer[12];
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(hl_jack_find(hl, 2, buffer, 8, nullptr), HL_OK);
  EXPECT_EQ(std::string(buffer, 8), std::string("output_") + '\0');
  EXPECT_EQ(buffer[8], 'x');
  const auto record = sent<orvel_jack>(HL_CMD_JACK).at(0);
  EXPECT_EQ(record.command, 0u);
  EXPECT_EQ(record.jack, 2u);

  // A jack the driver does not know: the buffer is cleared all the same.
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(hl_jack_find(hl, 9, buffer, 4, nullptr), HL_ERROR_JACK_INVALID);
  EXPECT_EQ(std::string(buffer, 5), std::string(4, '\0') + 'x');
}

TEST_F(JacksTest, StatusOptionsAndQueries) {
  hl_jack_info info{};
  EXPECT_EQ(hl_jack_status(hl, 3, &info), HL_OK);
  EXPECT_EQ(info.size, 272);
  EXPECT_EQ(info.version, 0);
  EXPECT_EQ(info.channel, 1);
  EXPECT_EQ(info.card2host, 1);
  EXPECT_EQ(sent<orvel_jack>(HL_CMD_JACK).at(0).command, 7u);

  EXPECT_EQ(hl_jack_option_set(hl, 1, 4, 77), HL_OK);
  int value = 0;
  EXPECT_EQ(hl_jack_option_get(hl, 1, 4, &value), HL_OK);
  EXPECT_EQ(value, 77);
  state<emu::JackState>().queries[{1, 9}] = 1080;
  EXPECT_EQ(hl_jack_query(hl, 1, 9, 3, &value), HL_OK);
  EXPECT_EQ(value, 1080);
  const auto records = sent<orvel_jack>(HL_CMD_JACK);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].command, 2u);
  EXPECT_EQ(records[1].value, 77u);
  EXPECT_EQ(records[2].command, 3u);
  EXPECT_EQ(records[3].command, 4u);
  EXPECT_EQ(records[3].option, 9u);
  EXPECT_EQ(records[3].param, 3u);

  hl_handle unopened = *hl;
  unopened.magic = 0;
  value = -1;
  EXPECT_EQ(hl_jack_query(&unopened, 1, 9, 3, &value), HL_ERROR_HLMAGIC);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(hl_jack_assign(hl, 1, 0), HL_ERROR_OBSOLETE);
  EXPECT_EQ(hl_jack_assign(&unopened, 1, 0), HL_ERROR_HLMAGIC);
  EXPECT_EQ(sent<orvel_jack>(HL_CMD_JACK).size(), 4u);
}

TEST_F(JacksTest, MemorySetupRefusals) {
  hl_jack_memoryinfo entry{};
  hl_jack_memoryinfo* entries[2] = {&entry, nullptr};
  EXPECT_EQ(hl_jack_memorysetup(hl, 0, nullptr, 17, nullptr, 0), HL_ERROR_JACK_INVALID);
  EXPECT_EQ(hl_jack_memorysetup(hl, 0, nullptr, -1, nullptr, 0), HL_ERROR_JACK_INVALID);
  EXPECT_EQ(hl_jack_memorysetup(hl, 1, nullptr, 2, nullptr, 0), HL_ERROR_BUFFER_NULL);
  EXPECT_EQ(hl_jack_memorysetup(hl, 0, entries, 2, nullptr, 0), HL_ERROR_BUFFER_NULL);
  EXPECT_EQ(requests(), 0u);
}

TEST_F(JacksTest, MemorySetupWithoutInfoSharesTheMemoryInFull) {
  int jacks = 0;
  EXPECT_EQ(hl_jack_memorysetup(hl, 0, nullptr, 2, &jacks, 0), HL_OK);
  EXPECT_EQ(jacks, 4);
  const auto record = sent<orvel_jackmemory>(HL_CMD_JACKMEMORY).at(0);
  EXPECT_EQ(record.base.cmd_size, 1600u);
  EXPECT_EQ(record.bquery, 0u);
  EXPECT_EQ(record.njacks, 2u);
  EXPECT_EQ(record.jack[0].usage_percent, 100u);
  EXPECT_EQ(record.jack[1].usage_percent, 100u);
  EXPECT_EQ(record.jack[2].usage_percent, 0u);
}

TEST_F(JacksTest, MemorySetupSendsAndReadsBackTheEntries) {
  std::array<hl_jack_memoryinfo, 2> info{};
  info[0].usage.percent = 75;
  info[0].limit.xsize = 1920;
  info[0].limit.audiobits = 24;
  info[1].usage.percent = 25;
  hl_jack_memoryinfo* entries[] = {&info[0], &info[1]};
  // The board has four jacks; only the caller's two entries are written back.
  EXPECT_EQ(hl_jack_memorysetup(hl, 0, entries, 2, nullptr, 0), HL_OK);
  const auto record = sent<orvel_jackmemory>(HL_CMD_JACKMEMORY).at(0);
  EXPECT_EQ(record.jack[0].usage_percent, 75u);
  EXPECT_EQ(record.jack[0].limit_xsize, 1920u);
  EXPECT_EQ(record.jack[0].limit_audiobits, 24u);
  EXPECT_EQ(record.jack[1].usage_percent, 25u);

  std::array<hl_jack_memoryinfo, 4> read{};
  hl_jack_memoryinfo* targets[] = {&read[0], &read[1], &read[2], &read[3]};
  int jacks = 0;
  EXPECT_EQ(hl_jack_memorysetup(hl, 1, targets, 0, &jacks, 0), HL_OK);
  ASSERT_EQ(jacks, 4);
  const auto& board_memory = state<emu::JackState>();
  EXPECT_EQ(read[0].usage.percent, 75);
  EXPECT_EQ(read[0].usage.bytes, static_cast<int>(board_memory.frame_memory_bytes / 4 * 3));
  EXPECT_EQ(read[0].limit.xsize, 1920);
  EXPECT_EQ(read[0].info.videosize, static_cast<int>(board_memory.frame_bytes));
  EXPECT_GT(read[0].info.frames, read[1].info.frames);
  EXPECT_GT(read[1].info.frames, 0);
}

TEST_F(JacksTest, MemorySetupCopiesBackNoMoreThanTheRecordHolds) {
  state<emu::JackState>().reported_jacks = 40;
  std::array<hl_jack_memoryinfo, 17> read{};
  read[16].usage.bytes = -7;
  std::array<hl_jack_memoryinfo*, 17> targets{};
  for (std::size_t i = 0; i < targets.size(); ++i) targets[i] = &read[i];
  int jacks = 0;
  EXPECT_EQ(hl_jack_memorysetup(hl, 1, targets.data(), 0, &jacks, 0), HL_OK);
  EXPECT_EQ(jacks, 40);
  EXPECT_EQ(read[16].usage.bytes, -7);
}

TEST_F(JacksTest, EmulatorRefusesMoreEntriesThanTheRecordHolds) {
  state<emu::JackState>().jacks.assign(20, emu::Jack{"jack", false, 0});
  auto record = quelt::request_record<orvel_jackmemory>();
  record.njacks = 17;
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_JACKMEMORY, &record), HL_ERROR_JACK_INVALID);
  record.njacks = 16;
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_JACKMEMORY, &record), HL_OK);
}

struct FixedCase {
  double value;
  std::int32_t word;
};

TEST_F(JacksTest, MatrixNumbersTravelInFixedPoint) {
  const FixedCase cases[] = {
      {1.0, 65536},     {-0.5, -32768},     {0.00001, 1},    {-0.00001, -1},   {0.0, 0},
      {1.5 / 65536, 2}, {-1.5 / 65536, -2}, {1e12, INT_MAX}, {-1e12, INT_MIN},
  };
  hl_jack_matrixinfo matrix{};
  for (std::size_t i = 0; i < std::size(cases); ++i) matrix.v1.matrix[i] = cases[i].value;
  matrix.v1.inoffset[3] = 0.25;
  matrix.v1.outoffset[0] = -2.0;
  matrix.v1.flags = 5;
  matrix.v1.matrixid = 9;
  EXPECT_EQ(hl_jack_matrix(hl, 1, 0, 1, sizeof(matrix), &matrix), HL_OK);
  const auto record = sent<orvel_jack_matrix>(HL_CMD_JACK_MATRIX).at(0);
  EXPECT_EQ(record.base.cmd_size, 236u);
  EXPECT_EQ(record.command, 1u);
  EXPECT_EQ(record.jack, 1u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(record.matrix[i], cases[i].word) << cases[i].value;
  }
  EXPECT_EQ(record.matrix[13], 16384);
  EXPECT_EQ(record.matrix[14], -131072);
  EXPECT_EQ(record.flags, 5u);
  EXPECT_EQ(record.matrixid, 9u);
}

TEST_F(JacksTest, MatrixReadsBackInEitherForm) {
  hl_jack_matrixinfo loaded{};
  loaded.v1.matrix[0] = 1.0;
  loaded.v1.matrix[4] = -0.5;
  loaded.v1.outoffset[3] = 0.0625;
  ASSERT_EQ(hl_jack_matrix(hl, 2, 0, 1, 0, &loaded), HL_OK);

  hl_jack_matrixinfo read{};
  read.v1.flags = 77;
  read.v1.matrixid = 88;
  EXPECT_EQ(hl_jack_matrix(hl, 2, 1, 1, 0, &read), HL_OK);
  EXPECT_EQ(read.v1.matrix[0], 1.0);
  EXPECT_EQ(read.v1.matrix[4], -0.5);
  EXPECT_EQ(read.v1.outoffset[3], 0.0625);
  EXPECT_EQ(read.v1.flags, 77);
  EXPECT_EQ(read.v1.matrixid, 88);
  const auto query = sent<orvel_jack_matrix>(HL_CMD_JACK_MATRIX).at(1);
  EXPECT_EQ(query.command, 3u);
  EXPECT_EQ(query.matrix[0], 0);

  hl_jack_matrixinfo types{};
  types.v2 = {3, 4, 1, 2};
  ASSERT_EQ(hl_jack_matrix(hl, 0, 0, 2, 0, &types), HL_OK);
  const auto select = sent<orvel_jack_matrix>(HL_CMD_JACK_MATRIX).at(2);
  EXPECT_EQ(select.command, 2u);
  EXPECT_EQ(select.matrixtype_source, 3u);
  EXPECT_EQ(select.matrixtype_dest, 4u);
  hl_jack_matrixinfo read_types{};
  EXPECT_EQ(hl_jack_matrix(hl, 0, 1, 2, 0, &read_types), HL_OK);
  EXPECT_EQ(read_types.v2.matrixtype_source, 3);
  EXPECT_EQ(read_types.v2.matrixtype_dest, 4);
}

TEST_F(JacksTest, MatrixOfAnUnknownForm) {
  hl_jack_matrixinfo matrix{};
  EXPECT_EQ(hl_jack_matrix(hl, 0, 0, 3, 0, &matrix), HL_ERROR_NOTIMPLEMENTED);
  EXPECT_EQ(requests(), 0u);
  // Reading asks the driver first.
  EXPECT_EQ(hl_jack_matrix(hl, 0, 1, 3, 0, &matrix), HL_ERROR_NOTIMPLEMENTED);
  EXPECT_EQ(requests(), 1u);
  EXPECT_EQ(hl_jack_matrix(hl, 0, 1, 1, 0, nullptr), HL_ERROR_BUFFER_NULL);
}

}  // namespace
}  // namespace quelt::test
