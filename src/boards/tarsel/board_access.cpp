#include <cstdio>

#include "boards/tarsel/tarsel_protocols.h"
#include "bootstrap/version_word.h"
#include "queltoem/quelt_private_csr.h"

namespace quelt::tarsel {

int write_register(hl_handle* hl, std::uint32_t addr, std::uint32_t value) {
  return static_cast<int>(ov_debug_call(hl, HL_DEBUG_CSR_WRITE, addr, value, nullptr));
}

int open_batch(hl_handle* hl) {
  return static_cast<int>(ov_debug_call(hl, HL_DEBUG_BATCH_OPEN, 0, 0, nullptr));
}

int close_batch(hl_handle* hl) {
  return static_cast<int>(ov_debug_call(hl, HL_DEBUG_BATCH_CLOSE, 0, 0, nullptr));
}

void print_chip_header(const char* kind, unsigned int version, unsigned int size,
                       const char* description) {
  const bootstrap::VersionParts v = bootstrap::version_parts(version);
  std::printf("  %s %d.%d.%d.%d\t%d\t'%s'\n\n", kind, v.major, v.minor, v.patch, v.fix,
              static_cast<int>(size), description != nullptr ? description : "");
}

int with_newline(int result) {
  std::printf("\n");
  return result;
}

}  // namespace quelt::tarsel
