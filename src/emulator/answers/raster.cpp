// Request 64: the board's raster definitions by index.
#include <array>

#include "emulator/answers/record_fields.h"
#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

namespace {

struct Raster {
  std::string_view id;
  std::string_view name;
  int lines;
  int vrate;
  int interlaced;
  int pels;
};

constexpr std::array<Raster, 3> rasters = {{
    {"PAL", "PAL 720x576 25i", 625, 25, 1, 720},
    {"NTSC", "NTSC 720x486 29.97i", 525, 30, 1, 720},
    {"HD1080", "SMPTE274 1920x1080 25p", 1125, 25, 0, 1920},
}};

}  // namespace

int answer_rasterinfo(Board&, Exchange& exchange) {
  auto* record = exchange.as<orvel_rasterinfo>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  record->nrasters = rasters.size();
  if (record->rasterid >= rasters.size()) return HL_ERROR_PARAMETER;
  const Raster& raster = rasters[record->rasterid];
  RM_HEAD& head = record->rmhead;
  put_text(head.id, raster.id);
  put_text(head.name, raster.name);
  head.lines = raster.lines;
  head.vrate = raster.vrate;
  head.ilace = raster.interlaced;
  head.pels = raster.pels;
  head.index = static_cast<int>(record->rasterid);
  head.enable = 1;
  return HL_OK;
}

}  // namespace quelt::emu
