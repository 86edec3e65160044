#include "emulator/chips/machxo2.h"

#include <algorithm>
#include <array>

namespace quelt::emu {
namespace {

enum Opcode : std::uint8_t {
  kIdcodePub = 0xE0,
  kReadStatus = 0x3C,
  kUsercode = 0xC0,
  kCheckBusy = 0xF0,
  kReadTraceId = 0x19,
  kReadUniqueId = 0xE4,
  kEnableTransparent = 0x74,
  kErase = 0x0E,
  kInitAddress = 0x46,
  kProgramIncrement = 0x70,
  kReadIncrement = 0x73,
  kProgramDone = 0x5E,
  kDisable = 0x26,
  kRefresh = 0x79,
  kNoop = 0xFF,
};

// Operand bit of ISC_ERASE that selects the configuration flash.
constexpr std::uint32_t kEraseConfiguration = 0x040000;
constexpr std::size_t kFrameLogLimit = 1u << 16;

struct ReadCommand {
  std::uint8_t opcode;
  std::size_t bytes;
};
// Fixed-length replies; LSC_READ_INCR_NV answers by its page count instead.
constexpr std::array<ReadCommand, 6> kReadCommands{{
    {kIdcodePub, 4},
    {kReadStatus, 4},
    {kUsercode, 4},
    {kCheckBusy, 1},
    {kReadTraceId, 4},
    {kReadUniqueId, 8},
}};

// Commands that change the device; all but the enable itself need configuration mode.
struct WriteCommand {
  std::uint8_t opcode;
  std::uint64_t MachXO2::Setup::*busy;  // how long the device is busy afterwards; null: not
};
constexpr std::array<WriteCommand, 5> kWriteCommands{{
    {kEnableTransparent, &MachXO2::Setup::enable_ns},
    {kErase, &MachXO2::Setup::erase_ns},
    {kInitAddress, nullptr},
    {kProgramIncrement, &MachXO2::Setup::program_ns},
    {kProgramDone, &MachXO2::Setup::done_ns},
}};

const WriteCommand* find_write_command(std::uint8_t opcode) {
  auto row = std::find_if(kWriteCommands.begin(), kWriteCommands.end(),
                          [opcode](const WriteCommand& r) { return r.opcode == opcode; });
  return row == kWriteCommands.end() ? nullptr : &*row;
}

}  // namespace

MachXO2::MachXO2(std::span<std::uint8_t> flash, const EmulatedClock& clock)
    : MachXO2(flash, clock, Setup{}) {}

MachXO2::MachXO2(std::span<std::uint8_t> flash, const EmulatedClock& clock, Setup setup)
    : flash_(flash), clock_(&clock), setup_(setup) {}

void MachXO2::keep_busy(std::uint64_t ns) {
  const std::uint64_t now = clock_->now_ns();
  busy_until_ = ns >= kForever - now ? kForever : now + ns;
}

void MachXO2::write(std::uint32_t offset, std::uint32_t value) {
  if (offset == kFrameControl) {
    if (value & kFrameOpen) {
      open_frame();
    } else if (in_frame_) {
      close_frame();
    }
  } else if (offset == kTransmit) {
    transmit(static_cast<std::uint8_t>(value));
  }
}

std::uint32_t MachXO2::read(std::uint32_t offset) { return offset == kReceive ? receive() : 0; }

std::uint32_t MachXO2::status() const {
  std::uint32_t word = 0;
  if (done_) word |= kStatusDone;
  if (enabled_) word |= kStatusEnabled;
  if (busy()) word |= kStatusBusy;
  if (fail_) word |= kStatusFail;
  return word;
}

void MachXO2::open_frame() {
  // Reopening without a close drops the unfinished frame, as a new select edge would.
  in_frame_ = true;
  current_ = {};
  reply_.clear();
}

void MachXO2::close_frame() {
  in_frame_ = false;
  if (!current_.sent.empty()) {
    std::uint8_t opcode = current_.sent[0];
    if (current_.sent.size() >= 1 + operand_length()) execute(opcode);
  }
  if (frames_.size() < kFrameLogLimit) frames_.push_back(std::move(current_));
  current_ = {};
  reply_.clear();
}

void MachXO2::transmit(std::uint8_t byte) {
  if (!in_frame_) {
    ++stray_;
    return;
  }
  current_.sent.push_back(byte);
  if (current_.sent.size() == 1 + operand_length()) answer(current_.sent[0]);
}

std::uint8_t MachXO2::receive() {
  if (!in_frame_) {
    ++stray_;
    return 0xFF;
  }
  ++current_.received;
  if (reply_.empty()) return 0xFF;  // nothing driven: the line idles high
  std::uint8_t byte = reply_.front();
  reply_.pop_front();
  return byte;
}

std::size_t MachXO2::operand_length() const {
  std::uint8_t opcode = current_.sent.empty() ? 0 : current_.sent[0];
  return (opcode == kDisable || opcode == kRefresh) ? 2 : 3;
}

std::uint32_t MachXO2::operand() const {
  std::uint32_t word = 0;
  for (std::size_t i = 1; i <= operand_length() && i < current_.sent.size(); ++i) {
    word = (word << 8) | current_.sent[i];
  }
  return word;
}

std::span<const std::uint8_t> MachXO2::data() const {
  std::size_t head = 1 + operand_length();
  if (current_.sent.size() <= head) return {};
  return std::span<const std::uint8_t>(current_.sent).subspan(head);
}

void MachXO2::reply_word(std::uint32_t word, std::size_t bytes) {
  for (std::size_t i = bytes; i-- > 0;) {
    reply_.push_back(i < 4 ? static_cast<std::uint8_t>(word >> (8 * i)) : 0);
  }
}

// Read commands: the reply is ready once the operand is in.
void MachXO2::answer(std::uint8_t opcode) {
  if (opcode == kReadIncrement) {
    if (refuse_outside_configuration()) return;
    std::uint32_t count = operand() & 0x3FFF;
    reply_pages(count == 0 ? 1 : count);
    return;
  }
  auto row = std::find_if(kReadCommands.begin(), kReadCommands.end(),
                          [opcode](const ReadCommand& r) { return r.opcode == opcode; });
  if (row == kReadCommands.end()) return;
  switch (opcode) {
    case kIdcodePub:
      reply_word(setup_.idcode, row->bytes);
      break;
    case kUsercode:
      reply_word(setup_.usercode, row->bytes);
      break;
    case kReadStatus:
      reply_word(status(), row->bytes);
      break;
    case kCheckBusy:
      reply_word(busy() ? 0x80 : 0, row->bytes);
      break;
    default:
      reply_word(0, row->bytes);
      break;
  }
}

void MachXO2::reply_pages(std::uint32_t count) {
  std::size_t pages = flash_.size() / kPageSize;
  for (std::uint32_t n = 0; n < count; ++n, ++page_) {
    for (std::size_t i = 0; i < kPageSize; ++i) {
      reply_.push_back(page_ < pages ? flash_[page_ * kPageSize + i] : 0);
    }
  }
}

bool MachXO2::refuse_outside_configuration() {
  if (enabled_) return false;
  fail_ = true;
  return true;
}

// Commands other than reads: they run when the frame closes.
void MachXO2::execute(std::uint8_t opcode) {
  if (opcode == kDisable) {
    enabled_ = false;
    return;
  }
  const WriteCommand* command = find_write_command(opcode);
  if (command == nullptr) return;  // reads were answered already; NOOP does nothing
  if (opcode != kEnableTransparent && refuse_outside_configuration()) return;
  fail_ = setup_.fail_on && *setup_.fail_on == opcode;
  if (command->busy) keep_busy(setup_.*command->busy);
  if (fail_) return;
  switch (opcode) {
    case kEnableTransparent:
      enabled_ = true;
      break;
    case kErase:
      if (operand() & kEraseConfiguration) {
        std::fill(flash_.begin(), flash_.end(), 0);
        done_ = false;
      }
      break;
    case kInitAddress:
      page_ = 0;
      break;
    case kProgramIncrement:
      program_page();
      break;
    case kProgramDone:
      done_ = true;
      break;
    default:
      break;
  }
}

void MachXO2::program_page() {
  std::span<const std::uint8_t> bytes = data();
  std::size_t pages = flash_.size() / kPageSize;
  if (bytes.size() != kPageSize || page_ >= pages) {
    fail_ = true;
    return;
  }
  // Erased cells read 0; programming can only set bits.
  for (std::size_t i = 0; i < kPageSize; ++i) {
    std::size_t at = page_ * kPageSize + i;
    if (setup_.worn_byte != at) flash_[at] |= bytes[i];
  }
  ++page_;
}

}  // namespace quelt::emu
