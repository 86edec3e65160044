// The version word: fix in bits 31..24, major in 23..16, minor in 15..8, patch in 7..0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace quelt::bootstrap {

struct VersionParts {
  unsigned major, minor, patch, fix;
};

constexpr VersionParts version_parts(std::uint32_t word) {
  return {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF, (word >> 24) & 0xFF};
}

constexpr std::uint32_t version_word(unsigned major, unsigned minor, unsigned patch, unsigned fix) {
  return (fix & 0xFF) << 24 | (major & 0xFF) << 16 | (minor & 0xFF) << 8 | (patch & 0xFF);
}

// "major.minor.patch.fix"
inline std::string version_text(std::uint32_t word) {
  const VersionParts v = version_parts(word);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", v.major, v.minor, v.patch, v.fix);
  return text;
}

}  // namespace quelt::bootstrap
