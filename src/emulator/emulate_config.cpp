#include "emulator/emulate_config.h"

#include <algorithm>

#include "emulator/config_keys.h"

namespace quelt::emu {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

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
  if (!is_model(board.model))
    return "unknown model " + in_quotes(board.model) + "; the models are " +
           model_names(kAllModels);
  if (colon == std::string_view::npos) return {};
  for (std::string_view pair : split(entry.substr(colon + 1), ',')) {
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return "missing '=' in " + in_quotes(trim(pair));
    std::string_view key = trim(pair.substr(0, equals));
    std::string_view value = trim(pair.substr(equals + 1));
    if (key.empty()) return "empty key in " + in_quotes(trim(pair));
    if (std::string problem = check_key(board.model, key, value); !problem.empty()) return problem;
    if (!board.keys.emplace(std::string(key), std::string(value)).second)
      return "key " + in_quotes(key) + " given twice";
  }
  if (board.has("failcode") != board.has("failwith")) return "failcode and failwith go together";
  return {};
}

}  // namespace

std::string default_node(std::size_t position) { return "/dev/dremlo" + std::to_string(position); }

EmulateConfig parse_emulate_config(std::string_view text) {
  EmulateConfig parsed;
  for (std::string_view entry : split(text, ';')) {
    if (trim(entry).empty()) continue;
    const std::string board_name = "board " + std::to_string(parsed.boards.size() + 1);
    BoardConfig board;
    if (std::string problem = parse_board(trim(entry), board); !problem.empty()) {
      return {{}, board_name + ": " + problem};
    }
    auto node = board.keys.emplace("node", default_node(parsed.boards.size())).first;
    for (std::size_t other = 0; other < parsed.boards.size(); ++other)
      if (parsed.boards[other].text("node") == node->second)
        return {{},
                board_name + ": node " + in_quotes(node->second) + " is already board " +
                    std::to_string(other + 1) + "'s"};
    parsed.boards.push_back(std::move(board));
  }
  return parsed;
}

}  // namespace quelt::emu
