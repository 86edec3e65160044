// Request 108: the hardware self-check. It passes unless the keys name a failing check
// ("hwverify.query", "hwverify.param", "hwverify.expected", "hwverify.actual", "hwverify.divisor").
#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

int answer_hwverify(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_hwverify>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  const BoardConfig& config = board.config();
  if (!config.has("hwverify.query")) return HL_OK;
  record->queryindex = config.number("hwverify.query");
  record->queryparam = config.number("hwverify.param");
  record->expectedvalue = config.number("hwverify.expected");
  record->actualvalue = config.number("hwverify.actual");
  record->divisor = config.number("hwverify.divisor", 1);
  return HL_ERROR_DRIVER_HWCHECK;
}

}  // namespace quelt::emu
