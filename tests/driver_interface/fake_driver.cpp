#include "fake_driver.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "queltoem/sleep.h"

namespace fake {
namespace {

std::atomic<Driver*> installed{nullptr};

Driver& current() { return *installed.load(); }

int op_open(const char* path, int flags) { return current().do_open(path, flags); }
int op_close(int fd) { return current().do_close(fd); }
int op_ioctl(int fd, unsigned long request, void* record) {
  return current().do_ioctl(fd, request, record);
}
ssize_t op_pread(int fd, void* buf, size_t n, off_t offset) {
  return current().do_pread(fd, buf, n, offset);
}
ssize_t op_pwrite(int fd, const void* buf, size_t n, off_t offset) {
  return current().do_pwrite(fd, buf, n, offset);
}
void* op_mmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  return current().do_mmap(addr, len, prot, flags, fd, offset);
}
int op_munmap(void* addr, size_t len) { return current().do_munmap(addr, len); }

constexpr ov_platform_ops fake_ops = {op_open,   op_close, op_ioctl, op_pread,
                                      op_pwrite, op_mmap,  op_munmap};

constexpr std::size_t region_room = 64u << 20;  // sparse; untouched pages cost nothing

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

std::uint32_t Request::word(std::size_t index) const {
  std::uint32_t w = 0;
  if ((index + 1) * 4 <= record.size()) std::memcpy(&w, record.data() + index * 4, 4);
  return w;
}

Driver::Driver() : previous_driver_(installed.exchange(this)) {
  previous_ = ov_platform_set(&fake_ops);
}

Driver::~Driver() {
  ov_platform_set(previous_);
  installed.store(previous_driver_);
  for (const auto& step : script_) ADD_FAILURE() << "request " << step.code << " never came";
  if (!polls_script_.empty()) ADD_FAILURE() << polls_script_.size() << " poll(s) never came";
  for (const auto& what : off_script_) ADD_FAILURE() << "off-script: " << what;
  if (!open_fds_.empty()) ADD_FAILURE() << open_fds_.size() << " descriptor(s) left open";
  for (auto& [offset, region] : regions_) {
    munmap(region.view, region.size);
    close(region.memfd);
  }
}

Driver& Driver::node(const std::string& path, int open_errno) {
  std::lock_guard lock(mutex_);
  nodes_[path] = open_errno;
  return *this;
}

Driver& Driver::expect(std::uint32_t code, int reply, Fill fill) {
  std::lock_guard lock(mutex_);
  script_.push_back({code, reply, std::move(fill), false});
  return *this;
}

Driver& Driver::expect_ioctl_failure(std::uint32_t code) {
  std::lock_guard lock(mutex_);
  script_.push_back({code, 0, {}, true});
  return *this;
}

Driver& Driver::expect_open(int reply, std::uint32_t version, std::uint32_t serial) {
  expect(HL_CMD_OPEN, reply, [=](orvel_base& base) {
    auto& open = reinterpret_cast<orvel_open&>(base);
    open.drivermagic = driver_magic;
    open.driverversion = version;
    open.serialnumber = serial;
    open.cardtype = 7;
    open.queltoemtrace = 3;
  });
  if (reply == 0 || reply == -1 || reply == HL_ERROR_NOTIMPLEMENTED) expect_stream_buffer_count(0);
  return *this;
}

Driver& Driver::expect_stream_buffer_count(std::uint32_t count) {
  return expect(HL_CMD_STREAMBUFFER_INFO, 0, [=](orvel_base& base) {
    reinterpret_cast<orvel_streambuffer_info&>(base).count = count;
  });
}

Driver& Driver::expect_started(std::uint32_t code, std::uint32_t ticket) {
  return expect(code, -1, [=](orvel_base& base) { base.cmd_magic = ticket; });
}

Driver& Driver::poll_outcome(int error, std::uint32_t completed, bool short_read) {
  std::lock_guard lock(mutex_);
  polls_script_.push_back({error, completed, short_read});
  return *this;
}

Driver& Driver::fail_device_mmap(int nth) {
  std::lock_guard lock(mutex_);
  fail_nth_ = nth;
  return *this;
}

Driver& Driver::misplace_device_mmap(int nth) {
  std::lock_guard lock(mutex_);
  misplace_nth_ = nth;
  return *this;
}

std::uint8_t* Driver::region(off_t offset) {
  std::lock_guard lock(mutex_);
  auto it = regions_.find(offset);
  return it == regions_.end() ? nullptr : it->second.view;
}

std::vector<Request> Driver::requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::size_t Driver::request_count() const {
  std::lock_guard lock(mutex_);
  return log_.size();
}

std::vector<std::string> Driver::opens() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

std::vector<std::pair<std::int32_t, std::int32_t>> Driver::polls() const {
  std::lock_guard lock(mutex_);
  return polls_;
}

std::vector<Mapping> Driver::mappings() const {
  std::lock_guard lock(mutex_);
  return mappings_;
}

std::size_t Driver::live_pages() const {
  std::lock_guard lock(mutex_);
  return pages_.size();
}

int Driver::open_descriptors() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(open_fds_.size());
}

