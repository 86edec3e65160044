#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>

#include "emulator/node_fixture.h"

namespace quelt::emu::testing {
namespace {

constexpr std::size_t MiB = 1024 * 1024;

class Memory : public NodeTest {
 protected:
  void SetUp() override {
    start("generic:streambuffers=2");
    fd = open_board();
  }
  orvel_mapmem describe(std::uint32_t command, std::uint32_t index = 0, int* reply = nullptr) {
    orvel_mapmem request{};
    request.command = command;
    request.index = index;
    int answered = answer(fd, HL_CMD_MAPMEM, request);
    if (reply)
      *reply = answered;
    else
      EXPECT_EQ(answered, 0) << "command " << command;
    return request;
  }
  int fd = -1;
};

TEST_F(Memory, RegionsAreDescribedAtTheirFileOffsets) {
  struct Case {
    std::uint32_t command, index;
    std::uint64_t offset;
    std::uint32_t size, minaddr;
  };
  for (Case c : {Case{10, 0, 0x20000000, 64 * 1024, 4096}, Case{14, 0, 0x40000000, 64 * 1024, 0},
                 Case{16, 0, 0x80000000, 1 * MiB, 0}, Case{16, 1, 0x84000000, 1 * MiB, 0},
                 Case{0, 0, 0, 64 * MiB, 0}}) {
    orvel_mapmem region = describe(c.command, c.index);
    EXPECT_EQ(region.addr, c.offset);
    EXPECT_EQ(region.size, c.size);
    EXPECT_EQ(region.minaddr, c.minaddr);
    EXPECT_EQ(region.maxaddr, c.size);
    EXPECT_EQ(region.alignment, 4096u);
  }
  int reply = 0;
  describe(16, 2, &reply);
  EXPECT_EQ(reply, HL_ERROR_PARAMETER);
  describe(3, 0, &reply);
  EXPECT_EQ(reply, HL_ERROR_PARAMETER);

  orvel_streambuffer_info info{};
  EXPECT_EQ(answer(fd, HL_CMD_STREAMBUFFER_INFO, info), 0);
  EXPECT_EQ(info.count, 2u);
}

TEST_F(Memory, TheMappedStatusAreaIsTheBoardsMemory) {
  constexpr std::size_t size = 64 * 1024;
  auto* status = static_cast<std::uint8_t*>(
      ops->mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0x20000000));
  ASSERT_NE(status, MAP_FAILED);
  std::span<std::uint8_t> board = emulator().board(0).region(Region::status);
  ASSERT_EQ(board.size(), size);
  board[4096] = 0x42;
  EXPECT_EQ(status[4096], 0x42);
  status[size - 1] = 0x17;
  EXPECT_EQ(board[size - 1], 0x17);
  // The mapping outlives the descriptor, as with a real driver.
  ops->close(fd);
  EXPECT_EQ(status[4096], 0x42);
  EXPECT_EQ(ops->munmap(status, size), 0);
}

// The way the library maps a stream buffer: twice in a row, so it reads on across its end.
TEST_F(Memory, AStreamBufferMirrorReadsAcrossItsEnd) {
  constexpr std::size_t size = 1 * MiB;
  auto* reserved = static_cast<std::uint8_t*>(
      ops->mmap(nullptr, 2 * size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(reserved, MAP_FAILED);
  for (std::uint8_t* copy : {reserved, reserved + size})
    ASSERT_EQ(
        ops->mmap(copy, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0x84000000),
        copy);
  std::span<std::uint8_t> board = emulator().board(0).region(Region::streambuffer, 1);
  board[0] = 0xA0;
  board[size - 1] = 0xA1;
  EXPECT_EQ(reserved[size - 1], 0xA1);
  EXPECT_EQ(reserved[size], 0xA0);
  EXPECT_EQ(ops->munmap(reserved, 2 * size), 0);
}

TEST_F(Memory, MappingsOutsideARegionAreRefused) {
  struct Case {
    const char* what;
    off_t offset;
    std::size_t length;
  };
  for (Case c :
       {Case{"between regions", 0x30000000, 4096},
        Case{"past the status area", 0x20000000, 128 * 1024},
        Case{"not on a page", 0x20000010, 4096}, Case{"a buffer the board lacks", 0x88000000, 4096},
        Case{"nothing", 0x20000000, 0}}) {
    errno = 0;
    EXPECT_EQ(ops->mmap(nullptr, c.length, PROT_READ, MAP_SHARED, fd, c.offset), MAP_FAILED)
        << c.what;
    EXPECT_EQ(errno, ENXIO) << c.what;
  }
  EXPECT_EQ(ops->mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd + 100, 0), MAP_FAILED);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace quelt::emu::testing
