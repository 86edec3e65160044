// Image provider of a loaded configuration: the images filed into the entry's slots.
#include <cstdio>

#include "quelt_bootstrap.h"

namespace {

constexpr const char* descriptions[] = {"virtex", "spartan", "firmware"};
constexpr unsigned int chip_count = sizeof descriptions / sizeof descriptions[0];

}  // namespace

extern "C" int brevix_bitfile_data(bs_device_setup* psetup, unsigned int chipid,
                                   unsigned int* ptype, unsigned int* pversion, char* pdescription,
                                   unsigned char** pbuffer, unsigned int* pbuffersize) {
  if (!psetup || chipid >= chip_count) return HL_ERROR_UNKNOWNFLASH;
  const bs_chip_image& slot = psetup->data[chipid];
  if (pdescription) std::snprintf(pdescription, BS_DESCRIPTION_SIZE, "%s", descriptions[chipid]);
  if (ptype) *ptype = 0;
  if (pversion) *pversion = slot.version;
  if (pbuffer) *pbuffer = slot.buffer;
  if (pbuffersize) *pbuffersize = slot.buffersize;
  return HL_OK;
}
