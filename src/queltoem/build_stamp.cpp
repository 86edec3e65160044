// The library's build stamp: the compiler's date and time of this file, unless the build pins
// it with QUELT_BUILD_STAMP ("Mmm dd yyyy", as the library's version text takes it, or
// "Mmm dd yyyy hh:mm:ss"; a pinned date without a time is taken as midnight).
#include "queltoem/build_stamp.h"

#include <cctype>

#include "support/bcd.h"

#ifndef QUELT_BUILD_STAMP
#define QUELT_BUILD_STAMP ""
#endif

namespace {

constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";

// Decimal digits as BCD nibbles; a blank (the padding of a one-digit day) counts as 0.
int bcd_digits(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    if (c == ' ') c = '0';
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value << 4 | (c - '0');
  }
  return value;
}

struct Stamp {
  std::string_view date;
  std::string_view time;
};

Stamp build_stamp() {
  constexpr std::string_view pinned = QUELT_BUILD_STAMP;
  if (pinned.size() == 11) return {pinned, "00:00:00"};
  if (pinned.size() == 20 && pinned[11] == ' ') return {pinned.substr(0, 11), pinned.substr(12)};
  return {__DATE__, __TIME__};
}

}  // namespace

namespace quelt {

int bcd_date(std::string_view date) {
  if (date.size() != 11 || date[3] != ' ' || date[6] != ' ') return 0;
  const auto month = months.find(date.substr(0, 3));
  if (month == std::string_view::npos || month % 3 != 0) return 0;
  const int day = bcd_digits(date.substr(4, 2));
  const int year = bcd_digits(date.substr(7, 4));
  if (day < 0 || year < 0) return 0;
  return day << 24 | static_cast<int>(quelt::support::bcd2(month / 3 + 1)) << 16 | year;
}

int bcd_time(std::string_view time) {
  if (time.size() != 8 || time[2] != ':' || time[5] != ':') return 0;
  const int hours = bcd_digits(time.substr(0, 2));
  const int minutes = bcd_digits(time.substr(3, 2));
  if (hours < 0 || minutes < 0) return 0;
  return minutes << 16 | hours << 8;
}

std::string_view build_date() { return build_stamp().date; }

}  // namespace quelt

int dateortime(int date) {
  const Stamp stamp = build_stamp();
  return date != 0 ? quelt::bcd_date(stamp.date) : quelt::bcd_time(stamp.time);
}
