// VTR master: commands and parameters, and the VTR's timecode.
#include <cstdint>
#include <cstring>

#include "queltoem/control_request.h"
#include "queltoem/option_request.h"

extern "C" {

int hl_vtrmaster(hl_handle* hl, int opcode, int value) {
  return quelt::option_request(hl, HL_OPTIONCMD_MASTER_SET, opcode, value);
}

int hl_vtrmaster_get(hl_handle* hl, int opcode, int* pvalue, int* pvalue_high) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  orvel_option reply{};
  const int result = quelt::option_request(hl, HL_OPTIONCMD_MASTER_GET, opcode, 0, &reply);
  quelt::store_result(pvalue, static_cast<int>(reply.value));
  quelt::store_result(pvalue_high, static_cast<int>(reply.value_high));
  return result;
}

int hl_vtrmaster_info(hl_handle* hl, int* ptimecode, int* puserbytes, char* pinfobits,
                      uint64_t* ptick, uint64_t* pclock) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  auto record = quelt::request_record<orvel_mastertcinfo>();
  const int state = quelt::handle_error(hl);
  const int result = state == HL_OK ? quelt::exchange(hl, HL_CMD_MASTERTCINFO, record) : state;
  if (state != HL_OK) record = orvel_mastertcinfo{};
  quelt::store_result(ptimecode, static_cast<int>(record.timecode));
  quelt::store_result(puserbytes, static_cast<int>(record.userbytes));
  if (pinfobits != nullptr) std::memcpy(pinfobits, record.infobits, sizeof(record.infobits));
  quelt::store_result(ptick, quelt::join64(record.tick_high, record.tick_low));
  quelt::store_result(pclock, quelt::join64(record.clock_high, record.clock_low));
  return result;
}

}  // extern "C"
