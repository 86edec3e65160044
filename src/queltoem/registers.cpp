// Debug requests (18): single register accesses and the driver's debug options.
#include <cstring>
#include <string_view>

#include "queltoem/handle_check.h"
#include "queltoem/quelt_private_csr.h"
#include "queltoem/request_record.h"

namespace {

orvel_debug debug_record(uint32_t op) {
  auto record = quelt::request_record<orvel_debug>();
  record.debug = op;
  return record;
}

// Texts the driver must never see as options: help requests and proxy settings.
bool is_local_option(std::string_view option) {
  return option.find('?') != std::string_view::npos ||
         option.find("proxy") != std::string_view::npos;
}

}  // namespace

extern "C" uint32_t ov_debug_call(hl_handle* handle, uint32_t op, uint32_t offset, uint32_t value,
                                  uint32_t* result) {
  if (int error = quelt::handle_error(handle)) return error;
  orvel_debug record = debug_record(op);
  record.offset = offset;
  record.value = value;
  const int answer = ov_driver_call(handle, HL_CMD_DEBUG, &record);
  if (result != nullptr) *result = record.result;
  return static_cast<uint32_t>(answer);
}

extern "C" int hl_debugoption(hl_handle* hl, const char* option) {
  if (int error = quelt::handle_error(hl)) return error;
  if (option == nullptr) return HL_ERROR_PARAMETER;
  orvel_debug record = debug_record(HL_DEBUG_OPTION);
  const std::string_view text(option);
  if (is_local_option(text)) return HL_OK;
  // The zeroed data field must keep room for the terminator.
  if (text.size() >= sizeof record.data) return HL_ERROR_PARAMETER;
  record.datacount = static_cast<uint32_t>(text.size());
  std::memcpy(record.data, text.data(), text.size());
  return ov_driver_call(hl, HL_CMD_DEBUG, &record);
}

extern "C" int hl_debugoption_clear(hl_handle* hl) {
  if (int error = quelt::handle_error(hl)) return error;
  orvel_debug record = debug_record(HL_DEBUG_OPTION_CLEAR);
  return ov_driver_call(hl, HL_CMD_DEBUG, &record);
}
