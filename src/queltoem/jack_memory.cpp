// Dividing the board's frame memory among the jacks.
#include <algorithm>
#include <cstdint>
#include <span>

#include "queltoem/control_request.h"

namespace {

constexpr int max_jacks = ORVEL_JACKMEMORY_JACKS;
constexpr std::uint32_t full_share_percent = 100;

auto u32(int value) { return static_cast<std::uint32_t>(value); }
auto s32(std::uint32_t value) { return static_cast<int>(value); }

void put_entry(orvel_jackmemory_entry& entry, const hl_jack_memoryinfo& info) {
  entry.usage_bytes = u32(info.usage.bytes);
  entry.usage_percent = u32(info.usage.percent);
  entry.limit_override = u32(info.limit.override);
  entry.limit_storagemode = u32(info.limit.storagemode);
  entry.limit_xsize = u32(info.limit.xsize);
  entry.limit_ysize = u32(info.limit.ysize);
  entry.limit_audiochannels = u32(info.limit.audiochannels);
  entry.limit_audiofreq = u32(info.limit.audiofreq);
  entry.limit_audiobits = u32(info.limit.audiobits);
}

void take_entry(hl_jack_memoryinfo& info, const orvel_jackmemory_entry& entry) {
  info.usage.bytes = s32(entry.usage_bytes);
  info.usage.percent = s32(entry.usage_percent);
  info.limit.override = s32(entry.limit_override);
  info.limit.storagemode = s32(entry.limit_storagemode);
  info.limit.xsize = s32(entry.limit_xsize);
  info.limit.ysize = s32(entry.limit_ysize);
  info.limit.audiochannels = s32(entry.limit_audiochannels);
  info.limit.audiofreq = s32(entry.limit_audiofreq);
  info.limit.audiobits = s32(entry.limit_audiobits);
  info.info.frames = s32(entry.info_frames);
  info.info.videosize = s32(entry.info_videosize);
  info.info.audiosize = s32(entry.info_audiosize);
}

// The division to set: the caller's entries, or without them the whole memory for every jack.
int fill_request(orvel_jackmemory& record, hl_jack_memoryinfo** info, int njacks) {
  auto entries = std::span(record.jack).first(static_cast<std::size_t>(njacks));
  if (info == nullptr) {
    for (orvel_jackmemory_entry& entry : entries) entry.usage_percent = full_share_percent;
    return HL_OK;
  }
  const std::span caller(info, entries.size());
  if (std::ranges::find(caller, nullptr) != caller.end()) return HL_ERROR_BUFFER_NULL;
  for (std::size_t i = 0; i < entries.size(); ++i) put_entry(entries[i], *caller[i]);
  return HL_OK;
}

// Copies the reply's jacks back: never more than the record holds, whatever count the driver
// reports, nor more than the caller's `njacks` entries when it gave a count.
int take_reply(const orvel_jackmemory& record, hl_jack_memoryinfo** info, int njacks) {
  if (info == nullptr) return HL_OK;
  const auto room = static_cast<std::uint32_t>(njacks > 0 ? njacks : max_jacks);
  const auto count = std::min({record.njacks, room, std::uint32_t{max_jacks}});
  for (std::size_t i = 0; i < count; ++i) {
    if (info[i] == nullptr) return HL_ERROR_BUFFER_NULL;
    take_entry(*info[i], record.jack[i]);
  }
  return HL_OK;
}

}  // namespace

extern "C" int hl_jack_memorysetup(hl_handle* hl, int bquery, hl_jack_memoryinfo** info, int njacks,
                                   int* pjacks, int /*flags*/) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  if (bquery != 0 && info == nullptr) return HL_ERROR_BUFFER_NULL;
  if (njacks < 0 || njacks > max_jacks) return HL_ERROR_JACK_INVALID;
  if (const int state = quelt::handle_error(hl)) return state;

  auto record = quelt::request_record<orvel_jackmemory>();
  record.bquery = u32(bquery);
  record.njacks = u32(njacks);
  if (bquery == 0) {
    if (const int error = fill_request(record, info, njacks)) return error;
  }
  if (const int error = quelt::exchange(hl, HL_CMD_JACKMEMORY, record)) return error;
  quelt::store_result(pjacks, s32(record.njacks));
  return take_reply(record, info, njacks);
}
