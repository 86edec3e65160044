// The board emulator: virtual device nodes with the boards behind them, served through the
// platform seam in place of the kernel driver.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/board.h"
#include "emulator/emulated_clock.h"
#include "emulator/tickets.h"
#include "quelt_platform.h"

namespace quelt::emu {

class Emulator {
 public:
  // Boards of the QUELT_EMULATE grammar; error() tells what is wrong with a malformed one, and
  // then there are no boards. With `nv_dir`, the boards keep their non-volatile memories there.
  explicit Emulator(std::string_view boards_text = {}, std::filesystem::path nv_dir = {});
  ~Emulator();  // uninstalls, saves the boards
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  const std::string& error() const { return error_; }
  // A board built in code; its node defaults to /dev/dremlo<position> and its serial to
  // kFirstSerial + position. Throws
  // std::invalid_argument for an unknown model, a key that QUELT_EMULATE would refuse or a
  // node that another board has.
  Board& add(BoardConfig config);
  Board& add(BoardConfig config, std::unique_ptr<Model> model);  // a model built in code
  Board& board(std::size_t index);
  std::size_t size() const;

  void install();    // becomes the process's platform table (ov_platform_set)
  void uninstall();  // restores the table that was in force before
  // The table that serves this emulator, without installing it (the library's autostart).
  const ov_platform_ops* serve();

  // Tests that look at boards while other threads use them hold this; no device node call
  // may be made while it is held.
  std::unique_lock<std::mutex> lock() const { return std::unique_lock(mutex_); }

  // Asynchronous requests still running, over every descriptor.
  std::vector<std::uint32_t> pending() const;
  // Completes a running request now, with its own final answer or with `answer`.
  bool complete(std::uint32_t ticket, std::optional<int> answer = std::nullopt);
  std::size_t open_descriptors() const;

  // The emulator's time, which every board's parts and the library's pauses share.
  EmulatedClock& clock() { return clock_; }
  // The emulated time used since the emulator was made.
  std::chrono::nanoseconds virtual_time() const {
    return std::chrono::nanoseconds(clock_.elapsed_ns());
  }

  // The device node calls, as the platform table makes them: -1 and errno on failure.
  int open(const char* path, int flags);
  int close(int fd);
  int ioctl(int fd, unsigned long request, void* record);
  ssize_t pread(int fd, void* buf, size_t n, off_t offset);
  ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset);
  void* mmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset);

  static constexpr std::uint32_t kFirstSerial = 100001;
  // Records are refused when cmd_size is above this.
  static constexpr std::uint32_t kMaxRecord = 64 * 1024;
  // A poll without a time limit gives up after this (ETIMEDOUT): the emulator never waits forever.
  static constexpr std::chrono::seconds kLongestWait{30};

 private:
  struct Descriptor {
    Board* board;
    std::uint32_t magic;  // what later requests must carry
    Tickets tickets;
  };
  Descriptor* find(int fd);
  static bool magic_fits(const Descriptor& descriptor, const orvel_base& header);
  static void learn_magic(Descriptor& descriptor, int open_reply);
  std::uint32_t record_extent(Descriptor& descriptor, const orvel_base& header,
                              const void* record) const;
  std::uint32_t next_ticket();
  int wait(int fd, std::int32_t ticket, std::int32_t timeout_ms);
  static std::uint64_t transport_ns(const Board& board, const Exchange& exchange);
  void install_clock();
  void uninstall_clock();

  EmulatedClock clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // a request was answered or ended, a descriptor closed
  int waiters_ = 0;                  // threads waiting on `changed_`
  std::vector<std::unique_ptr<Board>> boards_;
  static constexpr int kFirstFd = 1000;
  std::vector<std::unique_ptr<Descriptor>> descriptors_;  // by fd - kFirstFd; null: closed
  std::vector<std::uint8_t> scratch_;                     // the driver's copy of a record
  std::uint32_t next_ticket_ = 0;
  std::filesystem::path nv_dir_;
  std::string error_;
  bool installed_ = false;
  bool clock_installed_ = false;
  const ov_clock* previous_clock_ = nullptr;
  const ov_platform_ops* previous_ops_ = nullptr;
  Emulator* previous_ = nullptr;
};

}  // namespace quelt::emu
