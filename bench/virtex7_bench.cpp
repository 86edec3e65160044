// A 28 MiB Virtex-7 bitstream into the eight emulated SPI flash chips, in four kinds of run:
// from erased flash, over flash that needs a full erase, a second run of the same image, and an
// image with one byte changed so that a bit must rise. Each is set against the data-sheet floor
// of its work: page programs and sector erases of the eight chips in parallel, and the
// transport of the exchanges that no algorithm avoids.
#include <algorithm>
#include <vector>

#include "tarsel_bench.h"

namespace {

using quelt::emu::SpiFlashController;
using tarsel_bench::Case;
using tarsel_bench::Cost;
using tarsel_bench::EmulatedBoard;

constexpr std::size_t kImageSize = 28u << 20;
constexpr std::size_t kOneByte = (5u << 20) + 123;
constexpr unsigned kChips = SpiFlashController::kChips;
constexpr unsigned kPageGroup = SpiFlashController::kPageBufferSize;
constexpr unsigned kSectorGroup = 0x200000;

const std::vector<unsigned char>& bitstream() {
  static const std::vector<unsigned char> image = [] {
    std::vector<unsigned char> bytes(kImageSize);
    std::uint32_t state = 1;
    for (auto& b : bytes) {
      state = state * 1664525u + 1013904223u;
      b = static_cast<unsigned char>(state >> 24);
    }
    const unsigned char sync[] = {0xAA, 0x99, 0x55, 0x66};
    std::copy(std::begin(sync), std::end(sync), bytes.begin() + 64);
    bytes[kOneByte] &= 0xFE;
    return bytes;
  }();
  return image;
}

// The work that the image asks of flash holding `before`, whatever the programmer did: a sector
// group is erased when a bit must rise, and then its page groups that hold anything but 0xFF are
// programmed; else its page groups that differ are. The exchanges that no algorithm avoids:
// reading every page group back, writing the page groups to program with their instructions,
// and reading back again the sector groups that changed.
struct Work {
  unsigned erase_rounds = 0;
  unsigned program_rounds = 0;
  unsigned reads = 0;
  unsigned writes = 0;
};

Work work_of(const std::vector<unsigned char>& before, const std::vector<unsigned char>& image) {
  constexpr unsigned kBufferWords = kPageGroup / 4;
  Work w;
  for (std::size_t group = 0; group < image.size(); group += kSectorGroup) {
    const std::size_t end = std::min<std::size_t>(image.size(), group + kSectorGroup);
    bool erase = false;
    for (std::size_t i = group; i < end && !erase; ++i) erase = (image[i] & ~before[i]) != 0;
    unsigned page_groups = 0, programs = 0;
    for (std::size_t page = group; page < end; page += kPageGroup) {
      const std::size_t stop = std::min<std::size_t>(end, page + kPageGroup);
      bool program = false;
      for (std::size_t i = page; i < stop && !program; ++i) {
        program = erase ? image[i] != 0xFF : image[i] != before[i];
      }
      ++page_groups;
      programs += program;
    }
    w.erase_rounds += erase;
    w.program_rounds += programs;
    // Each read-back: the address, then the read instruction and the buffer words.
    const unsigned read_backs = page_groups * (erase || programs > 0 ? 2 : 1);
    w.writes += read_backs;
    w.reads += read_backs * (1 + kBufferWords);
  }
  // A page program: the buffer words, each chip's write enable, the address and the command;
  // an erase: each chip's write enable, address and command.
  w.writes += w.program_rounds * (kBufferWords + kChips + 2) + w.erase_rounds * 3 * kChips;
  return w;
}

void Virtex7(benchmark::State& state, Case kind) {
  std::vector<unsigned char> image = bitstream();
  for (auto _ : state) {
    EmulatedBoard b;
    if (!b.opened()) {
      state.SkipWithError("open failed");
      return;
    }
    SpiFlashController& flash = b.model().flash();
    if (kind == Case::full_erase) flash.load_image(0, std::vector<unsigned char>(kImageSize, 0));
    if (kind == Case::same_image || kind == Case::one_byte) flash.load_image(0, image);
    if (kind == Case::one_byte) image[kOneByte] |= 0x01;
    const std::vector<unsigned char> before = flash.image(0, image.size());

    Cost cost = tarsel_bench::measure(b, [&](bs_handle* pbs) {
      return virtex7_program_interleaved(pbs, 0x00070603, "bench", image.data(),
                                         static_cast<unsigned>(image.size()));
    });
    Work w = work_of(before, image);  // the sync word at 64: no byte is dropped
    const quelt::emu::S25fl::Setup& chip = flash.chip(0).setup();
    const double floor_s = w.erase_rounds * (chip.erase_ns * 1e-9) +
                           w.program_rounds * (chip.program_ns * 1e-9) +
                           tarsel_bench::transport_s(b.board(), w.reads, w.writes);
    tarsel_bench::report(state, cost, floor_s, static_cast<double>(image.size()));
    state.counters["floor_exchanges"] = w.reads + w.writes;
    state.counters["erases"] = flash.total_erases();
    state.counters["programs"] = flash.total_programs();
  }
}

}  // namespace

BENCHMARK_CAPTURE(Virtex7, FromErased, Case::from_erased)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Virtex7, FullEraseAndProgram, Case::full_erase)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Virtex7, SameImageAgain, Case::same_image)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Virtex7, OneByteChanged, Case::one_byte)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
