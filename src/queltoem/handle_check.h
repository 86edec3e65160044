// The entry check of every call that takes a library handle.
#pragma once

#include "quelt_handle.h"
#include "quelt_setup.h"

namespace quelt {

// 10 for a null handle, 11 for a handle that is not open, else 0.
inline int handle_error(const hl_handle* hl) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  if (hl->magic != HL_MAGIC) return HL_ERROR_HLMAGIC;
  return HL_OK;
}

}  // namespace quelt
