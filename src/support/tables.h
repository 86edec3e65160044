// Rows of the conversion tables, their lookups and their compile-time checks.
#pragma once

#include <cstddef>
#include <string_view>

namespace quelt::support {

// One code with its text. Texts are string literals, so name.data() is terminated.
struct Named {
  unsigned code;
  std::string_view name;
};

template <std::size_t N>
constexpr const Named* find_code(const Named (&rows)[N], unsigned code) {
  for (const Named& row : rows)
    if (row.code == code) return &row;
  return nullptr;
}

// Exact, case-sensitive match of the whole text.
template <std::size_t N>
constexpr const Named* find_name(const Named (&rows)[N], std::string_view name) {
  for (const Named& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

// The text of `code` in `rows`, or `fallback`.
template <std::size_t N>
constexpr std::string_view name_or(const Named (&rows)[N], unsigned code,
                                   std::string_view fallback) {
  const Named* row = find_code(rows, code);
  return row ? row->name : fallback;
}

// The C API hands out the library's literals as char*; callers must not change them.
inline char* c_text(std::string_view literal) { return const_cast<char*>(literal.data()); }

// True when key(row) grows strictly from row to row: sorted and without repeats.
template <typename Row, std::size_t N, typename Key>
constexpr bool strictly_ascending(const Row (&rows)[N], Key key) {
  for (std::size_t i = 1; i < N; ++i)
    if (!(key(rows[i - 1]) < key(rows[i]))) return false;
  return true;
}

// True when no two rows have the same key.
template <typename Row, std::size_t N, typename Key>
constexpr bool unique_keys(const Row (&rows)[N], Key key) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (key(rows[i]) == key(rows[j])) return false;
  return true;
}

constexpr auto by_code = [](const Named& row) { return row.code; };
constexpr auto by_name = [](const Named& row) { return row.name; };

}  // namespace quelt::support
