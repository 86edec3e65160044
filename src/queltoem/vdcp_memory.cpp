// The VDCP memory of a VTR slave channel.
#include <cstdint>

#include "queltoem/mapping.h"
#include "queltoem/platform_unix.h"

namespace {

constexpr std::uint32_t region_vdcp = 14;
constexpr int type_first_vdcp = 3;
constexpr int last_iochannel = 3;

}  // namespace

extern "C" int hl_vtrslave_vdcpmemory_map(hl_handle* hl, int iochannel) {
  if (!hl) return HL_ERROR_HLNULL;
  auto& vdcp = hl->mapmem.vdcp;
  if (vdcp.addr) return HL_ERROR_ALREADY_OPENED;
  orvel_mapmem reply;
  if (const int result = ov_mapmem_request(hl, region_vdcp, 0, 0, reply)) return result;
  if (iochannel < 0 || iochannel > last_iochannel) return HL_ERROR_PARAMETER;

  vdcp.type = static_cast<unsigned>(type_first_vdcp + iochannel);
  char* addr = nullptr;
  int size = 0;
  if (const int result = ov_driver_unix_mmap(hl->fd, static_cast<int>(vdcp.type), &addr, &size,
                                             static_cast<int>(reply.size), 0)) {
    return result;
  }
  vdcp.addr = reinterpret_cast<std::uintptr_t>(addr);
  vdcp.size = static_cast<unsigned>(size);
  return HL_OK;
}

extern "C" int hl_vtrslave_vdcpmemory_unmap(hl_handle* hl) {
  if (!hl) return HL_ERROR_HLNULL;
  auto& vdcp = hl->mapmem.vdcp;
  if (!vdcp.addr) return HL_OK;
  const int result =
      ov_driver_unix_munmap(hl->fd, static_cast<int>(vdcp.type), reinterpret_cast<char*>(vdcp.addr),
                            static_cast<int>(vdcp.size), 0);
  vdcp = {};
  return result;
}

extern "C" int hl_vtrslave_vdcpmemory_get(hl_handle* hl, void** ppmem, int* psize) {
  if (!hl) return HL_ERROR_HLNULL;
  if (ppmem) *ppmem = reinterpret_cast<void*>(hl->mapmem.vdcp.addr);
  if (psize) *psize = static_cast<int>(hl->mapmem.vdcp.size);
  return HL_OK;
}
