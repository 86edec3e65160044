// Recording into and playing from board memory, optionally in step with a VTR.
#include <climits>
#include <cmath>
#include <cstdint>

#include "queltoem/control_request.h"
#include "queltoem/vtr_transport.h"

namespace {

constexpr int kNoPoint = -1;

int memory_command(hl_handle* hl, std::uint32_t command, std::uint32_t value,
                   std::uint32_t value_high = 0) {
  auto r = quelt::request_record<orvel_memory>();
  r.command = command;
  r.value = value;
  r.value_high = value_high;
  return ov_driver_call(hl, HL_CMD_MEMORY, &r);
}

int set_point(hl_handle* hl, std::uint32_t command, int frame) {
  return memory_command(hl, command, static_cast<std::uint32_t>(frame));
}

int start_at(hl_handle* hl, std::uint32_t command, std::uint64_t tick) {
  return memory_command(hl, command, quelt::low32(tick), quelt::high32(tick));
}

// Speed in 1/65536 frame steps, cut toward zero; speeds beyond the word are held at its ends.
int set_speed(hl_handle* hl, double speed) {
  if (std::isnan(speed)) return HL_ERROR_PARAMETER;
  const double steps = std::trunc(speed * 65536.0);
  const double held = std::fmax(static_cast<double>(INT_MIN), std::fmin(steps, INT_MAX));
  return memory_command(hl, HL_MEMCMD_SPEED, static_cast<std::uint32_t>(static_cast<int>(held)));
}

// Frame arithmetic that wraps like the driver's 32-bit words instead of overflowing.
int frames_between(int inpoint, int outpoint) {
  return static_cast<int>(static_cast<std::uint32_t>(outpoint) -
                          static_cast<std::uint32_t>(inpoint));
}
int frame_after(int start, int nframes) {
  return static_cast<int>(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(nframes));
}

int set_points(hl_handle* hl, int inpoint, int outpoint) {
  if (inpoint != kNoPoint)
    if (int err = set_point(hl, HL_MEMCMD_INPOINT, inpoint)) return err;
  if (outpoint != kNoPoint)
    if (int err = set_point(hl, HL_MEMCMD_OUTPOINT, outpoint)) return err;
  return HL_OK;
}

// Cues and starts the VTR for a playback of `nframes` from timecode `tc`.
int start_vtr_for_playback(hl_handle* hl, int tc, int nframes, std::uint64_t& tick) {
  if (int err = hl_black(hl)) return err;
  if (int err = ov_vtrpreroll(hl, tc, nframes)) return err;
  return ov_vtrstart(hl, 0, &tick);
}

// Cues the VTR for a recording of `nframes` from timecode `tc`, the board showing its input.
int cue_vtr_for_recording(hl_handle* hl, int tc, int nframes) {
  if (int err = hl_live(hl)) return err;
  return ov_vtrpreroll(hl, tc, nframes);
}

}  // namespace

extern "C" {

int hl_memory_record(hl_handle* hl, int inpoint, int outpoint, double speed, int tc,
                     int /*flags*/) {
  if (int err = quelt::handle_error(hl)) return err;
  std::uint64_t tick = 0;
  if (tc != 0)
    if (int err = cue_vtr_for_recording(hl, tc, frames_between(inpoint, outpoint))) return err;
  if (int err = set_points(hl, inpoint, outpoint)) return err;
  if (tc != 0)
    if (int err = ov_vtrstart(hl, 1, &tick)) return err;
  if (int err = start_at(hl, HL_MEMCMD_RECORD, tick)) return err;
  if (int err = set_speed(hl, speed)) return err;
  return tc != 0 ? ov_vtrwait(hl) : HL_OK;
}

int hl_memory_play(hl_handle* hl, int inpoint, int outpoint, double speed, int tc, int /*flags*/) {
  if (int err = quelt::handle_error(hl)) return err;
  std::uint64_t tick = 0;
  // A playback starts the VTR before it sets its points; a recording after.
  if (tc != 0)
    if (int err = start_vtr_for_playback(hl, tc, frames_between(inpoint, outpoint), tick))
      return err;
  if (int err = set_points(hl, inpoint, outpoint)) return err;
  if (int err = start_at(hl, HL_MEMCMD_PLAY, tick)) return err;
  if (int err = set_speed(hl, speed)) return err;
  return tc != 0 ? ov_vtrwait(hl) : HL_OK;
}

int hl_display(hl_handle* hl, char* memp, int /*memsize*/, int /*xsize*/, int /*ysize*/, int start,
               int nframes, int tc) {
  if (int err = quelt::handle_error(hl)) return err;
  if (memp != nullptr || (tc != 0 && nframes < 0)) return HL_ERROR_PARAMETER;
  std::uint64_t tick = 0;
  if (tc != 0)
    if (int err = start_vtr_for_playback(hl, tc, nframes, tick)) return err;
  if (int err = set_point(hl, HL_MEMCMD_INPOINT, start)) return err;
  const int out = nframes == kNoPoint ? kNoPoint : frame_after(start, nframes);
  if (int err = set_point(hl, HL_MEMCMD_OUTPOINT, out)) return err;
  if (int err = start_at(hl, HL_MEMCMD_PLAY, tick)) return err;
  return tc != 0 ? ov_vtrwait(hl) : HL_OK;
}

int hl_record(hl_handle* hl, char* memp, int /*memsize*/, int* pxsize, int* pysize, int start,
              int nframes, int tc) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  auto info = quelt::request_record<orvel_memoryinfo>();
  int res = quelt::handle_error(hl);
  if (res == HL_OK) res = ov_driver_call(hl, HL_CMD_MEMORYINFO, &info);
  if (res != HL_OK) info.xsize = info.ysize = 0;
  if (res == HL_OK && tc != 0) res = cue_vtr_for_recording(hl, tc, nframes);
  if (memp != nullptr) {
    // Recording into host memory is not offered.
    if (res == HL_OK) res = HL_ERROR_PARAMETER;
  } else if (res == HL_OK) {
    std::uint64_t tick = 0;
    res = set_point(hl, HL_MEMCMD_INPOINT, start);
    if (res == HL_OK) res = set_point(hl, HL_MEMCMD_OUTPOINT, frame_after(start, nframes));
    if (res == HL_OK && tc != 0) res = ov_vtrstart(hl, 1, &tick);
    if (res == HL_OK) res = start_at(hl, HL_MEMCMD_RECORD, tick);
    if (res == HL_OK && tc != 0) res = ov_vtrwait(hl);
  }
  if (pxsize != nullptr) *pxsize = static_cast<int>(info.xsize);
  if (pysize != nullptr) *pysize = static_cast<int>(info.ysize);
  return res;
}

}  // extern "C"
