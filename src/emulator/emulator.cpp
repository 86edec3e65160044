#include "emulator/emulator.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "emulator/config_keys.h"
#include "emulator/emulate_config.h"
#include "emulator/emulator_ops.h"

namespace quelt::emu {

namespace {

int fail(int error) {
  errno = error;
  return -1;
}

struct PollMessage {
  std::int32_t ticket;   // 0: any request of the descriptor
  std::int32_t timeout;  // milliseconds; negative: no limit
};
static_assert(sizeof(PollMessage) == 8);

constexpr std::uint32_t kLastTicket = 0x7FFFFFFF;  // tickets travel as positive int32

}  // namespace

Emulator::Emulator(std::string_view boards_text, std::filesystem::path nv_dir)
    : nv_dir_(std::move(nv_dir)) {
  EmulateConfig parsed = parse_emulate_config(boards_text);
  error_ = std::move(parsed.error);
  for (BoardConfig& config : parsed.boards) add(std::move(config));
}

Emulator::~Emulator() {
  if (installed_) uninstall();
  uninstall_clock();
  forget_served(this);
  std::lock_guard guard(mutex_);
  descriptors_.clear();
  for (auto& board : boards_) board->save();
}

Board& Emulator::add(BoardConfig config) {
  auto model = make_model(config.model);
  if (!model) throw std::invalid_argument("unknown board model \"" + config.model + "\"");
  return add(std::move(config), std::move(model));
}

Board& Emulator::add(BoardConfig config, std::unique_ptr<Model> model) {
  for (const auto& [key, value] : config.keys)
    if (std::string problem = check_key(config.model, key, value); !problem.empty())
      throw std::invalid_argument(problem);
  std::lock_guard guard(mutex_);
  const std::string node = config.keys.emplace("node", default_node(boards_.size())).first->second;
  config.keys.emplace("serial", std::to_string(kFirstSerial + boards_.size()));
  for (const auto& board : boards_)
    if (board->node == node) throw std::invalid_argument("two boards at " + node);
  // One time for every board: a board that asks for real time gets it for all of them.
  if (config.text("clock") == "real" && clock_.is_virtual()) {
    uninstall_clock();
    clock_.set_mode(EmulatedClock::Mode::real_time);
  }
  boards_.push_back(std::make_unique<Board>(std::move(config), std::move(model), nv_dir_, &clock_));
  return *boards_.back();
}

Board& Emulator::board(std::size_t index) {
  std::lock_guard guard(mutex_);
  return *boards_.at(index);
}

std::size_t Emulator::size() const {
  std::lock_guard guard(mutex_);
  return boards_.size();
}

void Emulator::install() {
  if (installed_) return;
  previous_ = serve_emulator(this);
  previous_ops_ = ov_platform_set(&emulator_ops);
  install_clock();
  installed_ = true;
}

void Emulator::uninstall() {
  if (!installed_) return;
  installed_ = false;
  uninstall_clock();
  serve_emulator(previous_);
  ov_platform_set(previous_ops_);
}

const ov_platform_ops* Emulator::serve() {
  serve_emulator(this);
  install_clock();
  return &emulator_ops;
}

// The library's pauses move virtual time; real time needs nothing of the library.
void Emulator::install_clock() {
  if (clock_installed_ || !clock_.is_virtual()) return;
  previous_clock_ = ov_clock_set(clock_.seam());
  clock_installed_ = true;
}

void Emulator::uninstall_clock() {
  if (!clock_installed_) return;
  clock_installed_ = false;
  ov_clock_set(previous_clock_);
}

std::vector<std::uint32_t> Emulator::pending() const {
  std::lock_guard guard(mutex_);
  std::vector<std::uint32_t> running;
  for (const auto& descriptor : descriptors_) {
    if (!descriptor) continue;
    auto ids = descriptor->tickets.running();
    running.insert(running.end(), ids.begin(), ids.end());
  }
  return running;
}

bool Emulator::complete(std::uint32_t ticket, std::optional<int> answer) {
  std::lock_guard guard(mutex_);
  for (auto& descriptor : descriptors_) {
    if (descriptor && descriptor->tickets.complete(*descriptor->board, ticket, answer)) {
      changed_.notify_all();
      return true;
    }
  }
  return false;
}

std::size_t Emulator::open_descriptors() const {
  std::lock_guard guard(mutex_);
  return static_cast<std::size_t>(std::count_if(descriptors_.begin(), descriptors_.end(),
                                                [](const auto& d) { return d != nullptr; }));
}

// Descriptors are numbered from kFirstFd by their slot, as the lowest free number, like a
// kernel's.
Emulator::Descriptor* Emulator::find(int fd) {
  const auto slot = static_cast<std::size_t>(fd - kFirstFd);
  return fd >= kFirstFd && slot < descriptors_.size() ? descriptors_[slot].get() : nullptr;
}

std::uint32_t Emulator::next_ticket() {
  next_ticket_ = next_ticket_ >= kLastTicket ? 1 : next_ticket_ + 1;
  return next_ticket_;
}

int Emulator::open(const char* path, int) {
  if (!path) return fail(EFAULT);
  std::lock_guard guard(mutex_);
  auto it = std::find_if(boards_.begin(), boards_.end(),
                         [path](const auto& board) { return board->node == path; });
  // Paths without a board do not exist, so that no real board is reached by accident.
  if (it == boards_.end()) return fail(ENOENT);
  Board& board = **it;
  if (board.faults.open_error != 0) return fail(board.faults.open_error);
  auto slot = std::find(descriptors_.begin(), descriptors_.end(), nullptr);
  if (slot == descriptors_.end()) slot = descriptors_.insert(slot, nullptr);
  *slot = std::make_unique<Descriptor>(Descriptor{&board, board.drivermagic, {}});
  return kFirstFd + static_cast<int>(slot - descriptors_.begin());
}

int Emulator::close(int fd) {
  std::lock_guard guard(mutex_);
  Descriptor* descriptor = find(fd);
  if (!descriptor) return fail(EBADF);
  descriptor->board->save();
  descriptors_[static_cast<std::size_t>(fd - kFirstFd)].reset();
  changed_.notify_all();
  return 0;
}

bool Emulator::magic_fits(const Descriptor& descriptor, const orvel_base& header) {
  switch (header.cmd_code) {
    case HL_CMD_OPEN:
      return header.cmd_magic == ORVEL_MAGIC;
    case HL_CMD_CANCEL:
      // The cancel is sent from where the driver magic is not known.
      return header.cmd_magic == ORVEL_MAGIC || header.cmd_magic == descriptor.magic;
    default:
      return header.cmd_magic == descriptor.magic;
  }
}

// What later requests on the descriptor carry, after the open request was answered.
void Emulator::learn_magic(Descriptor& descriptor, int open_reply) {
  if (open_reply == HL_OK || open_reply == HL_ACTIVE)
    descriptor.magic = descriptor.board->drivermagic;
  else if (open_reply == HL_ERROR_NOTIMPLEMENTED)
    descriptor.magic = ORVEL_MAGIC;  // a driver without the open request takes the record magic
}

// How much of a record the driver reads and writes back: never more than cmd_size, nor more
// than the request's record, nor, for the collecting request, more than was posted.
std::uint32_t Emulator::record_extent(Descriptor& descriptor, const orvel_base& header,
                                      const void* record) const {
  std::uint32_t first_field = 0;
  if (header.cmd_size >= sizeof header + sizeof first_field)
    std::memcpy(&first_field, static_cast<const std::uint8_t*>(record) + sizeof header,
                sizeof first_field);
  std::uint32_t known = header.cmd_code == HL_CMD_ASYNC_RESULT
                            ? descriptor.tickets.posted_size(header.cmd_reply)
                            : record_size(header.cmd_code, first_field);
  if (header.cmd_code == HL_CMD_ASYNC_RESULT) known = std::max<std::uint32_t>(known, sizeof header);
  return known == 0 ? header.cmd_size : std::min(header.cmd_size, known);
}

int Emulator::ioctl(int fd, unsigned long request, void* record) {
  if (request != 0) return fail(ENOTTY);
  if (!record) return fail(EFAULT);
  std::lock_guard guard(mutex_);
  Descriptor* descriptor = find(fd);
  if (!descriptor) return fail(EBADF);

  orvel_base header;
  std::memcpy(&header, record, sizeof header);
  if (header.cmd_size < sizeof header || header.cmd_size > kMaxRecord) return fail(EINVAL);
  if (!magic_fits(*descriptor, header)) return fail(EBADMSG);

  // The driver works on its own copy, as a kernel driver would: of what it reads, in a buffer
  // that is made once.
  const std::uint32_t extent = record_extent(*descriptor, header, record);
  if (scratch_.size() < extent) scratch_.resize(std::max<std::size_t>(extent, 2 * scratch_.size()));
  const std::span<std::uint8_t> copy(scratch_.data(), extent);
  std::memcpy(copy.data(), record, extent);
  Exchange exchange(copy);
  exchange.bind(&descriptor->tickets);
  Board& board = *descriptor->board;
  clock_.charge(transport_ns(board, exchange));
  int reply = board.dispatch(exchange);

  if (exchange.deferred()) {
    std::uint32_t ticket = next_ticket();
    exchange.header().cmd_magic = ticket;
    descriptor->tickets.add(ticket, copy, *exchange.deferred(), clock_.now_ns());
    reply = HL_ACTIVE;
  }
  exchange.header().cmd_reply = static_cast<std::uint32_t>(reply);
  if (header.cmd_code == HL_CMD_OPEN) learn_magic(*descriptor, reply);
  std::memcpy(record, copy.data(), extent);
  if (waiters_ > 0) changed_.notify_all();
  return 0;
}

ssize_t Emulator::pread(int fd, void* buf, size_t n, off_t offset) {
  std::lock_guard guard(mutex_);
  Descriptor* descriptor = find(fd);
  if (!descriptor) return fail(EBADF);
  std::uint32_t ticket = descriptor->tickets.last_reported();
  if (!buf) return fail(EFAULT);
  if (offset != 0 || n < sizeof ticket) return fail(EINVAL);
  std::memcpy(buf, &ticket, sizeof ticket);
  return sizeof ticket;
}

ssize_t Emulator::pwrite(int fd, const void* buf, size_t n, off_t offset) {
  if (!buf) return fail(EFAULT);
  PollMessage message;
  if (offset != 0 || n != sizeof message) return fail(EINVAL);
  std::memcpy(&message, buf, sizeof message);
  int result = wait(fd, message.ticket, message.timeout);
  return result == 0 ? static_cast<ssize_t>(sizeof message) : fail(result);
}

// Waits for a ticket of the descriptor to end: 0 when it completed, else the errno. On the
// virtual clock a wait for a ticket that is due moves the clock to it; a ticket that only a
// test ends (another thread) is waited for in real time, at most for the wait's span.
int Emulator::wait(int fd, std::int32_t ticket, std::int32_t timeout_ms) {
  const bool limited = timeout_ms >= 0;
  const std::uint64_t span = static_cast<std::uint64_t>(
      limited ? std::chrono::nanoseconds(std::chrono::milliseconds(timeout_ms)).count()
              : std::chrono::nanoseconds(kLongestWait).count());
  const std::uint64_t real_start = monotonic_ns();
  std::unique_lock guard(mutex_);
  const std::uint64_t deadline = clock_.now_ns() + span;
  while (true) {
    Descriptor* descriptor = find(fd);
    if (!descriptor) return EBADF;
    descriptor->tickets.settle(*descriptor->board, clock_.now_ns());
    Tickets::Poll poll = descriptor->tickets.poll(static_cast<std::uint32_t>(ticket));
    switch (poll.outcome) {
      case Tickets::Outcome::done:
        return 0;
      case Tickets::Outcome::cancelled:
        return ECANCELED;
      case Tickets::Outcome::nothing:
        return EINVAL;  // nothing that could ever end
      case Tickets::Outcome::running:
        break;
    }
    const std::uint64_t now = clock_.now_ns();
    if (now >= deadline) return limited ? EAGAIN : ETIMEDOUT;
    const std::uint64_t until = poll.wake ? std::min(*poll.wake, deadline) : deadline;
    if (!clock_.is_virtual()) {
      ++waiters_;
      changed_.wait_for(guard, std::chrono::nanoseconds(until - now));
      --waiters_;
    } else if (poll.wake) {
      clock_.wait_until(until);
    } else {
      const std::uint64_t waited = monotonic_ns() - real_start;
      if (waited >= span) {
        clock_.wait_until(deadline);
        continue;
      }
      ++waiters_;
      changed_.wait_for(guard, std::chrono::nanoseconds(span - waited));
      --waiters_;
    }
  }
}

// What an exchange costs on the bus: a register write is posted, everything else waits for
// its answer.
std::uint64_t Emulator::transport_ns(const Board& board, const Exchange& exchange) {
  if (exchange.code() == HL_CMD_DEBUG) {
    if (const auto* debug = exchange.as<DebugFields>();
        debug && (debug->debug == HL_DEBUG_CSR_WRITE || debug->debug == HL_DEBUG_BRIDGE_WRITE))
      return board.write_ns;
  }
  return board.read_ns;
}

void* Emulator::mmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  if (flags & MAP_ANONYMOUS) return ::mmap(addr, len, prot, flags, -1, 0);
  std::lock_guard guard(mutex_);
  Descriptor* descriptor = find(fd);
  if (!descriptor) return (errno = EBADF, MAP_FAILED);
  if (offset < 0) return (errno = EINVAL, MAP_FAILED);
  auto mapping = descriptor->board->mapping(static_cast<std::uint64_t>(offset), len);
  if (!mapping) return (errno = ENXIO, MAP_FAILED);
  return ::mmap(addr, len, prot, flags, mapping->fd, static_cast<off_t>(mapping->offset));
}

}  // namespace quelt::emu
