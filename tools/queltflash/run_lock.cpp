#include "run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace queltflash {
namespace {

constexpr const char* lock_name = "queltflash.lock";
constexpr const char* run_lock_dir = "/run/lock";
constexpr const char* fallback_dir = "/tmp";
// Every user's updater takes the same lock and writes its pid into it.
constexpr mode_t lock_file_mode = 0666;
// Never through a link: /tmp and /run/lock are writable by everyone. Non-blocking, so that a
// pipe put in its place cannot hold the open up.
constexpr int open_flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
// The holder writes its pid just after taking the lock; a reader that comes in between
// looks again for a little while.
constexpr int pid_reads = 20;
constexpr auto pid_read_pause = std::chrono::milliseconds(10);

std::string lock_path() {
  const char* dir = std::getenv("QUELT_LOCK_DIR");
  if (!dir || !*dir) dir = access(run_lock_dir, W_OK) == 0 ? run_lock_dir : fallback_dir;
  return std::string(dir) + "/" + lock_name;
}

// The holder's pid as the file says it, or 0.
long holder_pid(int fd) {
  for (int attempt = 0; attempt < pid_reads; ++attempt) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    const char* end = text + (n > 0 ? n : 0);
    const char* start = text;
    while (start < end && *start == ' ') ++start;
    if (std::from_chars(start, end, pid).ec == std::errc{} && pid > 0) return pid;
    std::this_thread::sleep_for(pid_read_pause);
  }
  return 0;
}

// Fixed width, so a reader never sees a mix of an old and a new pid.
void write_pid(int fd) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(getpid()));
  if (pwrite(fd, text, static_cast<std::size_t>(length), 0) == length)
    static_cast<void>(ftruncate(fd, length));
}

// The lock file, opened for writing when it may be. An existing file is opened without
// O_CREAT, which the kernel refuses on another user's file in a sticky folder; a file that
// this user may only read still takes the lock, as flock needs no write access.
int open_lock_file(const std::string& path, bool& writable) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | open_flags);
    writable = fd >= 0;
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | open_flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | open_flags, lock_file_mode);
    if (fd >= 0) {
      writable = true;
      static_cast<void>(fchmod(fd, lock_file_mode));  // whatever the umask
      return fd;
    }
    if (errno != EEXIST) return fd;  // else another updater created it just now
  }
  return -1;
}

void cannot_use(const std::string& path, const char* why) {
  std::fprintf(stderr, "Cannot use the lock file '%s': %s; not touching any board.\n", path.c_str(),
               why);
}

}  // namespace

RunLock::~RunLock() {
  if (fd_ >= 0) close(fd_);
}

bool RunLock::acquire() {
  const std::string path = lock_path();
  bool writable = false;
  const int fd = open_lock_file(path, writable);
  if (fd < 0) {
    cannot_use(path, std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    cannot_use(path, "not a regular file");
    close(fd);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      std::fprintf(stderr, "Another queltflash is running (pid %ld); not touching any board.\n",
                   holder_pid(fd));
    else
      cannot_use(path, std::strerror(errno));
    close(fd);
    return false;
  }
  if (writable) write_pid(fd);
  fd_ = fd;
  return true;
}

}  // namespace queltflash
