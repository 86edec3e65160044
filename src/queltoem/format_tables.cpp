// The driver's memory format codes and the public colour modes. The tables are not inverses:
// several formats share colour mode 2 and several colour modes share format 0.
#include "queltoem/format_tables.h"

#include <array>

namespace {

constexpr std::array<int, 27> colormode_of_format = {
    2,  4,  0,  2,  1,  5,  7,  8,  16, 9,           // formats 0-9
    2,  2,  2,  2,  2,                               // 10-14
    12, 13, 14, 15, 17, 18, 27, 19, 23, 24, 25, 26,  // 15-26
};

constexpr std::array<int, 28> format_of_colormode = {
    2,  4,  0,  0,  1,  5,  3, 6,  7,  9,   // colour modes 0-9
    16, 5,  15, 16, 17, 18, 8, 19, 20, 22,  // 10-19
    0,  0,  0,                              // 20-22
    23, 24, 25, 26, 21,                     // 23-27
};

template <std::size_t N>
int lookup(const std::array<int, N>& table, int code, int fallback) {
  return code >= 0 && static_cast<std::size_t>(code) < N ? table[code] : fallback;
}

}  // namespace

extern "C" int ov_format_to_colormode(int format) { return lookup(colormode_of_format, format, 2); }

extern "C" int ov_colormode_to_format(int colormode) {
  return lookup(format_of_colormode, colormode, 0);
}
