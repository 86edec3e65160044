// Board monitoring: raster definitions (64), monitor block (99), real-time clock (128),
// timecode feedback (100) and the hardware self-check (108).
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace {

constexpr int monitor_minimum = 128;

// The caller's timecode record and the driver's half share their layout from `tick` to `pad`.
static_assert(offsetof(hl_timecode_info, tick) == offsetof(orvel_timecode_values, tick_low));
static_assert(offsetof(hl_timecode_info, tick_high) == offsetof(orvel_timecode_values, tick_high));
static_assert(offsetof(hl_timecode_info, pad) == offsetof(orvel_timecode_values, pad));
constexpr std::size_t timecode_first = offsetof(orvel_timecode_values, tick_low);
constexpr std::size_t timecode_end = offsetof(orvel_timecode_values, pad);

void take_timecodes(hl_timecode_info* to, const orvel_timecode_values& from) {
  if (to == nullptr) return;
  std::memcpy(reinterpret_cast<char*>(to) + timecode_first,
              reinterpret_cast<const char*>(&from) + timecode_first, timecode_end - timecode_first);
}

}  // namespace

extern "C" int hl_raster_status(hl_handle* hl, int rasterid, RM_HEAD* raster, int rastersize,
                                int* nrasters, int /*spare*/) {
  if (int error = quelt::handle_error(hl)) return error;
  if (raster == nullptr) return HL_ERROR_PARAMETER;
  auto record = quelt::request_record<orvel_rasterinfo>();
  record.rasterid = static_cast<uint32_t>(rasterid);
  record.command = 0;
  const int result = ov_driver_call(hl, HL_CMD_RASTERINFO, &record);
  const std::size_t size = static_cast<std::size_t>(std::max(rastersize, 0));
  const std::size_t copied = std::min(size, sizeof record.rmhead);
  std::memcpy(raster, &record.rmhead, copied);
  std::memset(reinterpret_cast<char*>(raster) + copied, 0, size - copied);
  if (nrasters != nullptr) *nrasters = static_cast<int>(record.nrasters);
  return result;
}

extern "C" int hl_monitorinfo(hl_handle* hl, int map, char* buffer, int buffersize) {
  if (int error = quelt::handle_error(hl)) return error;
  if (buffersize < monitor_minimum) return HL_ERROR_BUFFERSIZE;
  if (buffer == nullptr) return HL_ERROR_PARAMETER;
  auto record = quelt::request_record<orvel_monitorinfo>();
  record.map = static_cast<uint32_t>(map);
  const int result = ov_driver_call(hl, HL_CMD_MONITORINFO, &record);
  std::memcpy(buffer, record.buffer,
              std::min(static_cast<std::size_t>(buffersize), sizeof record.buffer));
  return result;
}

extern "C" int hl_realtimeclock(hl_handle* hl, int /*clocktype*/, hl_clock_info* pclock,
                                int flags) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  if (pclock == nullptr) return HL_ERROR_PARAMETER;
  std::memset(pclock, 0, sizeof *pclock);
  if (int error = quelt::handle_error(hl)) return error;
  auto record = quelt::request_record<orvel_realtimeclock>();
  record.command = 0;
  record.flags = static_cast<uint32_t>(flags);
  const int result = ov_driver_call(hl, HL_CMD_REALTIMECLOCK, &record);
  // A clock that runs with a time not yet set still reports what it has.
  if (result == HL_OK || result == HL_ERROR_WRONG_TIME) {
    pclock->year = static_cast<int>(record.year);
    pclock->month = static_cast<int>(record.month);
    pclock->day = static_cast<int>(record.day);
    pclock->weekday = static_cast<int>(record.weekday);
    pclock->hours = static_cast<int>(record.hours);
    pclock->minutes = static_cast<int>(record.minutes);
    pclock->seconds = static_cast<int>(record.seconds);
    pclock->microseconds = static_cast<int>(record.microseconds);
  }
  return result;
}

extern "C" int hl_timecode_feedback(hl_handle* hl, hl_timecode_info* input,
                                    hl_timecode_info* output) {
  if (int error = quelt::handle_error(hl)) return error;
  auto record = quelt::request_record<orvel_timecode_feedback>();
  const int result = ov_driver_call(hl, HL_CMD_TIMECODE_FEEDBACK, &record);
  if (result != HL_OK) return result;
  take_timecodes(input, record.input);
  take_timecodes(output, record.output);
  return result;
}

extern "C" int hl_hwverify(hl_handle* hl, hl_hwverify_rec* hwverify, int /*spare*/) {
  if (int error = quelt::handle_error(hl)) return error;
  if (hwverify == nullptr) return HL_ERROR_PARAMETER;
  auto record = quelt::request_record<orvel_hwverify>();
  const int result = ov_driver_call(hl, HL_CMD_HWVERIFY, &record);
  hwverify->version = 1;
  hwverify->queryindex = static_cast<int>(record.queryindex);
  hwverify->queryparam = static_cast<int>(record.queryparam);
  hwverify->expectedvalue = static_cast<int>(record.expectedvalue);
  hwverify->actualvalue = static_cast<int>(record.actualvalue);
  hwverify->divisor = static_cast<int>(record.divisor);
  return result;
}
