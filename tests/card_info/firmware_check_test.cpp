#include "card_fixture.h"
#include "common/case_name.h"

namespace identity_test {
namespace {

// A board whose firmware check reports these versions and board words.
std::string firmware(const char* cardtype, const char* current, const char* recommended,
                     std::vector<std::string> words = {}) {
  std::string board = std::string("generic:cardtype=") + cardtype + ",firmware=" + current +
                      ",recommended=" + recommended;
  for (std::size_t i = 0; i < words.size(); ++i)
    board += ",firmware.b" + std::to_string(i) + "=" + words[i];
  return board;
}

struct TextCase {
  const char* name;
  std::string board;
  const char* current;
  const char* recommended;
  int result;
};

class FirmwareTexts : public Card, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FirmwareTexts, ByCardType) {
  const TextCase& c = GetParam();
  open(c.board);
  char current[128], recommended[128];
  EXPECT_EQ(hl_version_check_firmware(hl, current, sizeof current, recommended, sizeof recommended),
            c.result);
  EXPECT_STREQ(current, c.current);
  EXPECT_STREQ(recommended, c.recommended);
}

INSTANTIATE_TEST_SUITE_P(
    CardTypes, FirmwareTexts,
    ::testing::Values(
        TextCase{"4 equal", firmware("4", "3.2.1.0", "3.2.1.0"), "3.2.1", "3.2.1", 0},
        TextCase{"4 fix differs", firmware("4", "3.2.1.5", "3.2.1.0"), "3.2.1", "3.2.1", 30},
        TextCase{"5", firmware("5", "1.2.3.4", "1.2.3.4", {"10", "10", "20", "21"}),
                 "1.2.3.4-20-10", "1.2.3.4-21-10", 30},
        TextCase{"6 equal", firmware("6", "3.2.1.0", "3.2.1.0", {"5", "5"}), "3.2.1.0-5",
                 "3.2.1.0-5", 0},
        TextCase{"6 newer", firmware("6", "3.2.1.0", "3.2.1.0", {"5", "6"}), "3.2.1.0-5",
                 "3.2.1.0-6", 30},
        TextCase{"7 hidden bits differ", firmware("7", "1.0.0.0", "1.0.0.0", {"0x11234", "0x1234"}),
                 "1.0.0.0-18.52", "1.0.0.0-18.52", 30},
        TextCase{"8 without pair 1",
                 firmware("8", "2.0.0.0", "2.0.0.0", {"0x10203", "0x10203", "7", "0"}),
                 "2.0.0.0-1.2.3", "2.0.0.0-1.2.3", 0},
        TextCase{"8 pair 1 differs",
                 firmware("8", "2.0.0.0", "2.0.0.0", {"0x10203", "0x10203", "7", "8"}),
                 "2.0.0.0-1.2.3", "2.0.0.0-1.2.3", 30},
        TextCase{"8 with pair 2",
                 firmware("8", "2.0.0.0", "2.0.0.0",
                          {"0x10203", "0x10203", "0", "0", "0x40506", "0x40507"}),
                 "2.0.0.0-4.5.6-1.2.3", "2.0.0.0-4.5.7-1.2.3", 30},
        TextCase{"9", firmware("9", "1.1.1.1", "1.1.1.1", {"0x0A0B0C", "0x0A0B0C"}),
                 "1.1.1.1-10.11.12", "1.1.1.1-10.11.12", 0},
        TextCase{"10",
                 firmware("10", "1.0.0.0", "1.0.0.0",
                          {"0x4010203", "0x4010203", "0x8050607", "0x8050608"}),
                 "1.0.0.0-1.2.3.4-5.6.7.8", "1.0.0.0-1.2.3.4-5.6.8.8", 30},
        TextCase{"unknown family", firmware("2", "1.0.0.0", "1.0.0.1"), "---", "---", 30}),
    quelt::test::CaseName());

TEST_F(Card, FirmwareTextsAfterAFailedExchangeAreHyphens) {
  open(firmware("6", "3.2.1.0", "3.2.1.0", {"5", "5"}));
  fail_next(HL_CMD_FIRMWARE_CHECK, HL_ERROR_TIMEOUT);
  char current[16] = "x", recommended[16] = "x";
  EXPECT_EQ(hl_version_check_firmware(hl, current, 16, recommended, 16), HL_ERROR_TIMEOUT);
  EXPECT_STREQ(current, "---");
  EXPECT_STREQ(recommended, "---");
}

TEST_F(Card, FirmwareTextsAreCutToTheCallersSize) {
  open(firmware("6", "3.2.1.0", "3.2.1.0", {"5", "5"}));
  struct SizeCase {
    int size;
    const char* text;  // nullptr: nothing written
  };
  const SizeCase cases[] = {
      {5, "3.2."}, {1, ""}, {0, nullptr}, {-1, "3.2.1.0-5"}, {400, "3.2.1.0-5"}};
  for (const auto& c : cases) {
    char text[32];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(hl_version_check_firmware(hl, text, c.size, nullptr, 0), HL_OK);
    const std::size_t written = c.text ? std::strlen(c.text) + 1 : 0;
    if (c.text) {
      EXPECT_STREQ(text, c.text) << c.size;
    }
    EXPECT_EQ(text[written], 'x') << "written past the text for size " << c.size;
  }

  char untouched[8] = "keep";
  EXPECT_EQ(hl_version_check_firmware(&closed, untouched, 8, untouched, 8), HL_ERROR_HLMAGIC);
  EXPECT_EQ(hl_version_check_firmware(nullptr, untouched, 8, untouched, 8), HL_ERROR_HLNULL);
  EXPECT_STREQ(untouched, "keep");
}

struct VerifyCase {
  const char* name;
  std::string board;
  int result;
  const char* text;
};

class FirmwareVerify : public Card, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(FirmwareVerify, ChecksInOrder) {
  const VerifyCase& c = GetParam();
  open(c.board);
  char text[512];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(hl_version_verify(hl, 0, text, sizeof text), c.result);
  EXPECT_STREQ(text, c.text);
}

std::string with_driver(std::string board, const char* driver) {
  return board + ",driverversion=" + driver;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, FirmwareVerify,
    ::testing::Values(
        VerifyCase{"all pass", firmware("6", "3.2.1.0", "3.2.1.0", {"5", "5"}), 0, ""},
        VerifyCase{"driver", with_driver(firmware("6", "3.2.1.0", "3.2.1.0"), "6.1.2.3"), 147,
                   "Driver version = 6.1.2.3 != DLL version 6.0.0.0"},
        VerifyCase{"unknown major", firmware("6", "3.2.1.0", "4.2.1.0"), 30,
                   "Unknown Firmware version 3.2.1.0"},
        VerifyCase{"old majors are one family", firmware("6", "1.2.1.0", "2.2.1.0"), 0, ""},
        VerifyCase{"minor", firmware("6", "3.2.1.0", "3.3.1.1"), 30,
                   "Firmware version 3.2.1.0 != recommended version 3.3.1.1"},
        VerifyCase{"spartan", firmware("6", "3.2.1.0", "3.2.1.0", {"5", "6"}), 30,
                   "Firmware spartan version 5 != 6"},
        VerifyCase{"9 newer board word",
                   firmware("9", "1.1.1.1", "1.1.1.1", {"0x020000", "0x010203"}), 0, ""},
        VerifyCase{"9 older board word",
                   firmware("9", "1.1.1.1", "1.1.1.1", {"0x010202", "0x010203"}), 30,
                   "Firmware 1.1.1.1_1.2.2 recommended version 1.1.1.1_1.2.3"},
        VerifyCase{"5", firmware("5", "1.2.3.4", "1.2.3.4", {"10", "11", "20", "20"}), 1,
                   "Firmware 1.2.3.4-20-10 != 1.2.3.4-20-11"},
        VerifyCase{"no check for 7", firmware("7", "1.0.0.0", "1.0.0.0", {"1", "2"}), 0, ""}),
    quelt::test::CaseName());

TEST_F(Card, VerifyTextIsCutAndErrorsPassThrough) {
  open(firmware("6", "3.2.1.0", "4.2.1.0"));
  char text[16];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(hl_version_verify(hl, 0, text, 1), 30);
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(text[1], 'x');
  EXPECT_EQ(hl_version_verify(hl, 0, text, 11), 30);
  EXPECT_STREQ(text, "Unknown Fi");
  EXPECT_EQ(text[11], 'x');
  EXPECT_EQ(hl_version_verify(hl, 0, nullptr, 16), 30);

  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(hl_version_verify(hl, 0, text, 0), 30);
  EXPECT_EQ(hl_version_verify(hl, 0, text, -5), 30);
  EXPECT_EQ(text[0], 'x');

  fail_next(HL_CMD_FIRMWARE_CHECK, HL_ERROR_TIMEOUT);
  EXPECT_EQ(hl_version_verify(hl, 0, text, sizeof text), HL_ERROR_TIMEOUT);
  EXPECT_STREQ(text, "");
  fail_next(HL_CMD_QUERY, HL_ERROR_NOTSUPPORTED);
  EXPECT_EQ(hl_version_verify(hl, 0, text, sizeof text), HL_ERROR_NOTSUPPORTED);

  std::strcpy(text, "keep");
  EXPECT_EQ(hl_version_verify(&closed, 0, text, sizeof text), HL_ERROR_HLMAGIC);
  EXPECT_STREQ(text, "keep");
}

}  // namespace
}  // namespace identity_test
