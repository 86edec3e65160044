// Walking the version status of an open card, and how a module shows an image it holds.
#pragma once

#include <cstddef>
#include <cstring>

#include "quelt_clib.h"
#include "support/version_word.h"

namespace quelt::boards {

// Calls visit(device, module, record) for every module that the version status reports, at
// most `limit` of them: device 0 module 0 gives the device count, module 0 of every device
// its module count, and a count of 0 or less ends the walk. Returns the first error of the
// status call or the first nonzero result of visit.
template <class Visit>
int walk_version_status(hl_handle* hl, std::size_t limit, Visit visit) {
  int devices = 1;
  int modules = 1;
  std::size_t visited = 0;
  for (int d = 0; d < devices && modules > 0 && visited < limit; ++d) {
    for (int m = 0; m < modules && visited < limit; ++m) {
      hl_version record{};
      if (const int res = hl_version_status(hl, &record, sizeof record, d, m, 0)) return res;
      if (m == 0) {
        modules = record.modulecount;
        if (d == 0) devices = record.devicecount;
      }
      ++visited;
      if (const int res = visit(d, m, record)) return res;
    }
  }
  return HL_OK;
}

// A "flash" module whose comment contains the description shows the area of that image.
inline bool names_image(const hl_version& record, const char* description) {
  char module[sizeof record.module + 1] = {};
  char comment[sizeof record.comment + 1] = {};
  std::memcpy(module, record.module, sizeof record.module);
  std::memcpy(comment, record.comment, sizeof record.comment);
  return std::strcmp(module, "flash") == 0 && std::strstr(comment, description) != nullptr;
}

// Same components in the driver's record and in the version word.
inline bool same_release(const hl_version& record, unsigned int version) {
  return support::release_word(record) == version;
}

}  // namespace quelt::boards
