#include <gtest/gtest.h>

#include "support/written_text.h"

namespace quelt::support::test {
namespace {

struct CodeText {
  int code;
  const char* text;
};

TEST(EnumerationNames, DeviceTypes) {
  const CodeText cases[] = {
      {26, "Velora HDMI"},  {0, "Unknown"},   {30, "Unknown card"}, {32, "Unknown card"},
      {-1, "Unknown card"}, {31, "Brevi3"},   {1, "Harlo-1"},       {4, "FeltoVideo-RGB"},
      {25, "Velora LT"},    {29, "DremloLT"}, {23, "BreviX"},       {0x7FFFFFFF, "Unknown card"},
  };
  for (const auto& c : cases) EXPECT_STREQ(hl_support_devtype2string(c.code), c.text) << c.code;
}

TEST(EnumerationNames, SmallEnumerations) {
  const CodeText devmodes[] = {{10, "Unknown"}, {-1, "Unknown"}, {0, "Unknown"},
                               {1, "Black"},    {5, "VtrLoad"},  {9, "Colorbar"}};
  for (const auto& c : devmodes) EXPECT_STREQ(hl_support_devmode2string(c.code), c.text) << c.code;

  const CodeText channels[] = {
      {0, "disconnected"},          {int(0x80000000), "out"}, {int(0x80000001), "in"},
      {int(0x80000100), "out2"},    {int(0x80000101), "in2"}, {1, "unknown"},
      {int(0x80000002), "unknown"}, {0x101, "unknown"},
  };
  for (const auto& c : channels) EXPECT_STREQ(hl_support_channel2string(c.code), c.text) << c.code;

  const CodeText memorymodes[] = {
      {0, "all"}, {1, "share_render"}, {2, "none"}, {3, "unknown"}, {-1, "unknown"}};
  for (const auto& c : memorymodes)
    EXPECT_STREQ(hl_support_memorymode2string(c.code), c.text) << c.code;

  const CodeText sync_labels[] = {
      {0, "Freerun"},  {1, "Video In"},     {2, "Ref In"},       {3, "Ref In"},
      {7, "Ref In"},   {8, "Ref In"},       {0x10002, "Ref In"}, {0x100000, "Freerun"},
      {4, "unknown"},  {5, "unknown"},      {6, "unknown"},      {9, "unknown"},
      {10, "unknown"}, {0xFFFF, "unknown"},
  };
  for (const auto& c : sync_labels)
    EXPECT_STREQ(hl_support_syncmode2guistring(c.code), c.text) << c.code;
}

TEST(EnumerationNames, PresetLettersInFixedOrder) {
  const CodeText cases[] = {
      {0xFFF, "VT123456789abcdefgK"},
      {0x20, ""},
      {0, ""},
      {0x18, "TK"},
      {0x19, "VTK"},
      {0x802, "12fg"},
      {0x7FFFF000, ""},
      {-1, "VT123456789abcdefgK"},
  };
  for (const auto& c : cases) EXPECT_EQ(preset_text(c.code), c.text) << c.code;
}

TEST(EnumerationNames, PresetParse) {
  struct Case {
    const char* text;
    int preset;
  } const cases[] = {
      {"Vt12", 0x13}, {"S", 0x20},         {"s", 0x20},   {"D", 0},
      {"", 0},        {"VX", -1},          {"A", -1},     {"E", -1},
      {"d", 0x400},   {"1212", 0x2},       {"K12V", 0xB}, {"V12K", 0xB},
      {"vtk", 0x19},  {"9abcdefg", 0xF00}, {"12X34", -1}, {"V ", -1},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(hl_support_string2preset(text.data()), c.preset) << '"' << c.text << '"';
  }
  EXPECT_EQ(hl_support_string2preset(nullptr), -1);
}

// Every preset reads back from its letters, except bit 0x20, which writes none.
TEST(EnumerationNames, PresetLettersRoundTrip) {
  for (int preset = 0; preset <= 0xFFF; ++preset) {
    std::string letters = preset_text(preset);
    EXPECT_EQ(hl_support_string2preset(letters.data()), preset & ~0x20) << preset;
  }
}

TEST(EnumerationNames, VtrStatusWords) {
  const CodeText cases[] = {
      {0x10100, "Play Local "},
      {0, ""},
      {0x1010000, "Offline Local "},
      {0x28, "Var Shuttle "},  // printing order, not bit order
      {0x4007, ""},            // bits without a word
      {-1,
       "Offline Standby Stop Eject Rewind Forward Record Play Jog Var Shuttle CassetteOut "
       "RefVideoMissing TapeTrouble HardError Local "},
  };
  for (const auto& c : cases) EXPECT_EQ(vtrinfo_text(c.code), c.text) << c.code;
}

TEST(EnumerationNames, AnalogSettingFields) {
  const CodeText cases[] = {
      {0x5421, "colorbar forcentsc blacklevel0 CVBS "},
      {0x0F0F, "YC "},
      {0, "auto blacklevel7.5 YC "},
      {0x6000, "auto blacklevel7.5 "},
      {0x1110, "input forcepal blacklevel7.5 YUV "},
      {0x3420, "colorbar forcentsc blacklevel7.5 YUVS "},
      {0x4302, "black RGBS "},
  };
  for (const auto& c : cases) EXPECT_EQ(analog_text(c.code), c.text) << std::hex << c.code;
}

}  // namespace
}  // namespace quelt::support::test
