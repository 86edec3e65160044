// Virtex-7 configuration in eight S25FL-S SPI flash chips, and the direct bitstream load.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "boards/tarsel/tarsel_protocols.h"
#include "queltoem/quelt_private_csr.h"

using quelt::tarsel::close_batch;
using quelt::tarsel::open_batch;
using quelt::tarsel::with_newline;
using quelt::tarsel::write_register;

namespace {

constexpr unsigned int kFlashSetup = 0x1000C0;
constexpr unsigned int kChipWindows = 0x160000;
constexpr unsigned int kChipWindowSize = 0x1000;
constexpr unsigned int kAddressRegister = 0x004;
constexpr unsigned int kCommandStride = 0x10;
constexpr unsigned int kPageBuffer = 0x16C000;
constexpr int kChips = 8;

// S25FL-S instructions.
constexpr int kWriteRegisters = 0x01;  // WRR
constexpr int kReadStatus = 0x05;      // RDSR1
constexpr int kWriteEnable = 0x06;     // WREN
constexpr int kBankWrite = 0x17;       // BRWR
constexpr int kClearStatus = 0x30;     // CLSR
constexpr int kReadConfig = 0x35;      // RDCR
constexpr int kReadId = 0x9F;          // RDID
constexpr int kSoftwareReset = 0xF0;   // RESET

// Command constants of the flash controller; 0x800 marks an all-chips instruction.
constexpr int TARSEL_SPIFLASH_ERASE_SECTOR = 220;   // 4SE, one chip
constexpr int TARSEL_SPIFLASH_PAGE_PROGRAM = 2100;  // 4QPP, all chips
constexpr int TARSEL_SPIFLASH_READ = 2284;          // 4QIOR, all chips
constexpr int kCommandMask = 0x8FF;

constexpr unsigned int kExpectedId = 0x00190201;
constexpr unsigned int kStatusBusy = 0x01;
constexpr unsigned int kStatusWriteEnabled = 0x02;
constexpr unsigned int kStatusErrors = 0x60;  // erase error, program error
constexpr unsigned int kOtpBits = 0x3C;
constexpr unsigned int kQuadMode = 0x02;
constexpr unsigned int kFourByteAddresses = 0x80;

constexpr int kStatusPolls = 1001;
constexpr int kWriteEnablePolls = 101;
constexpr int kPollPauseUs = 10000;

// Geometry: image offset o is flash address o / 8 in every chip.
constexpr unsigned int kInterleave = 8;
constexpr unsigned int kPageGroup = 4096;
constexpr unsigned int kPageGroupWords = kPageGroup / 4;
constexpr unsigned int sectorsize = 0x200000;  // image bytes of one 256 KiB sector per chip
// Bytes past the image's end in its last word, and page buffer words past the image: erased
// flash, so they program nothing.
constexpr unsigned char kImageFill = 0xFF;
constexpr unsigned int kErasedWord = 0xFFFFFFFF;

constexpr std::array<unsigned char, 4> kSyncWord{0xAA, 0x99, 0x55, 0x66};

// Direct load through the FPGA's configuration port.
constexpr unsigned int kDirectReset = 0x100060;
constexpr unsigned int kDirectDone = 0x100064;
constexpr unsigned int kDirectMode = 0x100070;
constexpr unsigned int kDirectEnable = 0x100074;
constexpr unsigned int kDirectData = 0x100078;
constexpr unsigned int kDirectStatus = 0x10007C;
constexpr unsigned int kDirectModeValue = 6;
constexpr int kDirectTrailerWords = 64;

unsigned int window(int chip) {
  return kChipWindows + static_cast<unsigned int>(chip) * kChipWindowSize;
}

unsigned int command_register(int chip, int cmd) {
  return window(chip) + static_cast<unsigned int>(cmd & kCommandMask) * kCommandStride;
}

bool all_chips(int cmd) {
  return cmd == TARSEL_SPIFLASH_PAGE_PROGRAM || cmd == TARSEL_SPIFLASH_READ;
}

unsigned int read_status(hl_handle* hl, int chip) {
  return hl_csrr(hl, command_register(chip, kReadStatus), 0);
}

int status_error(unsigned int status) {
  return (status & kStatusErrors) != 0 ? HL_ERROR_PROGRAM : HL_ERROR_TIMEOUT;
}

void send(hl_handle* hl, int chip, int opcode, unsigned int value = 0) {
  write_register(hl, command_register(chip, opcode), value);
}

// The image from its start to `size`, as page buffer words: the first byte in bits 31..24.
struct Image {
  const unsigned char* bytes;
  unsigned int size;

