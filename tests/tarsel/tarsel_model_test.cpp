// The emulated Tarsel board: its keys, its parts on their windows, its memories across runs.
#include <gtest/gtest.h>

#include "common/scratch_dir.h"
#include "emulator/emulator.h"
#include "emulator/models/tarsel.h"

namespace quelt::emu {
namespace {

using Part = TarselModel::Part;

constexpr std::uint32_t kCpld = 0x150000;
constexpr std::uint32_t kRal = 0x8F000;

std::uint32_t idcode(Board& board, std::uint32_t window) {
  board.write_register(window + MachXO2::kFrameControl, MachXO2::kFrameOpen);
  for (std::uint32_t byte : {0xE0, 0, 0, 0})
    board.write_register(window + MachXO2::kTransmit, byte);
  std::uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word = word << 8 | board.read_register(window + MachXO2::kReceive);
  board.write_register(window + MachXO2::kFrameControl, 0);
  return word;
}

TEST(TarselModel, KeysSetIdentityVersionsBridgeAndFittedParts) {
  Emulator emulator("tarsel:bridge=0xCA,cpld=1.2.3.4,sdi3g=0.0.9.0,ralpresent=0");
  ASSERT_EQ(emulator.error(), "");
  Board& board = emulator.board(0);
  auto& model = *board.model_as<TarselModel>();
  EXPECT_EQ(board.devtype, 28u);

  std::vector<std::string> names;
  for (const auto& m : board.modules) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"cpld", "pciversion", "pcie", "pgood", "hotplug",
                                             "jtag", "powerup", "ral", "sdi3g"}));
  EXPECT_EQ(board.modules[0].version, 0x04010203u);
  EXPECT_EQ(board.modules[8].version, 0x00000009u);
  EXPECT_EQ(board.modules[1].version, 0u);

  EXPECT_EQ(model.read_bridge(board, PlxBridge::kRevision) & 0xFF, 0xCAu);
  EXPECT_EQ(board.read_register(0x80000), 0u);
  EXPECT_EQ(board.read_register(0xC0000), TarselModel::kPresent);
  EXPECT_EQ(model.machxo2(Part::ral), nullptr);
  EXPECT_NE(model.machxo2(Part::sdi3g), nullptr);
  // The window of an absent part is plain register space; a fitted one answers.
  EXPECT_EQ(idcode(board, kRal), 0u);
  EXPECT_EQ(idcode(board, kCpld), 0x012BD043u);
}

class TarselPersistence : public ::testing::Test {
 protected:
  quelt::test::ScratchDir dir;
};

TEST_F(TarselPersistence, EveryKindOfMemorySurvivesTheRun) {
  {
    Emulator first("tarsel:serial=7", dir.path());
    auto& model = *first.board(0).model_as<TarselModel>();
    // The configuration flash is the board's memory of that name.
    first.board(0).nv("machxo2.cpld", model.machxo2(Part::cpld)->flash().size())[5] = 0x42;
    model.bridge().write(PlxBridge::kEepromData, 0xCAFE0001);
    model.bridge().write(PlxBridge::kEepromControl, 0xC000);
    model.bridge().write(PlxBridge::kEepromControl, 0x4000 | 3);
    S25fl& chip = model.flash().chip(6);
    chip.instruction(S25fl::kBankWrite, 0, S25fl::kExtendedAddress);
    chip.instruction(S25fl::kWriteEnable, 0, 0);
    chip.instruction(S25fl::kWriteRegisters, 0, S25fl::kQuad);
    first.clock().advance(chip.setup().register_ns);
    chip.instruction(S25fl::kWriteEnable, 0, 0);
    const std::uint8_t bytes[] = {0x12, 0x34};
    chip.program(S25fl::kSectorSize * 9 + 2, bytes);
  }
  Emulator second("tarsel:serial=7", dir.path());
  auto& model = *second.board(0).model_as<TarselModel>();
  EXPECT_EQ(model.machxo2(Part::cpld)->flash()[5], 0x42);
  EXPECT_EQ(model.bridge().eeprom_word(3), 0xCAFE0001u);
  S25fl& chip = model.flash().chip(6);
  chip.instruction(S25fl::kBankWrite, 0, S25fl::kExtendedAddress);
  chip.instruction(S25fl::kWriteEnable, 0, 0);
  chip.instruction(S25fl::kWriteRegisters, 0, S25fl::kQuad);
  second.clock().advance(chip.setup().register_ns);
  std::uint8_t back[4];
  chip.read(S25fl::kSectorSize * 9 + 1, back);
  EXPECT_EQ(back[0], 0xFF);
  EXPECT_EQ(back[1], 0x12);
  EXPECT_EQ(back[2], 0x34);
}

}  // namespace
}  // namespace quelt::emu
