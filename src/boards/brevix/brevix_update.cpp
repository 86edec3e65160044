// BreviX firmware programming: the driver writes each image in one request; then the flash
// information is refreshed and the new version checked through the version status.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bootstrap/version_word.h"
#include "quelt_bootstrap.h"

namespace {

constexpr unsigned int staging_size = 8388608;  // the driver reads this much, whatever the image
constexpr unsigned int flashmap_base = 3;        // flash area of chip id 0
constexpr unsigned int last_chipid = 2;
constexpr std::uint32_t debug_flash_info = 73;

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

struct FlashCommand {
  int devtype;
  std::uint32_t command;
};
constexpr FlashCommand flash_commands[] = {
    {22, 13}, {23, 12}, {24, 11}, {25, 14}, {26, 15}, {27, 16},
};

std::uint32_t flashcommand(int devtype) {
  for (const FlashCommand& f : flash_commands)
    if (f.devtype == devtype) return f.command;
  return 0;
}

struct ChipImage {
  unsigned int type = 0;
  unsigned int version = 0;
  char description[BS_DESCRIPTION_SIZE] = {};
  unsigned char* start = nullptr;
  unsigned int length = 0;
};

void announce(const bs_handle* pbs, unsigned int version) {
  std::printf("Upgrading card s/n %d to firmware %s. This may take several minutes.\n", pbs->serial,
              quelt::bootstrap::version_text(version).c_str());
  std::printf("Please make sure the computer is NOT powered down during the upgrade procedure.\n\n");
}

int program_chip(bs_handle* pbs, bs_device_setup* psetup, unsigned int chipid) {
  ChipImage image;
  if (!psetup->bitfile) return HL_ERROR_NODATA;
  if (const int res = psetup->bitfile(psetup, chipid, &image.type, &image.version,
                                      image.description, &image.start, &image.length))
    return res;
  // A loaded configuration may lack this chip; its empty slot is left off, not sent as zeros.
  if (!image.start || image.length == 0) return HL_OK;
  image.description[BS_DESCRIPTION_SIZE - 1] = '\0';
  if (chipid == 0) announce(pbs, image.version);
  if (const int res = brevix_program(pbs, chipid + flashmap_base, image.version, image.description,
                                     image.start, image.length))
    return res;
  if (const int res = brevix_flash_info(pbs)) return res;
  return brevix_verify(pbs, image.description, image.version);
}

// Same components in the driver's record and in the version word.
bool same_release(const hl_version& record, unsigned int version) {
  const auto parts = quelt::bootstrap::version_parts(version);
  const auto& v = record.release.v;
  return v.major == parts.major && v.minor == parts.minor && v.patch == parts.patch &&
         v.fix == parts.fix;
}

bool names_image(const hl_version& record, const char* description) {
  char module[sizeof record.module + 1] = {};
  char comment[sizeof record.comment + 1] = {};
  std::memcpy(module, record.module, sizeof record.module);
  std::memcpy(comment, record.comment, sizeof record.comment);
  return std::strcmp(module, "flash") == 0 && std::strstr(comment, description) != nullptr;
}

}  // namespace

extern "C" int brevix_update(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid) {
  if (!pbs || !psetup) return HL_ERROR_PARAMETER;
  std::printf("\n");
  const unsigned int first = singlechipid > last_chipid ? 0 : singlechipid;
  const unsigned int last = singlechipid > last_chipid ? last_chipid : singlechipid;
  for (unsigned int chipid = first; chipid <= last; ++chipid)
    if (const int res = program_chip(pbs, psetup, chipid)) return res;
  std::printf("\nFirmware upgrade succeeded.\n");
  std::printf("Please completely power down and then restart your system.\n");
  return HL_OK;
}

// An empty image is refused (the driver would write the staging buffer's zeros), and so is one
// larger than the staging buffer.
extern "C" int brevix_program(bs_handle* pbs, unsigned int flashmap, unsigned int version,
                              const char* description, const unsigned char* buffer,
                              unsigned int buffersize) {
  if (!pbs) return HL_ERROR_PARAMETER;
  if (!buffer || buffersize == 0) return HL_ERROR_NODATA;
  if (buffersize > staging_size) return HL_ERROR_BUFFER_TOLARGE;

  // calloc: the zeros past the image cost no memory until something writes there.
  const std::unique_ptr<unsigned char, FreeDeleter> staging(
      static_cast<unsigned char*>(std::calloc(staging_size, 1)));
  if (!staging) return HL_ERROR_MALLOC;
  std::memcpy(staging.get(), buffer, buffersize);
  char text[BS_DESCRIPTION_SIZE] = {};
  if (description) std::strncpy(text, description, sizeof text - 1);

  orvel_jtag record{};
  record.base.cmd_size = sizeof record;
  record.base.cmd_magic = ORVEL_MAGIC;
  record.data_addr = reinterpret_cast<std::uintptr_t>(staging.get());
  record.description = reinterpret_cast<std::uintptr_t>(text);
  record.data_size = staging_size;
  record.command = flashcommand(pbs->devtype);
  record.chip = flashmap;
  record.version = version;

  std::printf("  %u %s\t%u\t'%s'\n", flashmap, quelt::bootstrap::version_text(version).c_str(),
              buffersize, text);
  return ov_driver_call(pbs->hl, HL_CMD_JTAG, &record);
}

extern "C" int brevix_flash_info(bs_handle* pbs) {
  if (!pbs) return HL_ERROR_PARAMETER;
  orvel_debug record{};
  record.base.cmd_size = sizeof record;
  record.base.cmd_magic = ORVEL_MAGIC;
  record.debug = debug_flash_info;
  return ov_driver_call(pbs->hl, HL_CMD_DEBUG, &record);
}

extern "C" int brevix_verify(bs_handle* pbs, const char* description, unsigned int version) {
  if (!pbs || !description) return HL_ERROR_PARAMETER;
  int devices = 1;
  int modules = 1;
  for (int d = 0; d < devices && modules > 0; ++d) {
    for (int m = 0; m < modules; ++m) {
      hl_version record{};
      if (const int res = hl_version_status(pbs->hl, &record, sizeof record, d, m, 0)) return res;
      if (m == 0) {
        modules = record.modulecount;
        if (d == 0) devices = record.devicecount;
      }
      if (names_image(record, description) && !same_release(record, version))
        return HL_ERROR_FLASH_VERIFY;
    }
  }
  return HL_OK;
}