  unsigned char byte(unsigned int at) const { return at < size ? bytes[at] : kImageFill; }
  unsigned int word(unsigned int at) const {
    return static_cast<unsigned int>(byte(at)) << 24 |
           static_cast<unsigned int>(byte(at + 1)) << 16 |
           static_cast<unsigned int>(byte(at + 2)) << 8 | byte(at + 3);
  }
};

// Drops the bytes before the sync word's 4-byte alignment.
Image align(const unsigned char* buffer, unsigned int buffersize) {
  Image image{buffer, buffer != nullptr ? buffersize : 0};
  for (unsigned int j = 0; j + 4 < image.size; ++j) {
    if (std::equal(kSyncWord.begin(), kSyncWord.end(), image.bytes + j)) {
      unsigned int drop = j % 4;
      return {image.bytes + drop, image.size - drop};
    }
  }
  return image;
}

}  // namespace

int virtex_wait_status(hl_handle* hl, int chip) {
  unsigned int status = 0;
  for (int read = 0; read < kStatusPolls; ++read) {
    status = read_status(hl, chip);
    if ((status & kStatusBusy) == 0) {
      if (read < kStatusPolls - 1) return HL_OK;
      break;
    }
    hl_usleep(hl, kPollPauseUs);
  }
  return status_error(status);
}

int virtex_flash_we(hl_handle* hl, int chip) {
  send(hl, chip, kWriteEnable);
  unsigned int status = 0;
  for (int read = 0; read < kWriteEnablePolls; ++read) {
    status = read_status(hl, chip);
    if ((status & kStatusWriteEnabled) == 0) hl_usleep(hl, kPollPauseUs);
    if (status & kStatusBusy) return HL_ERROR_PROGRAM;
    if (status & kStatusWriteEnabled) {
      if (read < kWriteEnablePolls - 1) return HL_OK;
      break;
    }
  }
  return status_error(status);
}

int virtex_flashw(hl_handle* hl, int chip, int cmd, int offset, unsigned int* pdata) {
  unsigned int data = pdata != nullptr ? *pdata : 0;
  bool all = all_chips(cmd);
  if (all) {
    for (int c = 0; c < kChips; ++c) {
      if (int result = virtex_flash_we(hl, c); result != HL_OK) return result;
    }
    chip = 0;
  } else if (int result = virtex_flash_we(hl, chip); result != HL_OK) {
    return result;
  }
  write_register(hl, window(chip) + kAddressRegister, static_cast<unsigned int>(offset));
  write_register(hl, command_register(chip, cmd), data);
  if (!all) return virtex_wait_status(hl, chip);
  for (int c = 0; c < kChips; ++c) {
    if (int result = virtex_wait_status(hl, c); result != HL_OK) return result;
  }
  return HL_OK;
}

int virtex_flashr(hl_handle* hl, int chip, int cmd, int offset, unsigned char* /*pdata*/) {
  // The reply is not wanted: for the all-chips read it fills the page buffer.
  int result =
      write_register(hl, window(chip) + kAddressRegister, static_cast<unsigned int>(offset));
  uint32_t value = 0;
  int read = static_cast<int>(
      ov_debug_call(hl, HL_DEBUG_CSR_READ, command_register(chip, cmd), 0, &value));
  return result != HL_OK ? result : read;
}

