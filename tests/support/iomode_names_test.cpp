#include <gtest/gtest.h>

#include "support/written_text.h"

namespace quelt::support::test {
namespace {

TEST(IomodeNames, Texts) {
  struct Case {
    unsigned iomode;
    const char* text;
  } const cases[] = {
      {0x1050007, "YUV422/12/HEAD/601/CLIP"},
      {0x30000, "YUV422"},
      {0xC0000, "YUV422"},
      {0x13, "unknown"},
      {0x8100, "YUV422RGB"},
      {0x408100, "YUV422RGB/601"},
      {0x1018100, "YUV422/HEAD/CLIPRGB"},
      {0x2A8009, "RGB/12/FULL/274YUV422/FULL"},
      {0x100, "YUV422"},  // a second format without bit 15 is not shown
      {0xFF00 | 4, "RGBAunknown"},
      {0x20000 | 0x80000 | 6, "RGBA_SHIFT2/FULL/274"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(iomode_text(static_cast<int>(c.iomode)), c.text) << std::hex << c.iomode;
}

TEST(IomodeNames, Parse) {
  struct Case {
    const char* text;
    int iomode;
  } const cases[] = {
      {"", 0},
      {"YUV", 0},
      {"RGB/", 1},
      {"RGB/12/FULL/274/CLIP", 0x10A0009},
      {"RGB/HEAD/FULL", 0x30001},
      {"XYZ/12/601", 0x4000D},
      {"RGBA/8/HEAD", 0x10011},
      {"RGBA/12", 6},
      {"YUV/12", 7},
      {"YUV422/8", -1},
      {"RGB/8/12", -1},
      {"YUV444A/12", -1},
      {"YCC422/12", -1},
      {"YUV422STEREO/12", -1},
      {"yuv422", -1},
      {"/RGB", -1},
      {"/HEAD", 0x10000},  // an empty first field is YUV422
      {"/", 0},
      {"/12", -1},  // but takes no depth field
      {"//HEAD", -1},
      {"RGB//HEAD", -1},
      {"RGB/clip", -1},
      {"HEAD", -1},
      {"YUV422/12", 7},
      {"RGB_12/HEAD", 0x10009},
      {"RGB/CLIP/CLIP", 0x1000001},
      {"RGB/HEAD/601/274/FULL/CLIP/601/HEAD/x", 0x10F0001},  // a ninth field is ignored
  };
  for (const auto& c : cases) EXPECT_EQ(iomode_of(c.text), c.iomode) << "'" << c.text << "'";
}

TEST(IomodeNames, ParseAfterAnOffset) {
  EXPECT_EQ(iomode_of("xHEAD", 1), 0x10000);
  EXPECT_EQ(iomode_of("YUV422/HEAD", 7), 0x10000);
  EXPECT_EQ(iomode_of("YUV422/HEAD", 6), -1);
  EXPECT_EQ(iomode_of("RGB", 3), 0);
}

// Every format's name and every spelling of it read back as its code.
TEST(IomodeNames, SpellingsRoundTrip) {
  struct Spelling {
    const char* text;
    int format;
  } const spellings[] = {
      {"YUV422", 0},      {"YUV", 0},       {"", 0},
      {"RGB", 1},         {"YUV444", 2},    {"YUV422A", 3},
      {"RGBA", 4},        {"YUV444A", 5},   {"RGBA_SHIFT2", 6},
      {"RGBA/12", 6},     {"YUV422_12", 7}, {"YUV422/12", 7},
      {"YUV/12", 7},      {"YUV444_12", 8}, {"YUV444/12", 8},
      {"RGB_12", 9},      {"RGB/12", 9},    {"YUV422STEREO", 10},
      {"XYZ", 11},        {"RGB_8", 12},    {"RGB/8", 12},
      {"XYZ_12", 13},     {"XYZ/12", 13},   {"YCC422", 14},
      {"YCC", 15},        {"YCC_12", 16},   {"YCC/12", 16},
      {"RGBA_8", 17},     {"RGBA/8", 17},   {"YUV422A_12", 18},
      {"YUV422A/12", 18},
  };
  for (const auto& s : spellings) EXPECT_EQ(iomode_of(s.text), s.format) << "'" << s.text << "'";
  for (int format = 0; format <= 18; ++format)
    EXPECT_EQ(iomode_of(hl_support_iomode2string_mode(format)), format) << format;
}

// A word with one range, one matrix and the clip flag prints a text that parses back to it.
TEST(IomodeNames, TextsParseBack) {
  const unsigned ranges[] = {0, HL_IOMODE_RANGE_HEAD, HL_IOMODE_RANGE_FULL};
  const unsigned matrices[] = {0, HL_IOMODE_MATRIX_601, HL_IOMODE_MATRIX_274};
  for (unsigned format = 0; format <= 18; ++format)
    for (unsigned range : ranges)
      for (unsigned matrix : matrices)
        for (unsigned clip : {0u, unsigned(HL_IOMODE_CLIP)}) {
          const int word = static_cast<int>(format | range | matrix | clip);
          EXPECT_EQ(iomode_of(iomode_text(word)), word) << iomode_text(word);
        }
}

TEST(IomodeNames, FormatColourModeAndBitDepthNames) {
  EXPECT_STREQ(hl_support_iomode2string_mode(0x10A), "YUV422STEREO");  // low byte only
  EXPECT_STREQ(hl_support_iomode2string_mode(19), "unknown");
  EXPECT_STREQ(hl_support_colormode2string_mode(0xA0000), "YUV2QT");
  EXPECT_STREQ(hl_support_colormode2string_mode(0x80000), "?colormode?");
  EXPECT_STREQ(hl_support_colormode2string_mode(0x1F0000), "?colormode?");
  EXPECT_STREQ(hl_support_colormode2string_mode(0x2050028), "YUV422A");
  EXPECT_STREQ(hl_support_colormode2string_mode(0x1D0000 | 0xE0FFFF), "BAYER_RGGB");
  EXPECT_STREQ(hl_support_bit2string_mode(0x1000000), "10BQUELT");
  EXPECT_STREQ(hl_support_bit2string_mode(0x10000000), "?nbits?");
  EXPECT_STREQ(hl_support_bit2string_mode(0x2B000000 | 0x44FFFFFF), "12BDPXLE");
  EXPECT_STREQ(hl_support_bit2string_mode(0x22000000), "?nbits?");
}

}  // namespace
}  // namespace quelt::support::test
