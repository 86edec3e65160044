// Names of the device type, device mode, edit preset, channel state, memory mode, the short sync
// label, the VTR status word and the analog setting word.
#include <iterator>

#include "quelt_setup.h"
#include "quelt_support.h"
#include "support/tables.h"
#include "support/text_buffer.h"

namespace quelt::support {
namespace {

constexpr Named device_types[] = {
    {HL_DEVTYPE_UNKNOWN, "Unknown"},
    {HL_DEVTYPE_HARLO1, "Harlo-1"},
    {HL_DEVTYPE_HARLO2, "Harlo-2"},
    {HL_DEVTYPE_FELTOVIDEO, "FeltoVideo"},
    {HL_DEVTYPE_FELTOVIDEO_RGB, "FeltoVideo-RGB"},
    {HL_DEVTYPE_ZINNET, "Zinnet"},
    {HL_DEVTYPE_ORVEL, "Orvel"},
    {HL_DEVTYPE_CRANDEL, "Crandel"},
    {HL_DEVTYPE_HOBRIN, "Hobrin"},
    {HL_DEVTYPE_FELTOVISION, "FeltoVision"},
    {HL_DEVTYPE_FELTOSERVER, "FeltoServer"},
    {HL_DEVTYPE_PLENWORK, "PlenWork"},
    {HL_DEVTYPE_HDVARNELPRO, "HDVarnelPRO"},
    {HL_DEVTYPE_HDMASKEL, "HDMaskel"},
    {HL_DEVTYPE_SDVARNELPRO, "SDVarnelPRO"},
    {HL_DEVTYPE_SDMASKEL, "SDMaskel"},
    {HL_DEVTYPE_HDKELVO, "HDKelvo"},
    {HL_DEVTYPE_SDKELVO, "SDKelvo"},
    {HL_DEVTYPE_RENDAMO, "Rendamo"},
    {HL_DEVTYPE_PELLICOR, "Pellicor"},
    {HL_DEVTYPE_BREVI, "Brevi"},
    {HL_DEVTYPE_DREMLO, "Dremlo"},
    {HL_DEVTYPE_VELORA, "Velora"},
    {HL_DEVTYPE_BREVIX, "BreviX"},
    {HL_DEVTYPE_BREVIRAW, "BreviRAW"},
    {HL_DEVTYPE_VELORA_LT, "Velora LT"},
    {HL_DEVTYPE_VELORA_HDMI, "Velora HDMI"},
    {HL_DEVTYPE_GANTREL, "Gantrel"},
    {HL_DEVTYPE_DREMLO2, "Dremlo2"},
    {HL_DEVTYPE_DREMLOLT, "DremloLT"},
    {HL_DEVTYPE_BREVI3, "Brevi3"},
};
static_assert(std::size(device_types) == 31);
static_assert(strictly_ascending(device_types, by_code));

constexpr Named device_modes[] = {
    {0, "Unknown"}, {1, "Black"},   {2, "Live"},    {3, "Display"},  {4, "Record"},
    {5, "VtrLoad"}, {6, "VtrSave"}, {7, "VtrEdit"}, {8, "Timeline"}, {9, "Colorbar"},
};

// In writing order: timecode second and key last, whatever the bit values.
constexpr Named preset_words[] = {
    {HL_PRESET_VIDEO, "V"},      {HL_PRESET_TIMECODE, "T"},   {HL_PRESET_AUDIO12, "12"},
    {HL_PRESET_AUDIO34, "34"},   {HL_PRESET_AUDIO56, "56"},   {HL_PRESET_AUDIO78, "78"},
    {HL_PRESET_AUDIO910, "9a"},  {HL_PRESET_AUDIO1112, "bc"}, {HL_PRESET_AUDIO1314, "de"},
    {HL_PRESET_AUDIO1516, "fg"}, {HL_PRESET_KEY, "K"},
};

struct PresetLetter {
  char letter;
  unsigned bit;
};

// Either letter of an audio pair selects it; D is accepted and selects nothing.
constexpr PresetLetter preset_letters[] = {
    {'V', HL_PRESET_VIDEO},
    {'v', HL_PRESET_VIDEO},
    {'T', HL_PRESET_TIMECODE},
    {'t', HL_PRESET_TIMECODE},
    {'1', HL_PRESET_AUDIO12},
    {'2', HL_PRESET_AUDIO12},
    {'3', HL_PRESET_AUDIO34},
    {'4', HL_PRESET_AUDIO34},
    {'5', HL_PRESET_AUDIO56},
    {'6', HL_PRESET_AUDIO56},
    {'7', HL_PRESET_AUDIO78},
    {'8', HL_PRESET_AUDIO78},
    {'9', HL_PRESET_AUDIO910},
    {'a', HL_PRESET_AUDIO910},
    {'b', HL_PRESET_AUDIO1112},
    {'c', HL_PRESET_AUDIO1112},
    {'d', HL_PRESET_AUDIO1314},
    {'e', HL_PRESET_AUDIO1314},
    {'f', HL_PRESET_AUDIO1516},
    {'g', HL_PRESET_AUDIO1516},
    {'K', HL_PRESET_KEY},
    {'k', HL_PRESET_KEY},
    {'S', HL_PRESET_S},
    {'s', HL_PRESET_S},
    {'D', 0},
};
static_assert(unique_keys(preset_letters, [](const PresetLetter& l) { return l.letter; }));

constexpr Named channel_states[] = {
    {0, "disconnected"},  {0x80000000, "out"}, {0x80000001, "in"},
    {0x80000100, "out2"}, {0x80000101, "in2"},
};

constexpr Named memory_modes[] = {{0, "all"}, {1, "share_render"}, {2, "none"}};

constexpr Named sync_labels[] = {
    {HL_SYNC_INTERNAL, "Freerun"}, {HL_SYNC_EXTERNAL, "Video In"}, {HL_SYNC_ANALOG, "Ref In"},
    {HL_SYNC_DIGITAL, "Ref In"},   {HL_SYNC_BILEVEL, "Ref In"},    {HL_SYNC_TRILEVEL, "Ref In"},
};

// In printing order, not in the order of the bit values.
constexpr Named vtr_words[] = {
    {0x1000000, "Offline "},
    {0x8000, "Standby "},
    {0x2000, "Stop "},
    {0x1000, "Eject "},
    {0x800, "Rewind "},
    {0x400, "Forward "},
    {0x200, "Record "},
    {0x100, "Play "},
    {0x10, "Jog "},
    {0x8, "Var "},
    {0x20, "Shuttle "},
    {0x200000, "CassetteOut "},
    {0x100000, "RefVideoMissing "},
    {0x80000, "TapeTrouble "},
    {0x40000, "HardError "},
    {0x10000, "Local "},
};
static_assert(unique_keys(vtr_words, by_code));

constexpr Named analog_sources[] = {
    {0x000, "auto "},  {0x100, "input "},    {0x200, "output "},
    {0x300, "black "}, {0x400, "colorbar "},
};
constexpr Named analog_forcing[] = {{0x10, "forcepal "}, {0x20, "forcentsc "}};
constexpr Named analog_blacklevels[] = {{0x0, "blacklevel7.5 "}, {0x1, "blacklevel0 "}};
constexpr Named analog_formats[] = {
    {0x0000, "YC "},   {0x1000, "YUV "},  {0x2000, "RGB "},
    {0x3000, "YUVS "}, {0x4000, "RGBS "}, {0x5000, "CVBS "},
};

}  // namespace
}  // namespace quelt::support

