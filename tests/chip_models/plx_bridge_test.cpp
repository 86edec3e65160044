#include "emulator/chips/plx_bridge.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelt::emu {
namespace {

class PlxBridgeTest : public ::testing::Test {
 protected:
  bool busy() { return bridge.read(PlxBridge::kEepromControl) & PlxBridge::kEepromBusy; }
  void write_word(std::uint32_t word, std::uint32_t value, bool enable = true) {
    bridge.write(PlxBridge::kEepromData, value);
    if (enable) bridge.write(PlxBridge::kEepromControl, 0xC000);
    bridge.write(PlxBridge::kEepromControl, 0x4000 | word);
    settle();
  }
  std::uint32_t read_word(std::uint32_t word) {
    bridge.write(PlxBridge::kEepromControl, 0x6000 | word);
    settle();
    return bridge.read(PlxBridge::kEepromData);
  }

  // Longer than any command.
  void settle() { clock.advance(10'000'000); }

  EmulatedClock clock;
  std::vector<std::uint8_t> eeprom = std::vector<std::uint8_t>(PlxBridge::kEepromBytes, 0xFF);
  PlxBridge bridge{eeprom, clock};
};

TEST_F(PlxBridgeTest, RevisionIsTheLowByteOfRegisterEight) {
  EXPECT_EQ(bridge.read(PlxBridge::kRevision), 0x060400BAu);
  bridge.setup().revision = 0xCA;
  EXPECT_EQ(bridge.read(PlxBridge::kRevision) & 0xFF, 0xCAu);
}

TEST_F(PlxBridgeTest, WritesAWordOnlyAfterWriteEnable) {
  write_word(1, 0x11223344);
  EXPECT_EQ(eeprom[4], 0x44);  // least significant byte first
  EXPECT_EQ(eeprom[7], 0x11);
  EXPECT_FALSE(bridge.write_enabled());
  write_word(2, 0x55667788, false);
  EXPECT_EQ(bridge.eeprom_word(2), 0xFFFFFFFFu);
  EXPECT_EQ(read_word(1), 0x11223344u);
  write_word(8191, 0xA5A5A5A5);
  EXPECT_EQ(read_word(8191), 0xA5A5A5A5u);
  EXPECT_EQ(bridge.eeprom_writes(), 2u);
}

TEST_F(PlxBridgeTest, AWriteIsInProgressForTheEepromWriteCycleAndBlocksOtherCommands) {
  bridge.write(PlxBridge::kEepromData, 0x12345678);
  bridge.write(PlxBridge::kEepromControl, 0xC000);
  bridge.write(PlxBridge::kEepromControl, 0x4000);
  bridge.write(PlxBridge::kEepromControl, 0x6000 | 5);  // refused while busy
  clock.advance(bridge.setup().write_ns - 1);
  EXPECT_TRUE(busy());
  clock.advance(1);
  EXPECT_FALSE(busy());
  EXPECT_EQ(bridge.read(PlxBridge::kEepromData), 0x12345678u);  // buffer not refilled
  EXPECT_EQ(bridge.commands_while_busy(), 1u);
  bridge.setup().write_ns = PlxBridge::kForever;
  write_word(0, 0);
  EXPECT_TRUE(busy());
}

TEST_F(PlxBridgeTest, AWordWrittenWithoutWaitingForThePreviousIsLost) {
  bridge.write(PlxBridge::kEepromData, 0x11111111);
  bridge.write(PlxBridge::kEepromControl, 0xC000);
  bridge.write(PlxBridge::kEepromControl, 0x4000 | 0);
  bridge.write(PlxBridge::kEepromData, 0x22222222);
  bridge.write(PlxBridge::kEepromControl, 0xC000);      // dropped: the first write runs
  bridge.write(PlxBridge::kEepromControl, 0x4000 | 1);  // dropped
  settle();
  EXPECT_EQ(bridge.eeprom_word(0), 0x11111111u);
  EXPECT_EQ(bridge.eeprom_word(1), 0xFFFFFFFFu);
  EXPECT_EQ(bridge.commands_while_busy(), 2u);
}

TEST_F(PlxBridgeTest, TheDataBufferHoldsAReadWordOnlyOnceTheReadHasEnded) {
  write_word(3, 0x13572468);
  bridge.write(PlxBridge::kEepromData, 0xDEADBEEF);
  bridge.write(PlxBridge::kEepromControl, 0x6000 | 3);
  EXPECT_EQ(bridge.read(PlxBridge::kEepromData), 0xDEADBEEFu);  // read without waiting
  clock.advance(bridge.setup().read_ns);
  EXPECT_FALSE(busy());
  EXPECT_EQ(bridge.read(PlxBridge::kEepromData), 0x13572468u);
}

}  // namespace
}  // namespace quelt::emu
