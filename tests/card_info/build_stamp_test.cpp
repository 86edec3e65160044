#include <gtest/gtest.h>

#include "quelt_clib.h"
#include "queltoem/build_stamp.h"

namespace {

struct DateCase {
  const char* text;
  int bcd;
};

constexpr DateCase date_cases[] = {
    {"Oct 27 2015", 0x27102015},
    // The compiler pads a one-digit day with a blank.
    {"Jan  5 2024", 0x05012024},
    {"Dec 31 1999", 0x31121999},
    {"Foo 27 2015", 0},
    {"Oct 27 15", 0},
    {"anF 27 2015", 0},  // a month name must start on a name boundary
};

TEST(BuildStamp, DatesPackAsBcd) {
  for (const auto& c : date_cases) EXPECT_EQ(quelt::bcd_date(c.text), c.bcd) << c.text;
}

TEST(BuildStamp, TimesKeepHoursAndMinutes) {
  EXPECT_EQ(quelt::bcd_time("11:12:17"), 0x00121100);
  EXPECT_EQ(quelt::bcd_time("00:00:59"), 0);
  EXPECT_EQ(quelt::bcd_time("23:59:00"), 0x00592300);
  EXPECT_EQ(quelt::bcd_time("2359"), 0);
}

TEST(BuildStamp, LibraryStampIsARealDateAndTime) {
  const int date = dateortime(1);
  const int month = date >> 16 & 0xFF;
  EXPECT_TRUE((month >= 0x01 && month <= 0x09) || (month >= 0x10 && month <= 0x12))
      << std::hex << date;
  EXPECT_GE(date & 0xFFFF, 0x2020);
  EXPECT_EQ(dateortime(0) & 0xFF0000FF, 0);
  EXPECT_LE(dateortime(0) >> 8 & 0xFF, 0x23);
}

// The version text and the version status read one stamp, also in a build that pins it.
TEST(BuildStamp, VersionTextAndVersionStatusShareTheDate) {
  char version[16];
  char date[12];
  ASSERT_EQ(ov_dll_version(nullptr, version, date), 0);
  EXPECT_EQ(quelt::bcd_date(date), dateortime(1)) << date;
}

}  // namespace
