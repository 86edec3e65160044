#include <gtest/gtest.h>

#include "quelt_clib.h"

namespace {

struct Case {
  int code;
  int value;
  const char* text;
};

TEST(ValueNames, OptionValues) {
  const Case cases[] = {
      {23, 0x10003, "YUV422A"},
      {23, 6, "?"},
      {23, 0x80, "?"},
      {23, 10, "YUV422/STEREO"},
      {23, 18, "YUV422A/12"},
      {31, 4, "sdi3"},
      {31, 0x100, "?"},
      {96, 2, "mirror"},
      {96, 3, "?"},
      {180, 0x12, "dvi16 stereo"},
      {180, 0x80, "dvi8"},
      {180, 3, "?"},
      {180, 0x13, "?"},
      {180, 0x11, "dvi12 stereo"},
      {202, 0x104, "default"},
      {202, 3, "dp"},
      {202, 6, "?"},
      {205, 0, "?"},
      {205, 1, "1.5GBit"},
      {205, 3, "3GBit/B"},
      {209, 2, "full"},
      {209, 0x102, "?"},
      {220, 0x1010000, "3dsource"},
      {220, 0x10004, "?"},
      {220, 0x20001, "3dstream framepacking"},
      {220, 0, "default"},
      {226, 0x201, "YUV444 10B"},
      {226, 0x300, "?"},
      {226, 3, "?"},
      {226, 0x10102, "YUV422 12B"},
      {226, 0, "RGB 8B"},
      {0, 0, "?"},
      {24, 0, "?"},
      {-1, 0, "?"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(hl_option_value2string(nullptr, c.code, c.value), c.text)
        << c.code << " " << c.value;
}

TEST(ValueNames, QueryValuesAndLabels) {
  const Case cases[] = {
      {13, 26, "Velora HDMI"},
      {13, 0x100, "Unknown card"},
      {13, 0, "Unknown"},
      {191, 0x3FF, "INPUTDETECT"},
      {191, 0x400, "?"},
      {191, -1, "?"},
      {191, 0x1FF, "MONITORCONNECT"},
      {191, 0xFF, "NOP"},
      {87, 12345, "Temperature"},
      {87, -1, "Temperature"},
      {0, 0, "?"},
      {201, 0, "?"},
      {-1, 0, "?"},
      {1, 0, "Queltoem"},
      {2, 7, "Driver"},
      {121, 0, "1.5V"},
      {122, 0, "2.5V"},
      {123, 0, "3.3V"},
      {124, 0, "5.0V"},
      {125, 0, "12.0V"},
      {141, 0, "Fanspeed"},
      {171, 0, "1.2V"},
      {172, 0, "1.8V"},
      {173, 0, "2.3V"},
      {180, 0x12, "1.0V"},
      {198, 0, "0.9V"},
      {199, 0, "2.0V"},
      {200, 0, "Dipswitch"},
      {14, 1, "analog"},
      {48, 0x10003, "YUV422A"},
      {182, 6, "?"},
      {182, 12, "RGB/8"},
      {90, 1, "swapped"},
      {23, 0, "?"},
      {126, 0, "?"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(hl_query_value2string(nullptr, c.code, c.value), c.text)
        << c.code << " " << c.value;
}

}  // namespace
