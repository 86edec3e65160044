#include <cstdio>

#include "boards/tarsel/tarsel_protocols.h"
#include "bootstrap/version_word.h"

namespace quelt::tarsel {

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
