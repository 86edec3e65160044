// The option file's text on any file: setting one option of one card changes that option only,
// keeps every other line and the other cards' options as they were, reads back as the value
// set, and setting it again changes nothing.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check.h"
#include "queltoem/option_file_text.h"

namespace {

using Options = std::vector<std::pair<int, int>>;

Options options_of_card(std::string_view text, int card) {
  Options options;
  std::optional<int> section;
  quelt::for_each_option(text, card, section, [&options](const quelt::OptionLine& option) {
    options.emplace_back(option.code, option.value);
  });
  return options;
}

// The lines that are not options of `card`.
std::vector<std::string_view> other_lines(std::string_view text, int card) {
  std::vector<std::string_view> lines;
  std::optional<int> section;
  for (std::string_view line : quelt::split_lines(text)) {
    if (const auto header = quelt::section_of(line)) section = header;
    if (section != card || !quelt::option_of(line)) lines.push_back(line);
  }
  return lines;
}

// Card numbers named by the file's headers, and the card being written.
std::vector<int> cards_of(std::string_view text, int card) {
  std::vector<int> cards{card};
  for (std::string_view line : quelt::split_lines(text))
    if (const auto header = quelt::section_of(line)) cards.push_back(*header);
  return cards;
}

}  // namespace

// The first byte picks the card (0 to 11, so that 1, 10 and 11 meet), the next two the code,
// the next four the value; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const int card = data[0] % 12;
  const int code = data[1] | data[2] << 8;
  int value = 0;
  std::memcpy(&value, data + 3, sizeof value);
  const std::string_view text(reinterpret_cast<const char*>(data + 7), size - 7);

  const std::string rewritten = quelt::rewrite(text, card, code, value);

  Options expected = options_of_card(text, card);
  bool found = false;
  for (auto& [c, v] : expected) {
    if (c != code) continue;
    v = value;
    found = true;
  }
  if (!found) expected.emplace_back(code, value);
  FUZZ_CHECK(options_of_card(rewritten, card) == expected);

  for (int other : cards_of(text, card))
    if (other != card)
      FUZZ_CHECK(options_of_card(rewritten, other) == options_of_card(text, other));

  auto kept = other_lines(text, card);
  const auto now = other_lines(rewritten, card);
  const std::string header = "[card" + std::to_string(card) + "]";
  if (now.size() == kept.size() + 1) kept.push_back(header);  // the card had no section yet
  FUZZ_CHECK(now == kept);

  FUZZ_CHECK(quelt::rewrite(rewritten, card, code, value) == rewritten);
  return 0;
}
