#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/case_name.h"
#include "emulator/models/tarsel.h"
#include "emulator/node_fixture.h"
#include "emulator/nv_store.h"

namespace quelt::emu::testing {
namespace {

namespace fs = std::filesystem;

class Persistence : public NodeTest {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()); }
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
  ScratchDir scratch;
  const fs::path& dir = scratch.path();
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

TEST_F(Persistence, WritesAreInTheFileAtOnce) {
  start("velorahdmi:serial=5", dir);
  const fs::path file = dir / "velorahdmi-5-_dev_dremlo0.nv";
  emulator().board(0).nv("flash3", 0x800000)[7] = 0x00;  // as a part writes it: no save, no close
  const int fd = open_board();
  std::vector<unsigned char> staging(8388608, 0);
  staging[0] = 0x42;
  char description[256] = "firmware 20990101";
  orvel_jtag request = program_request(5, staging, description, 0x00000203);
  ASSERT_EQ(answer(fd, HL_CMD_JTAG, request), 0);

  std::string problem;
  auto meanwhile = NvStore::inspect(file, "velorahdmi", problem);  // while the board is in use
  ASSERT_TRUE(meanwhile) << problem;
  EXPECT_EQ(meanwhile->find("flash3")->data()[7], 0x00);
  EXPECT_EQ(meanwhile->find("flash5")->data()[0], 0x42);
  EXPECT_EQ(meanwhile->values().at("flash5.description"), "firmware 20990101");
  EXPECT_EQ(meanwhile->values().at("flash5.version"), std::to_string(0x00000203));
  EXPECT_EQ(files(), std::vector<std::string>{file.filename()});  // no temporaries
}

// The ids of a debug text read come from the record: reading any of them stores nothing.
TEST_F(Persistence, ReadingDebugTextsStoresNothing) {
  start("generic:serial=6", dir);
  const int fd = open_board();
  orvel_debugdump trace{};
  std::strcpy(trace.buffer, "line");
  ASSERT_EQ(answer(fd, HL_CMD_TRACE, trace), 0);
  for (std::uint32_t id : {0u, 1u, 77u, 0xFFFFFFFFu}) {
    orvel_debugdump dump{};
    dump.size = sizeof dump.buffer;
    dump.debugid = id;
    ASSERT_EQ(answer(fd, HL_CMD_DEBUGDUMP, dump), 0) << id;
    EXPECT_EQ(std::string(dump.buffer, dump.size), id == 0 ? "line\n" : "") << id;
  }
  emulator().board(0).save();

  std::string problem;
  auto stored = NvStore::inspect(dir / "generic-6-_dev_dremlo0.nv", "generic", problem);
  ASSERT_TRUE(stored) << problem;
  for (const auto& [key, value] : stored->values())
    EXPECT_EQ(key.rfind("driver.debugtext.", 0) == 0, key == "driver.debugtext.0") << key;
}

TEST_F(Persistence, MemoriesNotAskedForAreKeptAndWrongSizesStartErased) {
  program("generic");
  {
    Emulator second("generic", dir);
    CapturedOutput warning(CapturedOutput::standard_error);
    EXPECT_EQ(second.board(0).nv("flash", 8192)[10], 0xFF);
    EXPECT_NE(warning.text().find("\"flash\" has 4096 bytes"), std::string::npos);
    second.board(0).nv("flash", 8192)[1] = 1;
  }
  Emulator third("generic", dir);
  EXPECT_EQ(third.board(0).nv("eeprom", 256)[0], 0x34);
  EXPECT_EQ(third.board(0).nv("flash", 8192)[1], 1);
}

// A damaged file is reported in one line and the board starts from erased memory.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

template <class Edit>
void edit(const fs::path& file, Edit change) {
  std::string bytes = contents(file);
  change(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Damage {
  const char* name;
  void (*damage)(const fs::path& file);
  const char* problem;
};

constexpr Damage damages[] = {
    {"Empty", [](const fs::path& f) { edit(f, [](std::string& b) { b.clear(); }); },
     "short or corrupt"},
    {"Short", [](const fs::path& f) { edit(f, [](std::string& b) { b.resize(12); }); },
     "short or corrupt"},
    {"EndsInAMemory",
     [](const fs::path& f) { edit(f, [](std::string& b) { b.resize(b.size() - 4096 - 100); }); },
     "short or corrupt"},
    {"Header", [](const fs::path& f) { edit(f, [](std::string& b) { b.at(20) ^= 1; }); },
     "short or corrupt"},
    {"DirectoryEntry", [](const fs::path& f) { edit(f, [](std::string& b) { b.at(4101) ^= 1; }); },
     "short or corrupt"},
    {"AnotherModel",
     [](const fs::path& f) {
       { Emulator other("velorahdmi", f.parent_path()); }
       fs::rename(f.parent_path() / "velorahdmi-100001-_dev_dremlo0.nv", f);
     },
     "made for the velorahdmi model"},
};

class DamagedFile : public Persistence, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsReportedAndTheBoardStartsErased) {
  program("generic");
  const fs::path file = dir / files().at(0);
  GetParam().damage(file);
  CapturedOutput errors(CapturedOutput::standard_error);
  {
    Emulator again("generic", dir);
    EXPECT_EQ(again.board(0).nv("flash", 4096)[10], 0xFF);
    EXPECT_TRUE(again.board(0).nv_values().empty());
    again.board(0).nv("flash", 4096)[10] = 0x77;
  }
  const std::string warning = errors.text();
  EXPECT_NE(warning.find(file.string() + ": " + GetParam().problem), std::string::npos) << warning;
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  // The file made afresh holds what that run wrote, and the next run takes it without a word.
  CapturedOutput later(CapturedOutput::standard_error);
  Emulator third("generic", dir);
  EXPECT_EQ(third.board(0).nv("flash", 4096)[10], 0x77);
  EXPECT_EQ(later.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(damages), quelt::test::CaseName());

TEST_F(Persistence, TheRegistersAPartKeepsAcrossPowerSurviveTheRun) {
  {
    Emulator first("tarsel", dir);
    auto& model = *first.board(0).model_as<TarselModel>();
    S25fl& chip = model.flash().chip(3);
    chip.instruction(S25fl::kBankWrite, 0, S25fl::kExtendedAddress);  // volatile
    chip.instruction(S25fl::kWriteEnable, 0, 0);
    chip.instruction(S25fl::kWriteRegisters, 0, S25fl::kQuad | 0x04);
    MachXO2& cpld = *model.machxo2(TarselModel::Part::cpld);
    auto frame = [&](std::initializer_list<std::uint8_t> bytes) {
      cpld.write(MachXO2::kFrameControl, MachXO2::kFrameOpen);
      for (std::uint8_t b : bytes) cpld.write(MachXO2::kTransmit, b);
      cpld.write(MachXO2::kFrameControl, 0);
      first.clock().advance(10'000'000);
    };
    frame({0x74, 0x08, 0, 0});
    frame({0xE4, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    frame({0x5E, 0, 0, 0});
  }
  Emulator second("tarsel", dir);
  auto& model = *second.board(0).model_as<TarselModel>();
  EXPECT_EQ(model.flash().chip(3).config(), S25fl::kQuad | 0x04u);
  EXPECT_FALSE(model.flash().chip(3).four_byte_addresses());
  EXPECT_EQ(model.flash().chip(2).config(), 0u);
  MachXO2& cpld = *model.machxo2(TarselModel::Part::cpld);
  EXPECT_TRUE(cpld.done());
  EXPECT_FALSE(cpld.configuration_mode());
  const std::vector<std::uint8_t> row(cpld.feature_row().begin(), cpld.feature_row().end());
  EXPECT_EQ(row, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(model.machxo2(TarselModel::Part::ral)->done());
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
