// Texts copied into fixed rooms: cut to fit and always terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quelt {

// A text in a fixed buffer that need not hold a terminator.
template <std::size_t N>
std::string_view bounded_text(const char (&buffer)[N]) {
  return {buffer, strnlen(buffer, N)};
}

// Copies at most room - 1 characters of `text` to `to` and terminates; room 0 takes nothing.
inline void copy_cut(char* to, std::size_t room, std::string_view text) {
  if (to == nullptr || room == 0) return;
  const std::size_t length = text.size() < room ? text.size() : room - 1;
  std::memcpy(to, text.data(), length);
  to[length] = '\0';
}

}  // namespace quelt
