// A scripted stand-in for the board driver behind the platform seam: device nodes that exist
// or are busy, an expected request -> reply script that flags anything off-script, poll
// outcomes for asynchronous requests, and mmap of the node backed by shared memory.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quelt_clib.h"
#include "quelt_platform.h"

namespace fake {

// The magic this driver hands out with the open request.
constexpr std::uint32_t driver_magic = 0x5EED;
// Driver version 6.0.0.0 in the version word packing.
constexpr std::uint32_t version_6_0 = 0x00060000;

// One request as it reached the driver.
struct Request {
  std::uint32_t code;
  std::uint32_t magic;
  std::uint32_t size;
  unsigned long ioctl_number;
  std::vector<std::uint8_t> record;  // cmd_size bytes as they arrived

  std::uint32_t word(std::size_t index) const;
};

struct Mapping {
  void* addr;
  std::size_t len;
  int prot;
  int flags;
  off_t offset;
  bool device;  // a mapping of the node (not an anonymous reservation)
};

class Driver {
 public:
  using Fill = std::function<void(orvel_base&)>;

  Driver();   // installs itself as the platform table
  ~Driver();  // restores the previous table; flags requests still expected or off-script

  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // A device node; open_errno other than 0 makes every open of it fail with that errno.
  Driver& node(const std::string& path, int open_errno = 0);

  // The next request must have this code; the driver answers `reply` after `fill`.
  Driver& expect(std::uint32_t code, int reply = 0, Fill fill = {});
  // The next request's ioctl fails as a system call.
  Driver& expect_ioctl_failure(std::uint32_t code);
  // Open request with the given answer and driver values, then the stream buffer query
  // answering `stream_buffers` (only when the open succeeds).
  Driver& expect_open(int reply = 0, std::uint32_t version = version_6_0,
                      std::uint32_t serial = 4711);
  Driver& expect_stream_buffer_count(std::uint32_t count);
  // A request that starts asynchronously: ticket in cmd_magic, -1 in cmd_reply.
  Driver& expect_started(std::uint32_t code, std::uint32_t ticket);

  // Outcome of the next poll message: 0 completes (pread then yields `completed`), else the
  // pwrite fails with that errno. `short_read` makes the following pread deliver 2 bytes.
  Driver& poll_outcome(int error, std::uint32_t completed = 0, bool short_read = false);

  // The nth (1-based) mapping of the node fails, or lands where it was not asked to.
  Driver& fail_device_mmap(int nth);
  Driver& misplace_device_mmap(int nth);
  // Contents of the region at a file offset (what the "board" sees).
  std::uint8_t* region(off_t offset);

  std::vector<Request> requests() const;
  std::size_t request_count() const;
  std::vector<std::string> opens() const;  // every path opened (probes included)
  std::vector<std::pair<std::int32_t, std::int32_t>> polls() const;  // {ticket, timeout}
  std::vector<Mapping> mappings() const;                             // every successful mmap
  std::size_t live_pages() const;  // pages mapped through the seam and not unmapped
  int open_descriptors() const;
  bool off_script() const;

  // Platform operations (called through the seam).
  int do_open(const char* path, int flags);
  int do_close(int fd);
  int do_ioctl(int fd, unsigned long request, void* record);
  ssize_t do_pread(int fd, void* buf, std::size_t n, off_t offset);
  ssize_t do_pwrite(int fd, const void* buf, std::size_t n, off_t offset);
  void* do_mmap(void* addr, std::size_t len, int prot, int flags, int fd, off_t offset);
  int do_munmap(void* addr, std::size_t len);

 private:
  struct Step {
    std::uint32_t code;
    int reply;
    Fill fill;
    bool ioctl_fails;
  };
  struct Poll {
    int error;
    std::uint32_t completed;
    bool short_read;
  };
  struct Region {
    int memfd;
    std::size_t size;
    std::uint8_t* view;
  };

  bool is_node_fd(int fd) const;
  int region_fd(off_t offset, std::size_t len);
  void add_pages(void* addr, std::size_t len);
  void remove_pages(void* addr, std::size_t len);

  mutable std::mutex mutex_;
  const ov_platform_ops* previous_;
  Driver* previous_driver_;           // a driver installed before this one, restored with its table
  std::map<std::string, int> nodes_;  // path -> open errno
  std::set<int> open_fds_;
  int next_fd_ = 1000;
  std::deque<Step> script_;
  std::deque<Poll> polls_script_;
  std::optional<Poll> completed_;
  std::vector<Request> log_;
  std::vector<std::string> opens_;
  std::vector<std::pair<std::int32_t, std::int32_t>> polls_;
  std::vector<std::string> off_script_;
  std::map<off_t, Region> regions_;
  std::vector<Mapping> mappings_;
  std::set<std::uintptr_t> pages_;
  int device_mmaps_ = 0;
  int fail_nth_ = 0;
  int misplace_nth_ = 0;
};

// Opens card 0 with the open program of the updater (no version check) against `driver`.
hl_handle* open_card(Driver& driver, const char* setup = "PCI,card:0");

// A zero-filled request record stamped with its size and the record magic.
template <class Record>
Record stamped() {
  Record record{};
  record.base.cmd_size = sizeof record;
  record.base.cmd_magic = ORVEL_MAGIC;
  return record;
}

// Replaces the library's pause for the scope and counts the pauses.
class CountedPauses {
 public:
  CountedPauses();
  ~CountedPauses();
  int count() const;
  int last_usec() const;
};

// Clears ORVEL and HARLO_CMD for the scope and restores them after.
class CleanEnvironment {
 public:
  CleanEnvironment();
  ~CleanEnvironment();

 private:
  std::optional<std::string> orvel_;
  std::optional<std::string> harlo_;
};

// A test with card 0 open against a fresh scripted driver (environment cleared).
class OpenCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl = open_card(driver);
    ASSERT_NE(hl, nullptr);
  }
  void TearDown() override {
    if (hl) hl_close(hl);
  }
  // What reached the driver after the open (open request and stream buffer query).
  std::vector<Request> requests_after_open() const {
    const auto all = driver.requests();
    return {all.begin() + 2, all.end()};
  }

  CleanEnvironment env;
  Driver driver;
  hl_handle* hl = nullptr;
};

}  // namespace fake
