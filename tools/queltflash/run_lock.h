// One updater at a time: an exclusive lock on a lock file, held for the whole run.
#pragma once

namespace queltflash {

class RunLock {
 public:
  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Takes the lock in QUELT_LOCK_DIR, else /run/lock when it is writable, else /tmp, and
  // writes this process's id into the file when it may write there. false, with the reason on
  // standard error, when another process holds it or the file cannot be used.
  bool acquire();

 private:
  int fd_ = -1;
};

}  // namespace queltflash
