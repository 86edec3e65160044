#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "emulator/board.h"

namespace quelt::emu {
namespace {

// Drives a board directly, as the emulator does once a record has passed its checks.
class BoardFaults : public ::testing::Test {
 protected:
  int request(std::uint32_t code, std::uint32_t word4 = 0, std::uint32_t word5 = 0) {
    orvel_query record{{sizeof record, 0, code, 0}, word4, word5, 0xEEEE};
    Exchange exchange({reinterpret_cast<std::uint8_t*>(&record), sizeof record});
    return board.dispatch(exchange);
  }
  Board board{{"generic", {}}, make_model("generic")};
};

TEST_F(BoardFaults, TheNthExchangeOfACodeFails) {
  board.faults.fail = {{HL_CMD_QUERY, 3, HL_ERROR_TIMEOUT}};
  board.faults.sleep_answers = 1;  // not counted: the board was asleep for it
  std::vector<int> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(request(HL_CMD_QUERY));
  EXPECT_EQ(answers, (std::vector<int>{HL_ERROR_SLEEPING, 0, 0, HL_ERROR_TIMEOUT, 0}));
  constexpr std::uint32_t unhandled = 200;  // a code whose record no handler reads
  EXPECT_EQ(request(unhandled), 0);
  EXPECT_EQ(board.exchanges(HL_CMD_QUERY), 5u);
  EXPECT_EQ(board.exchanges(unhandled), 1u);
  EXPECT_EQ(board.exchanges(HL_CMD_DEBUG), 0u);
}

TEST_F(BoardFaults, ReadBackFlipsAndPowerCutsDropLaterWrites) {
  board.faults.flip_read_bit = 0x4;
  board.write_register(0x10, 0x3);
  EXPECT_EQ(board.read_register(0x10), 0x7u);
  EXPECT_EQ(board.read_register(0x99), 0x4u);

  board.faults.power_cut_after_writes = 2;
  board.write_register(0x20, 1);
  board.write_register(0x24, 2);
  EXPECT_EQ(board.registers.count(0x24), 0u);
  EXPECT_EQ(board.register_writes(), 3u);
  EXPECT_EQ(board.registers.at(0x20), 1u);
}

TEST_F(BoardFaults, TheLogKeepsEachRecordAsItArrived) {
  EXPECT_EQ(request(HL_CMD_QUERY, 13, 7), 0);
  ASSERT_EQ(board.log.size(), 1u);
  const RequestLogEntry& entry = board.log[0];
  EXPECT_EQ(entry.code, static_cast<std::uint32_t>(HL_CMD_QUERY));
  EXPECT_EQ(entry.size, sizeof(orvel_query));
  EXPECT_EQ(entry.reply, 0);
  EXPECT_EQ(entry.first_field, 13u);
  EXPECT_EQ(entry.second_field, 7u);
  ASSERT_EQ(entry.record.size(), sizeof(orvel_query));
  EXPECT_EQ(entry.record[24], 0xEE);  // the generic board zeroed it only in the answer

  board.log_limit = 4;
  for (std::uint32_t i = 0; i < 9; ++i) request(HL_CMD_QUERY, 100 + i);
  std::vector<std::uint32_t> kept;
  for (const RequestLogEntry& e : board.log) kept.push_back(e.first_field);
  EXPECT_EQ(kept, (std::vector<std::uint32_t>{105, 106, 107, 108}));  // the latest, oldest first
  EXPECT_EQ(board.exchanges(HL_CMD_QUERY), 10u);
  board.log_limit = 6;  // grows from where the ring stands
  for (std::uint32_t i = 0; i < 3; ++i) request(HL_CMD_QUERY, 200 + i);
  kept.clear();
  for (const RequestLogEntry& e : board.log) kept.push_back(e.first_field);
  EXPECT_EQ(kept, (std::vector<std::uint32_t>{106, 107, 108, 200, 201, 202}));
}

TEST_F(BoardFaults, TheLogKeepsTheStartOfALongRecordUnlessAskedForAllOfIt) {
  std::vector<std::uint8_t> record(sizeof(orvel_debugdump), 0xAB);
  orvel_base header{sizeof(orvel_debugdump), 0, HL_CMD_TRACE, 0};
  std::memcpy(record.data(), &header, sizeof header);
  Exchange first(record);
  board.dispatch(first);
  EXPECT_EQ(board.log.back().record.size(), LoggedRecord::kHead);
  EXPECT_EQ(board.log.back().size, sizeof(orvel_debugdump));
  board.log.whole_records = true;
  Exchange second(record);
  board.dispatch(second);
  ASSERT_EQ(board.log.back().record.size(), sizeof(orvel_debugdump));
  EXPECT_EQ(board.log.back().record[sizeof(orvel_debugdump) - 1], 0xAB);
}

}  // namespace
}  // namespace quelt::emu
