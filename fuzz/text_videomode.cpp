// Video mode texts: the parser on any text and offset, then every word it yields printed as a
// raster name with its modifiers and parsed back to the same word.
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "quelt_support.h"
#include "text_input.h"

namespace {

// Raster names that the name table gives but the parser does not take.
constexpr std::string_view unparsed_families[] = {
    "ANALOG_1920x1080", "ARRI_1920x1080",    "HDCAM-SRx2",        "LCD_3840x2400",
    "LCD_1920x1200",    "QUADDVI_3840x2160", "QUADDVI_4096x2160", "SONY2K_2048x1556",
    "WXGA_1366x768",    "FILM2K_2048x858",   "FILM2K_1998x1080",  "FILM2K_2048x1744",
    "1980x1152_25I",
};
constexpr std::string_view unparsed_names[] = {
    "VESA_1600x1200/30I", "VESA_1600x1200/29I", "SMPTE296/100P", "SMPTE296/119P", "SMPTE296/120P",
};

bool parsed_back(std::string_view name) {
  for (std::string_view family : unparsed_families)
    if (name.starts_with(family) && name.size() > family.size() && name[family.size()] == '/')
      return false;
  for (std::string_view unparsed : unparsed_names)
    if (name == unparsed) return false;
  return true;
}

constexpr unsigned raster_mask = 0x9FFF;
constexpr unsigned unnamed_bit = 0x2000;  // no modifier writes it
constexpr unsigned colour_mask = 0x1F0000;
constexpr unsigned audio_mask = 0xE00000;
constexpr unsigned depth_mask = 0x3B000000;

struct Flag {
  unsigned bit;
  const char* modifier;
};
constexpr Flag flags[] = {
    {0x4000, "PACKED"},
    {0x4000000, "16"},
    {0x40000000, "FRAME"},
    {0x80000000, "BOTTOM2TOP"},
};

struct Audio {
  unsigned field;
  const char* modifier;
};
constexpr Audio audio_names[] = {
    {0x200000, "6CH"}, {0x400000, "1CH"}, {0x600000, "8CH"}, {0x800000, "2CH"}, {0xC00000, "4CH"},
};

// The text of every field of `word`, or empty when a field has no modifier or the text would
// need more than the eight fields the parser reads.
std::string full_text(unsigned word) {
  std::string text = hl_support_videomode2string(static_cast<int>(word));
  if (word & unnamed_bit) return {};
  const int mode = static_cast<int>(word);
  if (word & colour_mask) {
    const std::string_view colour = hl_support_colormode2string_mode(mode);
    if (colour == "YUV2QT" || colour == "?colormode?") return {};
    text.append("/").append(colour);
  }
  if (word & depth_mask) {
    const std::string_view depth = hl_support_bit2string_mode(mode);
    if (depth == "?nbits?") return {};
    text.append("/").append(depth);
  }
  if (const unsigned audio = word & audio_mask) {
    const char* modifier = nullptr;
    for (const Audio& a : audio_names)
      if (a.field == audio) modifier = a.modifier;
    if (!modifier) return {};
    text.append("/").append(modifier);
  }
  for (const Flag& f : flags)
    if (word & f.bit) text.append("/").append(f.modifier);
  std::size_t fields = 1;
  for (char c : text) fields += c == '/';
  return fields <= 8 ? text : std::string{};
}

void round_trip(unsigned word) {
  std::string name = hl_support_videomode2string(static_cast<int>(word));
  if (name == "?" || !parsed_back(name)) return;
  FUZZ_CHECK(static_cast<unsigned>(hl_support_string2videomode(name.data(), 0)) ==
             (word & raster_mask));
  std::string text = full_text(word);
  if (!text.empty())
    FUZZ_CHECK(static_cast<unsigned>(hl_support_string2videomode(text.data(), 0)) == word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size, true);
  const int word = hl_support_string2videomode(in.text(), in.offset());
  if (word != -1) round_trip(static_cast<unsigned>(word));
  return 0;
}
