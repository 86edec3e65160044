// The words of the status records that a board's keys may set ("video.fps=30"): record
// name, then its fields.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "emulator/answers/record_fields.h"
#include "quelt_driver.h"

namespace quelt::emu {

#define FIELD(record, name) \
  RecordField { #name, offsetof(record, name) }

inline constexpr std::array video_fields = {
    FIELD(orvel_video, flags),     FIELD(orvel_video, mode),      FIELD(orvel_video, sync),
    FIELD(orvel_video, hdelay),    FIELD(orvel_video, vdelay),    FIELD(orvel_video, xsize),
    FIELD(orvel_video, ysize),     FIELD(orvel_video, nbits),     FIELD(orvel_video, genlock),
    FIELD(orvel_video, format),    FIELD(orvel_video, fps),       FIELD(orvel_video, interlace),
    FIELD(orvel_video, iomode),    FIELD(orvel_video, dropframe), FIELD(orvel_video, syncout),
    FIELD(orvel_video, segmented), FIELD(orvel_video, rasterid),  FIELD(orvel_video, syncstate),
};

inline constexpr std::array master_fields = {
    FIELD(orvel_masterinfo, vtr_flags),     FIELD(orvel_masterinfo, vtr_error),
    FIELD(orvel_masterinfo, vtr_timecode),  FIELD(orvel_masterinfo, vtr_tolerance),
    FIELD(orvel_masterinfo, vtr_parktime),  FIELD(orvel_masterinfo, vtr_editlag),
    FIELD(orvel_masterinfo, vtr_preroll),   FIELD(orvel_masterinfo, vtr_postroll),
    FIELD(orvel_masterinfo, vtr_device),    FIELD(orvel_masterinfo, vtr_inpoint),
    FIELD(orvel_masterinfo, vtr_nframes),   FIELD(orvel_masterinfo, vtr_mode),
    FIELD(orvel_masterinfo, vtr_state),     FIELD(orvel_masterinfo, vtr_info),
    FIELD(orvel_masterinfo, vtr_preset),    FIELD(orvel_masterinfo, vtr_autopark),
    FIELD(orvel_masterinfo, vtr_disoffset), FIELD(orvel_masterinfo, vtr_recoffset),
    FIELD(orvel_masterinfo, vtr_tctype),
};

inline constexpr std::array memory_fields = {
    FIELD(orvel_memoryinfo, inpoint),
    FIELD(orvel_memoryinfo, outpoint),
    FIELD(orvel_memoryinfo, nframes),
    FIELD(orvel_memoryinfo, position),
    FIELD(orvel_memoryinfo, speed),
    FIELD(orvel_memoryinfo, speedbase),
    FIELD(orvel_memoryinfo, compression),
    FIELD(orvel_memoryinfo, xsize),
    FIELD(orvel_memoryinfo, ysize),
    FIELD(orvel_memoryinfo, framesize),
    FIELD(orvel_memoryinfo, memorysize_low),
    FIELD(orvel_memoryinfo, memorysize_high),
    FIELD(orvel_memoryinfo, format),
    FIELD(orvel_memoryinfo, nbits),
    FIELD(orvel_memoryinfo, fps),
    FIELD(orvel_memoryinfo, interlace),
    FIELD(orvel_memoryinfo, preset),
    FIELD(orvel_memoryinfo, dropframe),
    FIELD(orvel_memoryinfo, achannels),
    FIELD(orvel_memoryinfo, afrequency),
};

inline constexpr std::array version_fields = {
    FIELD(orvel_version, cardoptions),
    FIELD(orvel_version, cardversion),
    FIELD(orvel_version, loaderror),
    FIELD(orvel_version, devmode),
};

#undef FIELD

struct StatusRecord {
  std::string_view prefix;  // of the keys: "video" for "video.<field>"
  std::span<const RecordField> fields;
};

inline constexpr std::array<StatusRecord, 4> status_records = {{
    {"video", video_fields},
    {"master", master_fields},
    {"memory", memory_fields},
    {"version", version_fields},
}};

}  // namespace quelt::emu
