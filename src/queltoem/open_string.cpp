#include "queltoem/open_string.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

struct bus_token {
  std::string_view token;
  int devtype;
};
constexpr std::array<bus_token, 4> bus_tokens = {{
    {"PCI", ov_devtype_pci},
    {"EMB", ov_devtype_emberkit},
    {"RAW", ov_devtype_breviraw},
    {"USB", ov_devtype_usb},
}};

struct open_type_word {
  std::string_view word;
  int opentype;
};
constexpr std::array<open_type_word, 6> open_type_words = {{
    {"input", 12},
    {"output", 3},
    {"noio", static_cast<int>(0xA0000000u)},
    {"default", 0},
    {"capture", 0x10000},
    {"waitforclose", 0x20000},
}};

// HARLO_CMD values that name transports this library does not serve.
constexpr std::array<std::string_view, 5> foreign_transports = {"SHM", "TCPIP", "ETHER", "SCSI",
                                                                "ASPI"};

// The value of an option: what follows its word and one separator character.
std::string_view value_of(std::string_view option, std::string_view word) {
  std::string_view value = option.substr(word.size());
  if (!value.empty()) value.remove_prefix(1);
  return value;
}

// A decimal number as strtol reads it (a missing number reads as 0), kept within int.
int number_of(std::string_view value) {
  const std::string text(value);
  const long n = std::strtol(text.c_str(), nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

bool parse_option(std::string_view option, ov_open_setup& setup) {
  if (option.starts_with("card")) {
    setup.card = number_of(value_of(option, "card"));
  } else if (option.starts_with("channel")) {
    const int n = number_of(value_of(option, "channel"));
    setup.channel = n == INT_MAX ? INT_MAX : n + 1;
  } else if (option.starts_with("type")) {
    const std::string_view value = value_of(option, "type");
    for (const auto& [word, opentype] : open_type_words) {
      if (value.starts_with(word)) {
        setup.opentype = opentype;
        return true;
      }
    }
    return false;
  } else if (option.starts_with("openprogram")) {
    setup.openprogram = number_of(value_of(option, "openprogram")) | ov_openprogram_from_string;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ov_open_string_parse(std::string_view text, ov_open_setup& setup) {
  const auto bus = std::find_if(bus_tokens.begin(), bus_tokens.end(),
                                [&](const bus_token& b) { return text.starts_with(b.token); });
  if (bus == bus_tokens.end()) return false;
  setup.devtype = bus->devtype;

  std::string_view rest = text.substr(bus->token.size());
  if (!rest.starts_with(',')) return true;  // anything after the token but a list is ignored
  while (rest.starts_with(',')) {
    rest.remove_prefix(1);
    const std::size_t end = rest.find(',');
    if (!parse_option(rest.substr(0, end), setup)) return false;
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  }
  return true;
}

std::optional<std::string_view> ov_open_string_from_environment() {
  if (const char* orvel = std::getenv("ORVEL")) return orvel;
  const char* harlo = std::getenv("HARLO_CMD");
  if (!harlo) return std::nullopt;
  const std::string_view value = harlo;
  for (std::string_view foreign : foreign_transports) {
    if (value.starts_with(foreign)) return std::nullopt;
  }
  return value;
}
