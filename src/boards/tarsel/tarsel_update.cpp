// The update sequence of a Tarsel board: ten parts, each to its own programmer.
#include <array>
#include <cstdio>

#include "boards/tarsel/tarsel_protocols.h"

using quelt::boards::RegisterBus;

namespace {

constexpr unsigned int kChipCount = 10;

constexpr unsigned int kBridgeRevisionRegister = 0x008;
constexpr unsigned int kRevisionBA = 0xBA;
constexpr unsigned int kRevisionCA = 0xCA;
constexpr unsigned int kAnyRevision = 0;

constexpr unsigned int kPresent = 0x12345678;

constexpr unsigned int kKindOwnForm = 0;
constexpr unsigned int kKindSvf = 1;

// Written after a successful SVF load of the power-good and hot-plug parts.
constexpr unsigned int kSvfSelect = 0x100018;
constexpr unsigned int kSvfSelectValue = 3;
constexpr unsigned int kSvfEnable = 0x100014;

enum class Programmer {
  kMachxo2OrSvf,  // kind 0: MachXO2 at `window`; kind 1: SVF on `chain`; else 35
  kVirtex7,
  kPlx,
  kSvf,
};

struct TarselChip {
  const char* name;  // version name of the chip on the board
  Programmer programmer;
  unsigned int window = 0;    // MachXO2 command window
  unsigned int presence = 0;  // register that reads kPresent when the part is fitted; 0: always
  int chain = 0;              // JTAG chain of the SVF player
  unsigned int revision = kAnyRevision;  // bridge revision the chip belongs to
  unsigned int enable = 0;               // value for kSvfEnable after an SVF load; 0: none
};

constexpr std::array<TarselChip, kChipCount> kChips{{
    {.name = "cpld", .programmer = Programmer::kMachxo2OrSvf, .window = 0x150000, .chain = 3},
    {.name = "pciversion", .programmer = Programmer::kVirtex7},
    {.name = "pcie", .programmer = Programmer::kPlx, .revision = kRevisionBA},
    {.name = "pgood", .programmer = Programmer::kSvf, .chain = 6, .enable = 0x0F},
    {.name = "hotplug", .programmer = Programmer::kSvf, .chain = 5, .enable = 0xFF},
    {.name = "jtag", .programmer = Programmer::kSvf, .chain = 0},
    {.name = "powerup", .programmer = Programmer::kSvf, .chain = 0},
    {.name = "ral",
     .programmer = Programmer::kMachxo2OrSvf,
     .window = 0x8F000,
     .presence = 0x80000,
     .chain = 7},
    {.name = "pcie", .programmer = Programmer::kPlx, .revision = kRevisionCA},
    {.name = "sdi3g",
     .programmer = Programmer::kMachxo2OrSvf,
     .window = 0xCF000,
     .presence = 0xC0000,
     .chain = 9},
}};

// The image the provider handed out for one chip.
struct ChipImage {
  unsigned char* buffer = nullptr;
  unsigned int buffersize = 0;
  unsigned int version = 0;
  std::array<char, BS_DESCRIPTION_SIZE> description{};
  unsigned int type = static_cast<unsigned int>(-1);
};

int run_svf(bs_handle* pbs, RegisterBus& bus, const TarselChip& chip, const ChipImage& image) {
  int result = tarsel_program_svf(pbs, chip.chain, image.version, image.description.data(),
                                  image.buffer, image.buffersize);
  if (result == HL_OK && chip.enable != 0) {
    result = bus.write(kSvfSelect, kSvfSelectValue);
    if (result == HL_OK) result = bus.write(kSvfEnable, chip.enable);
  }
  return result;
}

int run_machxo2_or_svf(bs_handle* pbs, RegisterBus& bus, const TarselChip& chip,
                       const ChipImage& image) {
  if (image.type == kKindSvf) return run_svf(pbs, bus, chip, image);
  if (image.type != kKindOwnForm) return HL_ERROR_PROGRAM;
  // An absent part counts as done; a part whose presence could not be read is not absent.
  if (chip.presence != 0) {
    quelt::boards::Reading presence = bus.read(chip.presence);
    if (!presence.ok()) return presence.status;
    if (presence.value != kPresent) return HL_OK;
  }
  return machxo2_program(pbs, chip.window, image.version, image.description.data(), image.buffer,
                         image.buffersize);
}

int program_chip(bs_handle* pbs, RegisterBus& bus, const TarselChip& chip, const ChipImage& image) {
  switch (chip.programmer) {
    case Programmer::kMachxo2OrSvf:
      return run_machxo2_or_svf(pbs, bus, chip, image);
    case Programmer::kVirtex7:
      return virtex7_program_interleaved(pbs, image.version, image.description.data(), image.buffer,
                                         image.buffersize);
    case Programmer::kPlx:
      return plx_program(pbs, image.version, image.description.data(), image.buffer,
                         image.buffersize);
    case Programmer::kSvf:
      return run_svf(pbs, bus, chip, image);
  }
  return HL_ERROR_PROGRAM;
}

bool known_revision(unsigned int revision) {
  return revision == kRevisionBA || revision == kRevisionCA;
}

int update_chip(bs_handle* pbs, RegisterBus& bus, bs_device_setup* psetup, unsigned int chipid) {
  const TarselChip& chip = kChips[chipid];
  ChipImage image;
  quelt::boards::Reading revision = bus.bridge_read(kBridgeRevisionRegister);
  if (!revision.ok()) return revision.status;
  unsigned int plx_revision = revision.value & 0xFF;
  if (!known_revision(plx_revision)) return HL_ERROR_UNKNOWNFLASH;
  // A part of the other bridge revision is skipped without a word.
  if (chip.revision != kAnyRevision && chip.revision != plx_revision) return HL_OK;

  int result = psetup->bitfile(psetup, chipid, &image.type, &image.version,
                               image.description.data(), &image.buffer, &image.buffersize);
  if (result == -1) return HL_OK;  // no image for this chip
  if (result != HL_OK) return result;
  image.description.back() = '\0';

  if (!pbs->bforce) {
    unsigned int current = bs_get_chip_version(pbs, chip.name);
    if (current != 0 && current == image.version) {
      std::printf("  '%s' skipped. Already up-to-date.\n", image.description.data());
      return HL_OK;
    }
  }
  return program_chip(pbs, bus, chip, image);
}

}  // namespace

int tarsel_program_svf(bs_handle* /*pbs*/, int /*chain*/, unsigned int /*version*/,
                       const char* /*description*/, const unsigned char* /*buffer*/,
                       unsigned int /*buffersize*/) {
  return HL_ERROR_NOTIMPLEMENTED;
}

int tarsel_update(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid) {
  if (pbs == nullptr || psetup == nullptr || psetup->bitfile == nullptr) return HL_ERROR_PARAMETER;
  std::printf("\n");
  RegisterBus bus(pbs->hl);
  if (singlechipid < kChipCount) return update_chip(pbs, bus, psetup, singlechipid);
  int result = HL_OK;
  for (unsigned int chipid = 0; chipid < kChipCount && result == HL_OK; ++chipid) {
    result = update_chip(pbs, bus, psetup, chipid);
  }
  return result;
}
