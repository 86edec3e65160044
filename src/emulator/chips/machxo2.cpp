#include "emulator/chips/machxo2.h"

#include <algorithm>

namespace quelt::emu {
namespace {

// Operand bits of ISC_ERASE (in its first operand byte) for what is erased.
constexpr std::uint32_t kEraseFeatureRow = 0x020000;
constexpr std::uint32_t kEraseConfiguration = 0x040000;
constexpr std::size_t kFrameLogLimit = 1u << 16;

}  // namespace

struct MachXO2::Command {
  enum class Act : std::uint8_t {
    reply,  // answered as soon as the operand is in
    write,  // carried out when the frame closes, with `bytes` data bytes
    act,    // carried out when the frame closes
  };
  std::uint8_t opcode;
  Act act;
  std::uint8_t bytes;          // of the reply or the data; LSC_READ_INCR_NV counts pages instead
  bool configuration;          // needs configuration mode
  std::uint64_t Setup::*busy;  // how long the device is busy afterwards; null: not at all
};

namespace {

using Act = MachXO2::Command::Act;
using Setup = MachXO2::Setup;

constexpr std::array<MachXO2::Command, 18> kCommands{{
    {MachXO2::kIdcodePub, Act::reply, 4, false, nullptr},
    {MachXO2::kUsercode, Act::reply, 4, false, nullptr},
    {MachXO2::kReadStatus, Act::reply, 4, false, nullptr},
    {MachXO2::kCheckBusy, Act::reply, 1, false, nullptr},
    {MachXO2::kUniqueId, Act::reply, 8, false, nullptr},
    {MachXO2::kReadFeature, Act::reply, MachXO2::kFeatureRow, true, nullptr},
    {MachXO2::kReadFeatureBits, Act::reply, MachXO2::kFeatureBits, true, nullptr},
    {MachXO2::kReadIncrement, Act::reply, 0, true, nullptr},
    {MachXO2::kEnableTransparent, Act::act, 0, false, &Setup::enable_ns},
    {MachXO2::kErase, Act::act, 0, true, &Setup::erase_ns},
    {MachXO2::kInitAddress, Act::act, 0, true, nullptr},
    {MachXO2::kProgramIncrement, Act::write, MachXO2::kPageSize, true, &Setup::program_ns},
    {MachXO2::kProgramFeature, Act::write, MachXO2::kFeatureRow, true, &Setup::program_ns},
    {MachXO2::kProgramFeatureBits, Act::write, MachXO2::kFeatureBits, true, &Setup::program_ns},
    {MachXO2::kProgramDone, Act::act, 0, true, &Setup::done_ns},
    {MachXO2::kDisable, Act::act, 0, false, nullptr},
    {MachXO2::kRefresh, Act::act, 0, false, &Setup::refresh_ns},
    {MachXO2::kNoop, Act::act, 0, false, nullptr},
}};

const MachXO2::Command* find_command(std::uint8_t opcode) {
  auto row = std::find_if(kCommands.begin(), kCommands.end(),
                          [opcode](const MachXO2::Command& c) { return c.opcode == opcode; });
  return row == kCommands.end() ? nullptr : &*row;
}

}  // namespace

MachXO2::MachXO2(std::span<std::uint8_t> flash, const EmulatedClock& clock)
    : MachXO2(flash, {}, clock, Setup{}) {}

MachXO2::MachXO2(std::span<std::uint8_t> flash, std::span<std::uint8_t> rows,
                 const EmulatedClock& clock, Setup setup)
    : flash_(flash),
      rows_(rows.size() >= kRowBytes ? rows.first(kRowBytes) : std::span<std::uint8_t>(own_rows_)),
      clock_(&clock),
      setup_(setup) {}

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
  if (done()) word |= kStatusDone;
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
  if (!current_.sent.empty() && current_.sent.size() >= 1 + operand_length()) {
    const Command* command = find_command(current_.sent[0]);
    if (command && command->act != Command::Act::reply && takes(*command)) execute(*command);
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
  if (current_.sent.size() != 1 + operand_length()) return;
  const Command* command = find_command(current_.sent[0]);
  if (command && command->act == Command::Act::reply && takes(*command)) answer(*command);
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

bool MachXO2::takes(const Command& command) {
  if (busy() && command.opcode != kReadStatus && command.opcode != kCheckBusy) {
    ++while_busy_;
    return false;
  }
  if (command.configuration && !enabled_) {
    fail_ = true;
    return false;
  }
  return true;
}

void MachXO2::reply_word(std::uint32_t word, std::size_t bytes) {
  for (std::size_t i = bytes; i-- > 0;) {
    reply_.push_back(i < 4 ? static_cast<std::uint8_t>(word >> (8 * i)) : 0);
  }
}

void MachXO2::reply_bytes(std::span<const std::uint8_t> bytes) {
  reply_.insert(reply_.end(), bytes.begin(), bytes.end());
}

void MachXO2::answer(const Command& command) {
  switch (command.opcode) {
    case kIdcodePub:
      reply_word(setup_.idcode, command.bytes);
      break;
    case kUsercode:
      reply_word(setup_.usercode, command.bytes);
      break;
    case kReadStatus:
      reply_word(status(), command.bytes);
      break;
    case kCheckBusy:
      reply_word(busy() ? 0x80 : 0, command.bytes);
      break;
    case kReadFeature:
      reply_bytes(rows_.first(kFeatureRow));
      break;
    case kReadFeatureBits:
      reply_bytes(rows_.subspan(kFeatureRow, kFeatureBits));
      break;
    case kReadIncrement: {
      std::uint32_t count = operand() & 0x3FFF;
      reply_pages(count == 0 ? 1 : count);
      break;
    }
    default:
      reply_word(0, command.bytes);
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

// Commands other than reads, as the frame closes.
void MachXO2::execute(const Command& command) {
  const std::span<const std::uint8_t> bytes = data();
  fail_ = setup_.fail_on && *setup_.fail_on == command.opcode;
  if (command.act == Command::Act::write && bytes.size() != command.bytes) fail_ = true;
  if (command.busy) keep_busy(setup_.*command.busy);
  if (fail_) return;
  switch (command.opcode) {
    case kEnableTransparent:
      enabled_ = true;
      break;
    case kDisable:
      enabled_ = false;
      break;
    case kRefresh:
      enabled_ = false;  // the device loads its configuration from the flash
      break;
    case kErase:
      erase(operand());
      break;
    case kInitAddress:
      page_ = 0;
      break;
    case kProgramIncrement:
      program_page(bytes);
      break;
    case kProgramFeature:
      program_row(rows_.first(kFeatureRow), bytes);
      break;
    case kProgramFeatureBits:
      program_row(rows_.subspan(kFeatureRow, kFeatureBits), bytes);
      break;
    case kProgramDone:
      rows_[kDoneAt] = 1;
      break;
    default:
      break;
  }
}

void MachXO2::erase(std::uint32_t what) {
  if (what & kEraseConfiguration) {
    std::fill(flash_.begin(), flash_.end(), 0);
    rows_[kDoneAt] = 0;
  }
  if (what & kEraseFeatureRow) std::fill(rows_.begin(), rows_.begin() + kDoneAt, 0);
}

void MachXO2::program_page(std::span<const std::uint8_t> bytes) {
  std::size_t pages = flash_.size() / kPageSize;
  if (page_ >= pages) {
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

void MachXO2::program_row(std::span<std::uint8_t> row, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < row.size(); ++i) row[i] |= bytes[i];
}

}  // namespace quelt::emu
