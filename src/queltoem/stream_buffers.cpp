// The shared stream buffers: up to four, each mapped mirrored so that it reads across its end.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "queltoem/mapping.h"
#include "queltoem/platform_unix.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace {

constexpr std::uint32_t region_stream_buffer = 16;
constexpr int type_first_stream_buffer = 7;
constexpr std::uint32_t mappable_buffers = 4;

using buffer_entry = std::remove_reference_t<
    decltype(std::declval<hl_handle&>().mapmem.shared_streambuffer.buffer[0])>;

int query_buffer_count(hl_handle* hl, std::uint32_t& count) {
  auto info = quelt::request_record<orvel_streambuffer_info>();
  const int result = ov_driver_call(hl, HL_CMD_STREAMBUFFER_INFO, &info);
  count = info.count;
  return result;
}

int map_buffer(hl_handle* hl, std::uint32_t index, buffer_entry& entry) {
  orvel_mapmem reply;
  if (const int result = ov_mapmem_request(hl, region_stream_buffer, 0, index, reply)) {
    return result;
  }
  if (index >= mappable_buffers) return HL_ERROR_PARAMETER;
  char* addr = nullptr;
  int size = 0;
  if (const int result =
          ov_driver_unix_mmap(hl->fd, type_first_stream_buffer + static_cast<int>(index), &addr,
                              &size, static_cast<int>(reply.size), 1)) {
    return result;
  }
  entry.addr = reinterpret_cast<std::uintptr_t>(addr);
  entry.size = static_cast<unsigned>(size);
  return HL_OK;
}

}  // namespace

extern "C" int hl_shared_streambuffer_map(hl_handle* hl) {
  if (!hl) return HL_ERROR_HLNULL;
  auto& shared = hl->mapmem.shared_streambuffer;
  for (const auto& entry : shared.buffer) {
    if (entry.addr) return HL_ERROR_MMAPFAILED;
  }

  std::uint32_t count = 0;
  int result = query_buffer_count(hl, count);
  unsigned mapped = 0;
  for (std::uint32_t i = 0; result == HL_OK && i < count && i < std::size(shared.buffer); ++i) {
    result = map_buffer(hl, i, shared.buffer[i]);
    if (result == HL_OK) ++mapped;
  }
  shared.buffer_cnt = mapped;
  // A failed mapping keeps what was mapped before it; any other failure gives all back.
  if (result != HL_OK && result != HL_ERROR_MMAPFAILED) hl_shared_streambuffer_unmap(hl);
  return result;
}

extern "C" int hl_shared_streambuffer_unmap(hl_handle* hl) {
  if (!hl) return HL_ERROR_HLNULL;
  auto& shared = hl->mapmem.shared_streambuffer;
  int result = HL_OK;
  const unsigned count = std::min<unsigned>(shared.buffer_cnt, std::size(shared.buffer));
  for (unsigned i = 0; i < count; ++i) {
    buffer_entry& entry = shared.buffer[i];
    result =
        ov_driver_unix_munmap(hl->fd, type_first_stream_buffer + static_cast<int>(i),
                              reinterpret_cast<char*>(entry.addr), static_cast<int>(entry.size), 1);
    entry = {};
  }
  shared.buffer_cnt = 0;
  return result;
}
