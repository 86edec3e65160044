// Storing results into a caller's optional output variables (internal to the library).
#pragma once

#include <cstdint>

namespace quelt {

// *p = v in the caller's type, when the caller asked for it.
template <class T, class V>
void store_result(T* p, V v) {
  if (p != nullptr) *p = static_cast<T>(v);
}

// The two halves of a 64-bit value, only when the caller gave room for both.
inline void store_halves(std::uint32_t* phigh, std::uint32_t* plow, std::uint64_t v) {
  if (phigh == nullptr || plow == nullptr) return;
  *phigh = static_cast<std::uint32_t>(v >> 32);
  *plow = static_cast<std::uint32_t>(v);
}

}  // namespace quelt
