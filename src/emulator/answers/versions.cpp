// Request 63: one module of the board's version grid (devices x modules). A board without
// modules leaves the answer to its model.
#include <algorithm>
#include <vector>

#include "emulator/answers/record_fields.h"
#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

namespace {

std::uint32_t device_count(const std::vector<VersionModule>& modules) {
  std::uint32_t count = 0;
  for (const auto& m : modules) count = std::max(count, m.device + 1);
  return count;
}

}  // namespace

int answer_versions(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_versions>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  if (board.modules.empty()) return board.model().unknown_request(board, exchange);
  std::vector<const VersionModule*> of_device;
  for (const auto& m : board.modules) {
    if (m.device == record->deviceid) of_device.push_back(&m);
  }
  record->devicecount = device_count(board.modules);
  record->modulecount = static_cast<std::uint32_t>(of_device.size());
  if (record->moduleid >= of_device.size()) return HL_ERROR_PARAMETER;
  const VersionModule& module = *of_device[record->moduleid];
  record->version = module.version;
  record->date = module.date;
  record->time = module.time;
  record->flags = module.flags;
  put_text(record->module, module.name);
  put_text(record->comment, module.comment);
  return HL_OK;
}

}  // namespace quelt::emu
