// The raster name of a video mode word.
#include <algorithm>

#include "quelt_setup.h"
#include "quelt_support.h"
#include "support/raster_names.h"

namespace quelt::support {
namespace {

static_assert(std::all_of(std::begin(raster_names), std::end(raster_names),
                          [](const Named& r) { return (r.code & ~HL_MODE_RASTERNAMEMASK) == 0; }));

std::string_view raster_name(unsigned videomode) {
  const unsigned code = videomode & HL_MODE_RASTERNAMEMASK;
  const Named* row = std::lower_bound(std::begin(raster_names), std::end(raster_names), code,
                                      [](const Named& r, unsigned c) { return r.code < c; });
  return row != std::end(raster_names) && row->code == code ? row->name : "?";
}

}  // namespace
}  // namespace quelt::support

extern "C" char* hl_support_videomode2string(int videomode) {
  using namespace quelt::support;
  return c_text(raster_name(static_cast<unsigned>(videomode)));
}
