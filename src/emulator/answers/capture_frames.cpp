// Requests 95 (capture the input frame into a host buffer), 146 (wait for the next frame) and
// 105 (capture capabilities). The input is the frame the board writes into its memory, frame 0;
// its audio, when the "audiosize" key asks for some, is the start of the board's audio memory.
// Keys: matrix and iomatrix (colour matrix of the delivered data and of the input),
// storagemode, input, eyemode, audiomute, cookiehigh, proxyid, proxyidhigh, capturetime (ms).
#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>

#include "emulator/answers/control_state.h"
#include "emulator/handlers.h"
#include "support/bcd.h"

namespace quelt::emu {

namespace {

constexpr std::uint32_t kAudioFormat16ch32 = 1632;

std::uint32_t low(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
std::uint32_t high(std::uint64_t v) { return static_cast<std::uint32_t>(v >> 32); }

// Timecode of a frame count at 25 frames a second, counted from 01:00:00:00.
std::uint32_t timecode_of(std::uint64_t frames) {
  const std::uint64_t seconds = frames / 25;
  return support::timecode_word((1 + seconds / 3600) % 24, seconds / 60 % 60, seconds % 60,
                                frames % 25);
}

std::uint32_t audio_bytes(const Board& board) { return board.config().number("audiosize", 0); }

// An input that a captured picture can be checked against: 8-bit 4:2:2 lines of U Y0 V Y1,
// luma rising by one per pixel, chroma at its middle.
void write_ramp(std::span<std::uint8_t> picture, std::uint32_t xsize) {
  const std::size_t line = 2 * std::size_t{xsize};
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const std::size_t in_line = i % line;
    picture[i] = in_line % 2 == 0 ? 128 : static_cast<std::uint8_t>(in_line / 2);
  }
}

// Fills the posted record's buffer and reply fields; runs when the capture ends.
int deliver(Board& board, orvel_capture& r) {
  ControlState& state = control_state(board);
  const MemoryLayout& layout = state.layout;
  const std::uint32_t picture = layout.frame_bytes();
  const std::uint64_t tick = state.clock.tick();
  constexpr std::uint32_t frame = 0;
  auto* buffer = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(r.addr));
  const auto source = board_bytes(board, layout.frame_address(frame), picture);
  if (source.empty()) return HL_ERROR_HLJ_FRAMENR;
  if (board.config().text("input") == "ramp") write_ramp(source, layout.xsize);
  std::memcpy(buffer, source.data(), picture);

  std::uint32_t audio = audio_bytes(board);
  const auto samples = board.region(Region::audio);
  if (audio > r.size - picture || audio > samples.size()) audio = 0;
  if (audio != 0) std::memcpy(buffer + picture, samples.data(), audio);

  const BoardConfig& keys = board.config();
  const std::uint64_t clock = state.clock.clock_us();
  const std::uint64_t at = layout.frame_address(frame);
  const std::uint32_t tc = timecode_of(tick / 2);
  const std::uint32_t count = ++state.captures;
  r.offset_low = low(at);
  r.offset_high = high(at);
  r.tick_low = low(tick);
  r.tick_high = high(tick);
  r.clock_low = low(clock);
  r.clock_high = high(clock);
  r.xsize = layout.xsize;
  r.ysize = layout.ysize;
  r.lineoffset = 2 * layout.xsize;
  r.storagemode = keys.number("storagemode", 0);
  r.matrixtype = keys.number("matrix", 4);
  r.iomatrixtype = keys.number("iomatrix", r.matrixtype);
  r.timecode = r.ltc = r.vitc = r.dltc = r.dvitc = tc;
  r.vtrslave = r.vtrmaster = tc;
  r.framenumber = frame;
  r.eyemode = keys.number("eyemode", 0);
  r.audioformat = audio != 0 ? kAudioFormat16ch32 : 0;
  r.audiooffset = audio != 0 ? picture : 0;
  r.audiosize = audio;
  r.audiomute = keys.number("audiomute", 0);
  r.cookie_low = count;
  r.cookie_high = keys.number("cookiehigh", 0);
  r.usercookie_low = count;
  r.proxyid_low = keys.number("proxyid", 0);
  r.proxyid_high = keys.number("proxyidhigh", 0);
  return HL_OK;
}

}  // namespace

int answer_capture(Board& board, Exchange& exchange) {
  const auto* request = exchange.as<orvel_capture>();
  if (!request) return HL_ERROR_PARAMETER;
  if (request->addr == 0) return HL_ERROR_BUFFER_NULL;
  if (request->size < control_state(board).layout.frame_bytes()) return HL_ERROR_BUFFERSIZE;
  const auto after = completion_delay(board, HL_CMD_CAPTURE, "capturetime");
  exchange.defer(after, [](Board& b, std::span<std::uint8_t> record) -> int {
    if (record.size() < sizeof(orvel_capture)) return HL_ERROR_PARAMETER;
    orvel_capture posted;
    std::memcpy(&posted, record.data(), sizeof posted);
    const int res = deliver(b, posted);
    std::memcpy(record.data(), &posted, sizeof posted);
    return res;
  });
  return HL_ACTIVE;
}

int answer_capture_wait(Board& board, Exchange&) {
  control_state(board).clock.wait_next_tick();
  return HL_OK;
}

int answer_captureinfo(Board& board, Exchange& exchange) {
  auto* r = exchange.as<orvel_captureinfo>();
  if (!r) return HL_ERROR_PARAMETER;
  const MemoryLayout& layout = control_state(board).layout;
  r->version = 1;
  r->storagemode = board.config().number("storagemode", 0);
  r->maxbuffersize = layout.frame_bytes() + audio_bytes(board);
  r->maxxsize = r->xsize = layout.xsize;
  r->maxysize = r->ysize = layout.ysize;
  r->lineoffset = 2 * layout.xsize;
  return HL_OK;
}

}  // namespace quelt::emu
