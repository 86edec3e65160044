#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quelt_clib.h"

namespace {

struct WordToText {
  unsigned word;
  const char* text;
};

constexpr WordToText word_cases[] = {
    {0x01020304, "01:02:03:04"},
    {0x81020304, "01:02:03:04*"},  // field flag of the hours
    {0x01028304, "01:02:03:04*"},  // field flag of the seconds
    {0x10203040, "10:20:30.00"},   // drop-frame flag, frame digits 0
    {0x23595969, "23:59:59.29"},
    {0xC0FF80FF, "00:7f:00.3f*"},  // flags are not digits; stray bits print as hex nibbles
};

TEST(TimecodeText, WordsPrintAsDigitsFlagsAndSeparator) {
  for (const auto& c : word_cases) {
    char text[32];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(hl_tc2asc(nullptr, static_cast<int>(c.word), text, sizeof text), 0);
    EXPECT_STREQ(text, c.text) << std::hex << c.word;
  }
}

TEST(TimecodeText, IsCutToTheCallersRoom) {
  char text[8];
  std::memset(text, 'x', sizeof text);
  hl_tc2asc(nullptr, 0x01020304, text, 6);
  EXPECT_STREQ(text, "01:02");
  EXPECT_EQ(text[6], 'x');

  std::memset(text, 'x', sizeof text);
  hl_tc2asc(nullptr, 0x01020304, text, 1);
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(text[1], 'x');

  hl_tc2asc(nullptr, 0x01020304, text, 0);  // no room: nothing written
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(hl_tc2asc(nullptr, 0x01020304, nullptr, 12), 0);
}

struct TextToWord {
  const char* text;
  unsigned word;
};

constexpr TextToWord text_cases[] = {
    {"1:2:3:4", 0x01020304},
    {"10:00:00:00", 0x10000000},
    {"10;00;00;00", 0x10000000},
    {"10.00+00.00", 0x10000000},  // separator kinds are not recorded
    {"123:4", 0x12040000},        // a group keeps its first two digits
    {"1:2:3:4:5", 0x01020304},    // reading stops after the fourth group
    {"a1b:2c", 0x01020000},       // other characters are ignored
    {"01000000", 0x01000000},     // no separator: eight digits as they are
    {"123", 0x00000123},
    {"0100000099", 0x01000000},   // only the first eight characters count
    {"12ab34", 0x00000012},       // the number stops at the first non-digit
    {"-1020", 0x00001020},        // the absolute value
    {"99:99:99:99", 0x99999999},  // no range is tested
    {"", 0},
};

TEST(TimecodeText, TextsReadBackAsWords) {
  for (const auto& c : text_cases) {
    std::string text = c.text;
    int word = -1;
    EXPECT_EQ(hl_asc2tc(nullptr, text.data(), &word), 0);
    EXPECT_EQ(static_cast<unsigned>(word), c.word) << '"' << c.text << '"';
  }
  char text[] = "1:2";
  EXPECT_EQ(hl_asc2tc(nullptr, text, nullptr), 0);
}

}  // namespace
