// Asynchronous requests: post, poll, collect, cancel, coordinated by the renderpoll group.
#include <cstdint>

#include "queltoem/handle_check.h"
#include "queltoem/platform_unix.h"
#include "queltoem/request_exchange.h"
#include "queltoem/requests.h"
#include "queltoem/usb_transport.h"

namespace {

hl_overlapped_internal* slot_or_default(hl_handle* hl, hl_overlapped_internal* slot) {
  return slot ? slot : &hl->locked.drivercall.overlapped;
}

int* ticket_of(hl_overlapped_internal* slot) { return reinterpret_cast<int*>(&slot->Offset); }

int issue(hl_handle* hl, int code, orvel_base* record, hl_overlapped_internal* slot) {
  slot->Internal = record;
  slot->OffsetHigh = record->cmd_size;
  if (hl->usbdriver == 1) {
    record->cmd_code = static_cast<std::uint32_t>(code);
    return usb_driver_call(static_cast<usb_handle*>(hl->usbhandle), record);
  }
  return ov_driver_unix_asyncioctl(hl->fd, code, record, ticket_of(slot));
}

// Lets the next poller in once the ticket that renderpoll names has been collected.
void release_polled(hl_handle* hl, hl_overlapped_internal* slot) {
  auto& rp = hl->renderpoll;
  pthread_mutex_lock(&rp.lock);
  if (rp.magic != 0 && rp.magic == static_cast<int>(slot->Offset)) {
    pthread_cond_broadcast(&rp.cond);
    rp.magic = 0;
    slot->Offset = 0;
  }
  pthread_mutex_unlock(&rp.lock);
}

// Gives back the drivercall lock that a post on the default slot took for its ready call.
void release_default_slot(hl_handle* hl, hl_overlapped_internal* overlapped) {
  if (overlapped || !hl->drivercall_held) return;
  hl->drivercall_held = 0;
  pthread_mutex_unlock(&hl->locked.drivercall.lock);
}

// Waits for the posted request and fetches its final answer into record's cmd_reply.
int collect(hl_handle* hl, void* record, hl_overlapped_internal* slot) {
  const int polled = ov_driver_poll(hl, nullptr, -1, slot);
  if (polled != HL_OK) return polled;
  auto* posted = static_cast<orvel_base*>(slot->Internal);
  if (!posted) return HL_ERROR_PARAMETER;
  const std::uint32_t posted_size = slot->OffsetHigh;
  const std::uint32_t posted_code = posted->cmd_code;
  int final_answer = HL_OK;
  const int collected = ov_driver_unix_asyncready(hl->fd, static_cast<int>(slot->Offset), posted,
                                                  static_cast<int>(posted_size),
                                                  hl->queltoem.drivermagic, &final_answer);
  // The collecting requests borrowed the header; hand the record back as it was posted.
  posted->cmd_size = posted_size;
  posted->cmd_code = posted_code;
  posted->cmd_magic = ORVEL_MAGIC;
  if (record) {
    static_cast<orvel_base*>(record)->cmd_reply = static_cast<std::uint32_t>(final_answer);
  }
  if (collected != HL_OK) return collected;
  return final_answer == HL_ACTIVE ? HL_OK : final_answer;
}

}  // namespace

extern "C" int ov_driver_post(hl_handle* hl, int code, orvel_base* pointer,
                              hl_overlapped_internal* overlapped) {
  if (const int refused = ov_request_check(hl, pointer)) return refused;
  hl_overlapped_internal* slot = slot_or_default(hl, overlapped);
  if (!overlapped) {
    pthread_mutex_lock(&hl->locked.drivercall.lock);
    // Marks the lock as held for the ready call; a refused post never gets here.
    hl->drivercall_held = 1;
  }

  pthread_mutex_lock(&hl->renderpoll.issuelock);
  const std::uint32_t saved_magic = pointer->cmd_magic;
  pointer->cmd_code = static_cast<std::uint32_t>(code);
  pointer->cmd_magic = static_cast<std::uint32_t>(hl->queltoem.drivermagic);
  const int result = ov_request_retry_asleep(hl, [&] { return issue(hl, code, pointer, slot); });
  pthread_mutex_unlock(&hl->renderpoll.issuelock);
  pointer->cmd_magic = saved_magic;
  return result;
}

extern "C" int ov_driver_poll(hl_handle* hl, void* /*pointer*/, int timeout,
                              hl_overlapped_internal* overlapped) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  hl_overlapped_internal* slot = slot_or_default(hl, overlapped);
  auto& rp = hl->renderpoll;

  // One polled ticket at a time: another one waits until that one has been collected.
  pthread_mutex_lock(&rp.lock);
  if (rp.magic != 0 && rp.magic != static_cast<int>(slot->Offset)) {
    pthread_cond_wait(&rp.cond, &rp.lock);
  }
  pthread_mutex_unlock(&rp.lock);

  const int result =
      ov_driver_unix_asyncpoll(hl->fd, static_cast<int>(slot->Offset), ticket_of(slot), timeout);

  // A request still being issued by another thread is complete once issuelock is free.
  pthread_mutex_lock(&rp.issuelock);
  pthread_mutex_unlock(&rp.issuelock);

  pthread_mutex_lock(&rp.lock);
  rp.magic = static_cast<int>(slot->Offset);
  pthread_mutex_unlock(&rp.lock);
  return result;
}

extern "C" int ov_driver_ready(hl_handle* hl, void* pointer, hl_overlapped_internal* overlapped,
                               int res) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  hl_overlapped_internal* slot = slot_or_default(hl, overlapped);
  int result = res;
  if (res == HL_ACTIVE) {
    if (slot->Offset == 0) {
      // No ticket to collect, ever: the default slot's lock would otherwise stay taken and
      // block every later request of the handle. A caller's own slot keeps its locks.
      release_default_slot(hl, overlapped);
      return HL_ERROR_ASYNCNOTFOUND;
    }
    result = collect(hl, pointer, slot);
  }
  release_polled(hl, slot);
  release_default_slot(hl, overlapped);
  return result;
}

extern "C" int ov_driver_cancel(hl_handle* hl, hl_overlapped_internal* overlapped) {
  if (!hl) return HL_ERROR_HLMAGIC;
  ov_driver_unix_asynccancel(hl->fd, overlapped ? static_cast<int>(overlapped->Offset) : 0);
  return HL_OK;
}
