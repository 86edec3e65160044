// A 28 MiB Virtex-7 bitstream into the emulated SPI flash: host CPU time of a first run on
// erased chips and of a second run that finds everything current, and driver exchanges per
// image byte. Page programs finish at once here: a busy status costs the programmer a 10 ms
// sleep, which is wall time, not host work.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <vector>

#include "emulator/emulator.h"
#include "emulator/models/tarsel.h"
#include "quelt_bootstrap.h"
#include "quelt_clib.h"

namespace {

constexpr std::size_t kImageSize = 28u << 20;

std::vector<unsigned char> bitstream() {
  std::vector<unsigned char> image(kImageSize);
  std::uint32_t state = 1;
  for (auto& b : image) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<unsigned char>(state >> 24);
  }
  const unsigned char sync[] = {0xAA, 0x99, 0x55, 0x66};
  std::copy(std::begin(sync), std::end(sync), image.begin() + 64);
  return image;
}

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Run {
  double cpu;
  unsigned exchanges;
  unsigned erases;
  unsigned programs;
  int result;
};

Run program(bs_handle* pbs, quelt::emu::Board& board, const std::vector<unsigned char>& image) {
  auto& flash = board.model_as<quelt::emu::TarselModel>()->flash();
  unsigned exchanges = board.exchanges(HL_CMD_DEBUG);
  unsigned erases = flash.total_erases();
  unsigned programs = flash.total_programs();
  double start = cpu_seconds();
  int result = virtex7_program_interleaved(pbs, 0x00070603, "bench", image.data(),
                                           static_cast<unsigned>(image.size()));
  return {cpu_seconds() - start, board.exchanges(HL_CMD_DEBUG) - exchanges,
          flash.total_erases() - erases, flash.total_programs() - programs, result};
}

void Virtex7FirstAndSecondRun(benchmark::State& state) {
  const std::vector<unsigned char> image = bitstream();
  for (auto _ : state) {
    quelt::emu::Emulator emulator("tarsel");
    quelt::emu::Board& board = emulator.board(0);
    board.log_limit = 0;
    emulator.install();
    hl_handle* hl = nullptr;
    char setup[] = "PCI,card:0";
    if (hl_openex(&hl, setup, 14, 0, 0, 0) != HL_OK) {
      state.SkipWithError("open failed");
      return;
    }
    bs_handle* pbs = nullptr;
    bs_init_data(&pbs, nullptr, 0);
    pbs->hl = hl;

    Run first = program(pbs, board, image);
    Run second = program(pbs, board, image);
    hl_close(hl);
    bs_free(pbs);
    if (first.result != HL_OK || second.result != HL_OK) {
      state.SkipWithError("programming failed");
      return;
    }
    state.counters["first_cpu_s"] = first.cpu;
    state.counters["second_cpu_s"] = second.cpu;
    state.counters["second_vs_first"] = second.cpu / first.cpu;
    state.counters["first_exchanges_per_byte"] = static_cast<double>(first.exchanges) / kImageSize;
    state.counters["second_exchanges_per_byte"] =
        static_cast<double>(second.exchanges) / kImageSize;
    state.counters["first_programs"] = first.programs;
    state.counters["second_erases"] = second.erases;
    state.counters["second_programs"] = second.programs;
  }
}

}  // namespace

BENCHMARK(Virtex7FirstAndSecondRun)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();
