// The Virtex-7 configuration port as the board exposes it for a direct bitstream load: a reset
// pulse, a mode and an enable register, a data register taking four bytes per write with each
// byte's bits reversed, and DONE, which rises once a bitstream's sync word came in.
#pragma once

#include <cstdint>

namespace quelt::emu {

class Virtex7ConfigPort {
 public:
  static constexpr std::uint32_t kReset = 0x100060;
  static constexpr std::uint32_t kDone = 0x100064;
  static constexpr std::uint32_t kMode = 0x100070;
  static constexpr std::uint32_t kEnable = 0x100074;
  static constexpr std::uint32_t kData = 0x100078;
  static constexpr std::uint32_t kStatus = 0x10007C;
  static constexpr std::uint32_t kSyncWord = 0xAA995566;

  static bool claims(std::uint32_t addr) {
    return addr == kReset || addr == kDone || addr == kMode || addr == kEnable || addr == kData ||
           addr == kStatus;
  }
  std::uint32_t read(std::uint32_t addr) const;
  void write(std::uint32_t addr, std::uint32_t value);

  unsigned words() const { return words_; }
  bool done() const { return synced_; }

 private:
  std::uint32_t mode_ = 0;
  bool enabled_ = false;
  bool synced_ = false;
  unsigned words_ = 0;
};

}  // namespace quelt::emu
