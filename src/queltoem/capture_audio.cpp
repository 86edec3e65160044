// Silencing chosen channels of the audio that a capture delivered with the picture.
#include <cstdint>
#include <cstring>

#include "queltoem/capture_buffer.h"

namespace {
constexpr std::uint32_t kChannels = 16;
constexpr std::uint32_t kSampleBytes = 4;
constexpr std::uint32_t kFrameBytes = kChannels * kSampleBytes;
}  // namespace

void ov_capture_silence_audio(unsigned char* buffer, int buffersize, std::uint32_t audioformat,
                              std::uint32_t audiooffset, std::uint32_t audiosize,
                              std::uint32_t audiomute) {
  if (buffer == nullptr || audiomute == 0 || audioformat != ov_audioformat_16ch32 ||
      audiosize == 0 || buffersize <= 0)
    return;
  if (std::uint64_t{audiooffset} + audiosize > static_cast<std::uint64_t>(buffersize)) return;
  unsigned char* audio = buffer + audiooffset;
  for (std::uint32_t frame = 0; frame < audiosize; frame += kFrameBytes) {
    for (std::uint32_t ch = 0; ch < kChannels; ++ch) {
      const std::uint32_t at = frame + ch * kSampleBytes;
      if ((audiomute >> ch & 1U) != 0 && at + kSampleBytes <= audiosize)
        std::memset(audio + at, 0, kSampleBytes);
    }
  }
}
