// The emulated board: identity, request dispatch, registers, non-volatile memory, faults, log.
//
// This header is the contract between the emulator core and the parts that plug into it
// (request handlers of each library capability, board models, chip models). The core may add
// to it; it does not change what is declared here.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/answers/board_states.h"
#include "emulator/emulated_clock.h"
#include "emulator/request_log.h"
#include "quelt_driver.h"

namespace quelt::emu {

// One board of QUELT_EMULATE: "model:key=value,...".
struct BoardConfig {
  std::string model;
  std::map<std::string, std::string, std::less<>> keys;

  bool has(std::string_view key) const;
  std::string text(std::string_view key, std::string_view fallback = {}) const;
  // Decimal, or hexadecimal with 0x.
  std::uint32_t number(std::string_view key, std::uint32_t fallback = 0) const;
  std::uint64_t number64(std::string_view key, std::uint64_t fallback = 0) const;
  // Dotted "major.minor.patch.fix" as a version word (fix in bits 31..24, major 23..16,
  // minor 15..8, patch 7..0); a plain number is taken as it is.
  std::uint32_t version(std::string_view key, std::uint32_t fallback = 0) const;
};

class Board;
class Tickets;  // the pending asynchronous requests of one descriptor (tickets.h)

// Finishes a request that completes later: runs once, under the emulator's lock, with the
// driver's copy of the record as it was posted (changes to it are handed back by request 154);
// returns the request's final answer.
using Completion = std::function<int(Board&, std::span<std::uint8_t> record)>;

struct Deferred {
  std::optional<std::chrono::milliseconds> after;  // nullopt: only an explicit completion ends it
  Completion finish;                               // empty: the final answer is 0
};

// One request as the driver sees it. The core has checked the header (magic, a cmd_size of at
// least 16 and no larger than the caller's record) before any handler runs.
class Exchange {
 public:
  explicit Exchange(std::span<std::uint8_t> record) : record_(record) {}
  orvel_base& header() const { return *reinterpret_cast<orvel_base*>(record_.data()); }
  std::uint32_t code() const { return header().cmd_code; }
  std::span<std::uint8_t> bytes() const { return record_; }
  // The record viewed as T, or nullptr when the record is shorter than T.
  template <class T>
  T* as() const {
    return record_.size() >= sizeof(T) ? reinterpret_cast<T*>(record_.data()) : nullptr;
  }

  // Answer "running" now and finish later: the driver hands out a ticket, answers -1, and the
  // request completes `after` from now (or when a test completes it) with the answer of
  // `finish`. A handler that defers returns HL_ACTIVE.
  void defer(std::optional<std::chrono::milliseconds> after, Completion finish = {}) {
    deferred_ = Deferred{after, std::move(finish)};
  }
  const std::optional<Deferred>& deferred() const { return deferred_; }

  // The pending requests of the descriptor that sent this request; nullptr when a board is
  // driven directly, without a descriptor.
  Tickets* tickets() const { return tickets_; }
  void bind(Tickets* tickets) { tickets_ = tickets; }

