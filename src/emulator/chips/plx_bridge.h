// The PLX PCI Express bridge's register space as far as the board's updater uses it: the
// revision register and the serial EEPROM controller with its data buffer.
#pragma once

#include <cstdint>
#include <map>
#include <span>

namespace quelt::emu {

class PlxBridge {
 public:
  static constexpr std::uint32_t kRevision = 0x008;
  static constexpr std::uint32_t kEepromControl = 0x260;
  static constexpr std::uint32_t kEepromData = 0x264;
  static constexpr std::uint32_t kEepromBusy = 1u << 18;
  static constexpr std::uint32_t kEepromWords = 8192;
  static constexpr std::uint32_t kEepromBytes = kEepromWords * 4;
  // Class code of a PCI-to-PCI bridge, above the revision byte.
  static constexpr std::uint32_t kBridgeClass = 0x06040000;

  struct Setup {
    std::uint8_t revision = 0xBA;
    // Control register reads that still show a command in progress; kForever never ends.
    unsigned busy_reads = 0;
    // Words from this index up are write-protected: writes to them are dropped.
    std::uint32_t protected_from = kEepromWords;
  };
  static constexpr unsigned kForever = ~0u;

  // `eeprom` holds the EEPROM, kEepromBytes bytes, word k least significant byte first at 4k.
  explicit PlxBridge(std::span<std::uint8_t> eeprom);
  PlxBridge(std::span<std::uint8_t> eeprom, Setup setup);

  std::uint32_t read(std::uint32_t offset);
  void write(std::uint32_t offset, std::uint32_t value);

  Setup& setup() { return setup_; }
  std::uint32_t eeprom_word(std::uint32_t index) const;
  bool write_enabled() const { return wel_; }
  unsigned eeprom_writes() const { return writes_; }

 private:
  void command(std::uint32_t value);
  void set_eeprom_word(std::uint32_t index, std::uint32_t value);

  std::span<std::uint8_t> eeprom_;
  Setup setup_;
  std::uint32_t control_ = 0;
  std::uint32_t data_ = 0;
  bool wel_ = false;
  unsigned busy_left_ = 0;
  unsigned writes_ = 0;
  std::map<std::uint32_t, std::uint32_t> other_;
};

}  // namespace quelt::emu
