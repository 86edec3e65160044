#include "emulator/tickets.h"

#include <algorithm>
#include <chrono>

namespace quelt::emu {

void Tickets::add(std::uint32_t id, std::span<const std::uint8_t> record, Deferred deferred,
                  std::uint64_t now_ns) {
  Ticket ticket{id, {record.begin(), record.end()}, std::nullopt, std::move(deferred.finish)};
  if (deferred.after)
    ticket.due =
        now_ns + static_cast<std::uint64_t>(std::chrono::nanoseconds(*deferred.after).count());
  tickets_.push_back(std::move(ticket));
}

Tickets::Ticket* Tickets::find(std::uint32_t id) {
  auto it =
      std::find_if(tickets_.begin(), tickets_.end(), [id](const Ticket& t) { return t.id == id; });
  return it == tickets_.end() ? nullptr : &*it;
}

std::uint32_t Tickets::posted_size(std::uint32_t id) {
  const Ticket* ticket = find(id);
  return ticket ? static_cast<std::uint32_t>(ticket->record.size()) : 0;
}

void Tickets::finish(Board& board, Ticket& ticket, std::optional<int> answer) {
  int final_answer = ticket.finish ? ticket.finish(board, ticket.record) : HL_OK;
  ticket.answer = answer.value_or(final_answer);
  ticket.state = State::done;
  ticket.finished = ++finished_;
}

void Tickets::settle(Board& board, std::uint64_t now) {
  // Completions run in the order their times come.
  while (true) {
    Ticket* next = nullptr;
    for (Ticket& ticket : tickets_)
      if (ticket.state == State::running && ticket.due && *ticket.due <= now &&
          (!next || *ticket.due < *next->due))
        next = &ticket;
    if (!next) return;
    finish(board, *next, std::nullopt);
  }
}

bool Tickets::complete(Board& board, std::uint32_t id, std::optional<int> answer) {
  Ticket* ticket = find(id);
  if (!ticket || ticket->state != State::running) return false;
  finish(board, *ticket, answer);
  return true;
}

void Tickets::stop(Ticket& ticket) {
  if (ticket.state != State::running) return;
  ticket.state = State::cancelled;
  ticket.answer = HL_ERROR_CANCELED;
  ticket.finished = ++finished_;
}

bool Tickets::cancel(std::uint32_t id) {
  Ticket* ticket = find(id);
  if (!ticket) return false;
  stop(*ticket);
  return true;
}

void Tickets::cancel_all() {
  for (Ticket& ticket : tickets_) stop(ticket);
}

bool Tickets::release(std::uint32_t id) {
  auto it =
      std::find_if(tickets_.begin(), tickets_.end(), [id](const Ticket& t) { return t.id == id; });
  if (it == tickets_.end()) return false;
  tickets_.erase(it);
  return true;
}

std::vector<std::uint32_t> Tickets::running() const {
  std::vector<std::uint32_t> ids;
  for (const Ticket& ticket : tickets_)
    if (ticket.state == State::running) ids.push_back(ticket.id);
  return ids;
}

Tickets::Poll Tickets::report(Ticket& ticket) {
  ticket.reported = true;
  last_reported_ = ticket.id;
  return {ticket.state == State::done ? Outcome::done : Outcome::cancelled, std::nullopt};
}

Tickets::Poll Tickets::poll(std::uint32_t id) {
  if (id != 0) {
    Ticket* ticket = find(id);
    if (!ticket) return {Outcome::nothing, std::nullopt};
    if (ticket->state != State::running) return report(*ticket);
    return {Outcome::running, ticket->due};
  }
  // Any ticket: the first to complete that no poll has seen yet; else wait for a running one;
  // else report a cancelled one.
  Ticket* done = nullptr;
  Ticket* cancelled = nullptr;
  Poll waiting{Outcome::nothing, std::nullopt};
  for (Ticket& ticket : tickets_) {
    if (ticket.state == State::running) {
      waiting.outcome = Outcome::running;
      if (ticket.due && (!waiting.wake || *ticket.due < *waiting.wake)) waiting.wake = ticket.due;
    } else if (!ticket.reported) {
      Ticket*& first = ticket.state == State::done ? done : cancelled;
      if (!first || ticket.finished < first->finished) first = &ticket;
    }
  }
  if (done) return report(*done);
  if (waiting.outcome == Outcome::running || !cancelled) return waiting;
  return report(*cancelled);
}

}  // namespace quelt::emu
