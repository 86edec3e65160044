#include "emulator/chips/spi_flash_controller.h"

namespace quelt::emu {

SpiFlashController::SpiFlashController(std::array<S25fl::SectorStore, kChips> stores,
                                       const EmulatedClock& clock)
    : SpiFlashController(std::move(stores), {}, clock, S25fl::Setup{}) {}

SpiFlashController::SpiFlashController(std::array<S25fl::SectorStore, kChips> stores,
                                       std::array<std::span<std::uint8_t>, kChips> registers,
                                       const EmulatedClock& clock, const S25fl::Setup& setup) {
  for (unsigned n = 0; n < kChips; ++n)
    chips_.emplace_back(std::move(stores[n]), registers[n], clock, setup);
}

std::uint32_t SpiFlashController::read(std::uint32_t addr) {
  std::uint32_t value = 0;
  if (claims(addr)) {
    auto [window, reg] = decode(addr);
    if (window == kPageBufferWindow) {
      value = page_word(reg);
    } else if (window < kChips && reg == kAddressRegister) {
      value = address_[window];
    } else if ((window < kChips || window == kAllChipsWindow) && reg % kCommandStride == 0) {
      value = read_command(window, static_cast<std::uint8_t>(reg / kCommandStride));
    }
  }
  return value;
}

void SpiFlashController::write(std::uint32_t addr, std::uint32_t value) {
  if (claims(addr)) {
    auto [window, reg] = decode(addr);
    if (window == kPageBufferWindow) {
      set_page_word(reg, value);
    } else if (window < kChips && reg == kAddressRegister) {
      address_[window] = value;
    } else if ((window < kChips || window == kAllChipsWindow) && reg % kCommandStride == 0) {
      write_command(window, static_cast<std::uint8_t>(reg / kCommandStride), value);
    }
  }
}

// A read instruction's data goes to the page buffer; other instructions answer in the register.
std::uint32_t SpiFlashController::read_command(unsigned window, std::uint8_t opcode) {
  Chips chips = targets(window);
  if (!S25fl::is_read(opcode)) return chips_[chips.first].query(opcode);
  for (unsigned n = chips.first; n < chips.end; ++n) fill(n, opcode, chips.address);
  return 0;
}

// A program instruction takes its data from the page buffer; others take the written word.
void SpiFlashController::write_command(unsigned window, std::uint8_t opcode, std::uint32_t value) {
  Chips chips = targets(window);
  for (unsigned n = chips.first; n < chips.end; ++n) {
    if (S25fl::is_program(opcode)) {
      program(n, opcode, chips.address);
    } else {
      chips_[n].instruction(opcode, chips.address, value);
    }
  }
}

// Page buffer words carry four bytes, the first in bits 31..24.
std::uint32_t SpiFlashController::page_word(std::uint32_t reg) const {
  std::uint32_t at = reg & ~3u;
  return std::uint32_t{page_[at]} << 24 | std::uint32_t{page_[at + 1]} << 16 |
         std::uint32_t{page_[at + 2]} << 8 | page_[at + 3];
}

void SpiFlashController::set_page_word(std::uint32_t reg, std::uint32_t value) {
  std::uint32_t at = reg & ~3u;
  for (unsigned i = 0; i < 4; ++i) page_[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void SpiFlashController::program(unsigned n, std::uint8_t opcode, std::uint32_t address) {
  std::array<std::uint8_t, S25fl::kPageSize> bytes;
  for (std::uint32_t i = 0; i < S25fl::kPageSize; ++i) bytes[i] = page_[i * kChips + n];
  chips_[n].program(opcode, address, bytes);
}

void SpiFlashController::fill(unsigned n, std::uint8_t opcode, std::uint32_t address) {
  std::array<std::uint8_t, S25fl::kPageSize> bytes;
  chips_[n].read(opcode, address, bytes);
  for (std::uint32_t i = 0; i < S25fl::kPageSize; ++i) page_[i * kChips + n] = bytes[i];
}

std::vector<std::uint8_t> SpiFlashController::image(std::uint32_t offset, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::vector<std::uint8_t> lane((size + kChips - 1) / kChips);
  for (unsigned n = 0; n < kChips; ++n) {
    chips_[n].peek(offset / kChips, lane);
    for (std::size_t i = n; i < size; i += kChips) bytes[i] = lane[i / kChips];
  }
  return bytes;
}

void SpiFlashController::load_image(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> lane((bytes.size() + kChips - 1) / kChips);
  for (unsigned n = 0; n < kChips; ++n) {
    chips_[n].peek(offset / kChips, lane);  // a short last lane keeps what the chip holds
    for (std::size_t i = n; i < bytes.size(); i += kChips) lane[i / kChips] = bytes[i];
    chips_[n].poke(offset / kChips, lane);
  }
}

unsigned SpiFlashController::total_erases() const {
  unsigned n = 0;
  for (const auto& chip : chips_) n += chip.total_erases();
  return n;
}

unsigned SpiFlashController::total_programs() const {
  unsigned n = 0;
  for (const auto& chip : chips_) n += chip.total_programs();
  return n;
}

unsigned SpiFlashController::erases(std::uint32_t sector) const {
  unsigned n = 0;
  for (const auto& chip : chips_) n += chip.erases(sector);
  return n;
}

}  // namespace quelt::emu
