// The memory request: the driver describes one board memory region.
#include "queltoem/mapping.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

int ov_mapmem_request(hl_handle* hl, std::uint32_t command, std::uint32_t size, std::uint32_t index,
                      orvel_mapmem& reply) {
  reply = quelt::request_record<orvel_mapmem>();
  reply.size = size;
  reply.command = command;
  reply.index = index;
  return ov_driver_call(hl, HL_CMD_MAPMEM, &reply);
}
