// One exchange of the option request.
#include "queltoem/option_request.h"

#include "queltoem/control_request.h"

namespace quelt {

int option_request(hl_handle* hl, std::uint32_t command, int option, int value,
                   orvel_option* reply) {
  auto record = request_record<orvel_option>();
  const int state = handle_error(hl);
  if (state == HL_OK) {
    record.command = command;
    record.option = static_cast<std::uint32_t>(option);
    record.value = static_cast<std::uint32_t>(value);
  }
  const int result = state == HL_OK ? exchange(hl, HL_CMD_OPTION, record) : state;
  if (reply != nullptr) *reply = record;
  return result;
}

}  // namespace quelt
