#include "emulator/chips/plx_bridge.h"

namespace quelt::emu {
namespace {

constexpr std::uint32_t kCommandMask = 0x7;
constexpr std::uint32_t kAddressMask = 0x1FFF;

}  // namespace

PlxBridge::PlxBridge(std::span<std::uint8_t> eeprom, const EmulatedClock& clock)
    : PlxBridge(eeprom, clock, Setup{}) {}

PlxBridge::PlxBridge(std::span<std::uint8_t> eeprom, const EmulatedClock& clock, Setup setup)
    : eeprom_(eeprom), clock_(&clock), setup_(setup) {}

void PlxBridge::keep_busy(std::uint64_t ns) {
  const std::uint64_t now = clock_->now_ns();
  busy_until_ = ns >= kForever - now ? kForever : now + ns;
}

void PlxBridge::settle() {
  if (!reading_ || busy()) return;
  data_ = *reading_;
  reading_.reset();
}

std::uint32_t PlxBridge::read(std::uint32_t offset) {
  settle();
  switch (offset) {
    case kRevision:
      return kBridgeClass | setup_.revision;
    case kEepromControl:
      return control_ | (busy() ? kEepromBusy : 0);
    case kEepromData:
      return data_;
    default: {
      auto it = other_.find(offset);
      return it == other_.end() ? 0 : it->second;
    }
  }
}

void PlxBridge::write(std::uint32_t offset, std::uint32_t value) {
  settle();
  switch (offset) {
    case kRevision:
      break;  // read-only
    case kEepromControl:
      command(value);
      break;
    case kEepromData:
      data_ = value;
      break;
    default:
      other_[offset] = value;
      break;
  }
}

void PlxBridge::command(std::uint32_t value) {
  if (busy()) {  // the controller takes no command while one is running
    ++while_busy_;
    return;
  }
  control_ = value & 0xFFFF;
  std::uint32_t word = value & kAddressMask;
  switch ((value >> kCommandShift) & kCommandMask) {
    case kWriteEnable:
      wel_ = true;
      break;
    case kWrite:
      // The EEPROM drops its latch after every write, taken or not.
      if (wel_ && word < setup_.protected_from) set_eeprom_word(word, data_);
      wel_ = false;
      keep_busy(setup_.write_ns);
      break;
    case kRead:
      reading_ = eeprom_word(word);
      keep_busy(setup_.read_ns);
      break;
    default:
      break;
  }
}

std::uint32_t PlxBridge::eeprom_word(std::uint32_t index) const {
  std::size_t at = std::size_t{index} * 4;
  if (at + 4 > eeprom_.size()) return 0xFFFFFFFF;
  return std::uint32_t{eeprom_[at]} | std::uint32_t{eeprom_[at + 1]} << 8 |
         std::uint32_t{eeprom_[at + 2]} << 16 | std::uint32_t{eeprom_[at + 3]} << 24;
}

void PlxBridge::set_eeprom_word(std::uint32_t index, std::uint32_t value) {
  std::size_t at = std::size_t{index} * 4;
  if (at + 4 > eeprom_.size()) return;
  for (unsigned i = 0; i < 4; ++i) eeprom_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  ++writes_;
}

}  // namespace quelt::emu
