// The build date scanner on any bitstream header, and the two version scanners on any text.
// The header lives in an allocation of exactly its size, so a read past it is caught; the date
// depends on the first 265 bytes only.
#include <algorithm>
#include <cstring>
#include <memory>

#include "check.h"
#include "quelt_bootstrap.h"

namespace {

constexpr unsigned int date_reach = 265;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto header = std::make_unique<unsigned char[]>(size);
  std::memcpy(header.get(), data, size);
  const auto length = static_cast<unsigned int>(size);
  const int date = brevix_scan_date(header.get(), length);
  FUZZ_CHECK(date == brevix_scan_date(header.get(), std::min(length, date_reach)));

  const auto text = std::make_unique<char[]>(size + 1);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  brevix_scan_version(text.get());
  const int jedec = jedec_scan_version(text.get());
  const std::size_t chars = std::strlen(text.get());
  if (chars == 0 || chars > 4) FUZZ_CHECK(jedec == 0);
  return 0;
}
