// Requests 38 (read the driver's debug text) and 39 (add a line to the trace log).
#include "emulator/answers/debug_text.h"

#include <algorithm>
#include <cstring>

#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

namespace {

constexpr std::size_t text_limit = 64 * 1024;  // older text is dropped beyond this

std::string text_key(std::uint32_t debugid) {
  return "driver.debugtext." + std::to_string(debugid);
}

}  // namespace

std::string& debug_text(Board& board, std::uint32_t debugid) {
  return board.nv_values()[text_key(debugid)];
}

int answer_debugdump(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_debugdump>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  // A text that was never written is read as empty; it is not made, so that reading ids the
  // driver does not have leaves the board's stored values as they were.
  auto& values = board.nv_values();
  const auto found = values.find(text_key(record->debugid));
  const std::size_t held = found == values.end() ? 0 : found->second.size();
  const std::size_t size = std::min<std::size_t>({record->size, sizeof record->buffer, held});
  if (size != 0) {
    std::memcpy(record->buffer, found->second.data(), size);
    found->second.erase(0, size);
  }
  record->size = static_cast<std::uint32_t>(size);
  return HL_OK;
}

int answer_trace(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_debugdump>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  std::string& text = debug_text(board, 0);
  text.append(record->buffer, strnlen(record->buffer, sizeof record->buffer));
  text.push_back('\n');
  if (text.size() > text_limit) text.erase(0, text.size() - text_limit);
  return HL_OK;
}

}  // namespace quelt::emu
