// Request 74: the board's identity queries, then any code the board configures; the model
// answers a code the board does not know.
#include <optional>

#include "emulator/handlers.h"
#include "quelt_setup.h"

namespace quelt::emu {

namespace {

std::optional<std::uint32_t> identity_query(const Board& board, std::uint32_t code) {
  switch (code) {
    case HL_QUERY_DRIVERVERSION:
      return board.driverversion;
    case HL_QUERY_DEVTYPE:
      return board.devtype;
    case HL_QUERY_HW_EPLDVERSION:
      return board.epld;
    case HL_QUERY_SERIALNUMBER:
      return board.serial;
    default:
      return std::nullopt;
  }
}

}  // namespace

int answer_query(Board& board, Exchange& exchange) {
  auto* query = exchange.as<orvel_query>();
  if (query == nullptr) return HL_ERROR_PARAMETER;
  if (auto value = identity_query(board, query->query)) {
    query->result = *value;
    return HL_OK;
  }
  const auto configured = board.queries.find(query->query);
  if (configured == board.queries.end()) return board.model().unknown_request(board, exchange);
  query->result = configured->second;
  return HL_OK;
}

}  // namespace quelt::emu
