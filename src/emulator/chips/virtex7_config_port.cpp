#include "emulator/chips/virtex7_config_port.h"

namespace quelt::emu {
namespace {

constexpr std::uint32_t kCommandRegister = 0x04;
constexpr std::uint32_t kWriteOpcode = 2;

std::uint32_t reverse_byte_bits(std::uint32_t word) {
  std::uint32_t out = 0;
  for (unsigned bit = 0; bit < 32; ++bit) {
    if (word & (1u << bit)) out |= 1u << ((bit & ~7u) | (7 - (bit & 7)));
  }
  return out;
}

}  // namespace

std::uint32_t Virtex7ConfigPort::read(std::uint32_t addr) const {
  switch (addr) {
    case kDone:
      return done_ ? 1 : 0;
    case kMode:
      return mode_;
    case kEnable:
      return enabled_ ? 1 : 0;
    default:
      return 0;
  }
}

void Virtex7ConfigPort::write(std::uint32_t addr, std::uint32_t value) {
  switch (addr) {
    case kReset:
      // The FPGA starts over; the board's mode and enable registers stay as they are.
      if (value != 0) {
        Virtex7ConfigPort fresh;
        fresh.mode_ = mode_;
        fresh.enabled_ = enabled_;
        *this = fresh;
      }
      break;
    case kMode:
      mode_ = value;
      break;
    case kEnable:
      enabled_ = value != 0;
      break;
    case kData:
      if (!enabled_) break;
      ++words_;
      take(reverse_byte_bits(value));
      break;
    default:
      break;
  }
}

void Virtex7ConfigPort::take(std::uint32_t word) {
  if (!synced_) {
    synced_ = word == kSyncWord;
  } else if (started_) {
    if (++startup_clocks_ >= kDonePhase) done_ = true;
  } else if (payload_ > 0) {
    --payload_;
    if (command_next_ && word == kStart) started_ = true;
    command_next_ = false;
  } else {
    header(word);
  }
}

// Type 1 packets name a register and carry up to 2047 words; type 2 packets carry more words
// to the register of the type 1 packet before them. Anything else is not a packet.
void Virtex7ConfigPort::header(std::uint32_t word) {
  switch (word >> 29) {
    case 1:
      payload_ = word & 0x7FF;
      command_next_ = payload_ > 0 && ((word >> 27) & 3) == kWriteOpcode &&
                      ((word >> 13) & 0x3FFF) == kCommandRegister;
      break;
    case 2:
      payload_ = word & 0x7FFFFFF;
      command_next_ = false;
      break;
    default:
      break;
  }
}

}  // namespace quelt::emu
