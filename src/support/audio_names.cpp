// Texts of the audio input, audio channels, sample frequency and I/O speed, both ways.
#include "quelt_setup.h"
#include "quelt_support.h"
#include "support/tables.h"

namespace quelt::support {
namespace {

constexpr Named audio_inputs[] = {{0, "AIV"}, {1, "AES/EBU"}};
constexpr Named audio_input_words[] = {{0, "AIV"}, {1, "AES/EBU"}, {1, "AES"}};

// Only these two channel values have a text, although the parser yields all six.
constexpr Named audio_channel_counts[] = {{HL_MODE_AUDIO_NOAUDIO, "NOAUDIO"},
                                          {HL_MODE_AUDIO_8CH, "8CH"}};
constexpr Named audio_channel_words[] = {
    {HL_MODE_AUDIO_NOAUDIO, "NOAUDIO"},
    {HL_MODE_AUDIO_NOAUDIO, "No Audio"},
    {HL_MODE_AUDIO_1CH, "1CH"},
    {HL_MODE_AUDIO_1CH, "AUDIO1CH"},
    {HL_MODE_AUDIO_2CH, "2CH"},
    {HL_MODE_AUDIO_2CH, "AUDIO2CH"},
    {HL_MODE_AUDIO_4CH, "4CH"},
    {HL_MODE_AUDIO_4CH, "AUDIO4CH"},
    {HL_MODE_AUDIO_6CH, "6CH"},
    {HL_MODE_AUDIO_6CH, "AUDIO6CH"},
    {HL_MODE_AUDIO_8CH, "8CH"},
    {HL_MODE_AUDIO_8CH, "AUDIO8CH"},
    {HL_MODE_AUDIO_8CH, "8 Stereo Channels"},
};

constexpr Named audio_frequencies[] = {{48000, "48000 Hz"}, {96000, "96000 Hz"}};
constexpr Named audio_frequency_words[] = {
    {48000, "48000"}, {48000, "48000 Hz"}, {96000, "96000"}, {96000, "96000 Hz"}};

constexpr Named io_speeds[] = {{HL_IOSPEED_1GB5, "1GB5"},
                               {HL_IOSPEED_3GBA, "3GBA"},
                               {HL_IOSPEED_3GBB, "3GBB"},
                               {HL_IOSPEED_SDTV, "SDTV"}};
constexpr Named io_speed_words[] = {
    {HL_IOSPEED_1GB5, "1GB5"}, {HL_IOSPEED_1GB5, "1gb5"}, {HL_IOSPEED_3GBA, "3GBA"},
    {HL_IOSPEED_3GBA, "3gba"}, {HL_IOSPEED_3GBB, "3GBB"}, {HL_IOSPEED_3GBB, "3gbb"},
    {HL_IOSPEED_SDTV, "SDTV"}, {HL_IOSPEED_SDTV, "sdtv"},
};

static_assert(unique_keys(audio_input_words, by_name) &&
              unique_keys(audio_channel_words, by_name) &&
              unique_keys(audio_frequency_words, by_name) && unique_keys(io_speed_words, by_name));

// The code of a whole-text match, or `unknown`.
template <std::size_t N>
int code_or(const Named (&words)[N], const char* text, int unknown) {
  const Named* row = text ? find_name(words, text) : nullptr;
  return row ? static_cast<int>(row->code) : unknown;
}

}  // namespace
}  // namespace quelt::support

using namespace quelt::support;

extern "C" char* hl_support_audioinput2string(int input) {
  return c_text(name_or(audio_inputs, static_cast<unsigned>(input), "unknown"));
}

extern "C" char* hl_support_audiochannels2string(int channels) {
  return c_text(name_or(audio_channel_counts, static_cast<unsigned>(channels), "unknown"));
}

extern "C" char* hl_support_audiofreq2string(int frequency) {
  return c_text(name_or(audio_frequencies, static_cast<unsigned>(frequency), "unknown"));
}

extern "C" char* hl_support_iospeed2string(int iospeed) {
  return c_text(name_or(io_speeds, static_cast<unsigned>(iospeed), "unknown"));
}

extern "C" int hl_support_string2audioinput(const char* inputString) {
  return code_or(audio_input_words, inputString, -1);
}

extern "C" int hl_support_string2audiochannels(const char* channelString) {
  return code_or(audio_channel_words, channelString, -1);
}

extern "C" int hl_support_string2audiofreq(const char* freqString) {
  return code_or(audio_frequency_words, freqString, 0);
}

extern "C" int hl_support_string2iospeed(const char* iospeedString) {
  return code_or(io_speed_words, iospeedString, 0);
}