 private:
  std::span<std::uint8_t> record_;
  std::optional<Deferred> deferred_;
  Tickets* tickets_ = nullptr;
};

// One module row of the version status (request 63): device `device`, module `index`.
struct VersionModule {
  std::uint32_t device = 0;
  std::string name;     // at most 31 characters
  std::string comment;  // at most 63 characters
  std::uint32_t version = 0;
  std::uint32_t date = 0;
  std::uint32_t time = 0;
  std::uint32_t flags = 0;
};

// Fault hooks, set from tests (and partly from QUELT_EMULATE keys).
struct Faults {
  // Answer the Nth (1-based) exchange of a request code with an error instead of handling it.
  struct FailNth {
    std::uint32_t code;
    unsigned nth;
    int error;
  };
  std::vector<FailNth> fail;
  unsigned sleep_answers = 0;                      // answer the next N requests with 219
  std::optional<unsigned> power_cut_after_writes;  // register writes accepted before power is lost
  std::optional<std::uint32_t> flip_read_bit;      // XOR mask applied to every register read
  // Requests of a code that complete later: the board handles them at once, and the answer
  // becomes the final answer of a ticket that completes `after` from now (nullopt: when a test
  // completes it).
  struct Defer {
    std::uint32_t code;
    std::optional<std::chrono::milliseconds> after;
  };
  std::vector<Defer> defer;
  int open_error = 0;  // errno for every open of the board's node (e.g. EBUSY); 0: opens succeed
};

// Behaviour that differs per board model (velorahdmi, tarsel, generic).
class Model {
 public:
  virtual ~Model() = default;
  virtual std::string_view name() const = 0;
  // Identity of a board whose keys do not give it.
  struct Identity {
    std::uint32_t serial = 100001;  // a board in a list gets 100001 + its position
    std::uint32_t devtype = 0;
    std::uint32_t driverversion = 0x00060000;  // 6.0.0.0, the version the library expects
    std::uint32_t epld = 0;
    std::uint32_t cardtype = 0;
  };
  virtual Identity defaults() const { return {}; }
  // Called once after the board's identity is set from its keys: set up modules, memories.
  virtual void attach(Board&) {}
  // A request this model answers itself; nullopt falls through to the common handlers.
  virtual std::optional<int> request(Board&, Exchange&) { return std::nullopt; }
  // Board register window (debug ids 54 write, 55 read) and bridge registers (112, 113).
  virtual std::uint32_t read_register(Board&, std::uint32_t addr);
  virtual void write_register(Board&, std::uint32_t addr, std::uint32_t value);
  virtual std::uint32_t read_bridge(Board&, std::uint32_t offset);
  virtual void write_bridge(Board&, std::uint32_t offset, std::uint32_t value);
  // Debug operations other than register access (e.g. 73: refresh flash information).
  virtual int debug(Board&, orvel_debug&) { return 0; }
  // The model's answer to a request code no handler knows.
  virtual int unknown_request(Board&, Exchange&);
};

// A common request handler: answers one request code for every model.
using Handler = int (*)(Board&, Exchange&);

// Board memory that the library maps from the device node (request 79, mmap).
enum class Region : std::uint8_t { video, audio, status, vdcp, streambuffer };

struct RegionInfo {
  std::uint64_t file_offset;  // where the device node maps it
  std::uint32_t size;
  std::uint32_t minaddr;  // usable part, as offsets into the region
  std::uint32_t maxaddr;
  std::uint32_t alignment;
};

class Board {
 public:
  Board(BoardConfig config, std::unique_ptr<Model> model);
  // The same, keeping the non-volatile memories in a file under `nv_dir` (empty: in memory),
  // on the emulator's clock (nullptr: a virtual clock of the board's own).
  Board(BoardConfig config, std::unique_ptr<Model> model, std::filesystem::path nv_dir,
        EmulatedClock* clock = nullptr);
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  const BoardConfig& config() const { return config_; }
  Model& model() { return *model_; }
  template <class M>
  M* model_as() {
    return dynamic_cast<M*>(model_.get());
  }

  // Identity, from the keys (serial, devtype, driverversion, epld) or the model's defaults.
  std::string node;
  std::uint32_t serial = 0;
  std::uint32_t devtype = 0;
  std::uint32_t driverversion = 0;
  std::uint32_t epld = 0;
  std::uint32_t cardtype = 0;          // driver card family code
  std::uint32_t drivermagic = 0x5EED;  // handed out by the open request
  std::uint32_t trace = 0;

  // The time of the board's parts, and what an exchange costs on it.
  EmulatedClock& clock() const { return *clock_; }
  std::uint64_t read_ns = 1000;  // a request that waits for its answer: a bus round trip
  std::uint64_t write_ns = 300;  // a posted register write

  // Query values the driver answers (request 74), by query code.
  std::map<std::uint32_t, std::uint32_t> queries;
  // Version status modules, in order.
  std::vector<VersionModule> modules;

  // Non-volatile memory by name; under QUELT_EMULATE_DIR it is mapped from the board's file,
  // so every write to it is in the file at once. The first call for a name in a run makes it
  // with `size` bytes of `fill` (or finds what the file holds).
  std::span<std::uint8_t> nv(const std::string& name, std::size_t size, std::uint8_t fill = 0xFF);
  // Small non-volatile values (versions, descriptions), persisted with the memories.
  std::map<std::string, std::string>& nv_values();
  void save();  // writes the values when they may have changed; after every request

