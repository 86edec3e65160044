// Version words and build dates from version texts and bitstream headers.
#include <cstdio>
#include <cstring>

#include "quelt_bootstrap.h"
#include "support/version_word.h"

namespace {

constexpr unsigned int date_search_starts = 256;  // start positions tried for "YYYY/MM/DD"
constexpr unsigned int date_length = 10;

struct DateDigit {
  unsigned int offset;
  unsigned weight;
};
constexpr DateDigit date_digits[] = {
    {0, 10000000}, {1, 1000000}, {2, 100000}, {3, 10000}, {5, 1000}, {6, 100}, {8, 10}, {9, 1},
};

// Unsigned, as bytes that are not digits may push the sum past the range of int.
int date_at(const unsigned char* p) {
  unsigned date = 0;
  for (const DateDigit& d : date_digits) date += (unsigned{p[d.offset]} - unsigned{'0'}) * d.weight;
  return static_cast<int>(date);
}

}  // namespace

// Only the slashes are tested, not the digits; a start is tried only when the whole date fits.
extern "C" int brevix_scan_date(const unsigned char* p, unsigned int size) {
  if (!p) return 0;
  for (unsigned int i = 0; i < date_search_starts && i + date_length <= size; ++i)
    if (p[i + 4] == '/' && p[i + 7] == '/') return date_at(p + i);
  return 0;
}

extern "C" int brevix_scan_version(const char* version) {
  if (!version) return 0;
  int major = 0, minor = 0, patch = 0, fix = 0;
  if (std::sscanf(version, "%d.%d.%d.%d", &major, &minor, &patch, &fix) < 1) return 0;
  return static_cast<int>(
      quelt::support::version_word(static_cast<unsigned>(major), static_cast<unsigned>(minor),
                                   static_cast<unsigned>(patch), static_cast<unsigned>(fix)));
}

// One character per component, not tested for being a digit.
extern "C" int jedec_scan_version(const char* version) {
  if (!version) return 0;
  const std::size_t length = std::strlen(version);
  if (length == 0 || length > 4) return 0;
  unsigned components[4] = {};
  for (std::size_t i = 0; i < length; ++i)
    components[i] = static_cast<unsigned char>(version[i] - '0');
  return static_cast<int>(
      quelt::support::version_word(components[0], components[1], components[2], components[3]));
}
