// Cueing, starting and waiting for the VTR while the board records or plays in step with it.
//
// Each wait polls the VTR master's status. None waits for ever: a VTR that never cues or never
// reports its edit gives up after a generous time, a start whose edit tick the VTR time has
// already passed ends at once (the window can no longer come), and the end wait gives up when
// the VTR time stands still.
#include "queltoem/vtr_transport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "queltoem/control_request.h"

namespace {

constexpr std::uint32_t running_modes[] = {15, 16, 17, 18, 19, 21, 22, 23, 24, 40, 41, 42, 43, 53};

constexpr std::uint64_t start_window = 100;  // ticks before the edit: poll faster
constexpr std::uint64_t start_reached = 30;  // ticks before the edit: start the memory

constexpr int cue_pause = 200000;
constexpr int near_pause = 100000;
constexpr int far_pause = 500000;
constexpr int end_pause = 400000;

constexpr long long cue_limit = 600LL * 1000000;    // a tape may shuttle for minutes
constexpr long long start_limit = 120LL * 1000000;  // the edit tick lies a preroll ahead
constexpr int stalled_polls = 20;                   // 10 s without the VTR time moving

// Pauses through the library's sleep and counts the time a wait has spent.
class Pacer {
 public:
  Pacer(hl_handle* hl, long long limit) : hl_(hl), limit_(limit) {}
  void pause(int usec) {
    hl_usleep(hl_, usec);
    spent_ += usec;
  }
  bool exhausted() const { return spent_ >= limit_; }

 private:
  hl_handle* hl_;
  long long limit_;
  long long spent_ = 0;
};

struct Status {
  int result;
  orvel_masterinfo info;
  std::uint64_t edittick() const {
    return quelt::join64(info.vtr_edittick_high, info.vtr_edittick_low);
  }
  std::uint64_t timetick() const {
    return quelt::join64(info.vtr_timetick_high, info.vtr_timetick_low);
  }
  bool running() const {
    return std::ranges::find(running_modes, info.vtr_mode) != std::end(running_modes);
  }
};

Status read_status(hl_handle* hl) {
  Status status{0, quelt::request_record<orvel_masterinfo>()};
  status.result = quelt::exchange(hl, HL_CMD_MASTERINFO, status.info);
  return status;
}

void show_timecode(hl_handle* hl, const Status& status) {
  if (hl->vgui == 0) return;
  char text[32];
  hl_tc2asc(hl, static_cast<int>(status.info.vtr_timecode), text, sizeof(text));
  std::printf("VTRTC %s\n", text);
  std::fflush(stdout);
}

}  // namespace

int ov_vtrpreroll(hl_handle* hl, int inpoint, int nframes) {
  if (const int error = hl_vtrmaster(hl, HL_VTRMASTER_INPOINT, inpoint)) return error;
  if (const int error = hl_vtrmaster(hl, HL_VTRMASTER_PREROLLFRAMES, nframes)) return error;
  if (const int error = hl_vtrmaster(hl, HL_VTRMASTER_EDITFRAMES, nframes)) return error;
  Pacer pacer(hl, cue_limit);
  for (;;) {
    pacer.pause(cue_pause);
    const Status status = read_status(hl);
    show_timecode(hl, status);
    if (status.result != HL_OK) return status.result;
    if (status.info.vtr_error != 0) return HL_ERROR_MASTER;
    if (status.info.vtr_mode == HL_VTRMODE_CUED) return HL_OK;
    if (pacer.exhausted()) return HL_ERROR_TIMEOUT;
  }
}

int ov_vtrstart(hl_handle* hl, int record, uint64_t* pwhen) {
  if (const int error =
          hl_vtrmaster(hl, record != 0 ? HL_VTRMASTER_START_INPUT : HL_VTRMASTER_START_MODE1, 0))
    return error;
  Pacer pacer(hl, start_limit);
  pacer.pause(cue_pause);
  for (;;) {
    if (const int error = hl_vtrmaster(hl, HL_VTRMASTER_RUN, 0)) return error;
    const Status status = read_status(hl);
    if (status.result != HL_OK) return status.result;
    const std::uint64_t edit = status.edittick();
    const auto error = static_cast<int>(status.info.vtr_error);
    if (edit != 0 && edit - status.timetick() <= start_window) {
      if (edit - status.timetick() <= start_reached) {
        quelt::store_result(pwhen, edit);
        return error;
      }
      pacer.pause(near_pause);
    } else {
      show_timecode(hl, status);
      pacer.pause(far_pause);
    }
    if (error != 0) {
      quelt::store_result(pwhen, edit);
      return error;
    }
    if (edit != 0 && status.timetick() > edit) {
      quelt::store_result(pwhen, edit);
      return HL_ERROR_VTR_TICKORDER;
    }
    if (pacer.exhausted()) return HL_ERROR_TIMEOUT;
  }
}

int ov_vtrwait(hl_handle* hl) {
  bool stop = false;
  int stalled = 0;
  std::uint64_t last_time = 0;
  Status status{};
  for (;;) {
    status = read_status(hl);
    show_timecode(hl, status);
    stop = stop || status.result != HL_OK || status.info.vtr_error != 0;
    if (!status.running()) break;
    stalled = status.timetick() == last_time ? stalled + 1 : 0;
    last_time = status.timetick();
    hl_usleep(hl, far_pause);
    if (stop) break;
    if (stalled >= stalled_polls) {
      hl_usleep(hl, end_pause);
      return HL_ERROR_VTR_NOTIMECODECHANGE;
    }
  }
  hl_usleep(hl, end_pause);
  return status.result;
}
