#include <gtest/gtest.h>

#include "common/case_name.h"
#include "emulator/config_keys.h"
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
  EXPECT_EQ(boards_text.boards[2].text("node"),
            "/dev/dremlo2");  // its position, not the next free number
}

struct Malformed {
  const char* boards_text;
  const char* error;
};

constexpr Malformed malformed[] = {
    {"velora", "board 1: unknown model \"velora\"; the models are generic, velorahdmi, tarsel"},
    {":serial=1", "board 1: no model"},
    {"generic;generic:serial", "board 2: missing '=' in \"serial\""},
    {"generic:=5", "board 1: empty key in \"=5\""},
    {"generic:serial=1,serial=2", "board 1: key \"serial\" given twice"},
    {"generic;generic:node=/dev/dremlo0", "board 2: node \"/dev/dremlo0\" is already board 1's"},
    {"generic:node=/dev/dremlo1;generic", "board 2: node \"/dev/dremlo1\" is already board 1's"},
    {"generic:failcode=74", "board 1: failcode and failwith go together"},
    // Values outside their kind or range.
    {"generic:serial=12x", "board 1: serial \"12x\" is not a number"},
    {"generic:serial=4294967296", "board 1: serial \"4294967296\" is not a number"},
    {"generic:sleep=", "board 1: sleep \"\" is not a number"},
    {"generic:driverversion=6.x", "board 1: driverversion \"6.x\" is not a dotted version"},
    {"generic:epld=1.2.3.4.5", "board 1: epld \"1.2.3.4.5\" is not a dotted version"},
    {"generic:epld=256.0", "board 1: epld \"256.0\" is not a dotted version"},
    {"generic:node=dremlo0",
     "board 1: node \"dremlo0\" is not a device path of at most 63 characters"},
    {"generic:drivermagic=11203",
     "board 1: drivermagic \"11203\" is not a number other than 11203"},
    {"tarsel:ralpresent=2", "board 1: ralpresent \"2\" is not 0 or 1"},
    {"generic:streambuffers=9", "board 1: streambuffers \"9\" is not a number from 0 to 8"},
    {"generic;generic:xsize=8193", "board 2: xsize \"8193\" is not a number from 1 to 8192"},
    {"tarsel:bridge=0x1BA", "board 1: bridge \"0x1BA\" is not a number from 0 to 255"},
    {"generic:tickbase=-1", "board 1: tickbase \"-1\" is not a 64-bit number"},
    // Typos of a value: they would quietly switch a behaviour off.
    {"velorahdmi:verify=stal", "board 1: verify \"stal\" is not stale or off"},
    {"velorahdmi:verify=fresh", "board 1: verify \"fresh\" is not stale or off"},
    // Keys of another model, and keys of none.
    {"tarsel:verify=stale", "board 1: key \"verify\" is velorahdmi's, not tarsel's"},
    {"velorahdmi:bridge=0xCA", "board 1: key \"bridge\" is tarsel's, not velorahdmi's"},
    {"generic:video.nosuchfield=1", "board 1: unknown key \"video.nosuchfield\"; generic takes "},
    {"velorahdmi;velorahdmi:bogus=1", "board 2: unknown key \"bogus\"; velorahdmi takes "},
    {"generic:query.temp=5", "board 1: unknown key \"query.temp\"; generic takes "},
    {"generic:query.87=warm", "board 1: query.87 \"warm\" is not a number"},
    {"generic:optionstore=no", "board 1: optionstore \"no\" is not 0 or 1"},
};

// The message, and for an unknown key the start of it: the list of keys follows.
bool matches(const std::string& error, const char* expected) {
  const std::string want = expected;
  return want.ends_with("takes ") ? error.starts_with(want) : error == want;
}

class MalformedSpec : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedSpec, IsRefusedWithOneLineAndNoBoard) {
  EmulateConfig boards_text = parse_emulate_config(GetParam().boards_text);
  EXPECT_TRUE(matches(boards_text.error, GetParam().error)) << boards_text.error;
  EXPECT_EQ(boards_text.error.find('\n'), std::string::npos);
  EXPECT_TRUE(boards_text.boards.empty());
  Emulator emulator(GetParam().boards_text);
  EXPECT_EQ(emulator.error(), boards_text.error);
  EXPECT_EQ(emulator.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSpec, ::testing::ValuesIn(malformed),
                         [](const auto& p) { return quelt::test::test_name(p.param.boards_text); });

TEST(EmulateConfig, AnUnknownKeyIsToldTheKeysOfItsModel) {
  const std::string error = parse_emulate_config("velorahdmi:bogus=1").error;
  EXPECT_NE(error.find(", verify"), std::string::npos) << error;
  EXPECT_NE(error.find(", video.<field>,"), std::string::npos) << error;
  EXPECT_EQ(error.find("bridge"), std::string::npos) << error;  // tarsel's
}

TEST(EmulateConfig, ChoicesTakeTheDefaultThatTheTableShows) {
  for (const KeyDecl& key : declared_keys()) {
    if (key.kind != KeyKind::choice) continue;
    const std::string models = model_names(key.models);
    const std::string model = models.substr(0, models.find(','));
    EXPECT_EQ(check_key(model, key.name, key.fallback), "") << key.name;
  }
}

TEST(EmulateConfig, FamiliesTakeTheFieldsOfTheirRecords) {
  EmulateConfig boards_text = parse_emulate_config(
      "generic:video.fps=30,memory.memorysize_high=1,version.devmode=4,firmware.b5=2");
  EXPECT_EQ(boards_text.error, "");
  EXPECT_NE(parse_emulate_config("generic:firmware.b6=1").error, "");
}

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
  EXPECT_EQ(plain.serial, 100002u);  // its position in the list
  EXPECT_EQ(plain.driverversion, 0x00060000u);
  EXPECT_NE(plain.drivermagic, static_cast<std::uint32_t>(ORVEL_MAGIC));
}

TEST(BoardIdentity, BoardsWithoutASerialDifferByTheirPosition) {
  Emulator emulator("velorahdmi;tarsel;generic:serial=7;generic");
  ASSERT_EQ(emulator.error(), "");
  const std::uint32_t serials[] = {100001, 100002, 7, 100004};
  for (std::size_t n = 0; n < std::size(serials); ++n)
    EXPECT_EQ(emulator.board(n).serial, serials[n]) << n;
  emulator.add({"generic", {}});
  EXPECT_EQ(emulator.board(4).serial, 100005u);
}

TEST(BoardsInCode, AreRefusedForUnknownModelsAndTakenNodes) {
  Emulator emulator;
  EXPECT_EQ(emulator.add({"generic", {}}).node, "/dev/dremlo0");
  EXPECT_THROW(emulator.add({"nosuchboard", {}}), std::invalid_argument);
  EXPECT_THROW(emulator.add({"generic", {{"bridge", "0xCA"}}}), std::invalid_argument);
  EXPECT_THROW(emulator.add({"generic", {{"node", "/dev/dremlo0"}}}), std::invalid_argument);
  EXPECT_EQ(emulator.size(), 1u);
}

}  // namespace
}  // namespace quelt::emu
