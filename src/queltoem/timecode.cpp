// Timecode words (SMPTE layout, BCD digits) to text and back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quelt_clib.h"
#include "queltoem/text_copy.h"
#include "support/bcd.h"

namespace {

constexpr uint32_t field_flags = 0x80008000u;  // bit 31 (hours) and bit 15 (seconds)
constexpr uint32_t dropframe_flag = 0x40u;

constexpr std::string_view separators = ":.;+";
constexpr int groups = 4;  // hours, minutes, seconds, frames

// HHMMSSFF from a text with separators; a group keeps its first two digits.
std::string digits_of_groups(std::string_view text) {
  std::string digits = "00000000";
  int group = 0;
  int seen = 0;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (++group == groups) break;
      seen = 0;
    } else if (c >= '0' && c <= '9' && seen < 2) {
      char* place = &digits[2 * group];
      place[0] = place[1];
      place[1] = c;
      ++seen;
    }
  }
  return digits;
}

}  // namespace

extern "C" int hl_tc2asc(hl_handle* /*hl*/, int timecode, char* str, int len) {
  const auto tc = static_cast<uint32_t>(timecode);
  char text[16];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x%c%02x%s", tc >> 24 & 0x3F, tc >> 16 & 0x7F,
                tc >> 8 & 0x7F, (tc & dropframe_flag) != 0 ? '.' : ':', tc & 0x3F,
                (tc & field_flags) != 0 ? "*" : "");
  if (len > 0) quelt::copy_cut(str, static_cast<std::size_t>(len), text);
  return 0;
}

extern "C" int hl_asc2tc(hl_handle* /*hl*/, const char* str, int* ptc) {
  const std::string_view text = str != nullptr ? std::string_view(str) : std::string_view();
  const std::string digits = text.find_first_of(separators) != std::string_view::npos
                                 ? digits_of_groups(text)
                                 : std::string(text.substr(0, 8));
  const long number = std::labs(std::strtol(digits.c_str(), nullptr, 10));
  const uint32_t word =
      quelt::support::timecode_word(number / 1000000, number / 10000, number / 100, number);
  if (ptc != nullptr) *ptc = static_cast<int>(word);
  return 0;
}
