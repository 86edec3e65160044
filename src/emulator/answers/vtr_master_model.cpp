// The emulated VTR behind the board's VTR master port.
#include "emulator/answers/vtr_master_model.h"

#include <algorithm>

#include "quelt_setup.h"
#include "support/bcd.h"

namespace quelt::emu {
namespace {

constexpr std::int64_t fps = 25;
constexpr std::uint64_t microseconds_per_frame = 1000000 / fps;

// Sony 9-pin style: CURRENT TIME SENSE is answered with the timecode, everything else with ACK.
constexpr std::uint32_t raw_time_sense = 0x60C;
constexpr std::uint32_t raw_time_data = 0x704;
constexpr std::uint32_t raw_ack = 0x101;

}  // namespace

std::int64_t frames_of_timecode(std::uint32_t timecode) {
  using support::from_bcd2;
  const std::int64_t hours = from_bcd2((timecode >> 24) & 0x3F);
  const std::int64_t minutes = from_bcd2((timecode >> 16) & 0x7F);
  const std::int64_t seconds = from_bcd2((timecode >> 8) & 0x7F);
  const std::int64_t frames = from_bcd2(timecode & 0x3F);
  return ((hours * 60 + minutes) * 60 + seconds) * fps + frames;
}

std::uint32_t timecode_of_frames(std::int64_t frames) {
  constexpr std::int64_t day = 24 * 3600 * fps;
  frames = ((frames % day) + day) % day;
  const std::int64_t seconds = frames / fps;
  return support::timecode_word(seconds / 3600, seconds / 60 % 60, seconds % 60, frames % fps);
}

int VtrMaster::command(std::uint32_t opcode, std::uint32_t value) {
  switch (opcode) {
    case HL_VTRMASTER_RUN:
      return HL_OK;
    case HL_VTRMASTER_INPOINT:
      inpoint = value;
      position = frames_of_timecode(value) - static_cast<std::int64_t>(preroll_ticks);
      mode = cue_reads == 0 ? vtr_cued : vtr_seeking;
      cue_left_ = cue_reads;
      return HL_OK;
    case HL_VTRMASTER_PREROLLFRAMES:
    case HL_VTRMASTER_EDITFRAMES:
      nframes = value;
      parameters[opcode] = value;
      return HL_OK;
    case HL_VTRMASTER_START_MODE3:
    case HL_VTRMASTER_START_MODE1:
    case HL_VTRMASTER_START_MODE2:
    case HL_VTRMASTER_START_INPUT:
    case HL_VTRMASTER_START_OTHER:
      start(opcode, value);
      return HL_OK;
    default:
      parameters[opcode] = value;
      return HL_OK;
  }
}

void VtrMaster::start(std::uint32_t opcode, std::uint32_t value) {
  if (value != 0) nframes = value;
  editing = true;
  // The board takes the VTR's picture, or the VTR records the board's.
  mode = opcode == HL_VTRMASTER_START_INPUT ? vtr_playing : vtr_recording;
  edittick = timetick + preroll_ticks;
  devaction = opcode;
  devactiontick = timetick;
}

std::uint32_t VtrMaster::parameter(std::uint32_t opcode) const {
  if (opcode == HL_VTRMASTER_INPOINT) return inpoint;
  const auto found = parameters.find(opcode);
  return found == parameters.end() ? 0 : found->second;
}

void VtrMaster::advance() {
  ++reads;
  timetick += tick_step;
  if (error_at && reads >= error_at->read) error = error_at->error;
  if (mode == vtr_seeking && cue_left_ > 0 && --cue_left_ == 0) mode = vtr_cued;
  if (mode == vtr_playing || mode == vtr_recording)
    position += static_cast<std::int64_t>(tick_step);
  if (editing && timetick >= edittick + nframes) {
    editing = false;
    mode = vtr_stopped;
  }
}

std::uint32_t VtrMaster::current_timecode() const { return timecode_of_frames(position); }

void VtrMaster::status(orvel_masterinfo& info) {
  advance();
  info.vtr_error = error;
  info.vtr_timecode = current_timecode();
  info.vtr_preroll = static_cast<std::uint32_t>(preroll_ticks);
  info.vtr_inpoint = inpoint;
  info.vtr_nframes = nframes;
  info.vtr_mode = mode;
  info.vtr_editing = editing ? 1 : 0;
  info.vtr_edittick_low = static_cast<std::uint32_t>(edittick);
  info.vtr_edittick_high = static_cast<std::uint32_t>(edittick >> 32);
  info.vtr_timetick_low = static_cast<std::uint32_t>(timetick);
  info.vtr_timetick_high = static_cast<std::uint32_t>(timetick >> 32);
  info.vtr_devaction = devaction;
  info.vtr_devactiontick_low = static_cast<std::uint32_t>(devactiontick);
  info.vtr_devactiontick_high = static_cast<std::uint32_t>(devactiontick >> 32);
}

void VtrMaster::timecode(orvel_mastertcinfo& info) {
  advance();
  info.timecode = current_timecode();
  info.tick_low = static_cast<std::uint32_t>(timetick);
  info.tick_high = static_cast<std::uint32_t>(timetick >> 32);
  const std::uint64_t clock = timetick * microseconds_per_frame;
  info.clock_low = static_cast<std::uint32_t>(clock);
  info.clock_high = static_cast<std::uint32_t>(clock >> 32);
  info.infobits[0] = static_cast<unsigned char>(mode);
}

int VtrMaster::raw(orvel_masterraw& record) {
  if (record.vtr_length > ORVEL_VTR_DATA || record.vtr_command > 0xFFF) return HL_ERROR_PARAMETER;
  if (record.backnowledge == 0) return HL_OK;
  RawReply reply{.command = raw_ack};
  if (next_raw_reply) {
    reply = *next_raw_reply;
    next_raw_reply.reset();
  } else if (record.vtr_command == raw_time_sense) {
    const std::uint32_t tc = current_timecode();
    reply = {raw_time_data,
             4,
             {static_cast<std::uint8_t>(tc), static_cast<std::uint8_t>(tc >> 8),
              static_cast<std::uint8_t>(tc >> 16), static_cast<std::uint8_t>(tc >> 24)}};
  }
  record.reply_command = reply.command;
  record.reply_length = reply.length;
  std::ranges::copy(reply.data, record.reply_data);
  return HL_OK;
}

}  // namespace quelt::emu
