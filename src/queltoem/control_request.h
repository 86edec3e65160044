// Exchanging the request records of the device control calls, and the 64-bit values they
// carry in two words.
#pragma once

#include <cstdint>

#include "quelt_clib.h"
#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"
#include "queltoem/result_store.h"

namespace quelt {

template <class Record>
int exchange(hl_handle* hl, int code, Record& record) {
  return ov_driver_call(hl, code, &record);
}

inline std::uint64_t join64(std::uint32_t high, std::uint32_t low) {
  return (std::uint64_t{high} << 32) | low;
}
inline std::uint32_t low32(std::uint64_t value) { return static_cast<std::uint32_t>(value); }
inline std::uint32_t high32(std::uint64_t value) { return static_cast<std::uint32_t>(value >> 32); }

}  // namespace quelt
