// The VTR that the emulated board drives as VTR master: it cues to an in point, runs edits
// whose edit tick lies a preroll ahead, and its time advances on every status read, so every
// wait on it ends.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "quelt_driver.h"

namespace quelt::emu {

enum VtrMode : std::uint32_t {
  vtr_stopped = 1,
  vtr_cued = HL_VTRMODE_CUED,
  vtr_playing = 15,
  vtr_recording = 16,
  vtr_seeking = 17,
};

struct RawReply {
  std::uint32_t command = 0;
  std::uint32_t length = 0;  // may claim more than the 16 bytes a record holds
  std::array<std::uint8_t, ORVEL_VTR_DATA> data{};
};

class VtrMaster {
 public:
  // Behaviour, for tests to change.
  std::uint64_t tick_step = 10;       // VTR time advance per status read, in frames
  std::uint64_t preroll_ticks = 150;  // from the start command to the edit tick
  unsigned cue_reads = 3;             // status reads until the VTR is cued
  struct ErrorAt {
    unsigned read;  // the status read (1-based) from which the VTR reports `error`
    std::uint32_t error;
  };
  std::optional<ErrorAt> error_at;
  std::optional<RawReply> next_raw_reply;  // answers the next raw command once

  // Requests.
  int command(std::uint32_t opcode, std::uint32_t value);  // option command 7
  std::uint32_t parameter(std::uint32_t opcode) const;     // option command 6
  void status(orvel_masterinfo& info);                     // request 26
  void timecode(orvel_mastertcinfo& info);                 // request 24
  int raw(orvel_masterraw& record);                        // request 103

  // State.
  std::uint32_t mode = vtr_stopped;
  std::uint32_t error = 0;
  bool editing = false;
  std::uint64_t timetick = 1000;
  std::uint64_t edittick = 0;
  std::uint64_t devactiontick = 0;
  std::uint32_t devaction = 0;
  std::uint32_t inpoint = 0;  // timecode word
  std::uint32_t nframes = 0;
  std::int64_t position = 0;  // frames since 00:00:00:00
  unsigned reads = 0;         // status reads so far
  std::map<std::uint32_t, std::uint32_t> parameters;

 private:
  unsigned cue_left_ = 0;
  void advance();
  void start(std::uint32_t opcode, std::uint32_t value);
  std::uint32_t current_timecode() const;
};

// Timecode words of 25 frames per second.
std::int64_t frames_of_timecode(std::uint32_t timecode);
std::uint32_t timecode_of_frames(std::int64_t frames);

}  // namespace quelt::emu
