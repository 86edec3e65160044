#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/blob_builder.h"
#include "emulator/node_fixture.h"

namespace quelt::emu::testing {
namespace {

using quelt::test::Bytes;
using quelt::test::pattern;

struct FlashRow {
  std::string comment;
  std::uint32_t version;
};

std::vector<FlashRow> flash_rows(const Board& board) {
  std::vector<FlashRow> rows;
  for (const VersionModule& m : board.modules)
    if (m.name == "flash") rows.push_back({m.comment, m.version});
  return rows;
}

class VelorahdmiModel : public NodeTest {
 protected:
  // A program request for `area` whose staging buffer holds `image` at its start; the buffer
  // is allocated at exactly `staging` bytes.
  int program(int fd, std::uint32_t area, const Bytes& image, std::uint32_t staging = 8388608,
              std::uint32_t command = 15, std::uint32_t version = 0x01070603,
              const char* description = "virtex  20151022 7.6.3.1") {
    buffer = std::make_unique<unsigned char[]>(staging);
    std::memcpy(buffer.get(), image.data(), std::min<std::size_t>(image.size(), staging));
    std::strncpy(text, description, sizeof text - 1);
    orvel_jtag record{};
    record.data_addr = reinterpret_cast<std::uintptr_t>(buffer.get());
    record.description = reinterpret_cast<std::uintptr_t>(text);
    record.data_size = staging;
    record.command = command;
    record.chip = area;
    record.version = version;
    return answer(fd, HL_CMD_JTAG, record);
  }
  std::unique_ptr<unsigned char[]> buffer;
  char text[256] = {};
};

TEST_F(VelorahdmiModel, IdentityAndFactoryFlash) {
  start("velorahdmi");
  const Board& board = emulator().board(0);
  EXPECT_EQ(board.devtype, 26u);
  EXPECT_EQ(board.epld, 0x00030100u);
  const std::vector<FlashRow> rows = flash_rows(board);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].comment, "virtex  20150611 7.6.2.0");
  EXPECT_EQ(rows[1].version, 0x00070104u);
  EXPECT_EQ(rows[2].comment, "firmware");
}

TEST_F(VelorahdmiModel, ProgramWritesTheAreaAndItsDescription) {
  start("velorahdmi");
  const int fd = open_board();
  const Bytes image = pattern(5000, 1);
  ASSERT_EQ(program(fd, 3, image), 0);
  Board& board = emulator().board(0);
  const auto flash = board.nv("flash3", 0x800000);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
  EXPECT_EQ(flash[image.size()], 0x00);  // the staging buffer's padding
  ASSERT_EQ(program(fd, 3, image, 6000), 0);
  EXPECT_EQ(flash[5999], 0x00);
  EXPECT_EQ(flash[6000], 0xFF);  // erased, not reached by the request
  EXPECT_EQ(board.nv_values()["flash3.description"], "virtex  20151022 7.6.3.1");
  EXPECT_EQ(board.nv_values()["flash3.version"], std::to_string(0x01070603));
  // The version status changes only when the flash information is refreshed.
  EXPECT_EQ(flash_rows(board)[0].comment, "virtex  20150611 7.6.2.0");
  orvel_debug other{};
  other.debug = 72;
  ASSERT_EQ(answer(fd, HL_CMD_DEBUG, other), 0);
  EXPECT_EQ(flash_rows(board)[0].comment, "virtex  20150611 7.6.2.0");
  orvel_debug refresh{};
  refresh.debug = 73;
  ASSERT_EQ(answer(fd, HL_CMD_DEBUG, refresh), 0);
  EXPECT_EQ(flash_rows(board)[0].comment, "virtex  20151022 7.6.3.1");
  EXPECT_EQ(flash_rows(board)[0].version, 0x01070603u);
  EXPECT_EQ(flash_rows(board)[1].comment, "spartan 20150311 7.1.4");
}

TEST_F(VelorahdmiModel, RefusedRequests) {
  start("velorahdmi");
  const int fd = open_board();
  const Bytes image = pattern(64, 1);
  EXPECT_EQ(program(fd, 6, image), HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(program(fd, 2, image), HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(program(fd, 3, image, 8388608, 12), HL_ERROR_UNKNOWNFLASH);
  // Checked before the buffer is read: it holds 64 bytes but claims more than the staging size.
  EXPECT_EQ(program(fd, 3, image, 64), 0);
  orvel_jtag huge{};
  huge.data_addr = reinterpret_cast<std::uintptr_t>(buffer.get());
  huge.data_size = 8388609;
  huge.command = 15;
  huge.chip = 3;
  EXPECT_EQ(answer(fd, HL_CMD_JTAG, huge), HL_ERROR_PARAMETER);
  orvel_jtag null_buffer{};
  null_buffer.data_size = 64;
  null_buffer.command = 15;
  null_buffer.chip = 3;
  EXPECT_EQ(answer(fd, HL_CMD_JTAG, null_buffer), HL_ERROR_PARAMETER);
  // Area 5 holds 256 KiB.
  EXPECT_EQ(program(fd, 5, pattern(0x40001, 1)), HL_ERROR_FLASH_WRITE);
  EXPECT_EQ(program(fd, 5, pattern(0x40000, 1)), 0);
}

TEST_F(VelorahdmiModel, StaleBoardKeepsTheOldVersion) {
  start("velorahdmi:verify=stale");
  const int fd = open_board();
  ASSERT_EQ(program(fd, 4, pattern(100, 2), 8388608, 15, 0x00070105, "spartan 20150922 7.1.5"), 0);
  auto& values = emulator().board(0).nv_values();
  EXPECT_EQ(values["flash4.description"], "spartan 20150922 7.1.5");
  EXPECT_EQ(values["flash4.version"], std::to_string(0x00070104));
}

TEST_F(VelorahdmiModel, ALaterRunSeesTheProgrammedFlash) {
  const ScratchDir dir;
  start("velorahdmi:serial=4711", dir.path());
  const int fd = open_board();
  ASSERT_EQ(program(fd, 3, pattern(300, 3)), 0);
  ASSERT_EQ(ops->close(fd), 0);
  stop();

  Emulator second("velorahdmi:serial=4711", dir.path());
  const std::vector<FlashRow> rows = flash_rows(second.board(0));
  EXPECT_EQ(rows[0].comment, "virtex  20151022 7.6.3.1");
  EXPECT_EQ(rows[0].version, 0x01070603u);
  const auto& flash = second.board(0).nv("flash3", 0x800000);
  const Bytes expected = pattern(300, 3);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), flash.begin()));
}

}  // namespace
}  // namespace quelt::emu::testing
