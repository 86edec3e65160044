// The bootstrap handle and its board table: built-in table, loading a blob of image entries.
#include "bootstrap/board_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "bootstrap/bitstream_header.h"
#include "bootstrap/crc32.h"

namespace quelt::bootstrap {
namespace {

// Device types whose entries get a name, an image provider and a board programmer on load,
// and the chips among them whose images are Xilinx .bit files (bit n: chip id n).
struct Registration {
  int devtype;
  const char* name;
  bs_bitfile_cb bitfile;
  bs_update_cb update;
  std::uint32_t bit_file_chips;
};
constexpr Registration registrations[] = {
    {HL_DEVTYPE_VELORA_HDMI, "Velora HDMI", brevix_bitfile_data, brevix_update, 0b011},
};

const bs_device_setup gcards = {
    "Velora HDMI", HL_DEVTYPE_VELORA_HDMI, velorahdmi_bitfile, brevix_update, {}};

struct ChipCount {
  int devtype;
  unsigned int count;
};
// Device type 30 has no name.
constexpr ChipCount chip_counts[] = {
    {HL_DEVTYPE_BREVIRAW, 3},
    {HL_DEVTYPE_VELORA_LT, 3},
    {HL_DEVTYPE_VELORA_HDMI, 3},
    {HL_DEVTYPE_DREMLO2, 10},
    {30, 10},
    {HL_DEVTYPE_BREVI3, 10},
};

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void put_le32(std::uint32_t value, unsigned char* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

bs_device_setup* find_entry(bs_handle* pbs, int devtype) {
  for (unsigned int i = 0; i < pbs->cardcount; ++i)
    if (pbs->cards[i].devtype == devtype) return &pbs->cards[i];
  return nullptr;
}

const Registration* registration(int devtype) {
  for (const Registration& r : registrations)
    if (r.devtype == devtype) return &r;
  return nullptr;
}

// Name, provider and programmer of a registered device type; 3 for any other.
int register_programmer(bs_device_setup& setup) {
  const Registration* r = registration(setup.devtype);
  if (!r) return HL_ERROR_NOTIMPLEMENTED;
  setup.name = r->name;
  setup.bitfile = r->bitfile;
  setup.update = r->update;
  return HL_OK;
}

// Files one entry whose header and image lie inside the blob; why it is refused in *reason.
int add_entry(bs_handle* pbs, unsigned char* bytes, const char** reason) {
  const bs_file_entry entry = decode_entry(bytes);
  const int devtype = static_cast<int>(entry.magic & ~file_magic_mask);

  bs_device_setup* setup = find_entry(pbs, devtype);
  const bool is_new = setup == nullptr;
  if (is_new) {
    if (pbs->cardcount >= BS_TABLE_SIZE) {
      *reason = "the board table has no room for another device type";
      return HL_ERROR_BUFFERSIZE;
    }
    setup = &pbs->cards[pbs->cardcount];
  }
  setup->devtype = devtype;
  int result = register_programmer(*setup);
  if (result) *reason = "no board programmer serves its device type";

  if (entry.chipid >= BS_CHIP_SLOTS) {
    result = HL_ERROR_PROGRAM;
    *reason = "its chip id is 32 or more";
  } else {
    bs_chip_image& slot = setup->data[entry.chipid];
    slot.buffer = bytes + entry_header_size;
    slot.buffersize = entry.datasize;
    slot.version = entry.version;
    if (crc32(slot.buffer, slot.buffersize) != entry.checksum) {
      result = HL_ERROR_CHECKWORD;
      *reason = "its image does not match its checksum";
    }
  }
  if (is_new) ++pbs->cardcount;
  return result;
}

// Where a refused entry starts, and why.
int refuse(bs_file_report& report, unsigned int number, std::size_t pos, const char* reason,
           int result) {
  report.entry = number;
  report.offset = pos;
  report.reason = reason;
  return result;
}

// What the CRC of an image cannot see, since it leaves out the header: an entry whose chip
// the file already filled, whose chip its device type does not have, or whose image is not
// of the kind its chip takes. 0 or the error, with the reason.
int check_header(const bs_file_entry& entry, std::span<const unsigned char> image,
                 std::vector<std::uint64_t>& filled, const char** reason) {
  const int devtype = static_cast<int>(entry.magic & ~file_magic_mask);
  const std::uint64_t key = std::uint64_t(static_cast<unsigned>(devtype)) << 32 | entry.chipid;
  if (std::find(filled.begin(), filled.end(), key) != filled.end()) {
    *reason = "an earlier entry has the same device type and chip id";
    return HL_ERROR_FILEFORMAT;
  }
  filled.push_back(key);
  const unsigned int chips = bs_get_chipcount(nullptr, devtype);
  if (chips != 0 && entry.chipid >= chips) {
    *reason = "its device type has no chip of its chip id";
    return HL_ERROR_UNKNOWNFLASH;
  }
  const Registration* r = registration(devtype);
  // An empty entry carries no image (the writer puts one where a slot is empty).
  if (r && (r->bit_file_chips >> entry.chipid & 1) && !image.empty() && !is_bit_file(image)) {
    *reason = "its chip takes a .bit file and the image is none";
    return HL_ERROR_FILEFORMAT;
  }
  return HL_OK;
}

// Walks the handle's own copy of the blob; every entry must lie wholly inside it.
int file_entries(bs_handle* pbs, std::size_t size, bs_file_report& report) {
  auto* const blob = reinterpret_cast<unsigned char*>(pbs->data);
  std::vector<std::uint64_t> filled;  // device type and chip id of each entry so far
  unsigned int number = 0;
  for (std::size_t pos = 0; pos < size;) {
    ++number;
    const std::size_t left = size - pos;
    if (left < entry_header_size)
      return refuse(report, number, pos, "the file ends inside its header", HL_ERROR_FILEREAD);
    const bs_file_entry entry = decode_entry(blob + pos);
    if ((entry.magic & file_magic_mask) != file_magic)
      return refuse(report, number, pos, "no entry header here (wrong magic)", HL_ERROR_FILEREAD);
    if (entry.datasize > left - entry_header_size)
      return refuse(report, number, pos, "its image runs past the end of the file",
                    HL_ERROR_FILEREAD);
    const char* reason = nullptr;
    int res = add_entry(pbs, blob + pos, &reason);
    if (res == HL_OK)
      res = check_header(entry, {blob + pos + entry_header_size, entry.datasize}, filled, &reason);
    if (res != HL_OK) return refuse(report, number, pos, reason, res);
    pos += entry_header_size + entry.datasize;
  }
  return HL_OK;
}

}  // namespace

bs_file_entry decode_entry(const unsigned char* bytes) {
  return {le32(bytes),      le32(bytes + 4),  le32(bytes + 8),
          le32(bytes + 12), le32(bytes + 16), le32(bytes + 20)};
}

void encode_entry(const bs_file_entry& entry, unsigned char* bytes) {
  const std::uint32_t fields[] = {entry.magic, entry.chipid,   entry.version,
                                  entry.type,  entry.checksum, entry.datasize};
  for (std::uint32_t field : fields) {
    put_le32(field, bytes);
    bytes += 4;
  }
}

int load_blob(bs_handle** ppbs, const unsigned char* data, std::size_t datasize,
              bs_file_report& report) {
  if (!ppbs) return HL_ERROR_PARAMETER;
  auto* pbs = static_cast<bs_handle*>(std::calloc(1, sizeof(bs_handle)));
  if (!pbs) return HL_ERROR_MALLOC;
  *ppbs = pbs;
  if (!data || datasize == 0) {
    pbs->cards[0] = gcards;
    pbs->cardcount = 1;
    return HL_OK;
  }
  pbs->data = static_cast<char*>(std::malloc(datasize));
  if (!pbs->data) return HL_ERROR_MALLOC;
  std::memcpy(pbs->data, data, datasize);
  return file_entries(pbs, datasize, report);
}

}  // namespace quelt::bootstrap

using namespace quelt::bootstrap;

extern "C" int bs_init_data(bs_handle** ppbs, unsigned char* data, unsigned int datasize) {
  bs_file_report unused{};
  return load_blob(ppbs, data, datasize, unused);
}

// The entry may sit at any byte offset of a blob, so its header is read byte by byte.
extern "C" int bs_add_bitfile(bs_handle* pbs, bs_file_entry* pentry) {
  if (!pbs || !pentry) return HL_ERROR_PARAMETER;
  const char* reason = nullptr;
  return add_entry(pbs, reinterpret_cast<unsigned char*>(pentry), &reason);
}

extern "C" void bs_free(bs_handle* pbs) {
  if (!pbs) return;
  std::free(pbs->data);
  std::free(pbs);
}

extern "C" unsigned int bs_get_chipcount(bs_handle*, int devtype) {
  for (const ChipCount& c : chip_counts)
    if (c.devtype == devtype) return c.count;
  return 0;
}

extern "C" int bs_chipindex2chipid(bs_device_setup* psetup, unsigned int chipindex,
                                   unsigned int* pchipid) {
  if (!psetup || !pchipid) return 0;
  unsigned int filled = 0;
  for (unsigned int chipid = 0; chipid < BS_CHIP_SLOTS; ++chipid) {
    if (!slot_filled(psetup->data[chipid])) continue;
    if (filled++ == chipindex) {
      *pchipid = chipid;
      return 1;
    }
  }
  return 0;
}
