// The board's controller of the eight SPI flash chips that hold the Virtex-7 configuration.
//
// Each chip has a 4 KiB register window: an address register and one command register per
// instruction opcode. A ninth window sends an instruction to all chips at once with chip 0's
// address, and the page buffer carries the 4096 bytes of an all-chips program or read; the
// chips share it byte by byte, chip `n` holding the buffer bytes whose index is n modulo 8.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "emulator/chips/s25fl.h"

namespace quelt::emu {

class SpiFlashController {
 public:
  static constexpr std::uint32_t kBase = 0x160000;
  static constexpr std::uint32_t kWindowSize = 0x1000;
  static constexpr unsigned kChips = 8;
  static constexpr unsigned kAllChipsWindow = 8;
  static constexpr unsigned kPageBufferWindow = 12;
  static constexpr std::uint32_t kPageBuffer = kBase + kPageBufferWindow * kWindowSize;
  static constexpr std::uint32_t kPageBufferSize = kChips * S25fl::kPageSize;
  static constexpr std::uint32_t kAddressRegister = 0x004;
  static constexpr std::uint32_t kCommandStride = 0x10;
  static constexpr std::uint32_t kEnd = kPageBuffer + kPageBufferSize;

  // `stores[n]` holds the sectors of chip n.
  SpiFlashController(std::array<S25fl::SectorStore, kChips> stores, const EmulatedClock& clock);
  // `registers[n]` holds the non-volatile register bits of chip n (empty: kept by the chip).
  SpiFlashController(std::array<S25fl::SectorStore, kChips> stores,
                     std::array<std::span<std::uint8_t>, kChips> registers,
                     const EmulatedClock& clock, const S25fl::Setup& setup);

  static bool claims(std::uint32_t addr) { return addr >= kBase && addr < kEnd; }
  std::uint32_t read(std::uint32_t addr);
  void write(std::uint32_t addr, std::uint32_t value);

  S25fl& chip(unsigned n) { return chips_.at(n); }
  // The flash as the FPGA sees it: image byte o is byte o / 8 of chip o % 8. `offset` is a
  // multiple of 8.
  std::vector<std::uint8_t> image(std::uint32_t offset, std::size_t size);
  void load_image(std::uint32_t offset, std::span<const std::uint8_t> bytes);
  unsigned total_erases() const;
  unsigned total_programs() const;
  // Erases of one sector number, summed over the chips.
  unsigned erases(std::uint32_t sector) const;

 private:
  struct Target {
    unsigned window;
    std::uint32_t reg;
  };
  static Target decode(std::uint32_t addr) {
    std::uint32_t rel = addr - kBase;
    return {rel / kWindowSize, rel % kWindowSize};
  }
  // The chips an instruction of a window reaches, and the address they take.
  struct Chips {
    unsigned first;
    unsigned end;
    std::uint32_t address;
  };
  Chips targets(unsigned window) const {
    if (window == kAllChipsWindow) return {0, kChips, address_[0]};
    return {window, window + 1, address_[window]};
  }
  std::uint32_t read_command(unsigned window, std::uint8_t opcode);
  void write_command(unsigned window, std::uint8_t opcode, std::uint32_t value);
  std::uint32_t page_word(std::uint32_t reg) const;
  void set_page_word(std::uint32_t reg, std::uint32_t value);
  void program(unsigned n, std::uint8_t opcode, std::uint32_t address);
  void fill(unsigned n, std::uint8_t opcode, std::uint32_t address);

  std::deque<S25fl> chips_;  // in place: a chip may hold its own registers
  std::array<std::uint32_t, kChips> address_{};
  std::array<std::uint8_t, kPageBufferSize> page_{};
};

}  // namespace quelt::emu
