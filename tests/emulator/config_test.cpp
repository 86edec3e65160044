#include <gtest/gtest.h>

#include "emulator/emulate_config.h"
#include "emulator/emulator.h"

namespace quelt::emu {
namespace {

TEST(EmulateConfig, BoardsGetTheirKeysAndNodesInListOrder) {
  EmulateConfig boards_text = parse_emulate_config(
      "generic:serial=4711 ; ;generic:serial=0x12,node=/dev/tsln0;generic:devtype=26;");
  ASSERT_EQ(boards_text.error, "");
  ASSERT_EQ(boards_text.boards.size(), 3u);
  EXPECT_EQ(boards_text.boards[0].number("serial"), 4711u);
  EXPECT_EQ(boards_text.boards[0].text("node"), "/dev/dremlo0");
  EXPECT_EQ(boards_text.boards[1].number("serial"), 0x12u);
  EXPECT_EQ(boards_text.boards[1].text("node"), "/dev/tsln0");
  EXPECT_EQ(boards_text.boards[2].text("node"), "/dev/dremlo2");  // its position, not the next free number
}

struct Malformed {
  const char* boards_text;
  const char* error;
};

constexpr Malformed malformed[] = {
    {"velora", "board 1: unknown model \"velora\""},
    {":serial=1", "board 1: no model"},
    {"generic;generic:serial", "board 2: missing '=' in \"serial\""},
    {"generic:=5", "board 1: empty key in \"=5\""},
    {"generic:serial=12x", "board 1: serial \"12x\" is not a number"},
    {"generic:serial=4294967296", "board 1: serial \"4294967296\" is not a number"},
    {"generic:sleep=", "board 1: sleep \"\" is not a number"},
    {"generic:driverversion=6.x", "board 1: driverversion \"6.x\" is not a dotted version"},
    {"generic:epld=1.2.3.4.5", "board 1: epld \"1.2.3.4.5\" is not a dotted version"},
    {"generic:epld=256.0", "board 1: epld \"256.0\" is not a dotted version"},
    {"generic:serial=1,serial=2", "board 1: key \"serial\" given twice"},
    {"generic;generic:node=/dev/dremlo0", "board 2: node \"/dev/dremlo0\" is already board 1's"},
    {"generic:node=/dev/dremlo1;generic", "board 2: node \"/dev/dremlo1\" is already board 1's"},
    {"generic:node=dremlo0", "board 1: node \"dremlo0\" is not a device path"},
    {"generic:failcode=74", "board 1: failcode and failwith go together"},
    {"generic:drivermagic=11203", "board 1: drivermagic \"11203\" must differ from the record magic"},
    {"generic:ralpresent=2", "board 1: ralpresent \"2\" is not 0 or 1"},
    {"generic:streambuffers=9", "board 1: streambuffers \"9\" is not a number from 0 to 8"},
    {"generic:query.temp=5", "board 1: query.temp \"5\" names no query code"},
    {"generic:query.87=warm", "board 1: query.87 \"warm\" is not a number"},
    {"generic:optionstore=no", "board 1: optionstore \"no\" is not 0 or 1"},
};

class MalformedSpec : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedSpec, IsRefusedWithOneLineAndNoBoard) {
  EmulateConfig boards_text = parse_emulate_config(GetParam().boards_text);
  EXPECT_EQ(boards_text.error, GetParam().error);
  EXPECT_TRUE(boards_text.boards.empty());
  Emulator emulator(GetParam().boards_text);
  EXPECT_EQ(emulator.error(), GetParam().error);
  EXPECT_EQ(emulator.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSpec, ::testing::ValuesIn(malformed));

TEST(BoardIdentity, ComesFromKeysElseFromTheModel) {
  Emulator emulator(
      "generic:serial=4711,devtype=26,driverversion=6.1.2.3,epld=0x00010203,query.87=0x2D;generic");
  ASSERT_EQ(emulator.error(), "");
  const Board& keyed = emulator.board(0);
  EXPECT_EQ(keyed.serial, 4711u);
  EXPECT_EQ(keyed.devtype, 26u);
  EXPECT_EQ(keyed.driverversion, 0x03060102u);  // fix in the top byte
  EXPECT_EQ(keyed.epld, 0x00010203u);
  EXPECT_EQ(keyed.queries.at(87), 45u);
  const Board& plain = emulator.board(1);
  EXPECT_EQ(plain.driverversion, 0x00060000u);
  EXPECT_NE(plain.drivermagic, static_cast<std::uint32_t>(ORVEL_MAGIC));
}

TEST(BoardsInCode, AreRefusedForUnknownModelsAndTakenNodes) {
  Emulator emulator;
  EXPECT_EQ(emulator.add({"generic", {}}).node, "/dev/dremlo0");
  EXPECT_THROW(emulator.add({"nosuchboard", {}}), std::invalid_argument);
  EXPECT_THROW(emulator.add({"generic", {{"node", "/dev/dremlo0"}}}), std::invalid_argument);
  EXPECT_EQ(emulator.size(), 1u);
}

}  // namespace
}  // namespace quelt::emu
