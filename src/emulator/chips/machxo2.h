// Lattice MachXO2 configuration port as a board's command window shows it.
//
// The host opens a frame, transmits the opcode, the operand and data bytes one register write
// at a time, reads reply bytes from the receive register and closes the frame. Read commands
// answer as soon as their operand is complete; all other commands take effect when the frame
// closes, as the device acts when its select line is released.
//
// As the part does: while a command runs, only the status reads are answered and every other
// command is dropped (and counted); the flash commands need configuration mode; programming
// can only set bits of an erased array. The configuration flash, the feature rows and the DONE
// bit are non-volatile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "emulator/emulated_clock.h"

namespace quelt::emu {

class MachXO2 {
 public:
  // Registers relative to the window base.
  static constexpr std::uint32_t kFrameControl = 0x1C0;
  static constexpr std::uint32_t kTransmit = 0x1C4;
  static constexpr std::uint32_t kReceive = 0x1CC;
  static constexpr std::uint32_t kWindowSize = 0x200;
  static constexpr std::uint32_t kFrameOpen = 0x80;

  static constexpr std::size_t kPageSize = 16;
  // Configuration flash of the largest family member, in pages.
  static constexpr std::size_t kDefaultPages = 9212;
  // The non-volatile rows besides the array: the feature row, its feature bits, DONE.
  static constexpr std::size_t kFeatureRow = 8;
  static constexpr std::size_t kFeatureBits = 2;
  static constexpr std::size_t kRowBytes = kFeatureRow + kFeatureBits + 1;

  // The command set, by Lattice's numbers.
  enum Opcode : std::uint8_t {
    kIdcodePub = 0xE0,           // IDCODE_PUB
    kReadStatus = 0x3C,          // LSC_READ_STATUS
    kUsercode = 0xC0,            // USERCODE
    kCheckBusy = 0xF0,           // LSC_CHECK_BUSY
    kUniqueId = 0x19,            // UIDCODE_PUB
    kReadFeature = 0xE7,         // LSC_READ_FEATURE
    kReadFeatureBits = 0xFB,     // LSC_READ_FEABITS
    kEnableTransparent = 0x74,   // ISC_ENABLE_X
    kErase = 0x0E,               // ISC_ERASE
    kInitAddress = 0x46,         // LSC_INIT_ADDRESS
    kProgramIncrement = 0x70,    // LSC_PROG_INCR_NV
    kProgramFeature = 0xE4,      // LSC_PROG_FEATURE
    kProgramFeatureBits = 0xF8,  // LSC_PROG_FEABITS
    kReadIncrement = 0x73,       // LSC_READ_INCR_NV
    kProgramDone = 0x5E,         // ISC_PROGRAM_DONE
    kDisable = 0x26,             // ISC_DISABLE
    kRefresh = 0x79,             // LSC_REFRESH
    kNoop = 0xFF,                // ISC_NOOP
  };

  // Status register bits.
  static constexpr std::uint32_t kStatusDone = 1u << 8;
  static constexpr std::uint32_t kStatusEnabled = 1u << 9;
  static constexpr std::uint32_t kStatusBusy = 1u << 12;
  static constexpr std::uint32_t kStatusFail = 1u << 13;

  static constexpr std::uint64_t kForever = ~std::uint64_t{0};

  struct Setup {
    std::uint32_t idcode = 0x012BD043;
    std::uint32_t usercode = 0;
    // How long the commands that take time keep the device busy, in nanoseconds: typical
    // times of the family's largest member. kForever keeps it busy.
    std::uint64_t enable_ns = 5000;
    std::uint64_t erase_ns = 4000000000;  // the whole configuration flash
    std::uint64_t program_ns = 200000;    // one page, or a feature row
    std::uint64_t done_ns = 200000;
    std::uint64_t refresh_ns = 4000000;
    // The fail flag rises when a command with this opcode runs.
    std::optional<std::uint8_t> fail_on;
    // A byte of the array whose cells no longer take a program (it stays erased).
    std::optional<std::size_t> worn_byte;
  };

  struct Command;  // one command of the device's command set

  // One closed frame as the device received it.
  struct Frame {
    std::vector<std::uint8_t> sent;  // opcode, operand, data
    unsigned received = 0;           // receive register reads during the frame
    bool operator==(const Frame&) const = default;
  };

  // `flash` holds the configuration flash, whole pages (a trailing partial page is unused);
  // `rows` the kRowBytes of feature row, feature bits and DONE (empty: kept by the device).
  MachXO2(std::span<std::uint8_t> flash, const EmulatedClock& clock);
  MachXO2(std::span<std::uint8_t> flash, std::span<std::uint8_t> rows, const EmulatedClock& clock,
          Setup setup);
  MachXO2(const MachXO2&) = delete;
  MachXO2& operator=(const MachXO2&) = delete;

  void write(std::uint32_t offset, std::uint32_t value);
  std::uint32_t read(std::uint32_t offset);

  Setup& setup() { return setup_; }
  bool configuration_mode() const { return enabled_; }
  bool done() const { return rows_[kDoneAt] != 0; }
  std::span<const std::uint8_t> feature_row() const { return rows_.first(kFeatureRow); }
  std::uint32_t status() const;
  std::span<const std::uint8_t> flash() const { return flash_; }
  const std::vector<Frame>& frames() const { return frames_; }
  // Transmit writes and receive reads seen outside any frame.
  unsigned stray_accesses() const { return stray_; }
  // Commands that arrived while the device was busy and were dropped.
  unsigned commands_while_busy() const { return while_busy_; }

 private:
  static constexpr std::size_t kDoneAt = kFeatureRow + kFeatureBits;

  bool busy() const { return clock_->now_ns() < busy_until_; }
  void keep_busy(std::uint64_t ns);
  void open_frame();
  void close_frame();
  void transmit(std::uint8_t byte);
  std::uint8_t receive();
  std::size_t operand_length() const;
  std::uint32_t operand() const;
  std::span<const std::uint8_t> data() const;
  // Whether the device takes `command` now; a refusal is counted or raises the fail flag.
  bool takes(const Command& command);
  void answer(const Command& command);
  void execute(const Command& command);
  void reply_word(std::uint32_t word, std::size_t bytes);
  void reply_bytes(std::span<const std::uint8_t> bytes);
  void reply_pages(std::uint32_t count);
  void erase(std::uint32_t what);
  void program_page(std::span<const std::uint8_t> bytes);
  void program_row(std::span<std::uint8_t> row, std::span<const std::uint8_t> bytes);

  std::span<std::uint8_t> flash_;
  std::array<std::uint8_t, kRowBytes> own_rows_{};
  std::span<std::uint8_t> rows_;
  const EmulatedClock* clock_;
  Setup setup_;
  bool in_frame_ = false;
  bool enabled_ = false;
  bool fail_ = false;
  std::uint64_t busy_until_ = 0;  // on the clock
  std::size_t page_ = 0;
  Frame current_;
  std::deque<std::uint8_t> reply_;
  std::vector<Frame> frames_;
  unsigned stray_ = 0;
  unsigned while_busy_ = 0;
};

}  // namespace quelt::emu
