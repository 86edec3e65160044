// The library's own version and build date.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "quelt_clib.h"
#include "queltoem/build_stamp.h"

namespace {

constexpr int version_major = 6;
constexpr int version_minor = 0;
constexpr int version_patch = 0;
constexpr int version_fix = 0;

}  // namespace

extern "C" int ov_dll_version(hl_handle* /*hl*/, char* version, char* date) {
  if (version) {
    std::sprintf(version, "%d.%d.%d.%d", version_major, version_minor, version_patch, version_fix);
  }
  if (date) {
    // The same stamp as the version status, so that both report one build date.
    const std::string_view text = quelt::build_date();
    std::memcpy(date, text.data(), text.size());
    date[text.size()] = '\0';
  }
  return HL_OK;
}

extern "C" void queltlib_setup(hl_handle* /*hl*/, int /*cardtype*/) {}
