// The version word: fix in bits 31..24, major in 23..16, minor in 15..8, patch in 7..0. The
// release of a version status record holds the same four parts, one byte each.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "quelt_clib.h"

namespace quelt::support {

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

inline std::uint32_t release_word(const hl_version& record) {
  const auto& v = record.release.v;
  return version_word(v.major, v.minor, v.patch, v.fix);
}

inline void set_release(hl_version& record, std::uint32_t word) {
  const VersionParts parts = version_parts(word);
  auto& v = record.release.v;
  v.major = static_cast<unsigned char>(parts.major);
  v.minor = static_cast<unsigned char>(parts.minor);
  v.patch = static_cast<unsigned char>(parts.patch);
  v.fix = static_cast<unsigned char>(parts.fix);
}

}  // namespace quelt::support
