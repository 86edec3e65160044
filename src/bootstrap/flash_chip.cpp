// A one-image table from a .bit or .svf file, for callers that program a single chip.
#include <cstdio>
#include <string_view>

#include "bootstrap/board_table.h"
#include "bootstrap/config_file.h"
#include "bootstrap/crc32.h"

namespace quelt::bootstrap {
namespace {

constexpr std::uint32_t single_image_version = 0x09090909;  // 9.9.9.9

struct Ending {
  std::string_view suffix;
  unsigned int type;
};
constexpr Ending endings[] = {{".bit", 0}, {".BIT", 0}, {".svf", 1}, {".SVF", 1}};

// Image type of the file name's ending, or -1.
int image_type(std::string_view filename) {
  for (const Ending& e : endings)
    if (filename.ends_with(e.suffix)) return static_cast<int>(e.type);
  return -1;
}

}  // namespace
}  // namespace quelt::bootstrap

using namespace quelt::bootstrap;

extern "C" int bs_flash_chip(bs_handle** ppbs, const char* filename, int chipid) {
  FileBytes file;
  bs_file_report report{};
  if (const int res = read_file(filename, entry_header_size, file, report)) return res;
  const int type = image_type(filename);
  if (type < 0) {
    std::printf("Only .bit or .svf files supported.");
    return HL_ERROR_NOTIMPLEMENTED;
  }
  unsigned char* const blob = file.bytes.get();
  const bs_file_entry entry = {file_magic | wildcard_devtype,
                               static_cast<std::uint32_t>(chipid),
                               single_image_version,
                               static_cast<std::uint32_t>(type),
                               crc32(blob + entry_header_size, file.length),
                               file.length};
  encode_entry(entry, blob);
  return bs_init_data(ppbs, blob, entry_header_size + file.length);
}
