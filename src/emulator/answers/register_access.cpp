// Request 18: register reads and writes reach the board's register space and the model's
// bridge; every other debug operation is the model's.
#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

int answer_debug(Board& board, Exchange& exchange) {
  auto* fields = exchange.as<DebugFields>();
  if (fields == nullptr) return HL_ERROR_PARAMETER;
  switch (fields->debug) {
    case HL_DEBUG_CSR_WRITE:
      board.write_register(fields->offset, fields->value);
      return HL_OK;
    case HL_DEBUG_CSR_READ:
      fields->result = board.read_register(fields->offset);
      return HL_OK;
    case HL_DEBUG_BRIDGE_WRITE:
      board.model().write_bridge(board, fields->offset, fields->value);
      return HL_OK;
    case HL_DEBUG_BRIDGE_READ:
      fields->result = board.model().read_bridge(board, fields->offset);
      return HL_OK;
    default:
      break;
  }
  auto* record = exchange.as<orvel_debug>();
  return record == nullptr ? HL_ERROR_PARAMETER : board.model().debug(board, *record);
}

}  // namespace quelt::emu
