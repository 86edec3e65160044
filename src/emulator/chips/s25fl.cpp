#include "emulator/chips/s25fl.h"

#include <algorithm>
#include <array>

namespace quelt::emu {
namespace {

// What a busy chip still listens to; everything else is ignored until it is ready.
constexpr std::array<std::uint8_t, 4> kWhileBusy{S25fl::kReadStatus, S25fl::kReadStatus2,
                                                 S25fl::kClearStatus, S25fl::kSoftwareReset};
constexpr std::uint32_t kBankBits = S25fl::kExtendedAddress | S25fl::kBank24;
constexpr std::uint32_t kNothingDriven = 0xFFFFFFFF;

enum class Kind : std::uint8_t { program, read, erase };
struct Addressed {
  std::uint8_t opcode;
  Kind kind;
  bool four_byte;  // takes a 4-byte address whatever the bank register says
  bool quad;       // needs the quad bit of the configuration register
};
constexpr std::array<Addressed, 10> kAddressed{{
    {S25fl::kPageProgram, Kind::program, false, false},
    {S25fl::kPageProgram4, Kind::program, true, false},
    {S25fl::kQuadProgram, Kind::program, false, true},
    {S25fl::kQuadProgram4, Kind::program, true, true},
    {S25fl::kRead, Kind::read, false, false},
    {S25fl::kRead4, Kind::read, true, false},
    {S25fl::kQuadRead, Kind::read, false, true},
    {S25fl::kQuadRead4, Kind::read, true, true},
    {S25fl::kSectorErase, Kind::erase, false, false},
    {S25fl::kSectorErase4, Kind::erase, true, false},
}};

const Addressed* addressed(std::uint8_t opcode) {
  auto row = std::find_if(kAddressed.begin(), kAddressed.end(),
                          [opcode](const Addressed& r) { return r.opcode == opcode; });
  return row == kAddressed.end() ? nullptr : &*row;
}

bool is_kind(std::uint8_t opcode, Kind kind) {
  const Addressed* row = addressed(opcode);
  return row && row->kind == kind;
}

}  // namespace

S25fl::S25fl(SectorStore store, const EmulatedClock& clock)
    : S25fl(std::move(store), clock, Setup{}) {}

S25fl::S25fl(SectorStore store, const EmulatedClock& clock, Setup setup)
    : S25fl(std::move(store), {}, clock, setup) {}

S25fl::S25fl(SectorStore store, std::span<std::uint8_t> registers, const EmulatedClock& clock,
             Setup setup)
    : store_(std::move(store)),
      clock_(&clock),
      setup_(setup),
      own_config_{setup.config},
      config_(registers.empty() ? std::span<std::uint8_t>(own_config_) : registers.first(1)) {
  config_[0] &= ~kFreeze;  // the one volatile bit
}

bool S25fl::is_program(std::uint8_t opcode) { return is_kind(opcode, Kind::program); }
bool S25fl::is_read(std::uint8_t opcode) { return is_kind(opcode, Kind::read); }

std::uint32_t S25fl::status() const {
  std::uint32_t sr1 = errors_;
  // A failed operation keeps the chip busy until its error is cleared.
  if (busy() || errors_ != 0) sr1 |= kBusy;
  if (wel_) sr1 |= kWriteEnableLatch;
  return sr1;
}

bool S25fl::accepts(std::uint8_t opcode) {
  if ((status() & kBusy) == 0) return true;
  if (std::find(kWhileBusy.begin(), kWhileBusy.end(), opcode) != kWhileBusy.end()) return true;
  ++ignored_while_busy_;
  return false;
}

std::optional<std::uint32_t> S25fl::array_address(std::uint8_t opcode, std::uint32_t sent) const {
  const Addressed* row = addressed(opcode);
  if (!row) return std::nullopt;
  if (row->four_byte) return sent % kSize;
  // A 3-byte instruction sends three address bytes; in 4-byte mode the chip waits for a
  // fourth that does not come.
  if (four_byte_addresses()) return std::nullopt;
  return ((bank_ & kBank24) << 24 | (sent & 0xFFFFFF)) % kSize;
}

void S25fl::instruction(std::uint8_t opcode, std::uint32_t address, std::uint32_t data) {
  if (!accepts(opcode)) return;
  switch (opcode) {
    case kWriteEnable:
      if (!setup_.wren_ignored) wel_ = true;
      break;
    case kSoftwareReset:
      // Ends whatever runs, and leaves the volatile registers as at power-up.
      busy_until_ = 0;
      wel_ = false;
      bank_ = 0;
      clear_errors();
      break;
    case kBankWrite:
      bank_ = data & kBankBits;
      break;
    case kClearStatus:
      clear_errors();
      break;
    case kWriteRegisters:
      write_registers(data);
      break;
    case kSectorErase:
    case kSectorErase4:
      erase(opcode, address);
      break;
    default:
      break;
  }
}

std::uint32_t S25fl::query(std::uint8_t opcode) {
  if (!accepts(opcode)) return kNothingDriven;
  switch (opcode) {
    case kReadStatus:
      return status();
    case kReadStatus2:
      return 0;  // no suspended operation
    case kReadId:
      return setup_.rdid;
    case kReadConfig:
      return config_[0];
    case kBankRead:
      return bank_;
    default:
      return kNothingDriven;
  }
}

// Program, erase and register writes need the latch; each one uses it up.
bool S25fl::may_modify() {
  if (!wel_) return false;
  wel_ = false;
  return true;
}

// A failing operation reports its error at once; the error keeps the chip busy until cleared.
void S25fl::start(std::uint64_t busy_ns, bool fails, std::uint32_t error) {
  const std::uint64_t now = clock_->now_ns();
  if (fails) {
    errors_ |= error;
    busy_until_ = now;
  } else {
    busy_until_ = busy_ns >= kForever - now ? kForever : now + busy_ns;
  }
}

void S25fl::clear_errors() { errors_ = 0; }

void S25fl::write_registers(std::uint32_t data) {
  if (!may_modify()) return;
  // One-time programmable bits can be set, never cleared.
  const std::uint32_t kept = (config_[0] | data) & kOtpBits;
  config_[0] = static_cast<std::uint8_t>((data & 0xFF & ~kOtpBits) | kept);
  start(setup_.register_ns, false, 0);
}

void S25fl::erase(std::uint8_t opcode, std::uint32_t sent) {
  const auto address = array_address(opcode, sent);
  if (!address || !may_modify()) return;
  start(setup_.erase_ns, setup_.fail_erase, kEraseError);
  if (setup_.fail_erase) return;
  std::span<std::uint8_t> bytes = sector(*address);
  std::fill(bytes.begin(), bytes.end(), 0xFF);
  ++erases_[*address / kSectorSize];
}

void S25fl::program(std::uint8_t opcode, std::uint32_t sent, std::span<const std::uint8_t> bytes) {
  if (!is_program(opcode) || !accepts(opcode)) return;
  if (addressed(opcode)->quad && (config_[0] & kQuad) == 0) return;
  const auto address = array_address(opcode, sent);
  if (!address || !may_modify()) return;
  start(setup_.program_ns, setup_.fail_program, kProgramError);
  if (setup_.fail_program) return;
  std::span<std::uint8_t> array = sector(*address);
  std::uint32_t in_sector = *address % kSectorSize;
  std::uint32_t page = in_sector & ~(kPageSize - 1);
  // A program that runs past the end of its page wraps to the page's start.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::size_t at = page + ((in_sector + i) & (kPageSize - 1));
    if (at < array.size()) array[at] &= bytes[i];
  }
  ++programs_[*address / kSectorSize];
}

