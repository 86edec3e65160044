// Recording into and playing from board memory without a VTR: the memory commands the board
// receives and the frame size reported.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "card_fixture.h"

namespace board_memory {
namespace {

// One memory command as the board got it: command, value, value_high.
using MemoryCommand = std::array<std::int64_t, 3>;

class Memory : public Card {
 protected:
  std::vector<MemoryCommand> commands() {
    std::vector<MemoryCommand> out;
    for (const auto& e : sent(HL_CMD_MEMORY)) {
      const auto r = record_of<orvel_memory>(e);
      EXPECT_EQ(r.base.cmd_size, sizeof(orvel_memory));
      EXPECT_EQ(r.flags | r.format, 0U);
      out.push_back({r.command, static_cast<std::int32_t>(r.value), r.value_high});
    }
    return out;
  }
};

TEST_F(Memory, RecordWithoutPointsOnlyStartsAtOnce) {
  open();
  ASSERT_EQ(hl_memory_record(hl, -1, -1, 1.0, 0, 0), HL_OK);
  EXPECT_EQ(codes(), (std::vector<std::uint32_t>{HL_CMD_MEMORY, HL_CMD_MEMORY}));
  EXPECT_EQ(commands(), (std::vector<MemoryCommand>{{11, 0, 0}, {14, 65536, 0}}));
}

TEST_F(Memory, PointsComeBeforeTheStart) {
  open();
  ASSERT_EQ(hl_memory_record(hl, 10, 20, 2.0, 0, 0), HL_OK);
  EXPECT_EQ(commands(),
            (std::vector<MemoryCommand>{{3, 10, 0}, {4, 20, 0}, {11, 0, 0}, {14, 131072, 0}}));
  board().log.clear();
  ASSERT_EQ(hl_memory_play(hl, 5, -1, 1.0, 0, 0), HL_OK);
  EXPECT_EQ(commands(), (std::vector<MemoryCommand>{{3, 5, 0}, {12, 0, 0}, {14, 65536, 0}}));
}

TEST_F(Memory, SpeedIsCutTowardZero) {
  open();
  struct Case {
    double speed;
    std::int64_t sent;
  };
  const Case cases[] = {{0.5, 32768},
                        {-1.0, -65536},
                        {1.00001, 65536},
                        {-0.99999, -65535},
                        {1e12, std::numeric_limits<std::int32_t>::max()},
                        {-1e12, std::numeric_limits<std::int32_t>::min()}};
  for (const Case& c : cases) {
    board().log.clear();
    ASSERT_EQ(hl_memory_play(hl, -1, -1, c.speed, 0, 0), HL_OK) << c.speed;
    EXPECT_EQ(commands().back(), (MemoryCommand{14, c.sent, 0})) << c.speed;
  }
  board().log.clear();
  EXPECT_EQ(hl_memory_play(hl, -1, -1, std::nan(""), 0, 0), HL_ERROR_PARAMETER);
  EXPECT_EQ(commands(), (std::vector<MemoryCommand>{{12, 0, 0}}));
}

TEST_F(Memory, FirstFailureEndsTheSequence) {
  open();
  board().faults.fail.push_back({HL_CMD_MEMORY, 2, HL_ERROR_HLJ_FRAMENR});
  EXPECT_EQ(hl_memory_record(hl, 10, 20, 1.0, 0, 0), HL_ERROR_HLJ_FRAMENR);
  EXPECT_EQ(commands().size(), 2U);
}

TEST_F(Memory, DisplayPlaysFromStartForSomeOrAllFrames) {
  open();
  char host[16];
  EXPECT_EQ(hl_display(hl, host, 16, 0, 0, 0, 10, 0), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_display(hl, nullptr, 0, 0, 0, 0, -2, 0x01000000), HL_ERROR_PARAMETER);
  EXPECT_TRUE(board().log.empty());

  ASSERT_EQ(hl_display(hl, nullptr, 0, 0, 0, 7, -1, 0), HL_OK);
  EXPECT_EQ(commands(), (std::vector<MemoryCommand>{{3, 7, 0}, {4, -1, 0}, {12, 0, 0}}));
  board().log.clear();
  ASSERT_EQ(hl_display(hl, nullptr, 0, 0, 0, 7, 5, 0), HL_OK);
  EXPECT_EQ(commands(), (std::vector<MemoryCommand>{{3, 7, 0}, {4, 12, 0}, {12, 0, 0}}));
}

TEST_F(Memory, RecordReportsTheFrameSize) {
  open("generic:memory.xsize=1280,memory.ysize=720");
  int x = 0, y = 0;
  ASSERT_EQ(hl_record(hl, nullptr, 0, &x, &y, 4, 6, 0), HL_OK);
  EXPECT_EQ(x, 1280);
  EXPECT_EQ(y, 720);
  EXPECT_EQ(sent(HL_CMD_MEMORYINFO).size(), 1U);
  EXPECT_EQ(commands(), (std::vector<MemoryCommand>{{3, 4, 0}, {4, 10, 0}, {11, 0, 0}}));

  // Into host memory: the size is still reported, nothing is started.
  board().log.clear();
  char host[16];
  x = y = 0;
  EXPECT_EQ(hl_record(hl, host, 16, &x, &y, 4, 6, 0), HL_ERROR_PARAMETER);
  EXPECT_EQ(x, 1280);
  EXPECT_EQ(codes(), std::vector<std::uint32_t>{HL_CMD_MEMORYINFO});
}

TEST_F(Memory, RecordWithoutMemoryInformationReportsNoSize) {
  open("generic:memory.xsize=1280,memory.ysize=720");
  board().faults.fail.push_back({HL_CMD_MEMORYINFO, 1, HL_ERROR_NODRAM});
  int x = -1, y = -1;
  EXPECT_EQ(hl_record(hl, nullptr, 0, &x, &y, 0, 10, 0), HL_ERROR_NODRAM);
  EXPECT_EQ((std::array{x, y}), (std::array{0, 0}));
  EXPECT_TRUE(sent(HL_CMD_MEMORY).empty());

  hl->magic = 0;
  x = y = -1;
  EXPECT_EQ(hl_record(hl, nullptr, 0, &x, &y, 0, 10, 0), HL_ERROR_HLMAGIC);
  EXPECT_EQ((std::array{x, y}), (std::array{0, 0}));
  hl->magic = HL_MAGIC;
  EXPECT_EQ(hl_record(nullptr, nullptr, 0, &x, &y, 0, 10, 0), HL_ERROR_HLNULL);
}

}  // namespace
}  // namespace board_memory
