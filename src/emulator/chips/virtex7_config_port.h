// The Virtex-7 configuration port as the board exposes it for a direct bitstream load: a reset
// pulse, a mode and an enable register, a data register taking four bytes per write with each
// byte's bits reversed, and DONE.
//
// As the FPGA does: after the sync word the data are configuration packets, and DONE rises only
// once the START command has reached the command register and the startup sequence has had its
// clocks, so a bitstream cut short before its end leaves the FPGA unconfigured.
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
  // Packets: a type 1 write of one word to the command register, and the words it may carry.
  static constexpr std::uint32_t kNoop = 0x20000000;
  static constexpr std::uint32_t kWriteCommand = 0x30008001;
  static constexpr std::uint32_t kStart = 0x00000005;
  static constexpr std::uint32_t kDesync = 0x0000000D;
  // DONE is released in this phase of the startup sequence, which takes one clock a word.
  static constexpr unsigned kDonePhase = 4;

  static bool claims(std::uint32_t addr) {
    return addr == kReset || addr == kDone || addr == kMode || addr == kEnable || addr == kData ||
           addr == kStatus;
  }
  std::uint32_t read(std::uint32_t addr) const;
  void write(std::uint32_t addr, std::uint32_t value);

  unsigned words() const { return words_; }
  bool synced() const { return synced_; }
  bool done() const { return done_; }

 private:
  void take(std::uint32_t word);
  void header(std::uint32_t word);

  std::uint32_t mode_ = 0;
  bool enabled_ = false;
  bool synced_ = false;
  bool command_next_ = false;  // the next payload word goes to the command register
  bool started_ = false;
  bool done_ = false;
  std::uint32_t payload_ = 0;  // words of the current packet still to come
  unsigned startup_clocks_ = 0;
  unsigned words_ = 0;
};

}  // namespace quelt::emu
