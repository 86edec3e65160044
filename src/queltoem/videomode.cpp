// Setting the video mode with the audio format it carries, the sync options, and the general
// option entry.
#include <array>
#include <cstdint>

#include "queltoem/control_request.h"

namespace {

enum Option : int {
  audio_sample_width = 33,
  audio_channels = 63,
  sync_mode = 64,
  sync_output = 66,
  video_mode = 68,
};

constexpr std::uint32_t audio_channel_field = HL_MODE_AUDIOMASK;
constexpr std::uint32_t audio_16bit_flag = HL_MODE_AUDIO16BIT;

struct ChannelCode {
  std::uint32_t field;
  int channels;
};

constexpr std::array<ChannelCode, 5> channel_codes{{
    {HL_MODE_AUDIO_6CH, 6},
    {HL_MODE_AUDIO_1CH, 1},
    {HL_MODE_AUDIO_8CH, 8},
    {HL_MODE_AUDIO_2CH, 2},
    {HL_MODE_AUDIO_4CH, 4},
}};

int channel_count(std::uint32_t mode) {
  for (const ChannelCode& code : channel_codes) {
    if ((mode & audio_channel_field) == code.field) return code.channels;
  }
  return 0;
}

int sample_width(std::uint32_t mode) { return (mode & audio_16bit_flag) != 0 ? 16 : 32; }

}  // namespace

extern "C" {

int hl_sync(hl_handle* hl, int sync) { return hl_option_set(hl, sync_mode, sync); }

int hl_sync_output(hl_handle* hl, int syncout) { return hl_option_set(hl, sync_output, syncout); }

// The driver takes the audio format as two options of its own, so they are split off the word.
int hl_videomode(hl_handle* hl, int mode) {
  if (const int state = quelt::handle_error(hl)) return state;
  const auto word = static_cast<std::uint32_t>(mode);
  const auto video = static_cast<int>(word & ~(audio_channel_field | audio_16bit_flag));
  const int video_result = hl_option_set(hl, video_mode, video);
  const int channels_result = hl_option_set(hl, audio_channels, channel_count(word));
  const int width_result = hl_option_set(hl, audio_sample_width, sample_width(word));
  if (video_result != HL_OK) return video_result;
  if (channels_result != HL_OK) return channels_result;
  return width_result;
}

int hl_option(hl_handle* hl, int code, int value) {
  if (code == video_mode) return hl_videomode(hl, value);
  return hl_option_set(hl, code, value);
}

}  // extern "C"
