// One Spansion S25FL256S SPI flash chip (256 KiB sectors, 512-byte pages) as its controller
// drives it: instructions with an address and a data word, page data through the controller.
//
// As the part does: while it is busy it takes only the status instructions, a clear of the
// status and a reset, and ignores the rest; program, erase and register writes need the write
// enable latch; a page program wraps within its page; the 4-byte instructions take a 4-byte
// address whatever the bank register says, while the 3-byte ones address the bank that BA24
// selects, and are cut short (ignored) once the bank register asks for 4-byte addresses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "emulator/emulated_clock.h"

namespace quelt::emu {

class S25fl {
 public:
  static constexpr std::uint32_t kSize = 32u << 20;
  static constexpr std::uint32_t kSectorSize = 0x40000;
  static constexpr std::uint32_t kSectors = kSize / kSectorSize;
  static constexpr std::uint32_t kPageSize = 512;

  enum Opcode : std::uint8_t {
    kWriteRegisters = 0x01,  // WRR
    kPageProgram = 0x02,     // PP
    kRead = 0x03,            // READ
    kReadStatus = 0x05,      // RDSR1
    kWriteEnable = 0x06,     // WREN
    kReadStatus2 = 0x07,     // RDSR2
    kPageProgram4 = 0x12,    // 4PP
    kRead4 = 0x13,           // 4READ
    kBankRead = 0x16,        // BRRD
    kBankWrite = 0x17,       // BRWR
    kClearStatus = 0x30,     // CLSR
    kQuadProgram = 0x32,     // QPP
    kQuadProgram4 = 0x34,    // 4QPP
    kReadConfig = 0x35,      // RDCR
    kReadId = 0x9F,          // RDID
    kSectorErase = 0xD8,     // SE
    kSectorErase4 = 0xDC,    // 4SE
    kQuadRead = 0xEB,        // QIOR
    kQuadRead4 = 0xEC,       // 4QIOR
    kSoftwareReset = 0xF0,   // RESET
  };

  // Status register 1.
  static constexpr std::uint32_t kBusy = 0x01;
  static constexpr std::uint32_t kWriteEnableLatch = 0x02;
  static constexpr std::uint32_t kEraseError = 0x20;
  static constexpr std::uint32_t kProgramError = 0x40;
  // Configuration register 1: quad mode, the one-time programmable bits, and FREEZE, its one
  // volatile bit.
  static constexpr std::uint32_t kFreeze = 0x01;
  static constexpr std::uint32_t kQuad = 0x02;
  static constexpr std::uint32_t kOtpBits = 0x3C;
  // Bank address register: four-byte addresses for the 3-byte instructions; BA24.
  static constexpr std::uint32_t kExtendedAddress = 0x80;
  static constexpr std::uint32_t kBank24 = 0x01;

  static constexpr std::uint64_t kForever = ~std::uint64_t{0};

  struct Setup {
    std::uint32_t rdid = 0x00190201;
    std::uint8_t config = 0;  // configuration register of a new chip
    // How long the chip stays busy, in nanoseconds: the data sheet's typical times. kForever
    // never ends.
    std::uint64_t program_ns = 340000;      // page program, 512 bytes
    std::uint64_t erase_ns = 520000000;     // sector erase, 256 KiB
    std::uint64_t register_ns = 140000000;  // write registers
    bool wren_ignored = false;              // the write enable latch never sets
    bool fail_program = false;              // programs end with P_ERR
    bool fail_erase = false;                // erases end with E_ERR
  };

  // The chip's array, one erase sector at a time (each kSectorSize bytes, erased to 0xFF when
  // new); sectors are asked for only when they are touched.
  using SectorStore = std::function<std::span<std::uint8_t>(std::uint32_t sector)>;

  // `registers` holds the non-volatile bits of the configuration register (empty: kept by the
  // chip); a new one starts as `setup.config` says.
  S25fl(SectorStore store, const EmulatedClock& clock);
  S25fl(SectorStore store, const EmulatedClock& clock, Setup setup);
  S25fl(SectorStore store, std::span<std::uint8_t> registers, const EmulatedClock& clock,
        Setup setup);
  S25fl(const S25fl&) = delete;
  S25fl& operator=(const S25fl&) = delete;
  S25fl(S25fl&&) = delete;

  // An instruction sent with a written data word (WREN, RESET, BRWR, CLSR, WRR, SE, 4SE).
  void instruction(std::uint8_t opcode, std::uint32_t address, std::uint32_t data);
  // An instruction whose reply the controller returns (RDSR1, RDSR2, RDID, RDCR, BRRD).
  std::uint32_t query(std::uint8_t opcode);
  // The page programs (PP, 4PP, QPP, 4QPP) and reads (READ, 4READ, QIOR, 4QIOR) of one page's
  // worth of bytes; `address` is what the controller sends, 32 bits for 4-byte instructions.
  void program(std::uint8_t opcode, std::uint32_t address, std::span<const std::uint8_t> bytes);
  void read(std::uint8_t opcode, std::uint32_t address, std::span<std::uint8_t> bytes);
  // 4QPP and 4QIOR, the instructions the board's programmer uses.
  void program(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    program(kQuadProgram4, address, bytes);
  }
  void read(std::uint32_t address, std::span<std::uint8_t> bytes) {
    read(kQuadRead4, address, bytes);
  }
  static bool is_program(std::uint8_t opcode);
  static bool is_read(std::uint8_t opcode);

  // The array as it is, whatever state the chip is in (for checks and set-ups).
  void peek(std::uint32_t address, std::span<std::uint8_t> bytes);
  void poke(std::uint32_t address, std::span<const std::uint8_t> bytes);

  Setup& setup() { return setup_; }
  std::uint32_t status() const;
  std::uint32_t config() const { return config_[0]; }
  bool four_byte_addresses() const { return bank_ & kExtendedAddress; }
  unsigned erases(std::uint32_t sector) const;
  unsigned programs(std::uint32_t sector) const;
  unsigned total_erases() const;
  unsigned total_programs() const;
  // Instructions that arrived while the chip was busy and were ignored.
  unsigned ignored_while_busy() const { return ignored_while_busy_; }

 private:
  bool busy() const { return clock_->now_ns() < busy_until_; }
  bool accepts(std::uint8_t opcode);
  // The array address of an addressed instruction; nullopt when it was cut short.
  std::optional<std::uint32_t> array_address(std::uint8_t opcode, std::uint32_t sent) const;
  bool may_modify();
  void erase(std::uint8_t opcode, std::uint32_t address);
  void write_registers(std::uint32_t data);
  void start(std::uint64_t busy_ns, bool fails, std::uint32_t error);
  void clear_errors();
  std::span<std::uint8_t> sector(std::uint32_t address);
  // Calls `run(array, from, done, count)` for each piece of [address, address + size) that lies
  // in one sector.
  template <class Run>
  void each_run(std::uint32_t address, std::size_t size, Run run);

  SectorStore store_;
  const EmulatedClock* clock_;
  Setup setup_;
  std::array<std::uint8_t, 1> own_config_;
  std::span<std::uint8_t> config_;  // configuration register 1
  std::uint32_t bank_ = 0;
  bool wel_ = false;
  std::uint32_t errors_ = 0;
  std::uint64_t busy_until_ = 0;  // on the clock
  unsigned ignored_while_busy_ = 0;
  std::map<std::uint32_t, unsigned> erases_;
  std::map<std::uint32_t, unsigned> programs_;
};

}  // namespace quelt::emu
