// The synchronous request: lock class by request code, debug-id rules, sleep retry.
#include "queltoem/requests.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "queltoem/request_exchange.h"

namespace {

// Request 16 commands that wait for a vertical sync and must not block other requests.
constexpr std::uint32_t tick_wait_vsync = 5;
constexpr std::uint32_t tick_wait_vsync_field = 6;
// Request 54 command that is not bound to one FIFO.
constexpr std::uint32_t fifo_command_general = 17;

// The words of the record that choose the lock: its first and second fields after the header.
constexpr std::size_t first_field_word = 4;
constexpr std::size_t second_field_word = 5;

// The lock class of one exchange. `slot` is set for the per-instance FIFO and Direct slots,
// which are released only while their instance stays open.
struct lock_choice {
  pthread_mutex_t* mutex = nullptr;
  hl_lockslot* slot = nullptr;
  int refused = HL_OK;  // 154 or 237: the instance is closed
};

lock_choice instance_slot(hl_lockslot (&slots)[16], std::uint32_t index, int closed) {
  if (index >= std::size(slots) || !slots[index].initialized) return {nullptr, nullptr, closed};
  return {&slots[index].lock, &slots[index], HL_OK};
}

lock_choice choose_lock(hl_handle* hl, int code, const orvel_base* record) {
  auto& locked = hl->locked;
  const std::uint32_t first = ov_request_word(record, first_field_word);
  const std::uint32_t second = ov_request_word(record, second_field_word);
  switch (code) {
    case HL_CMD_TICK:
      if (second == tick_wait_vsync || second == tick_wait_vsync_field) return {};
      return {&locked.drivercall.lock};
    case HL_CMD_FIFO:
      if (second == fifo_command_general) return {&locked.drivercall.lock};
      return instance_slot(locked.fifo, first, HL_ERROR_FIFOCLOSED);
    case HL_CMD_RS422:
      return {&locked.rs422port.lock};
    case HL_CMD_VSYNC:
      return {first == 1 || first == 3 ? &locked.vsyncrec.lock : &locked.vsyncdis.lock};
    case HL_CMD_CAPTURE:
    case HL_CMD_CAPTURE_WAIT:
      return {&locked.capture.lock};
    case HL_CMD_DIRECT:
      return instance_slot(locked.direct, first, HL_ERROR_DIRECT_CLOSED);
    case HL_CMD_UNLOCKED:
      return {};
    default:
      return {&locked.drivercall.lock};
  }
}

// The lock taken is the one released, whatever the driver wrote into the record meanwhile.
void release(const lock_choice& lock) {
  if (!lock.mutex) return;
  if (lock.slot && !lock.slot->initialized) return;
  pthread_mutex_unlock(lock.mutex);
}

// Words of the debug record (orvel_debug) that the id rules use.
constexpr std::size_t debug_id_word = 4;
constexpr std::size_t debug_value_word = 6;
constexpr std::size_t debug_result_word = 7;
constexpr std::size_t debug_valuehigh_word = 10;
static_assert(offsetof(orvel_debug, debug) == debug_id_word * sizeof(std::uint32_t));
static_assert(offsetof(orvel_debug, value) == debug_value_word * sizeof(std::uint32_t));
static_assert(offsetof(orvel_debug, result) == debug_result_word * sizeof(std::uint32_t));
static_assert(offsetof(orvel_debug, valuehigh) == debug_valuehigh_word * sizeof(std::uint32_t));

// The caller's word for id 114, at valuehigh:value. Taken before the exchange, so that what
// the driver writes back cannot move it.
std::uint32_t* reply_word(const orvel_base* record) {
  const std::uint64_t address =
      (std::uint64_t{ov_request_word(record, debug_valuehigh_word)} << 32) |
      ov_request_word(record, debug_value_word);
  return reinterpret_cast<std::uint32_t*>(address);
}

}  // namespace

extern "C" int ov_driver_call(hl_handle* hl, int code, void* pointer) {
  if (const int refused = ov_request_check(hl, pointer)) return refused;
  auto* record = static_cast<orvel_base*>(pointer);
  record->cmd_code = static_cast<std::uint32_t>(code);
  record->cmd_magic = static_cast<std::uint32_t>(hl->queltoem.drivermagic);

  std::uint32_t* deliver_to = nullptr;
  if (code == HL_CMD_DEBUG) {
    const std::uint32_t id = ov_request_word(record, debug_id_word);
    if (id == HL_DEBUG_BATCH_OPEN || id == HL_DEBUG_BATCH_CLOSE) return HL_OK;
    // The reply address needs the whole of valuehigh; a shorter record goes out unchanged.
    if (id == HL_DEBUG_CSR_QUERY && ov_request_word_fits(record, debug_valuehigh_word)) {
      reinterpret_cast<std::uint32_t*>(record)[debug_id_word] = HL_DEBUG_CSR_READ;
      deliver_to = reply_word(record);
    }
  }

  const lock_choice lock = choose_lock(hl, code, record);
  if (lock.refused) return lock.refused;
  if (lock.mutex) pthread_mutex_lock(lock.mutex);
  const int result =
      ov_request_retry_asleep(hl, [&] { return ov_request_exchange(hl, code, record); });
  release(lock);
  record->cmd_magic = ORVEL_MAGIC;

  if (deliver_to && result == HL_OK) *deliver_to = ov_request_word(record, debug_result_word);
  return result;
}

extern "C" int ov_driver_lock(hl_handle* /*hl*/, void* plock) {
  if (!plock) return HL_ERROR_PARAMETER;
  pthread_mutex_lock(static_cast<pthread_mutex_t*>(plock));
  return HL_OK;
}

extern "C" int ov_driver_unlock(hl_handle* /*hl*/, void* plock) {
  if (!plock) return HL_ERROR_PARAMETER;
  pthread_mutex_unlock(static_cast<pthread_mutex_t*>(plock));
  return HL_OK;
}
