#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/raster_names.h"
#include "support/written_text.h"

namespace quelt::support::test {
namespace {

struct Case {
  const char* text;
  unsigned word;  // 0xFFFFFFFF: the parse fails
};

template <std::size_t N>
void expect_parses(const Case (&cases)[N], int offset = 0) {
  for (const Case& c : cases)
    EXPECT_EQ(videomode_of(c.text, offset), static_cast<int>(c.word))
        << "'" << c.text << "' offset " << offset;
}

constexpr unsigned fails = 0xFFFFFFFF;

TEST(VideomodeParser, RastersAndRates) {
  const Case cases[] = {
      {"", 0},
      {"PAL/", 0},
      {"PAL/25I", 0},
      {"PAL/24I", 0xC},
      {"PAL/30I", fails},
      {"NTSC/29I", 1},
      {"pal", fails},
      {"Pal", fails},
      {"PAL/25i", fails},
      {"SMPTE274/24SF", fails},
      {" PAL", fails},
      {"/PAL", fails},
      {"SMPTE274", 0x25},
      {"VESA_1600x1200", 0x60},
      {"VESA_1280x1024", 0x5F},
      {"FILM2K", 0x46},
      {"FILM2K_2048x1536/24sF", 0x46},
      {"FILM2K_1556/19sF", 0x106B},
      {"FILM2K_1080/59P", 0x109E},
      {"NTSCHRC", 0xA},
      {"HD360/25I", fails},  // takes no rate
      {"STREAMER", 0x61},
      {"STREAMERDF", 0x62},
      {"STREAMERSD", 0x63},
      {"PAL10B", 0x2000000},
      {"NTSCHR10B/29I", 0x2000003},
      {"PAL10B/8B", 0},
  };
  expect_parses(cases);
}

TEST(VideomodeParser, PixelClocks) {
  const Case cases[] = {
      {"SMPTE296/72P/89MHZ", 0x33},    {"SMPTE296/72P/74MHZ", 0x31},
      {"SMPTE296/71P/89MHZ", 0x34},    {"SMPTE296/71P/74MHZ", 0x32},
      {"SMPTE296/24P/30MHZ", 0x3E},    {"SMPTE296/24P/74MHZ", 0x3F},
      {"SMPTE296/24P/89MHZ", fails},   {"SMPTE296/89MHZ", fails},
      {"SMPTE296/60P/74MHZ", fails},   {"SMPTE296/72P/89MHZ/10B", 0x2000033},
      {"SMPTE296/72P/10B", 0x2000031},
  };
  expect_parses(cases);
}

TEST(VideomodeParser, NumericRasters) {
  const Case cases[] = {
      {"123", 0x7B},
      {"12abc/RGB", 0xB000C},
      {"0x10", 0},
      {"010", 10},
      {"-5", fails},
      {"0/25I", fails},
      {"4294967295", fails},
      {"4294967296", 0},
      {"4294967294", 0xFFFFFFFE},
      // Beyond 64 bits the value stops at the largest signed one, whose low word is all ones.
      {"99999999999999999999", fails},
      {"2147483647/BOTTOM2TOP", fails},
      {"2147483647", 0x7FFFFFFF},
  };
  expect_parses(cases);
}

TEST(VideomodeParser, Modifiers) {
  const Case cases[] = {
      {"SMPTE274/10B", 0x2000025},
      {"SMPTE274/25I/YUV422A/10B", 0x2050028},
      {"PAL/10B/12B", 0x8000000},
      {"PAL/RGB/YUV422", 0},
      {"PAL/FRAME/FIELD", 0},
      {"PAL/BOTTOM2TOP/FIELD", 0x80000000},
      {"PAL/8CH/NOAUDIO", 0},
      {"PAL/16/32", 0},
      {"PAL/10B/RGB/FRAME/8CH/16/PACKED/ALPHA", 0x46704000},
      {"PAL/10B/RGB/FRAME/8CH/16/PACKED/ALPHA/x", 0x46704000},  // a ninth field is ignored
      {"PAL//10B", fails},
      {"PAL/10b", fails},
      {"PAL/YUV2QT", fails},
      {"PAL/24I/25I", fails},
      {"PAL/10BRALE", 0x2000000},
      {"PAL/10BLABE", 0x3000000},
      {"PAL/16B", 0x9000000},
      {"PAL/MONO", 0x20000},
      {"PAL/YUYV", 0xD0000},
      {"PAL/RGB/YUV422_UYVY", 0},
      {"PAL/AUDIO6CH", 0x200000},
      {"PAL/12BDPXLE/BAYER_RGGB/4CH", 0x2BDD0000},
  };
  expect_parses(cases);
}

// Fields are cut after 31 characters; the 32nd is lost and the rest is the next field.
TEST(VideomodeParser, LongFieldsAreCut) {
  EXPECT_EQ(videomode_of(std::string(30, '0') + "5XRGB"), 0xB0005);
  EXPECT_EQ(videomode_of(std::string(31, '0') + "/RGB"), 0xB0000);
  EXPECT_EQ(videomode_of(std::string(31, 'P') + "PAL"), -1);
  EXPECT_EQ(videomode_of("PAL/" + std::string(31, 'X') + "X10B"), -1);
  EXPECT_EQ(videomode_of("PAL/" + std::string(32, 'X') + "10B"), -1);
}

TEST(VideomodeParser, ModifiersAfterAnOffset) {
  const Case cases[] = {
      {"PAL/10B", 0x2000000},
      {"PAL//10B", 0x2000000},
      {"PAL", 0},
      {"PAL/", 0},
      {"PAL///", 0},
      {"PAL/25I", fails},
      {"PAL/10B/RGB", 0x20B0000},
      {"PAL/SMPTE274", fails},
      {"PAL/10B//RGB", fails},
  };
  expect_parses(cases, 3);
  EXPECT_EQ(videomode_of("PAL/10B", 4), 0x2000000);
  EXPECT_EQ(videomode_of("xx2147483647", 2), -1);  // no number after an offset
}

// An offset outside the text, or no text at all, is refused instead of read past.
TEST(VideomodeParser, RefusesPositionsOutsideTheText) {
  EXPECT_EQ(videomode_of("PAL", 4), -1);
  EXPECT_EQ(videomode_of("PAL", -1), -1);
  EXPECT_EQ(hl_support_string2videomode(nullptr, 0), -1);
  EXPECT_EQ(iomode_of("RGB", 4), -1);
  EXPECT_EQ(iomode_of("RGB", -1), -1);
  EXPECT_EQ(hl_support_string2iomode(nullptr, 0), -1);
}

bool refused_by_parser(std::string_view name) {
  constexpr std::string_view families[] = {
      "ANALOG_1920x1080/", "ARRI_1920x1080/",    "HDCAM-SRx2/",        "LCD_3840x2400/",
      "LCD_1920x1200/",    "QUADDVI_3840x2160/", "QUADDVI_4096x2160/", "SONY2K_2048x1556/",
      "WXGA_1366x768/",    "FILM2K_2048x858/",   "FILM2K_1998x1080/",  "FILM2K_2048x1744/",
  };
  constexpr std::string_view names[] = {
      "1980x1152_25I/25I", "VESA_1600x1200/30I", "VESA_1600x1200/29I",
      "SMPTE296/100P",     "SMPTE296/119P",      "SMPTE296/120P",
  };
  for (std::string_view family : families)
    if (name.starts_with(family)) return true;
  for (std::string_view refused : names)
    if (name == refused) return true;
  return false;
}

// Every raster name reads back as its own code, except the families the parser has no
// spelling for.
TEST(VideomodeParser, RasterNamesParseBack) {
  int accepted = 0;
  for (const Named& raster : raster_names) {
    const std::string name(raster.name);
    if (refused_by_parser(name)) {
      EXPECT_EQ(videomode_of(name), -1) << name;
    } else {
      EXPECT_EQ(videomode_of(name), static_cast<int>(raster.code)) << name;
      ++accepted;
    }
  }
  EXPECT_EQ(accepted, 206 - 64);  // 64 names in the refused families
}

// The colour mode and bit depth names, and the audio channel words, are modifiers of their own
// fields.
TEST(VideomodeParser, FieldNamesAreModifiers) {
  for (unsigned value = 0; value <= HL_MODE_COLORMASK; value += 0x10000) {
    const std::string name = hl_support_colormode2string_mode(static_cast<int>(value));
    if (name == "?colormode?") continue;
    const int expected = name == "YUV2QT" ? -1 : static_cast<int>(value | 0x28);
    EXPECT_EQ(videomode_of("SMPTE274/25I/" + name), expected) << name;
  }
  for (unsigned bits = 0; bits < 32; ++bits) {
    const unsigned value = (bits & 3u) << 24 | (bits >> 2) << 27;
    const std::string name = hl_support_bit2string_mode(static_cast<int>(value));
    if (name == "?nbits?") continue;
    EXPECT_EQ(videomode_of("SMPTE274/25I/" + name), static_cast<int>(value | 0x28)) << name;
  }
  for (const char* word : {"NOAUDIO", "1CH", "AUDIO1CH", "2CH", "AUDIO2CH", "4CH", "AUDIO4CH",
                           "6CH", "AUDIO6CH", "8CH", "AUDIO8CH"}) {
    std::string text = word;
    EXPECT_EQ(videomode_of(std::string("PAL/") + word),
              hl_support_string2audiochannels(text.data()))
        << word;
  }
}

}  // namespace
}  // namespace quelt::support::test
