// Texts of the I/O mode word, both ways, and the names of the colour mode and bit depth fields of
// the video mode word.
#include <iterator>

#include "quelt_setup.h"
#include "quelt_support.h"
#include "support/tables.h"
#include "support/text_buffer.h"
#include "support/text_fields.h"

namespace quelt::support {
namespace {

constexpr Named io_formats[] = {
    {HL_IOMODE_YUV422, "YUV422"},
    {HL_IOMODE_RGB, "RGB"},
    {HL_IOMODE_YUV444, "YUV444"},
    {HL_IOMODE_YUV422A, "YUV422A"},
    {HL_IOMODE_RGBA, "RGBA"},
    {HL_IOMODE_YUV444A, "YUV444A"},
    {HL_IOMODE_RGBA_SHIFT2, "RGBA_SHIFT2"},
    {HL_IOMODE_YUV422_12, "YUV422/12"},
    {HL_IOMODE_YUV444_12, "YUV444/12"},
    {HL_IOMODE_RGB_12, "RGB/12"},
    {HL_IOMODE_YUV422STEREO, "YUV422STEREO"},
    {HL_IOMODE_XYZ, "XYZ"},
    {HL_IOMODE_RGB_8, "RGB/8"},
    {HL_IOMODE_XYZ_12, "XYZ/12"},
    {HL_IOMODE_YCC422, "YCC422"},
    {HL_IOMODE_YCC, "YCC"},
    {HL_IOMODE_YCC_12, "YCC/12"},
    {HL_IOMODE_RGBA_8, "RGBA/8"},
    {HL_IOMODE_YUV422A_12, "YUV422A/12"},
};
static_assert(std::size(io_formats) == 19);
static_assert(strictly_ascending(io_formats, by_code));

// First fields of an I/O mode text. The slash names above are read as two fields instead. An
// empty first field ("/HEAD") is plain YUV422.
constexpr Named io_format_spellings[] = {
    {HL_IOMODE_YUV422, "YUV422"},
    {HL_IOMODE_YUV422, "YUV"},
    {HL_IOMODE_YUV422, ""},
    {HL_IOMODE_RGB, "RGB"},
    {HL_IOMODE_YUV444, "YUV444"},
    {HL_IOMODE_YUV422A, "YUV422A"},
    {HL_IOMODE_RGBA, "RGBA"},
    {HL_IOMODE_YUV444A, "YUV444A"},
    {HL_IOMODE_RGBA_SHIFT2, "RGBA_SHIFT2"},
    {HL_IOMODE_YUV422_12, "YUV422_12"},
    {HL_IOMODE_YUV444_12, "YUV444_12"},
    {HL_IOMODE_RGB_12, "RGB_12"},
    {HL_IOMODE_YUV422STEREO, "YUV422STEREO"},
    {HL_IOMODE_XYZ, "XYZ"},
    {HL_IOMODE_RGB_8, "RGB_8"},
    {HL_IOMODE_XYZ_12, "XYZ_12"},
    {HL_IOMODE_YCC422, "YCC422"},
    {HL_IOMODE_YCC, "YCC"},
    {HL_IOMODE_YCC_12, "YCC_12"},
    {HL_IOMODE_RGBA_8, "RGBA_8"},
    {HL_IOMODE_YUV422A_12, "YUV422A_12"},
};
static_assert(unique_keys(io_format_spellings, by_name));

// A plain format followed by a depth field becomes the deeper format.
struct IoDepth {
  unsigned format;
  std::string_view depth;
  unsigned deeper;
};
constexpr IoDepth io_depths[] = {
    {HL_IOMODE_YUV422, "12", HL_IOMODE_YUV422_12}, {HL_IOMODE_YUV444, "12", HL_IOMODE_YUV444_12},
    {HL_IOMODE_RGB, "12", HL_IOMODE_RGB_12},       {HL_IOMODE_YUV422A, "12", HL_IOMODE_YUV422A_12},
    {HL_IOMODE_RGBA, "12", HL_IOMODE_RGBA_SHIFT2}, {HL_IOMODE_XYZ, "12", HL_IOMODE_XYZ_12},
    {HL_IOMODE_YCC, "12", HL_IOMODE_YCC_12},       {HL_IOMODE_RGB, "8", HL_IOMODE_RGB_8},
    {HL_IOMODE_RGBA, "8", HL_IOMODE_RGBA_8},
};

// Modifiers are ORed in, so "HEAD" and "FULL" together set both range bits.
constexpr Named io_modifiers[] = {
    {HL_IOMODE_RANGE_HEAD, "HEAD"}, {HL_IOMODE_RANGE_FULL, "FULL"}, {HL_IOMODE_MATRIX_601, "601"},
    {HL_IOMODE_MATRIX_274, "274"},  {HL_IOMODE_CLIP, "CLIP"},
};

constexpr Named io_ranges[] = {{HL_IOMODE_RANGE_HEAD, "/HEAD"}, {HL_IOMODE_RANGE_FULL, "/FULL"}};
constexpr Named io_matrices[] = {{HL_IOMODE_MATRIX_601, "/601"}, {HL_IOMODE_MATRIX_274, "/274"}};

constexpr Named color_modes[] = {
    {HL_MODE_COLOR_YUV422, "YUV422"},
    {HL_MODE_COLOR_RGBA, "RGBA"},
    {HL_MODE_COLOR_LUMA, "LUMA"},
    {HL_MODE_COLOR_CHROMA, "CHROMA"},
    {HL_MODE_COLOR_BGR, "BGR"},
    {HL_MODE_COLOR_YUV422A, "YUV422A"},
    {HL_MODE_COLOR_YUV444, "YUV444"},
    {HL_MODE_COLOR_YUV444A, "YUV444A"},
    {HL_MODE_COLOR_YUV2QT, "YUV2QT"},
    {HL_MODE_COLOR_RGB, "RGB"},
    {HL_MODE_COLOR_BGRA, "BGRA"},
    {HL_MODE_COLOR_YUV422_YUYV, "YUV422_YUYV"},
    {HL_MODE_COLOR_ARGB, "ARGB"},
    {HL_MODE_COLOR_ABGR, "ABGR"},
    {HL_MODE_COLOR_ALPHA, "ALPHA"},
    {HL_MODE_COLOR_ALPHA_422A, "ALPHA_422A"},
    {HL_MODE_COLOR_ALPHA_444A, "ALPHA_444A"},
    {HL_MODE_COLOR_ALPHA_A444, "ALPHA_A444"},
    {HL_MODE_COLOR_BAYER_BGGR, "BAYER_BGGR"},
    {HL_MODE_COLOR_XYZ, "XYZ"},
    {HL_MODE_COLOR_YCC, "YCC"},
    {HL_MODE_COLOR_YCC422, "YCC422"},
    {HL_MODE_COLOR_YUV444_VYU, "YUV444_VYU"},
    {HL_MODE_COLOR_BAYER_GBRG, "BAYER_GBRG"},
    {HL_MODE_COLOR_BAYER_GRBG, "BAYER_GRBG"},
    {HL_MODE_COLOR_BAYER_RGGB, "BAYER_RGGB"},
};
static_assert(std::size(color_modes) == 26);
static_assert(strictly_ascending(color_modes, by_code));

constexpr Named bit_depths[] = {
    {HL_MODE_NBIT_8B, "8B"},
    {HL_MODE_NBIT_10BQUELT, "10BQUELT"},
    {HL_MODE_NBIT_10B, "10B"},
    {HL_MODE_NBIT_10BDPX, "10BDPX"},
    {HL_MODE_NBIT_12B, "12B"},
    {HL_MODE_NBIT_16BLE, "16BLE"},
    {HL_MODE_NBIT_16BBE, "16BBE"},
    {HL_MODE_NBIT_10BLALE, "10BLALE"},
    {HL_MODE_NBIT_10BRABE, "10BRABE"},
    {HL_MODE_NBIT_12BDPX, "12BDPX"},
    {HL_MODE_NBIT_10BRALEV2, "10BRALEV2"},
    {HL_MODE_NBIT_10BLABEV2, "10BLABEV2"},
    {HL_MODE_NBIT_10BLALEV2, "10BLALEV2"},
    {HL_MODE_NBIT_10BRABEV2, "10BRABEV2"},
    {HL_MODE_NBIT_12BDPXLE, "12BDPXLE"},
};
static_assert(std::size(bit_depths) == 15);
static_assert(strictly_ascending(bit_depths, by_code));

std::string_view io_format_name(unsigned format) { return name_or(io_formats, format, "unknown"); }

// The range and matrix texts read bits 16..19; the second format's are shifted down to them.
std::string_view hl_support_iomode2string_range(unsigned iomode) {
  return name_or(io_ranges, iomode & HL_IOMODE_RANGEMASK, "");
}

std::string_view hl_support_iomode2string_matrix(unsigned iomode) {
  return name_or(io_matrices, iomode & HL_IOMODE_MATRIXMASK, "");
}

// The first field's format, with a depth field folded in; `next` is the first modifier field.
int parse_io_format(const TextFields& fields, int& next) {
  const Named* spelling = find_name(io_format_spellings, fields[0]);
  if (!spelling) return -1;
  next = 1;
  if (fields.count() > 1 && !spelling->name.empty()) {  // an empty first field takes no depth
    for (const IoDepth& d : io_depths) {
      if (d.format == spelling->code && d.depth == fields[1]) {
        next = 2;
        return static_cast<int>(d.deeper);
      }
    }
  }
  return static_cast<int>(spelling->code);
}

}  // namespace
}  // namespace quelt::support

