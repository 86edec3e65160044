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

}  // namespace quelt::bootstrap

extern "C" {
// Reads type, serial, hardware version and module versions of the card whose library handle
// is in pbs->hl.
int bs_get_device_info(bs_handle* pbs);
// Chip id of the chipindex-th filled slot of psetup: 1 and *pchipid set, or 0.
int bs_chipindex2chipid(bs_device_setup* psetup, unsigned int chipindex, unsigned int* pchipid);
}
