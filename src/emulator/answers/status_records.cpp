// The status records: video setup (21), memory (42) and board version (17).
// A board shows a 1080-line picture at 25 frames per second in a memory of 100 frames unless
// its keys ("video.fps=30", "memory.format=7", ...) say otherwise.
#include "emulator/answers/record_fields.h"
#include "emulator/answers/status_fields.h"
#include "emulator/handlers.h"
#include "quelt_setup.h"
#include "support/version_word.h"

namespace quelt::emu {

namespace {

constexpr std::uint32_t picture_width = 1920;
constexpr std::uint32_t picture_height = 1080;
constexpr std::uint32_t frame_rate = 25;
constexpr std::uint32_t frame_bytes = picture_width * picture_height * 2;
constexpr std::uint32_t memory_frames = 100;

}  // namespace

int answer_video(Board& board, Exchange& exchange) {
  auto* video = exchange.as<orvel_video>();
  if (video == nullptr) return HL_ERROR_PARAMETER;
  video->xsize = picture_width;
  video->ysize = picture_height;
  video->nbits = 10;
  video->fps = frame_rate;
  apply_keys(board.config(), "video", video_fields, video);
  return HL_OK;
}

int answer_memoryinfo(Board& board, Exchange& exchange) {
  auto* memory = exchange.as<orvel_memoryinfo>();
  if (memory == nullptr) return HL_ERROR_PARAMETER;
  memory->nframes = memory_frames;
  memory->outpoint = memory_frames - 1;
  memory->speed = 1;
  memory->speedbase = 1;
  memory->xsize = picture_width;
  memory->ysize = picture_height;
  memory->framesize = frame_bytes;
  memory->memorysize_low = memory_frames * frame_bytes;
  memory->nbits = 10;
  memory->fps = frame_rate;
  apply_keys(board.config(), "memory", memory_fields, memory);
  return HL_OK;
}

int answer_version(Board& board, Exchange& exchange) {
  auto* version = exchange.as<orvel_version>();
  if (version == nullptr) return HL_ERROR_PARAMETER;
  const support::VersionParts driver = support::version_parts(board.driverversion);
  version->version_major = driver.major;
  version->version_minor = driver.minor;
  version->version_patch = driver.patch;
  version->version_fix = driver.fix;
  version->serialnumber = board.serial;
  version->cardtype = board.cardtype;
  version->epldversion = board.epld;
  apply_keys(board.config(), "version", version_fields, version);
  return HL_OK;
}

}  // namespace quelt::emu
