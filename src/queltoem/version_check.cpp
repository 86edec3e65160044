// Checks the release of library and driver against an expected release.
#include "quelt_clib.h"
#include "queltoem/handle_check.h"

extern "C" int hl_version_check(hl_handle* hl, int major, int minor, int patch, int fix) {
  if (int error = quelt::handle_error(hl)) return error;
  const uint32_t expected = static_cast<uint32_t>(patch) + (static_cast<uint32_t>(fix) << 8) +
                            (static_cast<uint32_t>(major) << 16) +
                            (static_cast<uint32_t>(minor) << 24);
  hl_version library{};
  if (int error = hl_version_status(hl, &library, sizeof library, 0, 0, 0)) return error;
  if (library.release.version != expected) return 1;
  hl_version driver{};
  if (int error = hl_version_status(hl, &driver, sizeof driver, 0, 1, 0)) return error;
  return driver.release.version != library.release.version ? 1 : 0;
}
