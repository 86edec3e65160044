// One emulated Tarsel board opened through the library, for the programming benchmarks, and
// what one programming run on it costs: time, host CPU and driver exchanges.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "emulator/models/tarsel.h"
#include "quelt_bootstrap.h"
#include "quelt_clib.h"
#include "queltoem/clock.h"

namespace tarsel_bench {

inline double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class EmulatedBoard {
 public:
  EmulatedBoard() : board_(emulator_.add(quelt::emu::BoardConfig{"tarsel", {}})) {
    board_.log_limit = 0;
    emulator_.install();
    char setup[] = "PCI,card:0";
    opened_ = hl_openex(&hl_, setup, 14, 0, 0, 0) == HL_OK && bs_init_data(&pbs_, nullptr, 0) == 0;
    if (opened_) pbs_->hl = hl_;
  }
  ~EmulatedBoard() {
    if (hl_ != nullptr) hl_close(hl_);
    bs_free(pbs_);
  }
  EmulatedBoard(const EmulatedBoard&) = delete;
  EmulatedBoard& operator=(const EmulatedBoard&) = delete;

  bool opened() const { return opened_; }
  quelt::emu::Board& board() { return board_; }
  quelt::emu::TarselModel& model() { return *board_.model_as<quelt::emu::TarselModel>(); }
  bs_handle* pbs() { return pbs_; }

 private:
  quelt::emu::Emulator emulator_;
  quelt::emu::Board& board_;
  hl_handle* hl_ = nullptr;
  bs_handle* pbs_ = nullptr;
  bool opened_ = false;
};

// The board's transport time of so many reads and writes, in seconds.
inline double transport_s(const quelt::emu::Board& board, double reads, double writes) {
  return (reads * board.read_ns + writes * board.write_ns) * 1e-9;
}

// What one programming run cost.
struct Cost {
  int result = 0;
  double elapsed_s = 0;  // on the library clock: the emulator's virtual time
  double cpu_s = 0;      // host CPU of the process
  unsigned exchanges = 0;
};

// Runs `program` (returning the programmer's result) with its output discarded.
template <class Program>
Cost measure(EmulatedBoard& b, Program program) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  Cost cost;
  const unsigned exchanges = b.board().exchanges(HL_CMD_DEBUG);
  const double cpu = cpu_seconds();
  const std::uint64_t start = ov_clock_now_ns();
  cost.result = program(b.pbs());
  cost.elapsed_s = static_cast<double>(ov_clock_now_ns() - start) * 1e-9;
  cost.cpu_s = cpu_seconds() - cpu;
  cost.exchanges = b.board().exchanges(HL_CMD_DEBUG) - exchanges;
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(null);
  return cost;
}

// The four kinds of run: from erased parts, over parts that hold another image, the same image
// again, and the image with one byte changed.
enum class Case { from_erased, full_erase, same_image, one_byte };

// The counters of one case: the time against the data-sheet floor of the same work, the host
// CPU against that floor, and exchanges per image byte.
inline void report(benchmark::State& state, const Cost& cost, double floor_s, double image_bytes) {
  if (cost.result != HL_OK) {
    state.SkipWithError(("programming failed: " + std::to_string(cost.result)).c_str());
    return;
  }
  state.counters["time_s"] = cost.elapsed_s;
  state.counters["floor_s"] = floor_s;
  state.counters["cpu_s"] = cost.cpu_s;
  if (floor_s > 0) {
    state.counters["time_vs_floor"] = cost.elapsed_s / floor_s;
    state.counters["cpu_vs_floor"] = cost.cpu_s / floor_s;
  }
  state.counters["exchanges_per_byte"] = cost.exchanges / image_bytes;
}

// One case for a part that is written whole every time: `write(pbs, bytes)` programs it, and
// `floor(board)` is the data-sheet floor of that work on the board's parts. The part first gets
// what the case starts from: nothing, another image, or this one; for one_byte the image then
// has one byte changed.
template <class Write, class Floor>
void run_whole_part(benchmark::State& state, Case kind, std::vector<unsigned char> bytes,
                    Write write, Floor floor) {
  for (auto _ : state) {
    EmulatedBoard b;
    if (!b.opened()) {
      state.SkipWithError("open failed");
      return;
    }
    auto program = [&](bs_handle* pbs) { return write(pbs, bytes); };
    if (kind == Case::full_erase) {
      for (auto& byte : bytes) byte ^= 0xFF;
      measure(b, program);
      for (auto& byte : bytes) byte ^= 0xFF;
    }
    if (kind == Case::same_image || kind == Case::one_byte) measure(b, program);
    if (kind == Case::one_byte) bytes[5] ^= 0x10;
    report(state, measure(b, program), floor(b), static_cast<double>(bytes.size()));
  }
}

}  // namespace tarsel_bench