bool Driver::off_script() const {
  std::lock_guard lock(mutex_);
  return !off_script_.empty();
}

bool Driver::is_node_fd(int fd) const { return open_fds_.count(fd) != 0; }

int Driver::do_open(const char* path, int /*flags*/) {
  std::lock_guard lock(mutex_);
  opens_.emplace_back(path);
  auto it = nodes_.find(path);
  if (it == nodes_.end()) {
    errno = ENOENT;
    return -1;
  }
  if (it->second != 0) {
    errno = it->second;
    return -1;
  }
  const int fd = next_fd_++;
  open_fds_.insert(fd);
  return fd;
}

int Driver::do_close(int fd) {
  std::lock_guard lock(mutex_);
  if (open_fds_.erase(fd) == 0) {
    off_script_.push_back("close of descriptor " + std::to_string(fd));
    errno = EBADF;
    return -1;
  }
  return 0;
}

int Driver::do_ioctl(int fd, unsigned long request, void* record) {
  std::lock_guard lock(mutex_);
  auto& base = *static_cast<orvel_base*>(record);
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  log_.push_back({base.cmd_code, base.cmd_magic, base.cmd_size, request,
                  std::vector<std::uint8_t>(bytes, bytes + base.cmd_size)});
  if (!is_node_fd(fd) || script_.empty() || script_.front().code != base.cmd_code) {
    off_script_.push_back("request " + std::to_string(base.cmd_code));
    errno = EINVAL;
    return -1;
  }
  Step step = std::move(script_.front());
  script_.pop_front();
  if (step.ioctl_fails) {
    errno = EIO;
    return -1;
  }
  if (step.fill) step.fill(base);
  base.cmd_reply = static_cast<std::uint32_t>(step.reply);
  return 0;
}

ssize_t Driver::do_pread(int fd, void* buf, std::size_t n, off_t offset) {
  std::lock_guard lock(mutex_);
  if (!is_node_fd(fd) || !completed_ || n != 4 || offset != 0) {
    off_script_.push_back("pread");
    errno = EINVAL;
    return -1;
  }
  const Poll done = *completed_;
  completed_.reset();
  const std::size_t delivered = done.short_read ? 2 : 4;
  std::memcpy(buf, &done.completed, delivered);
  return static_cast<ssize_t>(delivered);
}

ssize_t Driver::do_pwrite(int fd, const void* buf, std::size_t n, off_t offset) {
  std::lock_guard lock(mutex_);
  if (!is_node_fd(fd) || n != 8 || offset != 0 || polls_script_.empty()) {
    off_script_.push_back("poll message");
    errno = EINVAL;
    return -1;
  }
  std::int32_t message[2];
  std::memcpy(message, buf, sizeof message);
  polls_.emplace_back(message[0], message[1]);
  const Poll poll = polls_script_.front();
  polls_script_.pop_front();
  if (poll.error != 0) {
    errno = poll.error;
    return -1;
  }
  completed_ = poll;
  return 8;
}

