// Requests 38 (read the driver's debug text) and 39 (add a line to the trace log).
#include "emulator/answers/debug_text.h"

#include <algorithm>
#include <cstring>

#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

namespace {

constexpr std::size_t text_limit = 64 * 1024;  // older text is dropped beyond this

}  // namespace

std::string& debug_text(Board& board, std::uint32_t debugid) {
  return board.nv_values()["driver.debugtext." + std::to_string(debugid)];
}

int answer_debugdump(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_debugdump>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  std::string& text = debug_text(board, record->debugid);
  const std::size_t size =
      std::min<std::size_t>({record->size, sizeof record->buffer, text.size()});
  std::memcpy(record->buffer, text.data(), size);
  text.erase(0, size);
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
