// The PLX bridge's serial EEPROM, written and verified through the bridge's registers.
#include <cstdio>
#include <cstring>

#include "boards/tarsel/tarsel_protocols.h"

using quelt::tarsel::with_newline;

namespace {

constexpr unsigned int kEepromControl = 0x260;
constexpr unsigned int kEepromData = 0x264;
constexpr unsigned int kEepromBusy = 1u << 18;

constexpr unsigned int kCommandWriteEnable = 0xC000;
constexpr unsigned int kCommandWrite = 0x4000;
constexpr unsigned int kCommandRead = 0x6000;
// The word address shares the control register with the command bits from bit 13 up.
constexpr unsigned int kEepromWords = 8192;

constexpr int kCommandPolls = 1001;
// An EEPROM write cycle lasts up to 5 ms, and 1001 reads in a row cover about 1 ms of bus
// time: each read that finds the command still running is followed by a pause.
constexpr int kCommandPauseUs = 100;
// A short last word is completed with erased EEPROM bytes.
constexpr unsigned char kImageFill = 0xFF;

int wait_command(hl_handle* hl) {
  for (int read = 0; read < kCommandPolls; ++read) {
    bool busy = plx_rw(hl, 1, kEepromControl, 0) & kEepromBusy;
    if (!busy && read < kCommandPolls - 1) return HL_OK;
    if (busy) hl_usleep(hl, kCommandPauseUs);
  }
  return HL_ERROR_TIMEOUT;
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

unsigned int plx_rw(hl_handle* hl, int bread, unsigned int offset, unsigned int value) {
  orvel_debug record;
  std::memset(&record, 0, sizeof record);
  record.base.cmd_size = sizeof record;
  record.base.cmd_magic = ORVEL_MAGIC;
  record.debug = bread ? HL_DEBUG_BRIDGE_READ : HL_DEBUG_BRIDGE_WRITE;
  record.offset = offset;
  record.value = value;
  // A failed exchange leaves `result` as it was: 0.
  ov_driver_call(hl, HL_CMD_DEBUG, &record);
  return bread ? record.result : 0;
}

int plx_eepromw(hl_handle* hl, int offset, unsigned int value, int /*boverride*/) {
  plx_rw(hl, 0, kEepromData, value);
  plx_rw(hl, 0, kEepromControl, kCommandWriteEnable);
  plx_rw(hl, 0, kEepromControl, kCommandWrite | word_address(offset));
  return wait_command(hl);
}

int plx_eepromr(hl_handle* hl, int offset, unsigned int* pvalue) {
  plx_rw(hl, 0, kEepromControl, kCommandRead | word_address(offset));
  if (wait_command(hl) != HL_OK) return HL_ERROR_TIMEOUT;
  unsigned int value = plx_rw(hl, 1, kEepromData, 0);
  if (pvalue != nullptr) *pvalue = value;
  return HL_OK;
}

int plx_program(bs_handle* pbs, unsigned int version, const char* description,
                const unsigned char* buffer, unsigned int buffersize) {
  if (pbs == nullptr || (buffer == nullptr && buffersize != 0)) return HL_ERROR_PARAMETER;
  hl_handle* hl = pbs->hl;
  quelt::tarsel::print_chip_header("plx    ", version, buffersize, description);
  // Word addresses past the EEPROM would turn into command bits.
  if ((buffersize + 3ull) / 4 > kEepromWords) {
    std::printf("plx_program() image too large: '%s'\n", hl_geterrortext(HL_ERROR_BUFFER_TOLARGE));
    return with_newline(HL_ERROR_BUFFER_TOLARGE);
  }
  if (buffersize == 0) {
    bs_progress_next(pbs, "Program", 0);
    bs_progress_next(pbs, "Verify", 0);
    return with_newline(HL_OK);
  }
  for (unsigned int i = 0; i < buffersize; i += 4) {
    if (plx_eepromw(hl, static_cast<int>(i), image_word(buffer, buffersize, i), 0) != HL_OK) {
      std::printf("plx_program() plx_eepromw() failed: '%s'\n", hl_geterrortext(HL_ERROR_TIMEOUT));
      bs_progress(pbs, "Program", i, buffersize);
      return with_newline(HL_ERROR_TIMEOUT);
    }
    bs_progress(pbs, "Program", i, buffersize);
  }
  bs_progress_next(pbs, "Program", buffersize);
  for (unsigned int i = 0; i < buffersize; i += 4) {
    unsigned int value = 0;
    if (plx_eepromr(hl, static_cast<int>(i), &value) != HL_OK) {
      std::printf("plx_program() plx_eepromr() failed: '%s'\n", hl_geterrortext(HL_ERROR_TIMEOUT));
      return with_newline(HL_ERROR_TIMEOUT);
    }
    if (value != image_word(buffer, buffersize, i)) return with_newline(HL_ERROR_FLASH_VERIFY);
    bs_progress(pbs, "Verify", i, buffersize);
  }
  bs_progress_next(pbs, "Verify", buffersize);
  return with_newline(HL_OK);
}
