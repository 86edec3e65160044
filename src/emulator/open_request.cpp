// Request 15: the driver's magic and version and the board's identity.
#include "emulator/handlers.h"

namespace quelt::emu {

int answer_open(Board& board, Exchange& exchange) {
  auto* open = exchange.as<orvel_open>();
  if (!open) return HL_ERROR_PARAMETER;
  open->drivermagic = board.drivermagic;
  open->opened = 1;
  open->queltoemtrace = board.trace;
  open->driverversion = board.driverversion;
  open->serialnumber = board.serial;
  open->cardtype = board.cardtype;
  return HL_OK;
}

}  // namespace quelt::emu
