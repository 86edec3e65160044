#include "emulator/request_log.h"

#include <algorithm>

namespace quelt::emu {

void LoggedRecord::assign(std::span<const std::uint8_t> record, bool whole) {
  size_ = whole ? record.size() : std::min(record.size(), kHead);
  if (whole) {
    whole_.assign(record.begin(), record.end());
  } else {
    whole_.clear();
    std::copy_n(record.begin(), size_, head_.begin());
  }
}

RequestLogEntry* RequestLog::add(std::size_t limit) {
  if (limit == 0) return nullptr;
  for (; size_ >= limit; --size_) first_ = slot(1);  // the oldest go
  if (size_ < slots_.size()) return &slots_[slot(size_++)];
  // Every slot is in use: the ring grows, from its oldest entry on.
  std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(first_), slots_.end());
  first_ = 0;
  ++size_;
  return &slots_.emplace_back();
}

}  // namespace quelt::emu
