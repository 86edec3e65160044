// The text of the option file: "#" comments, "[cardN]" sections, "code=value" lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelt {

struct OptionLine {
  int code;
  int value;
};

// The card of a section header "[cardN]" (N decimal, any number of digits), or nullopt for any
// other line.
std::optional<int> section_of(std::string_view line);
// "code=value" in decimal, blanks allowed around each part ("5 = 7"); lines of more than 255
// characters carry no option.
std::optional<OptionLine> option_of(std::string_view line);
// The lines without their line ends; a last line without one counts.
std::vector<std::string_view> split_lines(std::string_view text);

// Calls visit(OptionLine) for each option of `card`'s sections in `text`, in file order.
// `section` is the section in force before the text and is left at the one in force after it,
// so that the files read one after the other carry their section over.
template <class Visit>
void for_each_option(std::string_view text, int card, std::optional<int>& section, Visit visit) {
  for (const std::string_view line : split_lines(text)) {
    if (const auto header = section_of(line)) {
      section = header;
    } else if (section == card) {
      if (const auto option = option_of(line)) visit(*option);
    }
  }
}

// The file anew with `code` set to `value` in the section of `card`: the section's option lines
// are normalised, every other line is kept as it is. A code the section lacks goes after the
// section's last option line (or its header); a missing section is added at the end, so the
// option never lands in another card's section.
std::string rewrite(std::string_view old_text, int card, int code, int value);

}  // namespace quelt
