// Parsing the command line; the numbers of -c and -s must be whole decimal numbers that fit.
#include "options.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace queltflash {
namespace {

constexpr const char* usage_lines[] = {
    " Options:",
    " -a               : Update all cards without interaction.",
    " -f               : Force update of all chips (ignore version check).",
    " -w <filename>    : Dump upgrade configuration to file.",
    " -r <filename>    : Use upgrade configuration file.",
    " -s <#>           : Program card with serial <#>.",
    " -c <#>           : Program card with id <#>.",
    " -l               : List the cards, their firmware and the images; program nothing.",
    " -j               : With -l: the list as one JSON document.",
    " -h               : Show this text.",
    " --version        : Show the versions of the program, the library and the images.",
    " Exit status: 0 done; 1 a card, update, dump or load failed; 2 bad arguments;"
    " 130, 143 interrupted.",
};

// The whole text as a number of T, or nothing: no sign but the one T allows, no blanks, no
// trailing text, nothing out of range.
template <class T>
std::optional<T> whole_number(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// -c: an index from 0 to 2^31 - 1, or -1 for no filter.
std::optional<int> card_value(std::string_view text) {
  const auto value = whole_number<int>(text);
  if (!value || *value < -1) return std::nullopt;
  return value;
}

// -s: a serial from 0 (no filter) to 2^32 - 1.
std::optional<unsigned int> serial_value(std::string_view text) {
  static_assert(std::numeric_limits<unsigned int>::max() == 0xFFFFFFFFu);
  return whole_number<unsigned int>(text);
}

void note_error(Options& o, std::string message) {
  if (o.error.empty()) o.error = std::move(message);
}

// The value of -c or -s into `field`, or the usage error.
template <class T>
void take_number(Options& o, std::string_view option, std::string_view text, std::optional<T> value,
                 T& field) {
  if (value)
    field = *value;
  else
    note_error(o, "Invalid number for " + std::string(option) + ": '" + std::string(text) + "'");
}

bool takes_value(std::string_view arg) {
  return arg == "-w" || arg == "-r" || arg == "-s" || arg == "-c";
}

}  // namespace

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (takes_value(arg) && i + 1 == argc) {
      note_error(o, "Missing value for " + std::string(arg));
      break;
    }
    if (arg == "-a") {
      o.update_all = true;
    } else if (arg == "-f") {
      o.force = true;
    } else if (arg == "-h" || arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "-l") {
      o.list = true;
    } else if (arg == "-j") {
      o.json = true;
    } else if (arg == "-w") {
      o.dump_file = argv[i + 1];
      break;
    } else if (arg == "-r") {
      o.config_file = argv[++i];
    } else if (arg == "-s") {
      const std::string_view text = argv[++i];
      take_number(o, arg, text, serial_value(text), o.serial);
    } else if (arg == "-c") {
      const std::string_view text = argv[++i];
      take_number(o, arg, text, card_value(text), o.card_id);
    } else {
      note_error(o, "Unrecognised argument: '" + std::string(arg) + "'");
    }
  }
  if (o.json && !o.list && !o.dump_file) note_error(o, "Option -j needs -l");
  return o;
}

void print_usage() {
  for (const char* line : usage_lines) std::printf("%s\n", line);
  std::printf("\n");
}

}  // namespace queltflash
