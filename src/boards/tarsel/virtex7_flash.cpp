// Virtex-7 configuration in eight S25FL-S SPI flash chips, and the direct bitstream load.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "boards/tarsel/s25fl_instructions.h"
#include "boards/tarsel/tarsel_protocols.h"

using quelt::boards::PartState;
using quelt::boards::PollTiming;
using quelt::boards::Reading;
using quelt::boards::RegisterBus;
using quelt::tarsel::print_newline;

namespace {

constexpr unsigned int kFlashSetup = 0x1000C0;
constexpr unsigned int kChipWindows = 0x160000;
constexpr unsigned int kChipWindowSize = 0x1000;
constexpr unsigned int kAddressRegister = 0x004;
constexpr unsigned int kCommandStride = 0x10;
constexpr unsigned int kPageBuffer = 0x16C000;
constexpr int kChips = 8;

using namespace quelt::tarsel::s25fl;

// Typical times of the S25FL-S data sheet: the first status read comes when the operation should
// be done. A chip still busy after ten seconds, well past the longest sector erase, has failed;
// the write enable latch sets at once, so a second is ample for it.
constexpr std::uint64_t kStatusLimitNs = 10'000'000'000;
constexpr PollTiming kWriteEnableTiming{0, 1'000'000'000};
constexpr PollTiming kBankWriteTiming{0, kStatusLimitNs};              // a volatile register
constexpr PollTiming kConfigWriteTiming{140'000'000, kStatusLimitNs};  // WRR
constexpr PollTiming kPageProgramTiming{340'000, kStatusLimitNs};      // 512 bytes
constexpr PollTiming kSectorEraseTiming{520'000'000, kStatusLimitNs};  // 256 KiB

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
constexpr std::uint64_t kDirectResetPauseNs = 1'000'000;
constexpr std::uint64_t kDirectStartupPauseNs = 100'000'000;

unsigned int window(int chip) {
  return kChipWindows + static_cast<unsigned int>(chip) * kChipWindowSize;
}

unsigned int command_register(int chip, int cmd) {
  return window(chip) + static_cast<unsigned int>(cmd & kCommandMask) * kCommandStride;
}

bool all_chips(int cmd) {
  return cmd == TARSEL_SPIFLASH_PAGE_PROGRAM || cmd == TARSEL_SPIFLASH_READ;
}

Reading read_status(RegisterBus& bus, int chip) {
  return bus.read(command_register(chip, kReadStatus));
}

int send(RegisterBus& bus, int chip, int opcode, unsigned int value = 0) {
  return bus.write(command_register(chip, opcode), value);
}

// A chip with an erase or program error stays busy until the error is cleared.
PartState after_operation(std::uint32_t status) {
  if ((status & kStatusBusy) == 0) return PartState::ready;
  return (status & kStatusErrors) != 0 ? PartState::failed : PartState::busy;
}

// A chip that is busy cannot take the latch.
PartState after_write_enable(std::uint32_t status) {
  if (status & kStatusBusy) return PartState::failed;
  return (status & kStatusWriteEnabled) != 0 ? PartState::ready : PartState::busy;
}

const PollTiming& instruction_timing(int cmd) {
  return cmd == TARSEL_SPIFLASH_ERASE_SECTOR ? kSectorEraseTiming : kPageProgramTiming;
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

int virtex_wait_status(RegisterBus& bus, int chip, const PollTiming& timing,
                       std::uint64_t issued_ns) {
  return quelt::boards::poll_until([&] { return read_status(bus, chip); }, after_operation, timing,
                                   issued_ns);
}

int virtex_flash_we(RegisterBus& bus, int chip) {
  if (int result = send(bus, chip, kWriteEnable); result != HL_OK) return result;
  return quelt::boards::poll_until([&] { return read_status(bus, chip); }, after_write_enable,
                                   kWriteEnableTiming, ov_clock_now_ns());
}

namespace {

// The chips an instruction reaches: all eight for an all-chips constant, which goes out
// through chip 0's registers, else `chip`.
struct Reach {
  int first;
  int end;
};
Reach reach(int chip, int cmd) { return all_chips(cmd) ? Reach{0, kChips} : Reach{chip, chip + 1}; }

// Write enable for every chip the instruction reaches, then the instruction at `offset`.
int start_instruction(RegisterBus& bus, int chip, int cmd, int offset, unsigned int data) {
  const Reach chips = reach(chip, cmd);
  int result = HL_OK;
  for (int c = chips.first; c < chips.end && result == HL_OK; ++c) result = virtex_flash_we(bus, c);
  if (result == HL_OK) {
    result = bus.write(window(chips.first) + kAddressRegister, static_cast<unsigned int>(offset));
  }
  if (result == HL_OK) result = bus.write(command_register(chips.first, cmd), data);
  return result;
}

int wait_instruction(RegisterBus& bus, int chip, int cmd, std::uint64_t issued_ns) {
  const Reach chips = reach(chip, cmd);
  int result = HL_OK;
  for (int c = chips.first; c < chips.end && result == HL_OK; ++c) {
    result = virtex_wait_status(bus, c, instruction_timing(cmd), issued_ns);
  }
  return result;
}

}  // namespace

int virtex_flashw(RegisterBus& bus, int chip, int cmd, int offset, const unsigned int* pdata) {
  int result = start_instruction(bus, chip, cmd, offset, pdata != nullptr ? *pdata : 0);
  return result != HL_OK ? result : wait_instruction(bus, chip, cmd, ov_clock_now_ns());
}

int virtex_flashr(RegisterBus& bus, int chip, int cmd, int offset, unsigned char* /*pdata*/) {
  // The reply is not wanted: for the all-chips read it fills the page buffer.
  const int result = bus.write(window(chip) + kAddressRegister, static_cast<unsigned int>(offset));
  return result != HL_OK ? result : bus.read(command_register(chip, cmd)).status;
}

namespace {

// One sector group: its place in the image and the read-back of its flash.
struct SectorGroup {
  bs_handle* pbs;
  RegisterBus& bus;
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

// The words of the read-back buffer that one page group covers.
struct Words {
  unsigned int first;
  unsigned int end;
};
Words page_words(const SectorGroup& g, unsigned int page) {
  return {page / 4, std::min(g.words, page / 4 + kPageGroupWords)};
}

int read_back(SectorGroup& g) {
  for (unsigned int page = 0; page < g.size; page += kPageGroup) {
    bs_progress(g.pbs, "Program/Verify", g.offset + page, g.totalsize);
    int result = virtex_flashr(g.bus, 0, TARSEL_SPIFLASH_READ,
                               static_cast<int>(g.targetoffset + page / kInterleave), nullptr);
    if (result != HL_OK) return result;
    quelt::boards::Batch batch(g.bus);
    const Words words = page_words(g, page);
    for (unsigned int k = words.first; k < words.end; ++k) {
      batch.read(kPageBuffer + 4 * (k - words.first), g.flash[k]);
    }
    if ((result = batch.close()) != HL_OK) return result;
  }
  return HL_OK;
}

// The bits of word `k` that hold the group's bytes: the fill of a short last word is not
// compared.
std::uint32_t group_bits(const SectorGroup& g, unsigned int k) {
  unsigned int left = g.size - 4 * k;
  return left >= 4 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> (8 * left));
}

// How the flash holds the image's words in [first, end).
Difference compare(const SectorGroup& g, Words words) {
  Difference d;
  for (unsigned int k = words.first; k < words.end; ++k) {
    const std::uint32_t bits = group_bits(g, k);
    const std::uint32_t want = g.image.word(g.offset + 4 * k) & bits;
    const std::uint32_t flash = g.flash[k] & bits;
    if (want == flash) continue;
    d.program = true;
    if (want & ~flash) {
      d.erase = true;
      break;
    }
  }
  return d;
}

Difference compare(const SectorGroup& g) { return compare(g, {0, g.words}); }

// The sector is erased in all eight chips at once: each chip gets its write enable and the erase,
// then every chip that took it is waited for, also after a failure.
int erase_group(SectorGroup& g) {
  int result = HL_OK;
  int erasing = 0;
  for (; erasing < kChips; ++erasing) {
    result = start_instruction(g.bus, erasing, TARSEL_SPIFLASH_ERASE_SECTOR,
                               static_cast<int>(g.targetoffset), 0);
    if (result != HL_OK) break;
  }
  const std::uint64_t issued = ov_clock_now_ns();
  for (int chip = 0; chip < erasing; ++chip) {
    int waited = wait_instruction(g.bus, chip, TARSEL_SPIFLASH_ERASE_SECTOR, issued);
    if (result == HL_OK) result = waited;
  }
  if (result != HL_OK) {
    std::printf("virtex_program_sector: virtex_flashw(TARSEL_SPIFLASH_ERASE_SECTOR,%08x) = %d/%s\n",
                g.offset, result, hl_geterrortext(result));
  }
  return result;
}

// Programs the page groups whose flash differs from the image.
int program_group(SectorGroup& g) {
  for (unsigned int page = 0; page < g.size; page += kPageGroup) {
    if (!compare(g, page_words(g, page)).program) continue;
    quelt::boards::Batch batch(g.bus);
    unsigned int at = page;
    for (unsigned int stop = std::min(g.size, page + kPageGroup); at < stop; at += 4) {
      batch.write(kPageBuffer + (at - page), g.image.word(g.offset + at));
    }
    // The buffer past the image's end would still hold an earlier page group's data.
    for (; at < page + kPageGroup; at += 4) batch.write(kPageBuffer + (at - page), kErasedWord);
    if (int result = batch.close(); result != HL_OK) return result;
    int result = virtex_flashw(g.bus, 0, TARSEL_SPIFLASH_PAGE_PROGRAM,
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
    // The group now reads erased, so page groups that are erased in the image are done.
    std::fill(g.flash.get(), g.flash.get() + g.words, kErasedWord);
  }
  if (int result = program_group(g); result != HL_OK) return result;
  if (int result = read_back(g); result != HL_OK) return result;
  return compare(g).program ? HL_ERROR_FLASH_VERIFY : HL_OK;
}

// Every chip is asked before an unknown one gives 90; a failed read ends the asking.
int identify_chips(RegisterBus& bus) {
  int result = HL_OK;
  for (int chip = 0; chip < kChips; ++chip) {
    Reading id = bus.read(command_register(chip, kReadId));
    if (!id.ok()) return id.status;
    if (id.value != kExpectedId) result = HL_ERROR_UNKNOWNFLASH;
  }
  return result;
}

// Four-byte addresses on every chip; each chip is tried, the first failure is the result.
int set_four_byte_addresses(RegisterBus& bus) {
  int first_failure = HL_OK;
  for (int chip = 0; chip < kChips; ++chip) {
    int result = virtex_flash_we(bus, chip);
    if (result != HL_OK) {
      std::printf("virtex_program: virtex_flash_we(chip:%d) failed %d/%s\n", chip, result,
                  hl_errorstring(bus.handle(), result));
    } else {
      result = send(bus, chip, kBankWrite, kFourByteAddresses);
      if (result == HL_OK) {
        result = virtex_wait_status(bus, chip, kBankWriteTiming, ov_clock_now_ns());
      }
    }
    if (first_failure == HL_OK) first_failure = result;
  }
  return first_failure;
}

// Quad mode on every chip, keeping its one-time programmable bits. The register writes run in
// all chips at once; the chips that took one are waited for, also after a failure.
int set_quad_mode(RegisterBus& bus) {
  int result = HL_OK;
  int writing = 0;  // chips that were sent their register write
  while (writing < kChips && result == HL_OK) {
    const int chip = writing;
    Reading config = bus.read(command_register(chip, kReadConfig));
    if (!config.ok()) {
      result = config.status;
      break;
    }
    if ((result = virtex_flash_we(bus, chip)) != HL_OK) {
      std::printf("virtex_program: virtex_flash_we(chip:%d) failed %d/%s\n", chip, result,
                  hl_errorstring(bus.handle(), result));
      break;
    }
    if ((result = send(bus, chip, kClearStatus)) != HL_OK) break;
    result = send(bus, chip, kWriteRegisters, (config.value & kOtpBits) | kQuadMode);
    ++writing;
  }
  const std::uint64_t issued = ov_clock_now_ns();
  for (int chip = 0; chip < writing; ++chip) {
    int waited = virtex_wait_status(bus, chip, kConfigWriteTiming, issued);
    if (result == HL_OK) result = waited;
  }
  return result;
}

int reset_chips(RegisterBus& bus) {
  int result = bus.write(kFlashSetup, 0);
  for (int chip = 0; chip < kChips && result == HL_OK; ++chip) {
    result = send(bus, chip, kSoftwareReset);
  }
  return result;
}

}  // namespace

int virtex_program_sector(bs_handle* pbs, RegisterBus& bus, int targetoffset,
                          const unsigned char* pflash, int offset, unsigned int size,
                          unsigned int totalsize) {
  unsigned int start = static_cast<unsigned int>(offset);
  // The group is the image's end when it is its last: fill past it, never read past it.
  SectorGroup g{pbs,
                bus,
                Image{pflash, start + size},
                start,
                size,
                static_cast<unsigned int>(targetoffset),
                totalsize,
                (size + 3) / 4,
                nullptr};
  g.flash.reset(new (std::nothrow) uint32_t[g.words]);
  if (!g.flash) return HL_ERROR_MALLOC;
  return bring_up_to_date(g);
}

int virtex7_program_interleaved(bs_handle* pbs, unsigned int version, const char* description,
                                const unsigned char* buffer, unsigned int buffersize) {
  if (pbs == nullptr || (buffer == nullptr && buffersize != 0)) return HL_ERROR_PARAMETER;
  RegisterBus bus(pbs->hl);
  quelt::tarsel::print_chip_header("virtex7", version, buffersize, description);
  Image image = align(buffer, buffersize);

  if (int result = reset_chips(bus); result != HL_OK) return print_newline(result);
  if (int result = identify_chips(bus); result != HL_OK) return print_newline(result);
  if (int result = set_four_byte_addresses(bus); result != HL_OK) return print_newline(result);
  if (int result = set_quad_mode(bus); result != HL_OK) return print_newline(result);

  bs_progress(pbs, "Program/Verify", 0, image.size);
  for (unsigned int offset = 0; offset < image.size; offset += sectorsize) {
    bs_progress(pbs, "Program/Verify", offset, image.size);
    unsigned int size = std::min(sectorsize, image.size - offset);
    int result = virtex_program_sector(pbs, bus, static_cast<int>(offset / kInterleave),
                                       image.bytes, static_cast<int>(offset), size, image.size);
    if (result != HL_OK) {
      std::printf("virtex_program: virtex_program_sector() failed %d/%s\n", result,
                  hl_geterrortext(result));
      return print_newline(result);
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
  RegisterBus bus(pbs->hl);
  Image image = align(buffer, buffersize);
  int result = bus.write(kDirectReset, 1);
  if (result == HL_OK) result = bus.write(kDirectReset, 0);
  if (result == HL_OK) {
    ov_clock_pause_ns(kDirectResetPauseNs);
    result = bus.write(kDirectMode, kDirectModeValue);
  }
  if (result == HL_OK) result = bus.write(kDirectEnable, 1);
  quelt::tarsel::print_chip_header("virtex7", version, image.size, description);
  if (result != HL_OK) return print_newline(result);

  quelt::boards::Batch batch(bus);
  for (unsigned int current = 0; current < image.size; current += 4) {
    batch.write(kDirectData, direct_word(image, current));
    bs_progress(pbs, "Program", current, image.size);
  }
  if (batch.close() != HL_OK) return print_newline(HL_ERROR_FLASH_VERIFY);

  for (int i = 0; i < kDirectTrailerWords && result == HL_OK; ++i) {
    result = bus.write(kDirectData, kErasedWord);
  }
  if (result != HL_OK) return print_newline(result);
  ov_clock_pause_ns(kDirectStartupPauseNs);
  Reading status = bus.read(kDirectStatus);  // its value is not used
  if (!status.ok()) return print_newline(status.status);
  Reading done = bus.read(kDirectDone);
  if (!done.ok()) return print_newline(done.status);
  if ((result = bus.write(kDirectEnable, 0)) != HL_OK) return print_newline(result);
  bs_progress_next(pbs, "Program", image.size);
  std::printf("\n");
  return done.value != 0 ? HL_OK : HL_ERROR_FLASH_VERIFY;
}
