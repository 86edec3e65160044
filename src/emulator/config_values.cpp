#include "emulator/config_values.h"

#include <array>
#include <charconv>

#include "support/version_word.h"

namespace quelt::emu {

namespace {

template <class Number>
std::optional<Number> parse_unsigned(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  Number value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> parse_number(std::string_view text) {
  return parse_unsigned<std::uint32_t>(text);
}

std::optional<std::uint64_t> parse_number64(std::string_view text) {
  return parse_unsigned<std::uint64_t>(text);
}

std::optional<std::uint32_t> parse_version(std::string_view text) {
  if (text.find('.') == std::string_view::npos) return parse_number(text);
  std::array<std::uint32_t, 4> parts{};  // major, minor, patch, fix
  std::size_t count = 0;
  while (true) {
    std::size_t dot = text.find('.');
    std::string_view part = text.substr(0, dot);
    if (count == parts.size() || part.empty() || part.size() > 3) return std::nullopt;
    std::uint32_t value = 0;
    auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc{} || stop != part.data() + part.size() || value > 255)
      return std::nullopt;
    parts[count++] = value;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return support::version_word(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace quelt::emu
