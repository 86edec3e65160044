// The text of the option file: its line grammar and the rewrite of one option.
#include "queltoem/option_file_text.h"

#include <charconv>

namespace quelt {
namespace {

constexpr std::size_t max_line = 255;  // longer lines are kept but carry no option

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Reads a decimal number with an optional sign after optional blanks.
std::optional<int> take_number(std::string_view& text) {
  text = skip_blanks(text);
  const char* first = text.data();
  if (text.starts_with('+')) {
    if (text.starts_with("+-")) return std::nullopt;
    ++first;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), number);
  if (error != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return number;
}

std::string option_text(int code, int value) {
  return std::to_string(code) + "=" + std::to_string(value) + "\n";
}

std::string header_text(int card) { return "[card" + std::to_string(card) + "]\n"; }

}  // namespace

std::optional<int> section_of(std::string_view line) {
  constexpr std::string_view head = "[card";
  if (!line.starts_with(head)) return std::nullopt;
  line.remove_prefix(head.size());
  if (line.empty() || line.front() < '0' || line.front() > '9') return std::nullopt;
  int card = 0;
  const char* const end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data(), end, card);
  if (error != std::errc{} || stop == end || *stop != ']') return std::nullopt;
  return card;
}

std::optional<OptionLine> option_of(std::string_view line) {
  if (line.size() > max_line) return std::nullopt;
  const auto code = take_number(line);
  if (!code) return std::nullopt;
  line = skip_blanks(line);
  if (line.empty() || line.front() != '=') return std::nullopt;
  line.remove_prefix(1);
  const auto value = take_number(line);
  if (!value) return std::nullopt;
  return OptionLine{*code, *value};
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

std::string rewrite(std::string_view old_text, int card, int code, int value) {
  if (old_text.empty()) return header_text(card) + option_text(code, value);
  std::string text;
  std::optional<int> section;
  std::optional<std::size_t> insert_at;
  bool found = false;
  for (const std::string_view line : split_lines(old_text)) {
    const auto header = section_of(line);
    if (header) section = header;
    const bool ours = section == card;
    const auto option = option_of(line);
    if (ours && option) {
      found = found || option->code == code;
      text += option_text(option->code, option->code == code ? value : option->value);
    } else {
      text.append(line).push_back('\n');
    }
    if (ours && (header || option)) insert_at = text.size();
  }
  if (found) return text;
  if (insert_at) return text.insert(*insert_at, option_text(code, value));
  return text + header_text(card) + option_text(code, value);
}

}  // namespace quelt
