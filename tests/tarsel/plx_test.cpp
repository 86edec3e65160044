// plx_program against the emulated PLX bridge and its EEPROM.
#include "common/case_name.h"
#include "queltoem/clock.h"
#include "tarsel_fixture.h"

namespace tarsel_test {
namespace {

using quelt::emu::PlxBridge;

constexpr std::uint32_t kWrite = HL_DEBUG_BRIDGE_WRITE;
constexpr std::uint32_t kRead = HL_DEBUG_BRIDGE_READ;

class PlxProgram : public TarselBoard {
 protected:
  void SetUp() override { open(); }
  PlxBridge& bridge() { return model().bridge(); }
  int program(const Bytes& image, std::string* out = nullptr) {
    int result = 0;
    std::string o = printed([&] {
      result = plx_program(pbs, 0x00010203, "bridge eeprom", image.data(),
                           static_cast<unsigned>(image.size()));
    });
    if (out != nullptr) *out = o;
    return result;
  }
  std::vector<Access> bridge_accesses() const {
    std::vector<Access> all = accesses({kWrite, kRead});
    for (Access& a : all) a.value = a.debug == kWrite ? a.value : 0;  // reads pass 0 along
    return all;
  }
  // The same, with each run of status reads as one wait: how many reads a command takes
  // depends on how long the EEPROM needs.
  std::vector<Access> bridge_sequence() const {
    std::vector<Access> all = bridge_accesses();
    const Access status{kRead, 0x260, 0};
    auto both_status = [&](const Access& a, const Access& b) { return a == status && b == status; };
    all.erase(std::unique(all.begin(), all.end(), both_status), all.end());
    return all;
  }
};

TEST_F(PlxProgram, EightBytesMakeTheExactCommandSequence) {
  Bytes image{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  std::string out;
  ASSERT_EQ(program(image, &out), HL_OK);
  const Access wait{kRead, 0x260, 0};
  std::vector<Access> expected{{kWrite, 0x264, 0x44332211},
                               {kWrite, 0x260, 0xC000},
                               {kWrite, 0x260, 0x4000},
                               wait,
                               {kWrite, 0x264, 0x88776655},
                               {kWrite, 0x260, 0xC000},
                               {kWrite, 0x260, 0x4001},
                               wait,
                               {kWrite, 0x260, 0x6000},
                               wait,
                               {kRead, 0x264, 0},
                               {kWrite, 0x260, 0x6001},
                               wait,
                               {kRead, 0x264, 0}};
  EXPECT_EQ(bridge_sequence(), expected);
  EXPECT_EQ(bridge().eeprom_word(1), 0x88776655u);
  EXPECT_EQ(out.rfind("  plx     1.2.3.0\t8\t'bridge eeprom'\n\n", 0), 0u) << out;
}

TEST_F(PlxProgram, ShortLastWordIsFilledWithErasedBytes) {
  bridge().write(PlxBridge::kEepromData, 0);
  bridge().write(PlxBridge::kEepromControl, 0xC000);
  bridge().write(PlxBridge::kEepromControl, 0x4000 | 1);  // word 1 not erased before
  board().clock().advance(bridge().setup().write_ns);
  ASSERT_EQ(program({1, 2, 3, 4, 5, 6}), HL_OK);
  EXPECT_EQ(bridge().eeprom_word(1), 0xFFFF0605u);
}

TEST_F(PlxProgram, CommandThatStaysInProgressTimesOutAfterItsLimit) {
  bridge().setup().write_ns = PlxBridge::kForever;
  std::string out;
  std::uint64_t start = ov_clock_now_ns();
  EXPECT_EQ(program(Bytes(8, 0), &out), HL_ERROR_TIMEOUT);
  const std::uint64_t took = ov_clock_now_ns() - start;
  EXPECT_GE(took, 50'000'000u);
  EXPECT_LT(took, 60'000'000u);
  EXPECT_NE(out.find("plx_program() plx_eepromw() failed: '" + text(HL_ERROR_TIMEOUT) + "'\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(reports(), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 8}}));
  // Only the first word went out; its wait ended on a status read.
  std::vector<Access> all = bridge_accesses();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), (Access{kRead, 0x260, 0}));
  EXPECT_EQ(std::count(all.begin(), all.end(), Access{kWrite, 0x260, 0xC000}), 1);
}

TEST_F(PlxProgram, DifferenceInTheLastWordFailsVerifyAfterTheOthersReported) {
  bridge().setup().protected_from = 3;
  Bytes image(16, 0x5A);
  std::string out;
  EXPECT_EQ(program(image, &out), HL_ERROR_FLASH_VERIFY);
  std::vector<std::pair<std::size_t, std::size_t>> expected{
      {0, 16}, {4, 16}, {8, 16}, {12, 16}, {16, 16}, {16, 16},  // Program and its close
      {0, 16}, {4, 16}, {8, 16}};                               // Verify until word 3
  EXPECT_EQ(reports(), expected);
  EXPECT_EQ(out.find("failed"), std::string::npos);
}

struct Refused {
  const char* name;
  std::size_t size;
  int result;
};

class PlxNothingWritten : public PlxProgram, public ::testing::WithParamInterface<Refused> {};

TEST_P(PlxNothingWritten, LeavesTheBridgeAlone) {
  EXPECT_EQ(program(Bytes(GetParam().size, 0)), GetParam().result);
  EXPECT_TRUE(bridge_accesses().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlxNothingWritten,
                         ::testing::Values(Refused{"Empty", 0, HL_OK},
                                           Refused{"OneByteOverTheEeprom", 32769,
                                                   HL_ERROR_BUFFER_TOLARGE}),
                         quelt::test::CaseName());

TEST_F(PlxProgram, WholeEepromIsTaken) {
  Bytes image(PlxBridge::kEepromBytes, 0);
  image.back() = 0x80;
  ASSERT_EQ(program(image), HL_OK);
  EXPECT_EQ(bridge().eeprom_word(PlxBridge::kEepromWords - 1), 0x80000000u);
}

}  // namespace
}  // namespace tarsel_test
