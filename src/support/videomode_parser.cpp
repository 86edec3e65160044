// The video mode text parser: a raster with its rate, then storage modifiers.
#include <cstdint>
#include <iterator>
#include <utility>

#include "quelt_setup.h"
#include "quelt_support.h"
#include "support/tables.h"
#include "support/text_fields.h"

namespace quelt::support {
namespace {

// A raster name with one rate field it accepts; the row with an empty rate is the code of the
// name alone.
struct RasterRate {
  std::string_view raster;
  std::string_view rate;
  unsigned code;
};

constexpr RasterRate raster_rates[] = {
    {"PAL", "", 0x0},
    {"PAL", "24I", 0xC},
    {"PAL", "25I", 0x0},
    {"PAL", "25P", 0x10},
    {"PAL", "50P", 0x11},
    {"PAL", "100P", 0x12},
    {"PAL10B", "", 0x2000000},
    {"PAL10B", "25I", 0x2000000},
    {"PALHR", "", 0x2},
    {"PALHR", "25I", 0x2},
    {"PALHR10B", "", 0x2000002},
    {"PALHR10B", "25I", 0x2000002},
    {"PAL608", "", 0x6},
    {"PAL608", "25I", 0x6},
    {"PALFF", "", 0x4},
    {"PALFF", "25I", 0x4},
    {"NTSC", "", 0x1},
    {"NTSC", "29I", 0x1},
    {"NTSC", "29P", 0x1013},
    {"NTSC", "59P", 0x1014},
    {"NTSC", "119P", 0x1015},
    {"NTSC10B", "", 0x2000001},
    {"NTSC10B", "29I", 0x2000001},
    {"NTSCHR", "", 0x3},
    {"NTSCHR", "29I", 0x3},
    {"NTSCHR10B", "", 0x2000003},
    {"NTSCHR10B", "29I", 0x2000003},
    {"NTSCFF", "", 0x5},
    {"NTSCFF", "29I", 0x5},
    {"EUREKA", "", 0x20},
    {"EUREKA", "25I", 0x20},
    {"HD360", "", 0xA},
    {"SMPTE240", "", 0x24},
    {"SMPTE240", "29I", 0x24},
    {"SMPTE240", "30I", 0x21},
    {"SMPTE274", "", 0x25},
    {"SMPTE274", "23I", 0x35},
    {"SMPTE274", "24I", 0x36},
    {"SMPTE274", "25I", 0x28},
    {"SMPTE274", "29I", 0x25},
    {"SMPTE274", "30I", 0x22},
    {"SMPTE274", "23sF", 0x2A},
    {"SMPTE274", "24sF", 0x29},
    {"SMPTE274", "25sF", 0x1D},
    {"SMPTE274", "29sF", 0x1E},
    {"SMPTE274", "30sF", 0x1F},
    {"SMPTE274", "23P", 0x2C},
    {"SMPTE274", "24P", 0x2B},
    {"SMPTE274", "25P", 0x2D},
    {"SMPTE274", "29P", 0x2E},
    {"SMPTE274", "30P", 0x2F},
    {"SMPTE274", "47P", 0x37},
    {"SMPTE274", "48P", 0x38},
    {"SMPTE274", "50P", 0x6D},
    {"SMPTE274", "59P", 0x39},
    {"SMPTE274", "60P", 0x3A},
    {"SMPTE274", "71P", 0x3B},
    {"SMPTE274", "72P", 0x3C},
    {"SMPTE293", "", 0xB},
    {"SMPTE293", "59P", 0xB},
    {"SMPTE295", "", 0x27},
    {"SMPTE295", "25I", 0x27},
    {"SMPTE296", "", 0x26},
    {"SMPTE296", "23P", 0x103F},
    {"SMPTE296", "24P", 0x3F},
    {"SMPTE296", "25P", 0x64},
    {"SMPTE296", "29P", 0x1065},
    {"SMPTE296", "30P", 0x65},
    {"SMPTE296", "50P", 0x66},
    {"SMPTE296", "59P", 0x26},
    {"SMPTE296", "60P", 0x23},
    {"SMPTE296", "71P", 0x32},
    {"SMPTE296", "72P", 0x31},
    {"SMPTE274_2560", "", 0x3D},
    {"SMPTE274_2560", "23P", 0x103D},
    {"SMPTE274_2560", "24P", 0x3D},
    {"VESA_640x480", "", 0x5C},
    {"VESA_640x480", "59P", 0x1057},
    {"VESA_640x480", "60P", 0x57},
    {"VESA_640x480", "71P", 0x105C},
    {"VESA_640x480", "72P", 0x5C},
    {"VESA_800x600", "", 0x5D},
    {"VESA_800x600", "59P", 0x1058},
    {"VESA_800x600", "60P", 0x58},
    {"VESA_800x600", "71P", 0x105D},
    {"VESA_800x600", "72P", 0x5D},
    {"VESA_1024x768", "", 0x5E},
    {"VESA_1024x768", "29I", 0x1054},
    {"VESA_1024x768", "30I", 0x54},
    {"VESA_1024x768", "59P", 0x1059},
    {"VESA_1024x768", "60P", 0x59},
    {"VESA_1024x768", "71P", 0x105E},
    {"VESA_1024x768", "72P", 0x5E},
    {"VESASDI_1024x768", "", 0xE},
    {"VESASDI_1024x768", "60P", 0xE},
    {"VESA_1280x1024", "", 0x5F},
    {"VESA_1280x1024", "29I", 0x1055},
    {"VESA_1280x1024", "30I", 0x55},
    {"VESA_1280x1024", "59P", 0x105A},
    {"VESA_1280x1024", "60P", 0x5A},
    {"VESA_1280x1024", "71P", 0x105F},
    {"VESA_1280x1024", "72P", 0x5F},
    {"VESA_1600x1200", "", 0x60},
    {"VESA_1600x1200", "59P", 0x105B},
    {"VESA_1600x1200", "60P", 0x5B},
    {"VESA_1600x1200", "71P", 0x1060},
    {"VESA_1600x1200", "72P", 0x60},
    {"FILM2K_2048x1536", "", 0x46},
    {"FILM2K_2048x1536", "24sF", 0x46},
    {"FILM2K_2048x1536", "24P", 0x45},
    {"FILM2K_2048x1536", "48P", 0x47},
    {"FILM2K_2048x1556", "", 0x49},
    {"FILM2K_2048x1556", "24sF", 0x49},
    {"FILM2K_2048x1556", "29sF", 0x1067},
    {"FILM2K_2048x1556", "30sF", 0x67},
    {"FILM2K_2048x1556", "14sF", 0x52},
    {"FILM2K_2048x1556", "15sF", 0x53},
    {"FILM2K_2048x1556", "19sF", 0x106B},
    {"FILM2K_2048x1556", "20sF", 0x6B},
    {"FILM2K_2048x1556", "36sF", 0x68},
    {"FILM2K_2048x1556", "24P", 0x48},
    {"FILM2K_2048x1556", "48P", 0x4A},
    {"FILM2K_2048x1080", "", 0x69},
    {"FILM2K_2048x1080", "23sF", 0x1069},
    {"FILM2K_2048x1080", "24sF", 0x69},
    {"FILM2K_2048x1080", "25sF", 0x99},
    {"FILM2K_2048x1080", "29sF", 0x10C0},
    {"FILM2K_2048x1080", "30sF", 0xC0},
    {"FILM2K_2048x1080", "23P", 0x106A},
    {"FILM2K_2048x1080", "24P", 0x6A},
    {"FILM2K_2048x1080", "25P", 0x8D},
    {"FILM2K_2048x1080", "29P", 0x109C},
    {"FILM2K_2048x1080", "30P", 0x9C},
    {"FILM2K_2048x1080", "47P", 0x1097},
    {"FILM2K_2048x1080", "48P", 0x97},
    {"FILM2K_2048x1080", "50P", 0x9D},
    {"FILM2K_2048x1080", "59P", 0x109E},
    {"FILM2K_2048x1080", "60P", 0x9E},
    {"FILM4K_4096x1716", "", 0x9A},
    {"FILM4K_4096x1716", "24P", 0x9A},
    {"FILM4K_3996x2160", "", 0x9B},
    {"FILM4K_3996x2160", "24P", 0x9B},
    {"FILM4K_4096x2160", "", 0x6F},
    {"FILM4K_4096x2160", "24sF", 0x6E},
    {"FILM4K_4096x2160", "24P", 0x6F},
    {"FILM4K_4096x2304", "", 0xB7},
    {"FILM4K_4096x2304", "24sF", 0xB8},
    {"FILM4K_4096x2304", "24P", 0xB7},
    {"FILM4K_4096x3112", "", 0x73},
    {"FILM4K_4096x3112", "24sF", 0x72},
    {"FILM4K_4096x3112", "5sF", 0x74},
    {"FILM4K_4096x3112", "24P", 0x73},
    {"QUADSDI_3840x2160", "", 0x8B},
    {"QUADSDI_3840x2160", "23P", 0x108B},
    {"QUADSDI_3840x2160", "24P", 0x8B},
    {"QUADSDI_3840x2160", "25P", 0xB3},
    {"QUADSDI_3840x2160", "29P", 0x10C3},
    {"QUADSDI_3840x2160", "30P", 0xC3},
    {"QUADSDI_3840x2160", "47P", 0x10FB},
    {"QUADSDI_3840x2160", "48P", 0xFB},
    {"QUADSDI_3840x2160", "50P", 0xD9},
    {"QUADSDI_3840x2160", "59P", 0x10DA},
    {"QUADSDI_3840x2160", "60P", 0xDA},
    {"QUADSDI_4096x2160", "", 0x8C},
    {"QUADSDI_4096x2160", "23sF", 0x10B6},
    {"QUADSDI_4096x2160", "24sF", 0xB6},
    {"QUADSDI_4096x2160", "23P", 0x108C},
    {"QUADSDI_4096x2160", "24P", 0x8C},
    {"QUADSDI_4096x2160", "25P", 0xB2},
    {"QUADSDI_4096x2160", "29P", 0x10C4},
    {"QUADSDI_4096x2160", "30P", 0xC4},
    {"QUADSDI_4096x2160", "47P", 0x10FC},
    {"QUADSDI_4096x2160", "48P", 0xFC},
    {"QUADSDI_4096x2160", "50P", 0xDB},
    {"QUADSDI_4096x2160", "59P", 0x10DC},
    {"QUADSDI_4096x2160", "60P", 0xDC},
    {"STREAMER", "", 0x61},
    {"STREAMERDF", "", 0x62},
    {"STREAMERSD", "", 0x63},
    {"TEST", "", 0xD},
};

// Second spellings of a raster name.
struct RasterAlias {
  std::string_view alias;
  std::string_view raster;
};

constexpr RasterAlias raster_aliases[] = {
    {"NTSCHRC", "HD360"},
    {"FILM2K", "FILM2K_2048x1536"},
    {"FILM2K_1556", "FILM2K_2048x1556"},
    {"FILM2K_1080", "FILM2K_2048x1080"},
};

// A pixel clock field after a raster and rate.
struct PixelClock {
  std::string_view raster;
  std::string_view rate;
  std::string_view clock;
  unsigned code;
};

constexpr PixelClock pixel_clocks[] = {
    {"SMPTE296", "24P", "30MHZ", 0x3E}, {"SMPTE296", "24P", "74MHZ", 0x3F},
    {"SMPTE296", "72P", "89MHZ", 0x33}, {"SMPTE296", "72P", "74MHZ", 0x31},
    {"SMPTE296", "71P", "89MHZ", 0x34}, {"SMPTE296", "71P", "74MHZ", 0x32},
};

// A modifier clears its field of the word, then sets its value.
struct Modifier {
  std::string_view name;
  unsigned mask;
  unsigned value;
};

constexpr Modifier modifiers[] = {
    {"8B", HL_MODE_NBITMASK, HL_MODE_NBIT_8B},
    {"10BQUELT", HL_MODE_NBITMASK, HL_MODE_NBIT_10BQUELT},
    {"10B", HL_MODE_NBITMASK, HL_MODE_NBIT_10B},
    {"10BRALE", HL_MODE_NBITMASK, HL_MODE_NBIT_10B},
    {"10BDPX", HL_MODE_NBITMASK, HL_MODE_NBIT_10BDPX},
    {"10BLABE", HL_MODE_NBITMASK, HL_MODE_NBIT_10BDPX},
    {"12B", HL_MODE_NBITMASK, HL_MODE_NBIT_12B},
    {"16BLE", HL_MODE_NBITMASK, HL_MODE_NBIT_16BLE},
    {"16B", HL_MODE_NBITMASK, HL_MODE_NBIT_16BLE},
    {"16BBE", HL_MODE_NBITMASK, HL_MODE_NBIT_16BBE},
    {"10BLALE", HL_MODE_NBITMASK, HL_MODE_NBIT_10BLALE},
    {"10BRABE", HL_MODE_NBITMASK, HL_MODE_NBIT_10BRABE},
    {"12BDPX", HL_MODE_NBITMASK, HL_MODE_NBIT_12BDPX},
    {"10BRALEV2", HL_MODE_NBITMASK, HL_MODE_NBIT_10BRALEV2},
    {"10BLABEV2", HL_MODE_NBITMASK, HL_MODE_NBIT_10BLABEV2},
    {"10BLALEV2", HL_MODE_NBITMASK, HL_MODE_NBIT_10BLALEV2},
    {"10BRABEV2", HL_MODE_NBITMASK, HL_MODE_NBIT_10BRABEV2},
    {"12BDPXLE", HL_MODE_NBITMASK, HL_MODE_NBIT_12BDPXLE},

    {"YUV422", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV422},
    {"YUV422_UYVY", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV422},
    {"RGBA", HL_MODE_COLORMASK, HL_MODE_COLOR_RGBA},
    {"LUMA", HL_MODE_COLORMASK, HL_MODE_COLOR_LUMA},
    {"MONO", HL_MODE_COLORMASK, HL_MODE_COLOR_LUMA},
    {"CHROMA", HL_MODE_COLORMASK, HL_MODE_COLOR_CHROMA},
    {"BGR", HL_MODE_COLORMASK, HL_MODE_COLOR_BGR},
    {"YUV422A", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV422A},
    {"YUV444", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV444},
    {"YUV444A", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV444A},
    {"RGB", HL_MODE_COLORMASK, HL_MODE_COLOR_RGB},
    {"BGRA", HL_MODE_COLORMASK, HL_MODE_COLOR_BGRA},
    {"YUV422_YUYV", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV422_YUYV},
    {"YUYV", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV422_YUYV},
    {"ARGB", HL_MODE_COLORMASK, HL_MODE_COLOR_ARGB},
    {"ABGR", HL_MODE_COLORMASK, HL_MODE_COLOR_ABGR},
    {"ALPHA", HL_MODE_COLORMASK, HL_MODE_COLOR_ALPHA},
    {"ALPHA_422A", HL_MODE_COLORMASK, HL_MODE_COLOR_ALPHA_422A},
    {"ALPHA_444A", HL_MODE_COLORMASK, HL_MODE_COLOR_ALPHA_444A},
    {"ALPHA_A444", HL_MODE_COLORMASK, HL_MODE_COLOR_ALPHA_A444},
    {"BAYER_BGGR", HL_MODE_COLORMASK, HL_MODE_COLOR_BAYER_BGGR},
    {"XYZ", HL_MODE_COLORMASK, HL_MODE_COLOR_XYZ},
    {"YCC", HL_MODE_COLORMASK, HL_MODE_COLOR_YCC},
    {"YCC422", HL_MODE_COLORMASK, HL_MODE_COLOR_YCC422},
    {"YUV444_VYU", HL_MODE_COLORMASK, HL_MODE_COLOR_YUV444_VYU},
    {"BAYER_GBRG", HL_MODE_COLORMASK, HL_MODE_COLOR_BAYER_GBRG},
    {"BAYER_GRBG", HL_MODE_COLORMASK, HL_MODE_COLOR_BAYER_GRBG},
    {"BAYER_RGGB", HL_MODE_COLORMASK, HL_MODE_COLOR_BAYER_RGGB},

    {"NOAUDIO", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_NOAUDIO},
    {"6CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_6CH},
    {"AUDIO6CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_6CH},
    {"1CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_1CH},
    {"AUDIO1CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_1CH},
    {"8CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_8CH},
    {"AUDIO8CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_8CH},
    {"2CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_2CH},
    {"AUDIO2CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_2CH},
    {"4CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_4CH},
    {"AUDIO4CH", HL_MODE_AUDIOMASK, HL_MODE_AUDIO_4CH},

    {"16", HL_MODE_AUDIO16BIT, HL_MODE_AUDIO16BIT},
    {"32", HL_MODE_AUDIO16BIT, 0},
    {"FRAME", HL_MODE_STORAGE_FRAME, HL_MODE_STORAGE_FRAME},
    {"FIELD", HL_MODE_STORAGE_FRAME, 0},
    {"BOTTOM2TOP", HL_MODE_STORAGE_BOTTOM2TOP, HL_MODE_STORAGE_BOTTOM2TOP},
    {"PACKED", HL_MODE_PACKED, HL_MODE_PACKED},
};

constexpr auto by_raster_and_rate = [](const RasterRate& r) { return std::pair(r.raster, r.rate); };
constexpr auto by_modifier_name = [](const Modifier& m) { return m.name; };
static_assert(unique_keys(raster_rates, by_raster_and_rate));
static_assert(unique_keys(modifiers, by_modifier_name));
static_assert(std::size(modifiers) == 63);

constexpr const RasterRate* find_rate(std::string_view raster, std::string_view rate) {
  for (const RasterRate& r : raster_rates)
    if (r.raster == raster && r.rate == rate) return &r;
  return nullptr;
}

constexpr std::string_view resolve_alias(std::string_view name) {
  for (const RasterAlias& a : raster_aliases)
    if (a.alias == name) return a.raster;
  return name;
}

consteval bool tables_consistent() {
  for (const RasterRate& r : raster_rates)
    if (!find_rate(r.raster, "")) return false;  // every name has its code without a rate
  for (const RasterAlias& a : raster_aliases)
    if (find_rate(a.alias, "") || !find_rate(a.raster, "")) return false;
  for (const PixelClock& c : pixel_clocks)
    if (!find_rate(c.raster, c.rate)) return false;
  for (const Modifier& m : modifiers)
    if ((m.value & ~m.mask) != 0 || find_rate(m.name, "")) return false;
  return true;
}
static_assert(tables_consistent());

constexpr unsigned all_ones = 0xFFFFFFFFu;

// The leading decimal digits of a field, limited to the largest signed 64-bit value and then cut
// to their low 32 bits.
unsigned numeric_raster(std::string_view field) {
  constexpr std::uint64_t limit = INT64_MAX;
  std::uint64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    const unsigned digit = static_cast<unsigned>(c - '0');
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  return static_cast<unsigned>(value);
}

// The raster (and rate and pixel clock) of the first fields; `next` is the first modifier field.
bool parse_raster(const TextFields& fields, unsigned& word, int& next) {
  const std::string_view name = resolve_alias(fields[0]);
  if (const RasterRate* plain = find_rate(name, "")) {
    word = plain->code;
    next = 1;
    const std::string_view rate = fields.count() > 1 ? fields[1] : "";
    const RasterRate* rated = rate.empty() ? nullptr : find_rate(name, rate);
    if (!rated) return true;
    word = rated->code;
    next = 2;
    if (fields.count() < 3) return true;
    for (const PixelClock& c : pixel_clocks) {
      if (c.raster == name && c.rate == rate && c.clock == fields[2]) {
        word = c.code;
        next = 3;
      }
    }
    return true;
  }
  if (fields[0].empty() || fields[0][0] < '0' || fields[0][0] > '9') return false;
  word = numeric_raster(fields[0]);
  next = 1;
  return word != all_ones;
}

const Modifier* find_modifier(std::string_view name) {
  for (const Modifier& m : modifiers)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace
}  // namespace quelt::support

extern "C" int hl_support_string2videomode(const char* string, int offset) {
  using namespace quelt::support;
  if (!string) return -1;
  const char* text = text_at_offset(string, offset);
  if (!text) return -1;

  TextFields fields("PAL");
  unsigned word = 0;
  int next = 1;
  if (offset > 0) {
    while (*text == '/') ++text;
    if (*text == '\0') return 0;
    fields.split(text, 1);
  } else {
    fields.split(text, 0);
    if (!parse_raster(fields, word, next)) return -1;
  }

  for (int i = next; i < fields.count(); ++i) {
    const Modifier* m = find_modifier(fields[i]);
    if (!m) return -1;
    word = (word & ~m->mask) | m->value;
    if (word == all_ones) return -1;
  }
  return static_cast<int>(word);
}
