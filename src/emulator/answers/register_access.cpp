// Request 18: register reads and writes reach the board's register space and the model's
// bridge; every other debug operation is the model's.
#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

int answer_debug(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_debug>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  switch (record->debug) {
    case HL_DEBUG_CSR_WRITE:
      board.write_register(record->offset, record->value);
      return HL_OK;
    case HL_DEBUG_CSR_READ:
      record->result = board.read_register(record->offset);
      return HL_OK;
    case HL_DEBUG_BRIDGE_WRITE:
      board.model().write_bridge(board, record->offset, record->value);
      return HL_OK;
    case HL_DEBUG_BRIDGE_READ:
      record->result = board.model().read_bridge(board, record->offset);
      return HL_OK;
    default:
      return board.model().debug(board, *record);
  }
}

}  // namespace quelt::emu
