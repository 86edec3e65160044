// Overall board status: video setup (21), VTR master (26), memory (42) and version (17).
#include <cstdint>

#include "queltoem/format_tables.h"
#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"
#include "support/bcd.h"

namespace {

struct StatusAnswers {
  orvel_video video = quelt::request_record<orvel_video>();
  orvel_masterinfo master = quelt::request_record<orvel_masterinfo>();
  orvel_memoryinfo memory = quelt::request_record<orvel_memoryinfo>();
  orvel_version version = quelt::request_record<orvel_version>();
  int video_result = HL_OK;
  int master_result = HL_OK;
  int memory_result = HL_OK;
  int version_result = HL_OK;
};

int as_int(uint32_t value) { return static_cast<int>(value); }

// A frame position as an SMPTE timecode word in BCD.
int position_timecode(uint32_t position, uint32_t fps) {
  if (fps == 0) return 0;
  const uint32_t seconds = position / fps;
  return as_int(quelt::support::timecode_word(seconds / 3600, seconds / 60 % 60, seconds % 60,
                                              position % fps));
}

int framerate_millihertz(const orvel_video& video) {
  if (video.dropframe != 0) return as_int(video.fps * 1000000u / 1001u);
  return as_int(video.fps * 1000u);
}

// Memory formats that carry a key channel, and those that are monochrome.
bool has_key(uint32_t format) {
  switch (format) {
    case 1:
    case 5:
    case 7:
    case 17:
    case 19:
    case 20:
      return true;
    default:
      return false;
  }
}
bool is_mono(uint32_t format) { return format == 2 || format == 8; }

void take_video(hl_info& info, const StatusAnswers& a) {
  if (a.video_result == HL_OK) {
    info.xsize = as_int(a.video.xsize);
    info.ysize = as_int(a.video.ysize);
    info.nbit = as_int(a.memory.nbits);
    info.config = as_int(a.video.mode);
    info.sync = as_int(a.video.sync);
    info.video.sofdelay = as_int(a.video.hdelay);
    info.video.iomode = as_int(a.video.iomode);
  } else {
    info.xsize = 720;
    info.ysize = 576;
    info.nbit = 8;
    info.sync = 0;
    info.video.sofdelay = 0;
  }
}

void take_master(hl_info& info, const StatusAnswers& a) {
  if (a.master_result != HL_OK) return;
  const orvel_masterinfo& m = a.master;
  auto& out = info.master;
  out.timecode = as_int(m.vtr_timecode);
  out.error = as_int(m.vtr_error);
  out.preset = as_int(m.vtr_preset);
  out.info = as_int(m.vtr_info);
  out.preroll = as_int(m.vtr_preroll);
  out.postroll = as_int(m.vtr_postroll);
  out.editlag = as_int(m.vtr_editlag);
  out.parktime = as_int(m.vtr_parktime);
  out.autopark = as_int(m.vtr_autopark);
  out.timecodetype = as_int(m.vtr_tctype);
  out.tolerance = as_int(m.vtr_tolerance);
  out.forcedropframe = as_int(m.vtr_flags >> 1 & 1);
  out.device = as_int(m.vtr_device);
  out.inpoint = as_int(m.vtr_inpoint);
  out.nframes = as_int(m.vtr_nframes);
  out.disoffset = as_int(m.vtr_disoffset);
  out.recoffset = as_int(m.vtr_recoffset);
  out.debug = 0;
  out.flags = as_int(m.vtr_flags);
  out.framerate = as_int(a.video.fps);
  for (int i = 0; i < 4; ++i) out.infobits[i] = as_int(m.vtr_infobits[i]);
}

void take_memory(hl_info& info, const orvel_memoryinfo& m) {
  auto& setup = info.setup;
  setup.genlock = 1;
  setup.ccube = 0;
  setup.flags = 0;
  setup.reserved = 0;
  setup.pad[0] = 0;
  setup.nframes = as_int(m.nframes);
  setup.ramsize = as_int(m.nframes * m.framesize / 1024u);
  const uint64_t memorysize = uint64_t{m.memorysize_high} << 32 | m.memorysize_low;
  setup.disksize = static_cast<int>(memorysize >> 20);
  setup.audio = m.achannels != 0 ? 1 : 0;
  setup.preset = as_int(m.preset);
  setup.storagexsize = as_int(m.xsize);
  setup.storageysize = as_int(m.ysize);
  setup.key = has_key(m.format) ? 1 : 0;
  setup.mono = is_mono(m.format) ? 1 : 0;
  setup.compression = as_int(m.compression);
  setup.rgbm = 1;
}

void take_clip(hl_info& info, const StatusAnswers& a) {
  const orvel_memoryinfo& m = a.memory;
  auto& video = info.video;
  video.position = as_int(m.position);
  video.positiontc = position_timecode(m.position, m.fps);
  video.inpoint = as_int(m.inpoint);
  video.outpoint = as_int(m.outpoint);
  video.speed = as_int(m.speed);
  video.speedbase = as_int(m.speedbase);
  video.slavemode = 1;
  video.state = as_int(a.version.devmode);
  video.error = 0;
  video.clip_updateflag = 0;
  video.tl_position = 0;
  video.supervisorflag = 0;
  video.flags = 0;
  video.framerate_mHz = framerate_millihertz(a.video);
}

}  // namespace

extern "C" int hl_status(hl_handle* hl, hl_info* info) {
  if (int error = quelt::handle_error(hl)) return error;
  if (info == nullptr) return HL_ERROR_PARAMETER;
  info->size = sizeof *info;
  info->version = 0;
  StatusAnswers a;
  a.video_result = ov_driver_call(hl, HL_CMD_VIDEO, &a.video);
  a.master_result = ov_driver_call(hl, HL_CMD_MASTERINFO, &a.master);
  a.memory_result = ov_driver_call(hl, HL_CMD_MEMORYINFO, &a.memory);
  a.version_result = ov_driver_call(hl, HL_CMD_VERSION, &a.version);

  take_video(*info, a);
  take_master(*info, a);
  if (a.memory_result != HL_OK) {
    info->colormode = 2;
    info->setup.rgbm = 1;
    return a.memory_result;
  }
  take_memory(*info, a.memory);
  take_clip(*info, a);
  info->colormode = ov_format_to_colormode(as_int(a.memory.format));
  if (a.master_result != HL_OK) return a.master_result;
  if (a.video_result != HL_OK) return a.video_result;
  return a.version_result;
}
