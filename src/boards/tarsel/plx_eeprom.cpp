// The PLX bridge's serial EEPROM, written and verified through the bridge's registers.
#include <cstdio>

#include "boards/tarsel/plx_eeprom_commands.h"
#include "boards/tarsel/tarsel_protocols.h"

using quelt::boards::PartState;
using quelt::boards::PollTiming;
using quelt::boards::RegisterBus;
using quelt::tarsel::print_newline;

namespace {

using namespace quelt::tarsel::plx;

// A word write keeps the controller busy for the EEPROM's write cycle, a read for the serial
// transfer of the command and the word; a command still running after ten write cycles has
// failed.
constexpr std::uint64_t kCommandLimitNs = 50'000'000;
constexpr PollTiming kWriteTiming{5'000'000, kCommandLimitNs};
constexpr PollTiming kReadTiming{30'000, kCommandLimitNs};

// A short last word is completed with erased EEPROM bytes.
constexpr unsigned char kImageFill = 0xFF;

int wait_command(RegisterBus& bus, const PollTiming& timing, std::uint64_t issued_ns) {
  auto read_control = [&] { return bus.bridge_read(kEepromControl); };
  auto in_progress = [](std::uint32_t control) {
    return (control & kEepromBusy) != 0 ? PartState::busy : PartState::ready;
  };
  return quelt::boards::poll_until(read_control, in_progress, timing, issued_ns);
}

unsigned int word_address(int offset) { return static_cast<unsigned int>(offset) / 4; }

// Image word at byte offset `at`, least significant byte first.
unsigned int image_word(const unsigned char* buffer, unsigned int buffersize, unsigned int at) {
  unsigned int word = 0;
  for (unsigned int i = 4; i-- > 0;) {
    unsigned char b = at + i < buffersize ? buffer[at + i] : kImageFill;
    word = word << 8 | b;
  }
  return word;
}

}  // namespace

int plx_eepromw(RegisterBus& bus, int offset, unsigned int value, int /*boverride*/) {
  int result = bus.bridge_write(kEepromData, value);
  if (result == HL_OK) result = bus.bridge_write(kEepromControl, kCommandWriteEnable);
  if (result == HL_OK) {
    result = bus.bridge_write(kEepromControl, kCommandWrite | word_address(offset));
  }
  return result != HL_OK ? result : wait_command(bus, kWriteTiming, ov_clock_now_ns());
}

int plx_eepromr(RegisterBus& bus, int offset, unsigned int* pvalue) {
  int result = bus.bridge_write(kEepromControl, kCommandRead | word_address(offset));
  if (result == HL_OK) result = wait_command(bus, kReadTiming, ov_clock_now_ns());
  if (result != HL_OK) return result;
  quelt::boards::Reading word = bus.bridge_read(kEepromData);
  if (!word.ok()) return word.status;
  if (pvalue != nullptr) *pvalue = word.value;
  return HL_OK;
}

int plx_program(bs_handle* pbs, unsigned int version, const char* description,
                const unsigned char* buffer, unsigned int buffersize) {
  if (pbs == nullptr || (buffer == nullptr && buffersize != 0)) return HL_ERROR_PARAMETER;
  RegisterBus bus(pbs->hl);
  quelt::tarsel::print_chip_header("plx    ", version, buffersize, description);
  // Word addresses past the EEPROM would turn into command bits.
  if ((buffersize + 3ull) / 4 > kEepromWords) {
    std::printf("plx_program() image too large: '%s'\n", hl_geterrortext(HL_ERROR_BUFFER_TOLARGE));
    return print_newline(HL_ERROR_BUFFER_TOLARGE);
  }
  if (buffersize == 0) {
    bs_progress_next(pbs, "Program", 0);
    bs_progress_next(pbs, "Verify", 0);
    return print_newline(HL_OK);
  }
  for (unsigned int i = 0; i < buffersize; i += 4) {
    int result = plx_eepromw(bus, static_cast<int>(i), image_word(buffer, buffersize, i), 0);
    if (result != HL_OK) {
      std::printf("plx_program() plx_eepromw() failed: '%s'\n", hl_geterrortext(result));
      bs_progress(pbs, "Program", i, buffersize);
      return print_newline(result);
    }
    bs_progress(pbs, "Program", i, buffersize);
  }
  bs_progress_next(pbs, "Program", buffersize);
  for (unsigned int i = 0; i < buffersize; i += 4) {
    unsigned int value = 0;
    if (int result = plx_eepromr(bus, static_cast<int>(i), &value); result != HL_OK) {
      std::printf("plx_program() plx_eepromr() failed: '%s'\n", hl_geterrortext(result));
      return print_newline(result);
    }
    if (value != image_word(buffer, buffersize, i)) return print_newline(HL_ERROR_FLASH_VERIFY);
    bs_progress(pbs, "Verify", i, buffersize);
  }
  bs_progress_next(pbs, "Verify", buffersize);
  return print_newline(HL_OK);
}
