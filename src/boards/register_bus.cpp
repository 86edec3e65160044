#include "boards/register_bus.h"

#include <cstddef>
#include <cstring>

#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace quelt::boards {
namespace {

// The words in front of the data field: all that a register access carries or gets back.
constexpr std::size_t kAccessWords = offsetof(orvel_debug, data);
static_assert(kAccessWords == 48);

}  // namespace

RegisterBus::RegisterBus(hl_handle* hl) : hl_(hl) { std::memset(&record_, 0, sizeof record_); }

Reading RegisterBus::exchange(std::uint32_t id, std::uint32_t offset, std::uint32_t value) {
  // The exchange leaves the driver's words behind (magic, reply, result); the data field stays
  // zero, as no access of this bus carries or asks for data.
  std::memset(&record_, 0, kAccessWords);
  quelt::stamp_request(record_);
  record_.debug = id;
  record_.offset = offset;
  record_.value = value;
  const int status = ov_driver_call(hl_, HL_CMD_DEBUG, &record_);
  return {status, record_.result};
}

int RegisterBus::write(std::uint32_t addr, std::uint32_t value) {
  return exchange(HL_DEBUG_CSR_WRITE, addr, value).status;
}

Reading RegisterBus::read(std::uint32_t addr) { return exchange(HL_DEBUG_CSR_READ, addr, 0); }

int RegisterBus::bridge_write(std::uint32_t offset, std::uint32_t value) {
  return exchange(HL_DEBUG_BRIDGE_WRITE, offset, value).status;
}

Reading RegisterBus::bridge_read(std::uint32_t offset) {
  return exchange(HL_DEBUG_BRIDGE_READ, offset, 0);
}

int RegisterBus::open_batch() { return exchange(HL_DEBUG_BATCH_OPEN, 0, 0).status; }

int RegisterBus::close_batch() { return exchange(HL_DEBUG_BATCH_CLOSE, 0, 0).status; }

}  // namespace quelt::boards