int Driver::region_fd(off_t offset, std::size_t len) {
  auto it = regions_.find(offset);
  if (it != regions_.end()) return it->second.memfd;
  const int memfd = memfd_create("fake-region", 0);
  const std::size_t size = std::max(region_room, len);
  if (memfd < 0 || ftruncate(memfd, static_cast<off_t>(size)) != 0) std::abort();
  void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, memfd, 0);
  if (view == MAP_FAILED) std::abort();
  regions_[offset] = {memfd, size, static_cast<std::uint8_t*>(view)};
  return memfd;
}

void Driver::add_pages(void* addr, std::size_t len) {
  const auto start = reinterpret_cast<std::uintptr_t>(addr);
  for (std::size_t at = 0; at < len; at += page_size()) pages_.insert(start + at);
}

void Driver::remove_pages(void* addr, std::size_t len) {
  const auto start = reinterpret_cast<std::uintptr_t>(addr);
  for (std::size_t at = 0; at < len; at += page_size()) pages_.erase(start + at);
}

void* Driver::do_mmap(void* addr, std::size_t len, int prot, int flags, int fd, off_t offset) {
  std::lock_guard lock(mutex_);
  const bool device = (flags & MAP_ANONYMOUS) == 0;
  void* mapped = MAP_FAILED;
  if (!device) {
    mapped = ::mmap(addr, len, prot, flags, fd, offset);
  } else {
    if (!is_node_fd(fd)) {
      off_script_.push_back("mmap of descriptor " + std::to_string(fd));
      errno = EBADF;
      return MAP_FAILED;
    }
    const int nth = ++device_mmaps_;
    if (nth == fail_nth_) {
      errno = ENOMEM;
      return MAP_FAILED;
    }
    if (nth == misplace_nth_) {
      flags &= ~MAP_FIXED;
      addr = nullptr;
    }
    mapped = ::mmap(addr, len, prot, flags, region_fd(offset, len), 0);
  }
  if (mapped == MAP_FAILED) return MAP_FAILED;
  add_pages(mapped, len);
  mappings_.push_back({mapped, len, prot, flags, offset, device});
  return mapped;
}

int Driver::do_munmap(void* addr, std::size_t len) {
  std::lock_guard lock(mutex_);
  if (::munmap(addr, len) != 0) return -1;
  remove_pages(addr, len);
  return 0;
}

hl_handle* open_card(Driver& driver, const char* setup) {
  driver.node("/dev/dremlo0").expect_open();
  hl_handle* hl = nullptr;
  EXPECT_EQ(hl_openex(&hl, const_cast<char*>(setup), 14, 0, 0, 0), 0);
  return hl;
}

namespace {

std::atomic<int> pauses{0};
std::atomic<int> last_pause{0};

void count_pause(int usec) {
  pauses.fetch_add(1);
  last_pause.store(usec);
}

}  // namespace

CountedPauses::CountedPauses() {
  pauses.store(0);
  last_pause.store(0);
  ov_sleep_hook_set(count_pause);
}

CountedPauses::~CountedPauses() { ov_sleep_hook_set(nullptr); }

int CountedPauses::count() const { return pauses.load(); }
int CountedPauses::last_usec() const { return last_pause.load(); }

namespace {

std::optional<std::string> take(const char* name) {
  const char* value = std::getenv(name);
  std::optional<std::string> saved;
  if (value) saved = value;
  unsetenv(name);
  return saved;
}

void put_back(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace

CleanEnvironment::CleanEnvironment() : orvel_(take("ORVEL")), harlo_(take("HARLO_CMD")) {}

CleanEnvironment::~CleanEnvironment() {
  put_back("ORVEL", orvel_);
  put_back("HARLO_CMD", harlo_);
}

}  // namespace fake