namespace {

// One sector group: its place in the image and the read-back of its flash.
struct SectorGroup {
  bs_handle* pbs;
  hl_handle* hl;
  Image image;  // the image up to the group's end; the group is [offset, offset + size)
  unsigned int offset;
  unsigned int size;
  unsigned int targetoffset;  // flash address of the group in every chip
  unsigned int totalsize;     // for progress
  unsigned int words;         // whole words covering the group
  std::unique_ptr<uint32_t[]> flash;
};

struct Difference {
  bool erase = false;
  bool program = false;
};

int read_back(SectorGroup& g) {
  for (unsigned int page = 0; page < g.size; page += kPageGroup) {
    bs_progress(g.pbs, "Program/Verify", g.offset + page, g.totalsize);
    virtex_flashr(g.hl, 0, TARSEL_SPIFLASH_READ,
                  static_cast<int>(g.targetoffset + page / kInterleave), nullptr);
    open_batch(g.hl);
    unsigned int first = page / 4;
    unsigned int last = std::min(g.words, first + kPageGroupWords);
    for (unsigned int k = first; k < last; ++k) {
      g.flash[k] = 0;
      hl_csrq(g.hl, kPageBuffer + 4 * (k - first), &g.flash[k]);
    }
    if (int result = close_batch(g.hl); result != HL_OK) return result;
  }
  return HL_OK;
}

// Only the image's own bytes count; the fill of a short last word is not compared.
Difference compare(const SectorGroup& g) {
  Difference d;
  for (unsigned int i = 0; i < g.size; ++i) {
    unsigned int k = i / 4;
    unsigned char flash = static_cast<unsigned char>(g.flash[k] >> (24 - 8 * (i % 4)));
    unsigned char want = g.image.byte(g.offset + i);
    if (want != flash) d.program = true;
    if (want & ~flash) {
      d.erase = true;
      break;
    }
  }
  return d;
}

int erase_group(SectorGroup& g) {
  for (int chip = 0; chip < kChips; ++chip) {
    int result = virtex_flashw(g.hl, chip, TARSEL_SPIFLASH_ERASE_SECTOR,
                               static_cast<int>(g.targetoffset), nullptr);
    if (result != HL_OK) {
      std::printf(
          "virtex_program_sector: virtex_flashw(TARSEL_SPIFLASH_ERASE_SECTOR,%08x) = %d/%s\n",
          g.offset, result, hl_geterrortext(result));
      return result;
    }
  }
  return HL_OK;
}

int program_group(SectorGroup& g) {
  for (unsigned int page = 0; page < g.size; page += kPageGroup) {
    open_batch(g.hl);
    unsigned int at = page;
    for (unsigned int stop = std::min(g.size, page + kPageGroup); at < stop; at += 4) {
      write_register(g.hl, kPageBuffer + (at - page), g.image.word(g.offset + at));
    }
    // The buffer past the image's end would still hold an earlier page group's data.
    for (; at < page + kPageGroup; at += 4) {
      write_register(g.hl, kPageBuffer + (at - page), kErasedWord);
    }
    if (int result = close_batch(g.hl); result != HL_OK) return result;
    int result = virtex_flashw(g.hl, 0, TARSEL_SPIFLASH_PAGE_PROGRAM,
                               static_cast<int>(g.targetoffset + page / kInterleave), nullptr);
    if (result != HL_OK) {
      std::printf("virtex_program_sector: virtex_flashw(TARSEL_SPIFLASH_PAGE_PROGRAM) = %d/%s\n",
                  result, hl_geterrortext(result));
      return result;
    }
  }
  return HL_OK;
}

int bring_up_to_date(SectorGroup& g) {
  if (int result = read_back(g); result != HL_OK) return result;
  Difference d = compare(g);
  if (!d.program) return HL_OK;
  if (d.erase) {
    if (int result = erase_group(g); result != HL_OK) return result;
  }
  if (int result = program_group(g); result != HL_OK) return result;
  if (int result = read_back(g); result != HL_OK) return result;
  return compare(g).program ? HL_ERROR_FLASH_VERIFY : HL_OK;
}

bool identify_chips(hl_handle* hl) {
  bool all_known = true;
  for (int chip = 0; chip < kChips; ++chip) {
    if (hl_csrr(hl, command_register(chip, kReadId), 0) != kExpectedId) all_known = false;
  }
  return all_known;
}

// Four-byte addresses on every chip; each chip is tried, the first failure is the result.
int set_four_byte_addresses(hl_handle* hl) {
  int first_failure = HL_OK;
  for (int chip = 0; chip < kChips; ++chip) {
    int result = virtex_flash_we(hl, chip);
    if (result != HL_OK) {
      std::printf("virtex_program: virtex_flash_we(chip:%d) failed %d/%s\n", chip, result,
                  hl_errorstring(hl, result));
    } else {
      send(hl, chip, kBankWrite, kFourByteAddresses);
      result = virtex_wait_status(hl, chip);
    }
    if (first_failure == HL_OK) first_failure = result;
  }
  return first_failure;
}

int set_quad_mode(hl_handle* hl) {
  for (int chip = 0; chip < kChips; ++chip) {
    unsigned int otp_bits = hl_csrr(hl, command_register(chip, kReadConfig), 0) & kOtpBits;
    int result = virtex_flash_we(hl, chip);
    if (result != HL_OK) {
      std::printf("virtex_program: virtex_flash_we(chip:%d) failed %d/%s\n", chip, result,
                  hl_errorstring(hl, result));
      return result;
    }
    send(hl, chip, kClearStatus);
    send(hl, chip, kWriteRegisters, otp_bits | kQuadMode);
    if ((result = virtex_wait_status(hl, chip)) != HL_OK) return result;
  }
  return HL_OK;
}

}  // namespace