using namespace quelt::support;

extern "C" char* hl_support_iomode2string_mode(int iomode) {
  return c_text(io_format_name(static_cast<unsigned>(iomode) & HL_IOMODE_FORMATMASK));
}

extern "C" void hl_support_iomode2string(int iomode, char* buffer, int buffersize) {
  const unsigned m = static_cast<unsigned>(iomode);
  TextBuffer out(buffer, buffersize);
  out << io_format_name(m & HL_IOMODE_FORMATMASK) << hl_support_iomode2string_range(m)
      << hl_support_iomode2string_matrix(m);
  if (m & HL_IOMODE_CLIP) out << "/CLIP";
  if (m & HL_IOMODE_FORMAT2) {
    out << io_format_name((m & HL_IOMODE_FORMAT2MASK) >> 8)
        << hl_support_iomode2string_range(m >> 4) << hl_support_iomode2string_matrix(m >> 4);
  }
}

extern "C" int hl_support_string2iomode(const char* string, int offset) {
  if (!string) return -1;
  const char* start = text_at_offset(string, offset);
  if (!start) return -1;
  TextFields fields("YUV422");
  fields.split(start, offset != 0 ? 1 : 0);

  int next = 0;
  const int format = parse_io_format(fields, next);
  if (format < 0) return -1;
  unsigned word = static_cast<unsigned>(format);
  for (int i = next; i < fields.count(); ++i) {
    const Named* modifier = find_name(io_modifiers, fields[i]);
    if (!modifier) return -1;
    word |= modifier->code;
  }
  return static_cast<int>(word);
}

extern "C" char* hl_support_colormode2string_mode(int videomode) {
  const unsigned field = static_cast<unsigned>(videomode) & HL_MODE_COLORMASK;
  return c_text(name_or(color_modes, field, "?colormode?"));
}

extern "C" char* hl_support_bit2string_mode(int videomode) {
  const unsigned field = static_cast<unsigned>(videomode) & HL_MODE_NBITMASK;
  return c_text(name_or(bit_depths, field, "?nbits?"));
}
