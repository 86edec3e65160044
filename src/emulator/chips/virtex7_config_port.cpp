#include "emulator/chips/virtex7_config_port.h"

namespace quelt::emu {
namespace {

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
      return synced_ ? 1 : 0;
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
      if (value != 0) {
        synced_ = false;
        words_ = 0;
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
      if (reverse_byte_bits(value) == kSyncWord) synced_ = true;
      break;
    default:
      break;
  }
}

}  // namespace quelt::emu