int virtex_program_sector(bs_handle* pbs, int targetoffset, const unsigned char* pflash, int offset,
                          unsigned int size, unsigned int totalsize) {
  unsigned int start = static_cast<unsigned int>(offset);
  // The group is the image's end when it is its last: fill past it, never read past it.
  SectorGroup g{pbs,       pbs->hl,        Image{pflash, start + size},
                start,     size,           static_cast<unsigned int>(targetoffset),
                totalsize, (size + 3) / 4, nullptr};
  g.flash.reset(new (std::nothrow) uint32_t[g.words]);
  if (!g.flash) return HL_ERROR_MALLOC;
  return bring_up_to_date(g);
}

int virtex7_program_interleaved(bs_handle* pbs, unsigned int version, const char* description,
                                const unsigned char* buffer, unsigned int buffersize) {
  if (pbs == nullptr || (buffer == nullptr && buffersize != 0)) return HL_ERROR_PARAMETER;
  hl_handle* hl = pbs->hl;
  quelt::tarsel::print_chip_header("virtex7", version, buffersize, description);
  Image image = align(buffer, buffersize);

  write_register(hl, kFlashSetup, 0);
  for (int chip = 0; chip < kChips; ++chip) send(hl, chip, kSoftwareReset);
  if (!identify_chips(hl)) return with_newline(HL_ERROR_UNKNOWNFLASH);
  if (int result = set_four_byte_addresses(hl); result != HL_OK) return with_newline(result);
  if (int result = set_quad_mode(hl); result != HL_OK) return with_newline(result);

  bs_progress(pbs, "Program/Verify", 0, image.size);
  for (unsigned int offset = 0; offset < image.size; offset += sectorsize) {
    bs_progress(pbs, "Program/Verify", offset, image.size);
    unsigned int size = std::min(sectorsize, image.size - offset);
    int result = virtex_program_sector(pbs, static_cast<int>(offset / kInterleave), image.bytes,
                                       static_cast<int>(offset), size, image.size);
    if (result != HL_OK) {
      std::printf("virtex_program: virtex_program_sector() failed %d/%s\n", result,
                  hl_geterrortext(result));
      return with_newline(result);
    }
  }
  bs_progress_next(pbs, "Program/Verify", image.size);
  std::printf("\n");
  return HL_OK;
}

namespace {

unsigned char reverse_bits(unsigned char b) {
  b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Four image bytes for the configuration port, each with its bits reversed.
unsigned int direct_word(const Image& image, unsigned int at) {
  unsigned int word = 0;
  for (unsigned int i = 0; i < 4; ++i) word = word << 8 | reverse_bits(image.byte(at + i));
  return word;
}

}  // namespace

int virtex7_program_direct(bs_handle* pbs, unsigned int version, const char* description,
                           const unsigned char* buffer, unsigned int buffersize) {
  if (pbs == nullptr || (buffer == nullptr && buffersize != 0)) return HL_ERROR_PARAMETER;
  hl_handle* hl = pbs->hl;
  Image image = align(buffer, buffersize);
  write_register(hl, kDirectReset, 1);
  write_register(hl, kDirectReset, 0);
  hl_usleep(hl, 1000);
  write_register(hl, kDirectMode, kDirectModeValue);
  write_register(hl, kDirectEnable, 1);
  quelt::tarsel::print_chip_header("virtex7", version, image.size, description);

  open_batch(hl);
  for (unsigned int current = 0; current < image.size; current += 4) {
    write_register(hl, kDirectData, direct_word(image, current));
    bs_progress(pbs, "Program", current, image.size);
  }
  if (close_batch(hl) != HL_OK) return with_newline(HL_ERROR_FLASH_VERIFY);

  for (int i = 0; i < kDirectTrailerWords; ++i) write_register(hl, kDirectData, kErasedWord);
  hl_usleep(hl, 100000);
  hl_csrr(hl, kDirectStatus, 0);
  unsigned int done = hl_csrr(hl, kDirectDone, 0);
  write_register(hl, kDirectEnable, 0);
  bs_progress_next(pbs, "Program", image.size);
  std::printf("\n");
  return done != 0 ? HL_OK : HL_ERROR_FLASH_VERIFY;
}
