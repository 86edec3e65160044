#include <cstdio>

#include "boards/tarsel/tarsel_protocols.h"
#include "support/version_word.h"

namespace quelt::tarsel {

void print_chip_header(const char* kind, unsigned int version, unsigned int size,
                       const char* description) {
  std::printf("  %s %s\t%d\t'%s'\n\n", kind, support::version_text(version).c_str(),
              static_cast<int>(size), description != nullptr ? description : "");
}

int print_newline(int result) {
  std::printf("\n");
  return result;
}

}  // namespace quelt::tarsel
