// Requests 154 (final answer of a ticket), 34 (release it) and 75 (cancel one or all).
#include <algorithm>

#include "emulator/handlers.h"
#include "emulator/tickets.h"

namespace quelt::emu {

int answer_async_result(Board& board, Exchange& exchange) {
  Tickets* tickets = exchange.tickets();
  if (!tickets) return HL_ERROR_ASYNCNOTFOUND;
  tickets->settle(board, board.clock().now_ns());
  Tickets::Ticket* ticket = tickets->find(exchange.header().cmd_reply);
  if (!ticket) return HL_ERROR_ASYNCNOTFOUND;
  if (ticket->state == Tickets::State::done) {
    // The fields after the header, as the request ended; never more than was posted.
    auto into = exchange.bytes();
    std::size_t size = std::min(into.size(), ticket->record.size());
    if (size > sizeof(orvel_base))
      std::copy(ticket->record.begin() + sizeof(orvel_base), ticket->record.begin() + size,
                into.begin() + sizeof(orvel_base));
  }
  return ticket->answer;
}

int answer_async_release(Board&, Exchange& exchange) {
  Tickets* tickets = exchange.tickets();
  return tickets && tickets->release(exchange.header().cmd_reply) ? HL_OK : HL_ERROR_ASYNCNOTFOUND;
}

int answer_cancel(Board&, Exchange& exchange) {
  auto* cancel = exchange.as<orvel_unixcancel>();
  if (!cancel) return HL_ERROR_PARAMETER;
  Tickets* tickets = exchange.tickets();
  if (!tickets) return HL_ERROR_ASYNCNOTFOUND;
  if (cancel->cancel_all) {
    tickets->cancel_all();
    return HL_OK;
  }
  return tickets->cancel(cancel->irpmagic) ? HL_OK : HL_ERROR_ASYNCNOTFOUND;
}

}  // namespace quelt::emu
