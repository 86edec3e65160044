// Queries: one 32-bit value from the driver, two codes answered by the library itself.
#include "queltoem/queries.h"

#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

int hl_query_generic(hl_handle* hl, int* presult, int command, int param) {
  auto record = quelt::request_record<orvel_query>();
  record.query = static_cast<uint32_t>(command);
  record.param = static_cast<uint32_t>(param);
  const int result = ov_driver_call(hl, HL_CMD_QUERY, &record);
  *presult = static_cast<int>(record.result);
  return result;
}

extern "C" int hl_query(hl_handle* hl, int cmd, int par, int* presult) {
  if (int error = quelt::handle_error(hl)) return error;
  int value = 0;
  int result = HL_OK;
  switch (cmd) {
    case HL_QUERY_LIBVERSION:
      value = quelt_library_version;
      break;
    case HL_QUERY_PROBE:
      // The query named by `par` goes out, but neither its value nor its result is the answer.
      hl_query(hl, par, 0, nullptr);
      value = 1;
      break;
    default:
      result = hl_query_generic(hl, &value, cmd, par);
      break;
  }
  if (presult != nullptr) *presult = value;
  return result;
}
