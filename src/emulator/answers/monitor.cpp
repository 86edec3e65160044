// Request 99: the monitor information block of a map, a counting byte pattern that starts at
// the map number so that each map is told apart.
#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

int answer_monitorinfo(Board&, Exchange& exchange) {
  auto* record = exchange.as<orvel_monitorinfo>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  for (std::size_t i = 0; i < sizeof record->buffer; ++i) {
    record->buffer[i] = static_cast<std::uint8_t>(record->map + i);
  }
  return HL_OK;
}

}  // namespace quelt::emu
