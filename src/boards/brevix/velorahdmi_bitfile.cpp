// Image provider of the built-in table: the images linked into the program, by chip id.
#include <cstdio>
#include <span>

#include "boards/brevix/velorahdmi_images.h"
#include "quelt_bootstrap.h"

namespace {

struct BuiltinImage {
  std::span<const unsigned char> bytes;
  unsigned int version;
};

// The chip labels are padded to one width ("virtex ", "spartan") so the descriptions line up.
void describe_bitstream(char* out, const char* label, std::span<const unsigned char> bytes,
                        const char* version_text) {
  const int date = brevix_scan_date(bytes.data(), static_cast<unsigned int>(bytes.size()));
  std::snprintf(out, BS_DESCRIPTION_SIZE, "%s %d %s", label, date, version_text);
}

}  // namespace

extern "C" int velorahdmi_bitfile(bs_device_setup*, unsigned int chipid, unsigned int* ptype,
                                  unsigned int* pversion, char* pdescription,
                                  unsigned char** pbuffer, unsigned int* pbuffersize) {
  if (ptype) *ptype = 0;
  BuiltinImage image;
  switch (chipid) {
    case 0:
      image = {quelt::brevix::virtex5_image(),
               static_cast<unsigned int>(brevix_scan_version(velorahdmi_virtex5_version))};
      if (pdescription)
        describe_bitstream(pdescription, "virtex ", image.bytes, velorahdmi_virtex5_version);
      break;
    case 1:
      image = {quelt::brevix::spartan3_image(),
               static_cast<unsigned int>(brevix_scan_version(velorahdmi_spartan3_version))};
      if (pdescription)
        describe_bitstream(pdescription, "spartan", image.bytes, velorahdmi_spartan3_version);
      break;
    case 2:
      image = {quelt::brevix::firmware_image(), 0};
      if (pdescription) std::snprintf(pdescription, BS_DESCRIPTION_SIZE, "firmware");
      break;
    default:
      return HL_ERROR_UNKNOWNFLASH;
  }
  if (pversion) *pversion = image.version;
  // Callers only read through the buffer; the type is mutable for the C callback's sake.
  if (pbuffer) *pbuffer = const_cast<unsigned char*>(image.bytes.data());
  if (pbuffersize) *pbuffersize = static_cast<unsigned int>(image.bytes.size());
  return HL_OK;
}
