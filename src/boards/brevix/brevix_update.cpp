// BreviX firmware programming: the driver writes each image in one request; then the flash
// information is refreshed and the new version checked through the version status.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "boards/version_status.h"
#include "quelt_bootstrap.h"
#include "queltoem/request_record.h"
#include "support/version_word.h"

namespace {

constexpr unsigned int flashmap_base = 3;  // flash area of chip id 0
constexpr unsigned int last_chipid = 2;

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

struct FlashCommand {
  int devtype;
  std::uint32_t command;
};
constexpr FlashCommand flash_commands[] = {
    {HL_DEVTYPE_VELORA, HL_JTAG_FLASH_VELORA},
    {HL_DEVTYPE_BREVIX, HL_JTAG_FLASH_BREVIX},
    {HL_DEVTYPE_BREVIRAW, HL_JTAG_FLASH_BREVIRAW},
    {HL_DEVTYPE_VELORA_LT, HL_JTAG_FLASH_VELORA_LT},
    {HL_DEVTYPE_VELORA_HDMI, HL_JTAG_FLASH_VELORA_HDMI},
    {HL_DEVTYPE_GANTREL, HL_JTAG_FLASH_GANTREL},
};

std::uint32_t flashcommand(int devtype) {
  for (const FlashCommand& f : flash_commands)
    if (f.devtype == devtype) return f.command;
  return 0;
}

struct ChipImage {
  unsigned int chipid = 0;
  unsigned int type = 0;
  unsigned int version = 0;
  char description[BS_DESCRIPTION_SIZE] = {};
  unsigned char* start = nullptr;
  unsigned int length = 0;
};

// The images of the chips asked for, each checked before the first request reaches the card,
// so that a bad one fails the card with nothing written. A loaded configuration may lack a
// chip; its empty slot is left off, not sent as zeros.
int gather_images(bs_device_setup* psetup, unsigned int first, unsigned int last,
                  std::vector<ChipImage>& images) {
  if (!psetup->bitfile) return HL_ERROR_NODATA;
  for (unsigned int chipid = first; chipid <= last; ++chipid) {
    ChipImage image;
    image.chipid = chipid;
    if (const int res = psetup->bitfile(psetup, chipid, &image.type, &image.version,
                                        image.description, &image.start, &image.length))
      return res;
    if (!image.start || image.length == 0) continue;
    // The driver reports no flash area sizes; the staging buffer bounds every image.
    if (image.length > HL_JTAG_STAGING_SIZE) return HL_ERROR_BUFFER_TOLARGE;
    image.description[BS_DESCRIPTION_SIZE - 1] = '\0';
    images.push_back(image);
  }
  return HL_OK;
}

void announce(const bs_handle* pbs, unsigned int version) {
  std::printf("Upgrading card s/n %d to firmware %s. This may take several minutes.\n", pbs->serial,
              quelt::support::version_text(version).c_str());
  std::printf(
      "Please make sure the computer is NOT powered down during the upgrade procedure.\n\n");
}

int program_chip(bs_handle* pbs, ChipImage& image) {
  if (image.chipid == 0) announce(pbs, image.version);
  if (const int res = brevix_program(pbs, image.chipid + flashmap_base, image.version,
                                     image.description, image.start, image.length))
    return res;
  if (const int res = brevix_flash_info(pbs)) return res;
  return brevix_verify(pbs, image.description, image.version);
}

}  // namespace

extern "C" int brevix_update(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid) {
  if (!pbs || !psetup) return HL_ERROR_PARAMETER;
  std::printf("\n");
  const unsigned int first = singlechipid > last_chipid ? 0 : singlechipid;
  const unsigned int last = singlechipid > last_chipid ? last_chipid : singlechipid;
  std::vector<ChipImage> images;
  if (const int res = gather_images(psetup, first, last, images)) return res;
  // A card that gets nothing has not been updated.
  if (images.empty()) {
    std::printf("Nothing to program for card s/n %d.\n", pbs->serial);
    return HL_ERROR_NODATA;
  }
  for (ChipImage& image : images)
    if (const int res = program_chip(pbs, image)) return res;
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
  if (buffersize > HL_JTAG_STAGING_SIZE) return HL_ERROR_BUFFER_TOLARGE;

  // calloc: the zeros past the image cost no memory until something writes there.
  const std::unique_ptr<unsigned char, FreeDeleter> staging(
      static_cast<unsigned char*>(std::calloc(HL_JTAG_STAGING_SIZE, 1)));
  if (!staging) return HL_ERROR_MALLOC;
  std::memcpy(staging.get(), buffer, buffersize);
  char text[BS_DESCRIPTION_SIZE] = {};
  if (description) std::strncpy(text, description, sizeof text - 1);

  auto record = quelt::request_record<orvel_jtag>();
  record.data_addr = reinterpret_cast<std::uintptr_t>(staging.get());
  record.description = reinterpret_cast<std::uintptr_t>(text);
  record.data_size = HL_JTAG_STAGING_SIZE;
  record.command = flashcommand(pbs->devtype);
  record.chip = flashmap;
  record.version = version;

  std::printf("  %u %s\t%u\t'%s'\n", flashmap, quelt::support::version_text(version).c_str(),
              buffersize, text);
  // The request takes long: the user sees what is being written, also through a pipe.
  std::fflush(stdout);
  return ov_driver_call(pbs->hl, HL_CMD_JTAG, &record);
}

extern "C" int brevix_flash_info(bs_handle* pbs) {
  if (!pbs) return HL_ERROR_PARAMETER;
  auto record = quelt::request_record<orvel_debug>();
  record.debug = HL_DEBUG_FLASH_REFRESH;
  return ov_driver_call(pbs->hl, HL_CMD_DEBUG, &record);
}

extern "C" int brevix_verify(bs_handle* pbs, const char* description, unsigned int version) {
  if (!pbs || !description) return HL_ERROR_PARAMETER;
  using namespace quelt::boards;
  return walk_version_status(pbs->hl, SIZE_MAX, [&](int, int, const hl_version& record) {
    const bool stale = names_image(record, description) && !same_release(record, version);
    return stale ? HL_ERROR_FLASH_VERIFY : HL_OK;
  });
}
