#include "emulator/emulate_config.h"

#include <algorithm>

#include "emulator/config_values.h"

namespace quelt::emu {

namespace {

enum class Kind { text, node, number, version, flag, magic, buffer_count };

struct KeyRow {
  std::string_view key;
  Kind kind;
};

// Keys that every model understands, and the keys of the models; others pass as text.
constexpr KeyRow key_rows[] = {
    {"node", Kind::node},          {"serial", Kind::number},
    {"devtype", Kind::number},     {"cardtype", Kind::number},
    {"drivermagic", Kind::magic},  {"trace", Kind::number},
    {"driverversion", Kind::version}, {"epld", Kind::version},
    {"failcode", Kind::number},    {"failwith", Kind::number},
    {"sleep", Kind::number},       {"streambuffers", Kind::buffer_count},
    {"streambuffersize", Kind::number}, {"verify", Kind::text},
    {"bridge", Kind::number},      {"cpld", Kind::version},
    {"pciversion", Kind::version}, {"pcie", Kind::version},
    {"pgood", Kind::version},      {"hotplug", Kind::version},
    {"jtag", Kind::version},       {"powerup", Kind::version},
    {"ral", Kind::version},        {"sdi3g", Kind::version},
    {"ralpresent", Kind::flag},    {"sdi3gpresent", Kind::flag},
    {"optionstore", Kind::flag},
};

// "query.N=value": the driver's answer to query code N.
constexpr std::string_view query_key_prefix = "query.";

constexpr std::size_t kMaxNode = 63;  // the library keeps the path in 64 bytes
constexpr std::uint32_t kMaxStreamBuffers = 8;

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

Kind kind_of(std::string_view key) {
  auto it = std::find_if(std::begin(key_rows), std::end(key_rows),
                         [key](const KeyRow& row) { return row.key == key; });
  return it == std::end(key_rows) ? Kind::text : it->kind;
}

// What is wrong with a value, or nothing.
std::string check_value(std::string_view key, std::string_view value) {
  const std::string what = std::string(key) + " " + in_quotes(value);
  if (key.starts_with(query_key_prefix)) {
    if (!parse_number(key.substr(query_key_prefix.size()))) return what + " names no query code";
    return parse_number(value) ? std::string{} : what + " is not a number";
  }
  switch (kind_of(key)) {
    case Kind::text:
      return {};
    case Kind::node:
      if (value.size() < 2 || value.front() != '/' || value.size() > kMaxNode)
        return what + " is not a device path";
      return {};
    case Kind::number:
      return parse_number(value) ? std::string{} : what + " is not a number";
    case Kind::version:
      return parse_version(value) ? std::string{} : what + " is not a dotted version";
    case Kind::flag:
      return value == "0" || value == "1" ? std::string{} : what + " is not 0 or 1";
    case Kind::magic: {
      auto magic = parse_number(value);
      if (!magic) return what + " is not a number";
      return *magic == ORVEL_MAGIC ? what + " must differ from the record magic" : std::string{};
    }
    case Kind::buffer_count: {
      auto count = parse_number(value);
      if (!count || *count > kMaxStreamBuffers) return what + " is not a number from 0 to 8";
      return {};
    }
  }
  return {};
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// One board; what is wrong with it, or nothing.
std::string parse_board(std::string_view entry, BoardConfig& board) {
  std::size_t colon = entry.find(':');
  board.model = std::string(trim(entry.substr(0, colon)));
  if (board.model.empty()) return "no model";
  if (!is_model(board.model)) return "unknown model " + in_quotes(board.model);
  if (colon == std::string_view::npos) return {};
  for (std::string_view pair : split(entry.substr(colon + 1), ',')) {
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return "missing '=' in " + in_quotes(trim(pair));
    std::string_view key = trim(pair.substr(0, equals));
    std::string_view value = trim(pair.substr(equals + 1));
    if (key.empty()) return "empty key in " + in_quotes(trim(pair));
    if (std::string problem = check_value(key, value); !problem.empty()) return problem;
    if (!board.keys.emplace(std::string(key), std::string(value)).second)
      return "key " + in_quotes(key) + " given twice";
  }
  if (board.has("failcode") != board.has("failwith")) return "failcode and failwith go together";
  return {};
}

}  // namespace

std::string default_node(std::size_t position) { return "/dev/dremlo" + std::to_string(position); }

EmulateConfig parse_emulate_config(std::string_view text) {
  EmulateConfig boards_text;
  for (std::string_view entry : split(text, ';')) {
    if (trim(entry).empty()) continue;
    const std::string board_name = "board " + std::to_string(boards_text.boards.size() + 1);
    BoardConfig board;
    if (std::string problem = parse_board(trim(entry), board); !problem.empty()) {
      return {{}, board_name + ": " + problem};
    }
    auto node = board.keys.emplace("node", default_node(boards_text.boards.size())).first;
    for (std::size_t other = 0; other < boards_text.boards.size(); ++other)
      if (boards_text.boards[other].text("node") == node->second)
        return {{}, board_name + ": node " + in_quotes(node->second) + " is already board " +
                        std::to_string(other + 1) + "'s"};
    boards_text.boards.push_back(std::move(board));
  }
  return boards_text;
}

}  // namespace quelt::emu
