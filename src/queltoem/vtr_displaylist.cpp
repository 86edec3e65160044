// What the VTR slave side displays from now on: the driver's list, extended by prediction.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "queltoem/control_request.h"

namespace {

constexpr std::uint32_t list_version = 3;
constexpr std::int32_t max_predicted_speed = 98303;  // about 1.5 frames per frame
constexpr int no_audio_preset = 0xFFFF;

struct Lists {
  int* frame;
  int* field;
  int* speed;
  int* preset;
  int* audiopreset;
  uint64_t* clipid;  // optional
};

struct Entry {
  int frame = 0;
  int field = 0;
  int speed = 0;
  int preset = 0;
  int audiopreset = 0;
  uint64_t clipid = 0;
};

void put(const Lists& lists, int i, const Entry& entry) {
  lists.frame[i] = entry.frame;
  lists.field[i] = entry.field;
  lists.speed[i] = entry.speed;
  lists.preset[i] = entry.preset;
  lists.audiopreset[i] = entry.audiopreset;
  if (lists.clipid != nullptr) lists.clipid[i] = entry.clipid;
}

Entry entry_of(const orvel_slaveinfolist_entry& from) {
  return {from.frame,
          static_cast<int>(from.fieldpos),
          from.speed,
          static_cast<int>(from.preset),
          static_cast<int>(from.apreset),
          quelt::join64(from.clipid_high, from.clipid_low)};
}

// Entries n..count-1 continue from the last copied one at its speed; returns the entries that
// hold a value. A speed beyond the bound is not extrapolated.
int predict(const Lists& lists, int n, int count) {
  if (n == 0) {
    const Entry blank{.audiopreset = no_audio_preset};
    for (int i = 0; i < count; ++i) put(lists, i, blank);
    return count;
  }
  Entry last{lists.frame[n - 1],       lists.field[n - 1],
             lists.speed[n - 1],       0,
             lists.audiopreset[n - 1], lists.clipid != nullptr ? lists.clipid[n - 1] : 0};
  if (last.speed < -max_predicted_speed || last.speed > max_predicted_speed) return n;
  // 64 bits: frame numbers beyond 32767 do not fit 16.16 in an int.
  std::int64_t position = std::int64_t{last.frame} * 65536 + last.field + last.speed;
  for (int i = n; i < count; ++i) {
    last.frame = static_cast<int>(position >> 16);
    last.field = static_cast<int>(position & 0xFFFF);
    put(lists, i, last);
    position += last.speed;
  }
  return count;
}

}  // namespace

extern "C" int hl_slaveinfo_displaylist(hl_handle* hl, uint64_t* ptick, uint64_t* pclock,
                                        int* pframelist, int* pfieldlist, int* pspeedlist,
                                        int* ppresetlist, uint64_t* pclipidlist, int* pcount,
                                        int* ptimecode, int* puserbytes, char* pinfobits,
                                        int* paudiopresetlist) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  const Lists lists{pframelist, pfieldlist, pspeedlist, ppresetlist, paudiopresetlist, pclipidlist};
  if (!lists.frame || !lists.field || !lists.speed || !lists.preset || !lists.audiopreset ||
      pcount == nullptr || *pcount < 0) {
    return HL_ERROR_PROGRAM;
  }
  if (const int state = quelt::handle_error(hl)) return state;

  auto record = quelt::request_record<orvel_slaveinfolistv3>();
  record.version = list_version;
  record.count = ORVEL_DISPLAYLIST_ENTRIES;
  const int result = quelt::exchange(hl, HL_CMD_DISPLAYLIST, record);
  quelt::store_result(ptick, quelt::join64(record.tick_high, record.tick_low));
  quelt::store_result(pclock, quelt::join64(record.clock_high, record.clock_low));

  // The record holds 64 entries whatever count the driver reports.
  const int valid =
      static_cast<int>(std::min<std::uint32_t>(record.count, ORVEL_DISPLAYLIST_ENTRIES));
  const int n = std::min(valid, *pcount);
  for (int i = 0; i < n; ++i) put(lists, i, entry_of(record.list[i]));
  *pcount = predict(lists, n, *pcount);

  quelt::store_result(ptimecode, static_cast<int>(record.timecode));
  quelt::store_result(puserbytes, static_cast<int>(record.userbytes));
  if (pinfobits != nullptr) std::memcpy(pinfobits, record.infobits, sizeof(record.infobits));
  return result;
}