using namespace quelt::support;

extern "C" char* hl_support_devtype2string(int devtype) {
  return c_text(name_or(device_types, static_cast<unsigned>(devtype), "Unknown card"));
}

extern "C" char* hl_support_devmode2string(int devmode) {
  return c_text(name_or(device_modes, static_cast<unsigned>(devmode), "Unknown"));
}

extern "C" void hl_support_preset2string(int preset, char* tmp, int tmpsize) {
  TextBuffer out(tmp, tmpsize);
  for (const Named& word : preset_words)
    if (static_cast<unsigned>(preset) & word.code) out << word.name;
}

extern "C" int hl_support_string2preset(const char* preset) {
  if (!preset) return -1;
  unsigned bits = 0;
  for (const char* c = preset; *c != '\0'; ++c) {
    const PresetLetter* match = nullptr;
    for (const PresetLetter& l : preset_letters)
      if (l.letter == *c) match = &l;
    if (!match) return -1;
    bits |= match->bit;
  }
  return static_cast<int>(bits);
}

extern "C" char* hl_support_channel2string(int channel) {
  return c_text(name_or(channel_states, static_cast<unsigned>(channel), "unknown"));
}

extern "C" char* hl_support_memorymode2string(int mode) {
  return c_text(name_or(memory_modes, static_cast<unsigned>(mode), "unknown"));
}

extern "C" char* hl_support_syncmode2guistring(int mode) {
  return c_text(name_or(sync_labels, static_cast<unsigned>(mode) & HL_SYNC_MASK, "unknown"));
}

extern "C" void hl_support_vtrinfo2string(char* string, int size, int info) {
  TextBuffer out(string, size);
  for (const Named& word : vtr_words)
    if (static_cast<unsigned>(info) & word.code) out << word.name;
}

extern "C" void hl_support_analog2string(int mode, char* string, int size) {
  const unsigned m = static_cast<unsigned>(mode);
  TextBuffer out(string, size);
  out << name_or(analog_sources, m & 0xF00, "") << name_or(analog_forcing, m & 0xF0, "")
      << name_or(analog_blacklevels, m & 0xF, "") << name_or(analog_formats, m & 0xF000, "");
}
