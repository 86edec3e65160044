#include <gtest/gtest.h>

#include <string>

#include "support/written_text.h"

namespace quelt::support::test {
namespace {

struct Parse {
  const char* text;
  int code;
};

template <std::size_t N, typename Parser>
void expect_parses(const Parse (&cases)[N], Parser parse) {
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(parse(text.data()), c.code) << "'" << c.text << "'";
  }
  EXPECT_EQ(parse(nullptr), cases[N - 1].code) << "null text";  // the last case is a failure
}

TEST(AudioNames, Parsers) {
  const Parse inputs[] = {{"AIV", 0},  {"AES", 1},   {"AES/EBU", 1},
                          {"aes", -1}, {"AES/", -1}, {"", -1}};
  expect_parses(inputs, hl_support_string2audioinput);

  const Parse channels[] = {
      {"No Audio", 0},
      {"NOAUDIO", 0},
      {"8 Stereo Channels", 0x600000},
      {"1CH", 0x400000},
      {"AUDIO2CH", 0x800000},
      {"4CH", 0xC00000},
      {"AUDIO6CH", 0x200000},
      {"8CH", 0x600000},
      {"noaudio", -1},
      {"8ch", -1},
      {"16CH", -1},
      {"", -1},
  };
  expect_parses(channels, hl_support_string2audiochannels);

  const Parse frequencies[] = {{"48000", 48000}, {"48000 Hz", 48000}, {"96000 Hz", 96000},
                               {"48000Hz", 0},   {"44100", 0},        {"", 0}};
  expect_parses(frequencies, hl_support_string2audiofreq);

  const Parse speeds[] = {{"1gb5", 1}, {"3GBA", 2}, {"3gbb", 3}, {"SDTV", 4},
                          {"Sdtv", 0}, {"3G", 0},   {"", 0}};
  expect_parses(speeds, hl_support_string2iospeed);
}

TEST(AudioNames, Texts) {
  struct Case {
    char* (*text)(int);
    int code;
    const char* expected;
  } const cases[] = {
      {hl_support_audioinput2string, 0, "AIV"},
      {hl_support_audioinput2string, 1, "AES/EBU"},
      {hl_support_audioinput2string, 2, "unknown"},
      {hl_support_audiochannels2string, 0, "NOAUDIO"},
      {hl_support_audiochannels2string, 0x600000, "8CH"},
      {hl_support_audiochannels2string, 0x400000, "unknown"},
      {hl_support_audiochannels2string, 0x600001, "unknown"},
      {hl_support_audiofreq2string, 48000, "48000 Hz"},
      {hl_support_audiofreq2string, 96000, "96000 Hz"},
      {hl_support_audiofreq2string, 44100, "unknown"},
      {hl_support_iospeed2string, 3, "3GBB"},
      {hl_support_iospeed2string, 0, "unknown"},
      {hl_support_iospeed2string, 5, "unknown"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.text(c.code), c.expected) << c.code;
}

// The texts that have a parser word read back as their code.
TEST(AudioNames, TextsParseBack) {
  for (int input : {0, 1})
    EXPECT_EQ(hl_support_string2audioinput(hl_support_audioinput2string(input)), input);
  for (int channels : {0, 0x600000})
    EXPECT_EQ(hl_support_string2audiochannels(hl_support_audiochannels2string(channels)), channels);
  for (int frequency : {48000, 96000})
    EXPECT_EQ(hl_support_string2audiofreq(hl_support_audiofreq2string(frequency)), frequency);
  for (int speed = 1; speed <= 4; ++speed)
    EXPECT_EQ(hl_support_string2iospeed(hl_support_iospeed2string(speed)), speed);
}

}  // namespace
}  // namespace quelt::support::test
