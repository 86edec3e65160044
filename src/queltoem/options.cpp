// Reading, writing, scheduling, saving and loading options; driver trace values.
#include <cstdint>

#include "queltoem/control_request.h"
#include "queltoem/option_request.h"

namespace {

// Reads one value; the output follows the record also after a failure.
int get_value(hl_handle* hl, std::uint32_t command, int option, int* pvalue) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  orvel_option reply{};
  const int result = quelt::option_request(hl, command, option, 0, &reply);
  quelt::store_result(pvalue, static_cast<int>(reply.value));
  return result;
}

}  // namespace

extern "C" {

int hl_option_get(hl_handle* hl, int option, int* pvalue) {
  return get_value(hl, HL_OPTIONCMD_GET, option, pvalue);
}

int hl_option_set(hl_handle* hl, int option, int value) {
  return quelt::option_request(hl, HL_OPTIONCMD_SET, option, value);
}

int hl_tracevalue_get(hl_handle* hl, int option, int* pvalue) {
  return get_value(hl, HL_OPTIONCMD_TRACE_GET, option, pvalue);
}

int hl_tracevalue_set(hl_handle* hl, int option, int value) {
  return quelt::option_request(hl, HL_OPTIONCMD_TRACE_SET, option, value);
}

int hl_option_setat64(hl_handle* hl, int option, int value, uint64_t when) {
  if (const int state = quelt::handle_error(hl)) return state;
  auto record = quelt::request_record<orvel_option_at>();
  record.command = 0;
  record.option = static_cast<std::uint32_t>(option);
  record.value = static_cast<std::uint32_t>(value);
  record.when_low = quelt::low32(when);
  record.when_high = quelt::high32(when);
  return quelt::exchange(hl, HL_CMD_OPTION_AT, record);
}

int hl_option_setat(hl_handle* hl, int option, int value, int when) {
  return hl_option_setat64(hl, option, value, static_cast<uint64_t>(static_cast<int64_t>(when)));
}

int hl_option_save(hl_handle* hl, int option, int value) {
  const int result = quelt::option_request(hl, HL_OPTIONCMD_SAVE, option, value);
  if (result == HL_ERROR_NOTIMPLEMENTED) return hl_option_file_write(hl, -1, option, value);
  return result;
}

int hl_option_load(hl_handle* hl, int option, int* pvalue) {
  orvel_option reply{};
  const int result = quelt::option_request(hl, HL_OPTIONCMD_LOAD, option, 0, &reply);
  if (result == HL_ERROR_NOTIMPLEMENTED) return hl_option_file_read(hl, -1, 0, option, pvalue);
  if (result == HL_OK) quelt::store_result(pvalue, static_cast<int>(reply.value));
  return result;
}

}  // extern "C"
