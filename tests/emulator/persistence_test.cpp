#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "emulator/node_fixture.h"

namespace quelt::emu::testing {
namespace {

namespace fs = std::filesystem;

class Persistence : public NodeTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quelt-nv-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    NodeTest::TearDown();
    fs::remove_all(dir);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
  }
  // A first run that programs the board and ends.
  void program(std::string_view boards_text) {
    Emulator first(boards_text, dir);
    first.board(0).nv("flash", 4096)[10] = 0x12;
    first.board(0).nv("eeprom", 256, 0x00)[0] = 0x34;
    first.board(0).nv_values()["version"] = "7.6.3.1";
  }
  fs::path dir;
};

TEST_F(Persistence, ALaterRunSeesWhatAnEarlierOneWrote) {
  program("generic:serial=4711");
  EXPECT_EQ(files(), std::vector<std::string>{"generic-4711-_dev_dremlo0.nv"});  // no temporaries
  Emulator second("generic:serial=4711", dir);
  Board& board = second.board(0);
  EXPECT_EQ(board.nv("flash", 4096)[10], 0x12);
  EXPECT_EQ(board.nv("flash", 4096)[11], 0xFF);
  EXPECT_EQ(board.nv_values()["version"], "7.6.3.1");
  // Another serial is another board.
  Emulator other("generic:serial=4712", dir);
  EXPECT_EQ(other.board(0).nv("flash", 4096)[10], 0xFF);
}

TEST_F(Persistence, ClosingAUsedDescriptorSaves) {
  start("generic:serial=5", dir);
  emu->board(0).nv("flash", 64)[0] = 0x00;
  EXPECT_EQ(ops->close(open_node()), 0);  // a probe of the node search
  EXPECT_TRUE(files().empty());
  int fd = open_board();
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(ops->close(fd), 0);
  Emulator meanwhile("generic:serial=5", dir);
  EXPECT_EQ(meanwhile.board(0).nv("flash", 64)[0], 0x00);
}

TEST_F(Persistence, MemoriesNotAskedForAreKeptAndWrongSizesStartErased) {
  program("generic");
  {
    Emulator second("generic", dir);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(second.board(0).nv("flash", 8192)[10], 0xFF);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"flash\" has 4096 bytes"), std::string::npos);
    second.board(0).nv("flash", 8192)[1] = 1;
  }
  Emulator third("generic", dir);
  EXPECT_EQ(third.board(0).nv("eeprom", 256)[0], 0x34);
  EXPECT_EQ(third.board(0).nv("flash", 8192)[1], 1);
}

TEST_F(Persistence, ACorruptFileIsIgnoredWithAWarning) {
  program("generic");
  const fs::path file = dir / files().at(0);
  std::string good;
  {
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x01;
  for (const std::string& bad : {std::string(), good.substr(0, 12), good.substr(0, good.size() - 1), flipped}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
    Emulator again("generic", dir);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(again.board(0).nv("flash", 4096)[10], 0xFF);
    EXPECT_TRUE(again.board(0).nv_values().empty());
    std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find(file.string()), std::string::npos) << bad.size();
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  }
}

TEST_F(Persistence, FileNamesStayInsideTheDirectory) {
  {
    Emulator odd("generic:node=/dev/../../tmp/x y", dir);
    odd.board(0).nv("flash", 16)[0] = 0;
  }
  EXPECT_EQ(files(), std::vector<std::string>{"generic-100001-_dev_______tmp_x_y.nv"});
}

}  // namespace
}  // namespace quelt::emu::testing
