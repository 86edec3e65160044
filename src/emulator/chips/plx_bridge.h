// The PLX PCI Express bridge's register space as far as the board's updater uses it: the
// revision register and the serial EEPROM controller with its data buffer. As the controller
// does, it drops a command written while one is in progress, fills the data buffer with a read
// word only when the read has ended, and the EEPROM takes a write only after the write enable
// latch was set, which every write clears.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "emulator/emulated_clock.h"

namespace quelt::emu {

class PlxBridge {
 public:
  static constexpr std::uint32_t kRevision = 0x008;
  static constexpr std::uint32_t kEepromControl = 0x260;
  static constexpr std::uint32_t kEepromData = 0x264;
  static constexpr std::uint32_t kEepromBusy = 1u << 18;
  // The control register takes a command in bits 15..13 and a word address in bits 12..0.
  static constexpr std::uint32_t kCommandShift = 13;
  enum Command : std::uint32_t {
    kWrite = 2,
    kRead = 3,
    kWriteEnable = 6,
  };
  static constexpr std::uint32_t kEepromWords = 8192;
  static constexpr std::uint32_t kEepromBytes = kEepromWords * 4;
  // Class code of a PCI-to-PCI bridge, above the revision byte.
  static constexpr std::uint32_t kBridgeClass = 0x06040000;

  static constexpr std::uint64_t kForever = ~std::uint64_t{0};

  struct Setup {
    std::uint8_t revision = 0xBA;
    // How long a command is in progress, in nanoseconds; kForever never ends. A write lasts
    // the EEPROM's write cycle; a read, the transfer of the command and the word.
    std::uint64_t write_ns = 5000000;
    std::uint64_t read_ns = 30000;
    // Words from this index up are write-protected: writes to them are dropped.
    std::uint32_t protected_from = kEepromWords;
  };
  // `eeprom` holds the EEPROM, kEepromBytes bytes, word k least significant byte first at 4k.
  PlxBridge(std::span<std::uint8_t> eeprom, const EmulatedClock& clock);
  PlxBridge(std::span<std::uint8_t> eeprom, const EmulatedClock& clock, Setup setup);

  std::uint32_t read(std::uint32_t offset);
  void write(std::uint32_t offset, std::uint32_t value);

  Setup& setup() { return setup_; }
  std::uint32_t eeprom_word(std::uint32_t index) const;
  bool write_enabled() const { return wel_; }
  unsigned eeprom_writes() const { return writes_; }
  // Commands written while one was in progress, and dropped.
  unsigned commands_while_busy() const { return while_busy_; }

 private:
  bool busy() const { return clock_->now_ns() < busy_until_; }
  void keep_busy(std::uint64_t ns);
  // Hands a read word to the data buffer once its read has ended.
  void settle();
  void command(std::uint32_t value);
  void set_eeprom_word(std::uint32_t index, std::uint32_t value);

  std::span<std::uint8_t> eeprom_;
  const EmulatedClock* clock_;
  Setup setup_;
  std::uint32_t control_ = 0;
  std::uint32_t data_ = 0;
  std::optional<std::uint32_t> reading_;  // the word of a read still in progress
  bool wel_ = false;
  std::uint64_t busy_until_ = 0;  // on the clock
  unsigned writes_ = 0;
  unsigned while_busy_ = 0;
  std::map<std::uint32_t, std::uint32_t> other_;
};

}  // namespace quelt::emu
