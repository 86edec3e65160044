// hl_mapmem_init, hl_mapmem_exit, hl_mapmem_headeroffset: the reference-counted status area.
#include <cstdint>

#include "queltoem/handle_check.h"
#include "queltoem/mapping.h"
#include "queltoem/platform_unix.h"
#include "queltoem/requests.h"

namespace {

constexpr int status_index = 2;
constexpr std::uint32_t region_video_audio = 0;
constexpr std::uint32_t region_status = 10;
constexpr std::uint32_t ask_mapping_size = 0xFFFFFFFFu;
constexpr int type_status = 2;
// The head of the status area belongs to the driver.
constexpr int status_private_bytes = 4096;

// Fetches the descriptions not fetched yet; returns the result of the last request made.
int describe_regions(hl_handle* hl) {
  int result = HL_OK;
  for (int i = 0; i < 3; ++i) {
    hl_mapentry& entry = hl->mapmem.map[i];
    if (entry.bstatusinfo) continue;
    orvel_mapmem reply;
    result =
        ov_mapmem_request(hl, i == status_index ? region_status : region_video_audio, 0, 0, reply);
    entry.minaddr = static_cast<int>(reply.minaddr);
    entry.maxaddr = static_cast<int>(reply.maxaddr);
    entry.alignment = static_cast<int>(reply.alignment);
    entry.bstatusinfo = 1;
  }
  return result;
}

int map_status_area(hl_handle* hl) {
  orvel_mapmem reply;
  if (const int result = ov_mapmem_request(hl, region_status, ask_mapping_size, 0, reply)) {
    return result;
  }
  hl_mapentry& status = hl->mapmem.map[status_index];
  char* addr = nullptr;
  int size = 0;
  if (const int result =
          ov_driver_unix_mmap(hl->fd, type_status, &addr, &size, static_cast<int>(reply.size), 0)) {
    return result;
  }
  status.mappedaddr = addr;
  status.mappedsize = size;
  status.bmapped = 1;
  status.bufferoffset = status.minaddr;
  status.buffersize = status.maxaddr - status.minaddr;
  status.bufferaddr = addr + status.minaddr;
  return HL_OK;
}

}  // namespace

extern "C" int hl_mapmem_init(hl_handle* hl, int bvideo, int baudio, int bstatus) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  if (bvideo || baudio) return HL_ERROR_PROGRAM;

  ov_driver_lock(hl, &hl->locked.mmap.lock);
  int result = describe_regions(hl);
  hl_mapentry& status = hl->mapmem.map[status_index];
  if (result == HL_OK && bstatus && !status.bmapped) result = map_status_area(hl);
  // The use is counted under the lock, so that concurrent inits count every use.
  if (result == HL_OK && bstatus) ++status.usagecount;
  ov_driver_unlock(hl, &hl->locked.mmap.lock);
  return result;
}

extern "C" int hl_mapmem_exit(hl_handle* hl, int bvideo, int baudio, int bstatus) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  auto& map = hl->mapmem.map;
  if (bvideo && map[0].bmapped) --map[0].usagecount;
  if (baudio && map[1].bmapped) --map[1].usagecount;
  hl_mapentry& status = map[status_index];
  if (bstatus) {
    if (!status.bmapped) return HL_OK;
    --status.usagecount;
  }
  if (status.bmapped && status.usagecount <= 0) {
    status.bmapped = 0;
    if (status.mappedaddr) {
      const int result = ov_driver_unix_munmap(
          hl->fd, type_status, static_cast<char*>(status.mappedaddr), status.mappedsize, 0);
      status.mappedaddr = nullptr;
      status.mappedsize = 0;
      status.bufferaddr = nullptr;
      return result;
    }
  }
  return HL_OK;
}

extern "C" int hl_mapmem_headeroffset(hl_handle* hl, int offset, void** ptraddr) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  const hl_mapentry& status = hl->mapmem.map[status_index];
  if (!status.bmapped) return HL_ERROR_PROGRAM;
  // An offset at the end of the area would hand out the first byte behind the mapping.
  if (offset < status_private_bytes || offset >= status.mappedsize) return HL_ERROR_PARAMETER;
  if (ptraddr) *ptraddr = static_cast<char*>(status.mappedaddr) + offset;
  return HL_OK;
}
