// VTR master requests of the emulated driver: status (26), timecode (24), raw commands (103).
#include "emulator/answers/record_fields.h"
#include "emulator/answers/status_fields.h"
#include "emulator/answers/vtr_master_model.h"
#include "emulator/handlers.h"

namespace quelt::emu {

int answer_masterinfo(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_masterinfo>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  board.states.get<VtrMaster>().status(*record);
  // Fields that the board's keys fix ("master.vtr_mode=...") override the model.
  apply_keys(board.config(), "master", master_fields, record);
  return HL_OK;
}

int answer_master_tcinfo(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_mastertcinfo>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  board.states.get<VtrMaster>().timecode(*record);
  return HL_OK;
}

int answer_master_raw(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_masterraw>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  return board.states.get<VtrMaster>().raw(*record);
}

}  // namespace quelt::emu
