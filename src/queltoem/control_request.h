// Building, checking and exchanging the request records of the device control calls.
#pragma once

#include <cstdint>

#include "quelt_clib.h"
#include "queltoem/requests.h"

namespace quelt {

// 0 for an open handle, else 10 (null) or 11 (not open).
inline int handle_state(const hl_handle* hl) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  return hl->magic == HL_MAGIC ? HL_OK : HL_ERROR_HLMAGIC;
}

// A zero-filled record stamped with its size and the record magic.
template <class Record>
Record blank_record() {
  Record record{};
  record.base.cmd_size = sizeof(Record);
  record.base.cmd_magic = ORVEL_MAGIC;
  return record;
}

template <class Record>
int exchange(hl_handle* hl, int code, Record& record) {
  return ov_driver_call(hl, code, &record);
}

inline std::uint64_t join64(std::uint32_t high, std::uint32_t low) {
  return (std::uint64_t{high} << 32) | low;
}
inline std::uint32_t low32(std::uint64_t value) { return static_cast<std::uint32_t>(value); }
inline std::uint32_t high32(std::uint64_t value) { return static_cast<std::uint32_t>(value >> 32); }

template <class T>
void store(T* target, T value) {
  if (target != nullptr) *target = value;
}

}  // namespace quelt
