#include "version_info.h"

#include <cstdio>

#include "bootstrap/board_table.h"
#include "support/version_word.h"

namespace queltflash {

void print_versions() {
  char library[32] = {};
  char built[32] = {};
  ov_dll_version(nullptr, library, built);
  std::printf("queltflash %s\n", QUELTFLASH_VERSION);
  std::printf("libqueltoem %s, built %s\n", library, built);
  bs_handle* builtin = nullptr;
  if (bs_init_data(&builtin, nullptr, 0) == HL_OK) {
    for (unsigned int i = 0; i < builtin->cardcount; ++i) {
      bs_device_setup& setup = builtin->cards[i];
      std::printf("Built-in images for %s (device type %d):\n", setup.name ? setup.name : "",
                  setup.devtype);
      quelt::bootstrap::for_each_image(
          setup, [](unsigned int chipid, const quelt::bootstrap::TableImage& image) {
            std::printf("  chip %u: %s '%s' %u bytes\n", chipid,
                        quelt::support::version_text(image.version).c_str(), image.description,
                        image.length);
            return 0;
          });
    }
  }
  bs_free(builtin);
}

}  // namespace queltflash
