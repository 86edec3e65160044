// A board: its identity, the way a request is answered (faults, model, common handlers), its
// registers and its request log.
#include "emulator/board.h"

#include <algorithm>
#include <stdexcept>

#include "emulator/board_parts.h"
#include "emulator/config_values.h"

namespace quelt::emu {

namespace {

// The driver answers these itself, asleep or not: the open, and the bookkeeping of tickets.
constexpr std::uint32_t kAnsweredAsleep[] = {HL_CMD_OPEN, HL_CMD_ASYNC_RESULT, HL_CMD_ASYNC_RELEASE,
                                             HL_CMD_CANCEL};

bool answered_asleep(std::uint32_t code) {
  return std::find(std::begin(kAnsweredAsleep), std::end(kAnsweredAsleep), code) !=
         std::end(kAnsweredAsleep);
}

std::uint32_t word(std::span<const std::uint8_t> record, std::size_t index) {
  std::uint32_t value = 0;
  if (record.size() >= (index + 1) * sizeof value)
    std::copy_n(record.begin() + index * sizeof value, sizeof value,
                reinterpret_cast<std::uint8_t*>(&value));
  return value;
}

}  // namespace

Board::Board(BoardConfig config, std::unique_ptr<Model> model)
    : Board(std::move(config), std::move(model), std::filesystem::path{}) {}

Board::Board(BoardConfig config, std::unique_ptr<Model> model, std::filesystem::path nv_dir,
             EmulatedClock* clock)
    : config_(std::move(config)),
      own_clock_(clock ? nullptr : std::make_unique<EmulatedClock>()),
      clock_(clock ? clock : own_clock_.get()),
      model_(std::move(model)),
      store_(std::make_unique<Store>()),
      memory_(std::make_unique<Memory>(config_)) {
  if (!model_) throw std::invalid_argument("an emulated board needs a model");
  store_->dir = std::move(nv_dir);
  const Model::Identity fallback = model_->defaults();
  node = config_.text("node", "/dev/dremlo0");
  serial = config_.number("serial", fallback.serial);
  devtype = config_.number("devtype", fallback.devtype);
  driverversion = config_.version("driverversion", fallback.driverversion);
  epld = config_.version("epld", fallback.epld);
  cardtype = config_.number("cardtype", fallback.cardtype);
  drivermagic = config_.number("drivermagic", drivermagic);
  trace = config_.number("trace", trace);
  read_ns = config_.number("readtime", static_cast<std::uint32_t>(read_ns));
  write_ns = config_.number("writetime", static_cast<std::uint32_t>(write_ns));
  faults.sleep_answers = config_.number("sleep", 0);
  // "query.N=value": the answer to query code N.
  constexpr std::string_view query_prefix = "query.";
  for (const auto& entry : config_.keys) {
    const std::string_view key = entry.first;
    if (!key.starts_with(query_prefix)) continue;
    if (const auto code = parse_number(key.substr(query_prefix.size())))
      queries[*code] = config_.number(key);
  }
  if (config_.has("failcode"))
    faults.fail.push_back({config_.number("failcode"), 1,
                           static_cast<int>(config_.number("failwith", HL_ERROR_PARAMETER))});
  model_->attach(*this);
}

Board::~Board() = default;

std::uint32_t Board::read_register(std::uint32_t addr) {
  std::uint32_t value = model_->read_register(*this, addr);
  return faults.flip_read_bit ? value ^ *faults.flip_read_bit : value;
}

void Board::write_register(std::uint32_t addr, std::uint32_t value) {
  ++register_writes_;
  if (faults.power_cut_after_writes && register_writes_ > *faults.power_cut_after_writes) return;
  model_->write_register(*this, addr, value);
}

unsigned Board::CodeCounts::at(std::uint32_t code) const {
  if (code < low_.size()) return low_[code];
  auto it = high_.find(code);
  return it == high_.end() ? 0 : it->second;
}

unsigned Board::exchanges(std::uint32_t code) const { return arrived_.at(code); }

int Board::dispatch(Exchange& exchange) {
  ++arrived_[exchange.code()];
  RequestLogEntry* logged = keep_in_log(exchange);
  int reply = answer(exchange);
  if (logged) logged->reply = reply;
  save();
  return reply;
}

// Long programming runs send millions of requests; the recent ones are what tests look at.
RequestLogEntry* Board::keep_in_log(const Exchange& exchange) {
  if (log_limit == 0) return nullptr;
  RequestLogEntry* entry = log.add(log_limit);
  if (!entry) return nullptr;
  auto bytes = exchange.bytes();
  entry->code = exchange.code();
  entry->size = static_cast<std::uint32_t>(bytes.size());
  entry->reply = 0;
  entry->first_field = word(bytes, 4);
  entry->second_field = word(bytes, 5);
  entry->record.assign(bytes, log.whole_records);
  return entry;
}

int Board::answer(Exchange& exchange) {
  const std::uint32_t code = exchange.code();
  if (faults.sleep_answers > 0 && !answered_asleep(code)) {
    --faults.sleep_answers;
    return HL_ERROR_SLEEPING;
  }
  const unsigned nth = ++awake_[code];
  for (const Faults::FailNth& fail : faults.fail)
    if (fail.code == code && fail.nth == nth) return fail.error;

  int reply;
  if (auto own = model_->request(*this, exchange))
    reply = *own;
  else if (Handler handler = find_handler(code))
    reply = handler(*this, exchange);
  else
    reply = model_->unknown_request(*this, exchange);

  if (!exchange.deferred()) {
    for (const Faults::Defer& later : faults.defer) {
      if (later.code != code) continue;
      exchange.defer(later.after, [reply](Board&, std::span<std::uint8_t>) { return reply; });
      break;
    }
  }
  return exchange.deferred() ? HL_ACTIVE : reply;
}

}  // namespace quelt::emu
