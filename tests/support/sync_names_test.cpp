#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/written_text.h"

namespace quelt::support::test {
namespace {

TEST(SyncNames, SyncModeTexts) {
  struct Case {
    unsigned word;
    const char* text;
  } const cases[] = {
      {0, "internal"},
      {0x100001, "sdtv-external"},
      {0x30009, "hvttl hrvr"},
      {0x40009, "hvttl"},
      {9, "hvttl hfvf"},
      {0x100009, "sdtv-hvttl hfvf"},
      {10, "ltc"},
      {6, "mode=6(00000006)"},
      {0xFFFF, "mode=65535(0000ffff)"},
      {0x100006, "mode=6(00100006)"},
      {0xFFFFFFFF, "mode=65535(ffffffff)"},
      {0x100003, "sdtv-genlock digital"},
      {0x40002, "genlock analog"},
      {11, "mode=11(0000000b)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(syncmode_text(static_cast<int>(c.word)), c.text) << std::hex << c.word;
}

TEST(SyncNames, SyncModeParse) {
  struct Case {
    const char* name;
    const char* postfix;  // null: no second word
    int word;
  } const cases[] = {
      {"int", nullptr, 0},
      {"internal", "", 0},
      {"internal", "hfvf", -1},
      {"ext", "hfvf", 1},
      {"device", nullptr, 1},
      {"hvttl", nullptr, 9},
      {"hvttl", "", -1},
      {"hvttl", "hfvr", 0x20009},
      {"hvttl", "hrvr", 0x30009},
      {"hvttl", "HFVR", -1},
      {"sdtv-ltc", nullptr, 0x10000A},
      {"pal-external", nullptr, 0x100001},
      {"ntsc-internal", nullptr, -1},
      {"sdtv-", nullptr, -1},
      {"Internal", nullptr, -1},
      {"genlock", nullptr, -1},
      {"genlock analog", nullptr, -1},
      {"analog", nullptr, 2},
      {"digital", "", 3},
      {"slave", "x", -1},
      {"auto", nullptr, 5},
      {"sdtv-bilevel", "ignored", 0x100007},
      {"ntsc-trilevel", nullptr, 0x100008},
      {"sdtv-hvttl", "hrvf", 0x110009},
      {"sdtv-hvttl", nullptr, 0x100009},
      {"sdtv-sdtv-ltc", nullptr, -1},
      {"SDTV-ltc", nullptr, -1},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    std::string postfix = c.postfix ? c.postfix : "";
    EXPECT_EQ(hl_support_string2syncmode(name.data(), c.postfix ? postfix.data() : nullptr), c.word)
        << "'" << c.name << "' '" << (c.postfix ? c.postfix : "(null)") << "'";
  }
  EXPECT_EQ(hl_support_string2syncmode(nullptr, nullptr), -1);
}

TEST(SyncNames, SyncOutputTexts) {
  struct Case {
    unsigned word;
    const char* text;
  } const cases[] = {
      {0, "off"},
      {0x1000, "off main"},
      {0x2001, "bilevel module"},
      {0x3001, "bilevel"},
      {0x5001, "bilevel"},
      {0x10001, "bilevel 0.1v"},
      {0xFF0001, "bilevel 25.5v"},
      {0x124001, "bilevel green 1.8v"},
      {5, "mode=5(00000005)"},
      {0x1FF, "mode=255(000001ff)"},
      {0xFF20FF, "mode=255(00ff20ff) module 25.5v"},
      {0x1000001, "bilevel"},  // level bits above the byte are not shown
      {0x3, "hvttl hfvf"},
      {0xA, "automatic"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(syncout_text(static_cast<int>(c.word)), c.text) << std::hex << c.word;
}

int syncout_of(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  return hl_support_string2syncout(static_cast<int>(argv.size()), argv.data());
}

TEST(SyncNames, SyncOutputParse) {
  struct Case {
    std::vector<std::string> words;
    unsigned word;
  } const cases[] = {
      {{"bilevel"}, 1},
      {{"hvttl"}, 3},
      {{"hvttl", "hrvf"}, 7},
      {{"hvttl", "hfvr"}, 8},
      {{"hvttl", "hrvr"}, 9},
      {{"hvttl", "green"}, 0x4003},
      {{"hvttl", "x"}, 0xFFFFFFFF},
      {{"bilevel", "main", "green"}, 0x5001},
      {{"bilevel", "1.8"}, 0x120001},
      {{"bilevel", "0.35"}, 0x30001},
      {{"trilevel", "2", "3"}, 0x1E0002},
      {{"bilevel", "off"}, 0},
      {{"off", "green"}, 0x4000},
      {{"bilevel", ".5"}, 0xFFFFFFFF},
      {{"bilevel", "3x"}, 0x1E0001},
      {{"bilevel", "409.5"}, 0xFFFFFFFF},
      {{"bilevel", "409.4"}, 0xFFE0001},
      {{"bilevel", "409.5", "trilevel"}, 2},
      {{"green"}, 0xFFFFFFFF},
      {{}, 0xFFFFFFFF},
      {{"user", "ongreen", "module"}, 0x6004},
      {{"default"}, 6},
      {{"auto"}, 10},
      {{"automatic", "main"}, 0x100A},
      {{"bilevel", "green", "trilevel"}, 2},  // a signal word drops what came before
      {{"bilevel", "-1"}, 0xFFFFFFFF},
      {{"bilevel", "Main"}, 0xFFFFFFFF},
      {{"1.8"}, 0xF012FFFF},  // a level given first keeps the bits of -1 outside the level
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& w : c.words) shown += "'" + w + "' ";
    EXPECT_EQ(syncout_of(c.words), static_cast<int>(c.word)) << shown;
  }
}

// Levels are read exactly from their digits, in tenths, truncated; a later level replaces all
// bits of an earlier one.
TEST(SyncNames, SyncOutputLevels) {
  struct Case {
    const char* level;
    unsigned tenths;
  } const cases[] = {
      {"4.1", 41},
      {"0.29", 2},
      {"1e1", 100},
      {"25e-1", 25},
      {"1.", 10},
      {"0", 0},
      {"0.05", 0},
      {"1e", 10},
      {"1e+", 10},
      {"1E2", 1000},
      {"0x10", 0},
      {"2.5.5", 25},
      {"0000000000000000000000000000000000001.8", 18},
      {"1e-99999999999", 0},
      {"12.34e1", 1234},
  };
  for (const auto& c : cases)
    EXPECT_EQ(syncout_of({"bilevel", c.level}), static_cast<int>(1 | c.tenths << 16)) << c.level;
  EXPECT_EQ(syncout_of({"bilevel", "30", "2"}), 0x140001);
  EXPECT_EQ(syncout_of({"bilevel", "1e99999999999"}), -1);
}

TEST(SyncNames, SyncOutputRefusesMissingWords) {
  EXPECT_EQ(hl_support_string2syncout(1, nullptr), -1);
  char hvttl[] = "hvttl";
  char* with_null[] = {hvttl, nullptr};
  EXPECT_EQ(hl_support_string2syncout(2, with_null), -1);
  EXPECT_EQ(hl_support_string2syncout(-3, with_null), -1);
}

}  // namespace
}  // namespace quelt::support::test
