// The driver's debug texts (request 38), fetched in chunks of at most 512 bytes.
#include <algorithm>
#include <cstring>

#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace {

constexpr int chunk_size = sizeof(orvel_debugdump{}.buffer);

// Fills buffer until it is full or the driver delivers a short chunk. The driver's reported
// size is trusted no further than the space asked for.
int fetch_debug_text(hl_handle* hl, uint32_t debugid, char* buffer, int buffersize,
                     int* pbuffercount) {
  if (int error = quelt::handle_error(hl)) return error;
  int count = 0;
  int result = HL_OK;
  bool full_chunk = true;
  while (buffer != nullptr && count < buffersize && full_chunk) {
    auto record = quelt::request_record<orvel_debugdump>();
    const int asked = std::min(chunk_size, buffersize - count);
    record.size = static_cast<uint32_t>(asked);
    record.debugid = debugid;
    result = ov_driver_call(hl, HL_CMD_DEBUGDUMP, &record);
    if (result != HL_OK) break;
    const int delivered = static_cast<int>(std::min<uint32_t>(record.size, asked));
    std::memcpy(buffer + count, record.buffer, delivered);
    count += delivered;
    full_chunk = delivered == chunk_size;
  }
  if (pbuffercount != nullptr) *pbuffercount = result == HL_OK ? count : 0;
  return result;
}

}  // namespace

extern "C" int hl_debugprint(hl_handle* hl, char* buffer, int buffersize, int* pbuffercount) {
  return fetch_debug_text(hl, 0, buffer, buffersize, pbuffercount);
}

extern "C" int hl_debugdump(hl_handle* hl, int debugid, char* buffer, int buffersize,
                            int* pbuffercount, int /*flags*/, int /*spare*/) {
  return fetch_debug_text(hl, static_cast<uint32_t>(debugid), buffer, buffersize, pbuffercount);
}
