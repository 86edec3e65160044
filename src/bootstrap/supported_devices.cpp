// What a handle can program (its board table) and what the open card reports per module.
#include <cstring>

#include "bootstrap/board_table.h"

namespace {

bs_device_setup* table_entry(bs_handle* pbs, unsigned int index) {
  return pbs && index < pbs->cardcount ? &pbs->cards[index] : nullptr;
}

unsigned int filled_slots(const bs_device_setup& setup) {
  unsigned int filled = 0;
  for (const bs_chip_image& slot : setup.data) filled += quelt::bootstrap::slot_filled(slot);
  return filled;
}

}  // namespace

extern "C" unsigned int bs_get_supported_count(bs_handle* pbs) { return pbs ? pbs->cardcount : 0; }

extern "C" int bs_get_supported_info(bs_handle* pbs, unsigned int index, char* pname,
                                     int* pdevtype) {
  const bs_device_setup* setup = table_entry(pbs, index);
  if (!setup) return HL_ERROR_PARAMETER;
  if (pname) std::strcpy(pname, setup->name ? setup->name : "");
  if (pdevtype) *pdevtype = setup->devtype;
  return HL_OK;
}

extern "C" unsigned int bs_get_supported_chip_count(bs_handle* pbs, unsigned int deviceindex) {
  const bs_device_setup* setup = table_entry(pbs, deviceindex);
  return setup ? filled_slots(*setup) : 0;
}

extern "C" int bs_get_supported_chip_info(bs_handle* pbs, unsigned int deviceindex,
                                          unsigned int chipindex, unsigned int* pversion,
                                          char* pdescription) {
  bs_device_setup* setup = table_entry(pbs, deviceindex);
  if (!setup) return HL_ERROR_PARAMETER;
  unsigned int chipid = 0;
  if (!bs_chipindex2chipid(setup, chipindex, &chipid)) return HL_ERROR_PARAMETER;
  // An entry left without a provider by a failed load has no image to describe.
  if (!setup->bitfile) return HL_ERROR_NODATA;
  const int res = setup->bitfile(setup, chipid, nullptr, pversion, pdescription, nullptr, nullptr);
  return res == -1 ? HL_ERROR_NODATA : res;
}

extern "C" unsigned int bs_get_chip_version(bs_handle* pbs, const char* name) {
  if (!pbs || !name) return 0;
  const int count =
      pbs->chipversioncount < BS_CHIP_VERSIONS ? pbs->chipversioncount : BS_CHIP_VERSIONS;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(pbs->chipversions[i].name, name) == 0)
      return static_cast<unsigned int>(pbs->chipversions[i].version);
  return 0;
}
