// Register access for the board programmers: one debug request (18) per access. Private to the
// library; every source that includes it gets its own copy of the register functions.
#pragma once

#include <cstdint>

#include "quelt_clib.h"
#include "queltoem/request_record.h"

namespace {

// The value of the board register at `offset`; 0 when the request fails before any exchange.
[[maybe_unused]] uint32_t hl_csrr(hl_handle* hl, uint32_t offset, uint32_t value) {
  uint32_t result = 0;
  ov_debug_call(hl, HL_DEBUG_CSR_READ, offset, value, &result);
  return result;
}

// Reads the board register at `offset` into *preply; on failure *preply keeps its contents.
[[maybe_unused]] void hl_csrq(hl_handle* hl, uint32_t offset, uint32_t* preply) {
  auto record = quelt::request_record<orvel_debug>();
  record.debug = HL_DEBUG_CSR_QUERY;
  record.offset = offset;
  const auto address = reinterpret_cast<std::uintptr_t>(preply);
  record.value = static_cast<uint32_t>(address);
  record.valuehigh = static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32);
  ov_driver_call(hl, HL_CMD_DEBUG, &record);
}

}  // namespace