template <class Run>
void S25fl::each_run(std::uint32_t address, std::size_t size, Run run) {
  std::size_t done = 0;
  while (done < size) {
    std::uint32_t at = static_cast<std::uint32_t>((address + done) % kSize);
    std::size_t count = std::min<std::size_t>(size - done, kSectorSize - at % kSectorSize);
    run(sector(at), std::size_t{at % kSectorSize}, done, count);
    done += count;
  }
}

void S25fl::read(std::uint8_t opcode, std::uint32_t sent, std::span<std::uint8_t> bytes) {
  const auto address =
      is_read(opcode) && accepts(opcode) ? array_address(opcode, sent) : std::nullopt;
  if (!address || (addressed(opcode)->quad && (config_[0] & kQuad) == 0)) {
    std::fill(bytes.begin(), bytes.end(), 0xFF);  // nothing driven
    return;
  }
  peek(*address, bytes);
}

void S25fl::peek(std::uint32_t address, std::span<std::uint8_t> bytes) {
  each_run(
      address, bytes.size(),
      [&](std::span<std::uint8_t> array, std::size_t from, std::size_t done, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
          bytes[done + i] = from + i < array.size() ? array[from + i] : 0xFF;
        }
      });
}

void S25fl::poke(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  each_run(
      address, bytes.size(),
      [&](std::span<std::uint8_t> array, std::size_t from, std::size_t done, std::size_t count) {
        for (std::size_t i = 0; i < count && from + i < array.size(); ++i) {
          array[from + i] = bytes[done + i];
        }
      });
}

std::span<std::uint8_t> S25fl::sector(std::uint32_t address) {
  return store_((address % kSize) / kSectorSize);
}

unsigned S25fl::erases(std::uint32_t sector) const {
  auto it = erases_.find(sector);
  return it == erases_.end() ? 0 : it->second;
}

unsigned S25fl::programs(std::uint32_t sector) const {
  auto it = programs_.find(sector);
  return it == programs_.end() ? 0 : it->second;
}

unsigned S25fl::total_erases() const {
  unsigned n = 0;
  for (const auto& [sector, count] : erases_) n += count;
  return n;
}

unsigned S25fl::total_programs() const {
  unsigned n = 0;
  for (const auto& [sector, count] : programs_) n += count;
  return n;
}

}  // namespace quelt::emu
