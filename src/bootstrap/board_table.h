// Internals shared by the bootstrap library's files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quelt_bootstrap.h"

namespace quelt::bootstrap {

inline constexpr std::uint32_t file_magic = 0xDEA78000;
inline constexpr std::uint32_t file_magic_mask = 0xFFFFF000;
inline constexpr int wildcard_devtype = 0xFFF;
inline constexpr unsigned int all_chips = 0xFFFFFFFF;
inline constexpr unsigned int entry_header_size = sizeof(bs_file_entry);

// A new handle in *ppbs filled from the blob, as bs_init_data; a refused entry's number, offset
// and reason in `report`.
int load_blob(bs_handle** ppbs, const unsigned char* data, std::size_t datasize,
              bs_file_report& report);

// The header fields from their little-endian bytes, and back.
bs_file_entry decode_entry(const unsigned char* bytes);
void encode_entry(const bs_file_entry& entry, unsigned char* bytes);

constexpr bool slot_filled(const bs_chip_image& slot) {
  return slot.buffer != nullptr && slot.buffersize != 0;
}

// Whether a table entry serves a device type: only with a programmer, and the wildcard entry
// only when `wildcard` is set.
bool serves(const bs_device_setup& setup, int devtype, bool wildcard);
// The entry that serves the open card: the first in table order, as bs_update (wildcard)
// or the silent forms (no wildcard) choose it; null when none does.
bs_device_setup* choose_entry(bs_handle* pbs, bool wildcard);

// One image as an image provider hands it out.
struct TableImage {
  unsigned int type = 0xFFFFFFFF;
  unsigned int version = 0;
  char description[BS_DESCRIPTION_SIZE] = {};
  unsigned char* start = nullptr;
  unsigned int length = 0;
};

// Calls visit(chipid, image) for every image the entry's provider serves, by chip id up to the
// chip count of its device type; chips without an image (-1) are passed over. Returns the
// first other provider error, or the first nonzero result of visit.
template <class Visit>
int for_each_image(bs_device_setup& setup, Visit visit) {
  // An entry left without a provider by a failed load has no images.
  if (!setup.bitfile) return 0;
  const unsigned int chips = bs_get_chipcount(nullptr, setup.devtype);
  for (unsigned int chipid = 0; chipid < chips; ++chipid) {
    TableImage image;
    const int res = setup.bitfile(&setup, chipid, &image.type, &image.version, image.description,
                                  &image.start, &image.length);
    if (res == -1) continue;
    if (res != 0) return res;
    image.description[BS_DESCRIPTION_SIZE - 1] = '\0';
    if (const int visited = visit(chipid, image)) return visited;
  }
  return 0;
}

}  // namespace quelt::bootstrap

extern "C" {
// Reads type, serial, hardware version and module versions of the card whose library handle
// is in pbs->hl.
int bs_get_device_info(bs_handle* pbs);
// Chip id of the chipindex-th filled slot of psetup: 1 and *pchipid set, or 0.
int bs_chipindex2chipid(bs_device_setup* psetup, unsigned int chipindex, unsigned int* pchipid);
}