  // Register access through the model, honouring the fault hooks.
  std::uint32_t read_register(std::uint32_t addr);
  void write_register(std::uint32_t addr, std::uint32_t value);
  unsigned register_writes() const { return register_writes_; }  // dropped ones included
  // The model's default register windows.
  std::map<std::uint32_t, std::uint32_t> registers;
  std::map<std::uint32_t, std::uint32_t> bridge_registers;

  // Memory regions, backed by shared memory that mmap of the device node maps. `index` is the
  // I/O channel (vdcp, 0..3) or the buffer number (streambuffer); nullopt / an empty span when
  // the board has no such region.
  std::optional<RegionInfo> region_info(Region kind, unsigned index = 0) const;
  std::span<std::uint8_t> region(Region kind, unsigned index = 0);
  unsigned streambuffer_count() const;  // request 156
  // The region that the device node maps at `file_offset`, for `length` bytes: a descriptor
  // of its shared memory and the offset into it; nullopt when no region covers that range.
  struct Mapping {
    int fd;
    std::uint64_t offset;
  };
  std::optional<Mapping> mapping(std::uint64_t file_offset, std::uint64_t length);

  Faults faults;
  BoardStates states;                            // of the request answers, one per capability
  RequestLog log;                                // log.whole_records keeps records whole
  std::size_t log_limit = 10000;                 // the latest requests kept; 0: no log
  unsigned exchanges(std::uint32_t code) const;  // number of requests with this code

  // Handles one validated request and returns the cmd_reply to store.
  int dispatch(Exchange& exchange);

 private:
  BoardConfig config_;
  std::unique_ptr<EmulatedClock> own_clock_;
  EmulatedClock* clock_;
  std::unique_ptr<Model> model_;
  unsigned register_writes_ = 0;
  struct Store;
  std::unique_ptr<Store> store_;
  struct Memory;
  std::unique_ptr<Memory> memory_;
  // Requests by code, and requests by code that the board was awake for.
  class CodeCounts {
   public:
    unsigned& operator[](std::uint32_t code) {
      return code < low_.size() ? low_[code] : high_[code];
    }
    unsigned at(std::uint32_t code) const;

   private:
    std::array<unsigned, 256> low_{};  // every code the library sends
    std::map<std::uint32_t, unsigned> high_;
  };
  CodeCounts arrived_;
  CodeCounts awake_;

  int answer(Exchange& exchange);
  RequestLogEntry* keep_in_log(const Exchange& exchange);
  void load_nv();
};

// Common handlers by request code (request_table.cpp), consulted after the model.
Handler find_handler(std::uint32_t code);

// The size of the record of a request code as the driver knows it (record_sizes.cpp); 0 when
// unknown. The driver reads and writes no more of a record than this, whatever cmd_size says.
std::uint32_t record_size(std::uint32_t code);
// The same, knowing the record's first field: a register access (a debug request) uses only
// the fields before the data area.
std::uint32_t record_size(std::uint32_t code, std::uint32_t first_field);
bool is_register_access(std::uint32_t debug_id);

// The fields of the debug request before its data area: all that a register access uses.
struct DebugFields {
  orvel_base base;
  std::uint32_t debug;
  std::uint32_t offset;
  std::uint32_t value;
  std::uint32_t result;
  std::uint32_t card;
  std::uint32_t resulthigh;
  std::uint32_t valuehigh;
  std::uint32_t datacount;
};
static_assert(sizeof(DebugFields) == offsetof(orvel_debug, data));
static_assert(offsetof(DebugFields, offset) == offsetof(orvel_debug, offset));
static_assert(offsetof(DebugFields, value) == offsetof(orvel_debug, value));
static_assert(offsetof(DebugFields, result) == offsetof(orvel_debug, result));

// Board models by name (models.cpp); nullptr for an unknown model.
std::unique_ptr<Model> make_model(std::string_view name);
bool is_model(std::string_view name);

// The emulator's test API: class Emulator in emulator.h.

}  // namespace quelt::emu
