// Allocation of the library handle record and the lifetime of its locks.
#include <cstdlib>
#include <initializer_list>

#include "queltoem/open.h"

namespace {

// The named slots whose mutexes live from open to close.
template <class Fn>
void for_each_named_lock(hl_handle* hl, Fn&& fn) {
  auto& l = hl->locked;
  for (hl_lockslot* slot : {&l.drivercall, &l.dmaread, &l.dmawrite, &l.vsyncdis, &l.vsyncrec,
                            &l.openirp, &l.capture, &l.mmap, &l.rs422port}) {
    fn(&slot->lock);
  }
}

void destroy_instance_locks(hl_lockslot (&slots)[16]) {
  for (hl_lockslot& slot : slots) {
    if (slot.initialized) pthread_mutex_destroy(&slot.lock);
  }
}

}  // namespace

hl_handle* ov_handle_create(int id) {
  auto* hl = static_cast<hl_handle*>(std::calloc(1, sizeof(hl_handle)));
  if (!hl) return nullptr;
  hl->magic = HL_MAGIC;
  hl->id = id;
  for_each_named_lock(hl, [](pthread_mutex_t* m) { pthread_mutex_init(m, nullptr); });
  pthread_mutex_init(&hl->renderpoll.issuelock, nullptr);
  pthread_mutex_init(&hl->renderpoll.lock, nullptr);
  pthread_cond_init(&hl->renderpoll.cond, nullptr);
  hl->renderpoll.magic = 0;
  return hl;
}

void ov_handle_free(hl_handle* hl) {
  for_each_named_lock(hl, [](pthread_mutex_t* m) { pthread_mutex_destroy(m); });
  destroy_instance_locks(hl->locked.fifo);
  destroy_instance_locks(hl->locked.direct);
  pthread_mutex_destroy(&hl->renderpoll.issuelock);
  pthread_mutex_destroy(&hl->renderpoll.lock);
  pthread_cond_destroy(&hl->renderpoll.cond);
  hl->magic = 0;
  std::free(hl);
}
