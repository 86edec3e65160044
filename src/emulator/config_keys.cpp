#include "emulator/config_keys.h"

#include <algorithm>
#include <array>

#include "emulator/answers/status_fields.h"
#include "emulator/config_values.h"
#include "quelt_driver.h"

namespace quelt::emu {

namespace {

// Is "<prefix>.<rest>" a word of status record I?
template <std::size_t I>
bool is_status_field(std::string_view rest) {
  const auto& fields = status_records[I].fields;
  return std::any_of(fields.begin(), fields.end(),
                     [rest](const RecordField& field) { return field.name == rest; });
}

// A query code, for the driver's answer to it.
bool is_query_code(std::string_view rest) { return parse_number(rest).has_value(); }

// The six board words of request 96.
bool is_board_word(std::string_view rest) {
  return rest.size() == 1 && rest[0] >= '0' && rest[0] <= '5';
}

constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};
constexpr std::uint64_t kWord = 0xFFFFFFFF;

using K = KeyKind;

constexpr std::array key_table = {
    // Identity.
    KeyDecl{"node",
            kAllModels,
            K::node,
            0,
            kWord,
            {},
            "/dev/dremlo + position",
            "device node of the board"},
    KeyDecl{"serial",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "100001 + position",
            "serial number the driver reports"},
    KeyDecl{"devtype",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "26 velorahdmi, 28 tarsel, 0 generic",
            "device type the driver reports"},
    KeyDecl{"cardtype",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "card family code of the open and version replies"},
    KeyDecl{"driverversion", kAllModels, K::version, 0, kWord, {}, "6.0.0.0", "driver version"},
    KeyDecl{"epld",
            kAllModels,
            K::version,
            0,
            kWord,
            {},
            "3.1.0.0 velorahdmi, else 0",
            "hardware version"},
    KeyDecl{"drivermagic",
            kAllModels,
            K::magic,
            0,
            kWord,
            {},
            "0x5EED",
            "magic that the open request hands out"},
    KeyDecl{"trace", kAllModels, K::number, 0, kWord, {}, "0", "trace word of the open reply"},
    // Faults.
    KeyDecl{"failcode",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "none",
            "request code whose first exchange fails, with failwith"},
    KeyDecl{"failwith",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "none",
            "error code of the failcode request"},
    KeyDecl{"sleep",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "the first N requests are answered 219 (driver asleep)"},
    KeyDecl{"query.<code>",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "none",
            "the driver's answer to the query of that code",
            is_query_code},
    KeyDecl{"optionstore",
            kAllModels,
            K::flag,
            0,
            1,
            {},
            "1",
            "0: a driver without an option store (load and save answer 3)"},
    // Time.
    KeyDecl{"clock", kAllModels, K::choice, 0, 0, "virtual|real", "virtual",
            "virtual: busy times and pauses cost no real time; real: they are waited for"},
    KeyDecl{"readtime",
            kAllModels,
            K::number,
            0,
            1000000000,
            {},
            "1000",
            "nanoseconds of virtual time that a request costs"},
    KeyDecl{"writetime",
            kAllModels,
            K::number,
            0,
            1000000000,
            {},
            "300",
            "nanoseconds of virtual time that a posted register write costs"},
    // Memory, transfers and capture.
    KeyDecl{"memorybase",
            kAllModels,
            K::number64,
            0,
            kNoLimit,
            {},
            "0",
            "board address of the first byte of board memory"},
    KeyDecl{"xsize",
            kAllModels,
            K::number,
            1,
            8192,
            {},
            "720",
            "picture width of the frames in board memory"},
    KeyDecl{"ysize",
            kAllModels,
            K::number,
            1,
            4320,
            {},
            "576",
            "picture height of the frames in board memory"},
    KeyDecl{"lutentries",
            kAllModels,
            K::number,
            1,
            4096,
            {},
            "1024",
            "entries of a look-up table in board memory"},
    KeyDecl{"lutalign",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "256",
            "DMA alignment that the look-up tables ask for"},
    KeyDecl{"dmatime",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "milliseconds until a DMA transfer completes"},
    KeyDecl{"capturetime",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "milliseconds until a capture completes"},
    KeyDecl{"streambuffers", kAllModels, K::number, 0, 8, {}, "0", "shared stream buffers"},
    KeyDecl{"streambuffersize",
            kAllModels,
            K::number,
            1,
            0x4000000,
            {},
            "1048576",
            "bytes of each stream buffer, rounded up to whole pages"},
    KeyDecl{"tickbase",
            kAllModels,
            K::number64,
            0,
            kNoLimit,
            {},
            "0",
            "field tick of the board clock when it starts"},
    KeyDecl{"audiosize",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "audio bytes that a capture delivers"},
    KeyDecl{
        "matrix", kAllModels, K::number, 0, kWord, {}, "4", "colour matrix of the captured data"},
    KeyDecl{
        "iomatrix", kAllModels, K::number, 0, kWord, {}, "matrix", "colour matrix of the input"},
    KeyDecl{"storagemode",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "storage mode of the captured frames"},
    KeyDecl{"input", kAllModels, K::choice, 0, 0, "memory|ramp", "memory",
            "ramp: each capture first writes a luma ramp (Y = x mod 256) into frame 0"},
    KeyDecl{"eyemode", kAllModels, K::number, 0, kWord, {}, "0", "eye mode of a capture"},
    KeyDecl{"audiomute", kAllModels, K::number, 0, kWord, {}, "0", "audio mute word of a capture"},
    KeyDecl{
        "cookiehigh", kAllModels, K::number, 0, kWord, {}, "0", "high word of a capture's cookie"},
    KeyDecl{
        "proxyid", kAllModels, K::number, 0, kWord, {}, "0", "low word of a capture's proxy id"},
    KeyDecl{"proxyidhigh",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "high word of a capture's proxy id"},
    // Status, clocks and checks.
    KeyDecl{"timecode",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "time of day",
            "BCD timecode that the board sends and receives"},
    KeyDecl{"rtc", kAllModels, K::choice, 0, 0, "unset|set", "set",
            "unset: the real-time clock has no valid time (226)"},
    KeyDecl{"firmware",
            kAllModels,
            K::version,
            0,
            kWord,
            {},
            "0",
            "current firmware of the firmware check"},
    KeyDecl{"recommended",
            kAllModels,
            K::version,
            0,
            kWord,
            {},
            "firmware",
            "recommended firmware of the firmware check"},
    KeyDecl{"firmware.b<0-5>",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "board words of the firmware check",
            is_board_word},
    KeyDecl{"hwverify.query",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "none",
            "query of a failing hardware self-check"},
    KeyDecl{"hwverify.param",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "parameter of the failing check"},
    KeyDecl{"hwverify.expected",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "value the failing check expected"},
    KeyDecl{"hwverify.actual",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "value the failing check found"},
    KeyDecl{"hwverify.divisor",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "1",
            "divisor of the failing check's values"},
    KeyDecl{"video.<field>",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "a 1080-line 25 fps picture",
            "a word of the video setup record, by field name",
            is_status_field<0>},
    KeyDecl{"master.<field>",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "a word of the VTR master record, by field name",
            is_status_field<1>},
    KeyDecl{"memory.<field>",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "100 frames of 1080 lines",
            "a word of the memory record, by field name",
            is_status_field<2>},
    KeyDecl{"version.<field>",
            kAllModels,
            K::number,
            0,
            kWord,
            {},
            "0",
            "a word of the board version record, by field name",
            is_status_field<3>},
    // Velora HDMI.
    KeyDecl{"verify", kVelorahdmi, K::choice, 0, 0, "stale|off", "off",
            "stale: the flash information keeps the old version after programming"},
    KeyDecl{"programtime",
            kVelorahdmi,
            K::number,
            0,
            3600000,
            {},
            "2700",
            "milliseconds a program request takes per MiB written"},
    // Tarsel.
    KeyDecl{"bridge", kTarsel, K::number, 0, 255, {}, "0xBA", "revision byte of the PLX bridge"},
    KeyDecl{"cpld", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the main CPLD"},
    KeyDecl{"pciversion",
            kTarsel,
            K::version,
            0,
            kWord,
            {},
            "0.0.0.0",
            "version of the Virtex-7 configuration"},
    KeyDecl{"pcie", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the bridge EEPROM"},
    KeyDecl{"pgood", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the pgood part"},
    KeyDecl{"hotplug", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the hotplug part"},
    KeyDecl{"jtag", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the jtag part"},
    KeyDecl{"powerup", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the powerup part"},
    KeyDecl{"ral", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the ral MachXO2"},
    KeyDecl{"sdi3g", kTarsel, K::version, 0, kWord, {}, "0.0.0.0", "version of the sdi3g MachXO2"},
    KeyDecl{"ralpresent", kTarsel, K::flag, 0, 1, {}, "1", "the board carries the ral MachXO2"},
    KeyDecl{"sdi3gpresent", kTarsel, K::flag, 0, 1, {}, "1", "the board carries the sdi3g MachXO2"},
};

struct ModelRow {
  std::string_view name;
  std::uint8_t bit;
};
constexpr std::array<ModelRow, 3> model_rows = {{
    {"generic", kGeneric},
    {"velorahdmi", kVelorahdmi},
    {"tarsel", kTarsel},
}};

std::uint8_t model_bit(std::string_view model) {
  for (const ModelRow& row : model_rows)
    if (row.name == model) return row.bit;
  return kAllModels;  // a model built in code
}

std::string_view family_prefix(const KeyDecl& key) {
  return key.name.substr(0, key.name.find('<'));
}

bool in_range(const KeyDecl& key, std::uint64_t value) {
  return value >= key.low && value <= key.high;
}

std::string with_or(std::string_view choices) {
  std::string text;
  while (true) {
    std::size_t bar = choices.find('|');
    text += choices.substr(0, bar);
    if (bar == std::string_view::npos) return text;
    choices.remove_prefix(bar + 1);
    text += choices.find('|') == std::string_view::npos ? " or " : ", ";
  }
}

bool is_choice(std::string_view choices, std::string_view value) {
  while (true) {
    std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == value) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
}

bool value_fits(const KeyDecl& key, std::string_view value) {
  constexpr std::size_t kMaxNode = 63;  // the library keeps the path in 64 bytes
  switch (key.kind) {
    case K::number: {
      auto number = parse_number(value);
      return number && in_range(key, *number);
    }
    case K::number64: {
      auto number = parse_number64(value);
      return number && in_range(key, *number);
    }
    case K::version:
      return parse_version(value).has_value();
    case K::flag:
      return value == "0" || value == "1";
    case K::node:
      return value.size() >= 2 && value.front() == '/' && value.size() <= kMaxNode;
    case K::magic: {
      auto magic = parse_number(value);
      return magic && *magic != ORVEL_MAGIC;
    }
    case K::choice:
      return is_choice(key.choices, value);
  }
  return false;
}

}  // namespace

std::span<const KeyDecl> declared_keys() { return key_table; }

const KeyDecl* find_key(std::string_view key) {
  for (const KeyDecl& decl : key_table) {
    if (!decl.member) {
      if (decl.name == key) return &decl;
      continue;
    }
    std::string_view prefix = family_prefix(decl);
    if (key.starts_with(prefix) && decl.member(key.substr(prefix.size()))) return &decl;
  }
  return nullptr;
}

std::string model_names(std::uint8_t models) {
  std::string names;
  for (const ModelRow& row : model_rows) {
    if ((models & row.bit) == 0) continue;
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

std::string allowed_values(const KeyDecl& key) {
  auto range = [&key](std::string_view what) {
    if (key.low == 0 && key.high == kWord) return "a " + std::string(what);
    return "a " + std::string(what) + " from " + std::to_string(key.low) + " to " +
           std::to_string(key.high);
  };
  switch (key.kind) {
    case K::number:
      return range("number");
    case K::number64:
      return key.low == 0 && key.high == kNoLimit ? "a 64-bit number" : range("64-bit number");
    case K::version:
      return "a dotted version";
    case K::flag:
      return "0 or 1";
    case K::node:
      return "a device path of at most 63 characters";
    case K::magic:
      return "a number other than 11203";
    case K::choice:
      return with_or(key.choices);
  }
  return {};
}

std::string check_key(std::string_view model, std::string_view key, std::string_view value) {
  const std::string quoted_key = "\"" + std::string(key) + "\"";
  const KeyDecl* decl = find_key(key);
  const std::uint8_t bit = model_bit(model);
  if (!decl) {
    std::string keys;
    for (const KeyDecl& d : key_table) {
      if ((d.models & bit) == 0) continue;
      keys += keys.empty() ? "" : ", ";
      keys += d.name;
    }
    return "unknown key " + quoted_key + "; " + std::string(model) + " takes " + keys;
  }
  if ((decl->models & bit) == 0)
    return "key " + quoted_key + " is " + model_names(decl->models) + "'s, not " +
           std::string(model) + "'s";
  if (!value_fits(*decl, value))
    return std::string(key) + " \"" + std::string(value) + "\" is not " + allowed_values(*decl);
  return {};
}

}  // namespace quelt::emu
