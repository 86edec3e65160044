// The whole-EEPROM image of the PLX tests (32 KiB) into the emulated bridge's EEPROM, in the
// four kinds of run of the flash benchmarks. Every word is written and verified every time, so
// the four cost alike; each is set against the data-sheet floor of that work.
#include <vector>

#include "tarsel_bench.h"

namespace {

using quelt::emu::PlxBridge;
using tarsel_bench::Case;
using tarsel_bench::EmulatedBoard;

constexpr std::size_t kImageSize = PlxBridge::kEepromBytes;
constexpr unsigned kWords = kImageSize / 4;

// Each word's write cycle and read transfer, and its exchanges: data, write enable and write
// command with one status read; the read command with one status read and the data read.
double floor_s(EmulatedBoard& b) {
  const PlxBridge::Setup& eeprom = b.model().bridge().setup();
  return kWords * (eeprom.write_ns + eeprom.read_ns) * 1e-9 +
         tarsel_bench::transport_s(b.board(), 3.0 * kWords, 4.0 * kWords);
}

void Plx(benchmark::State& state, Case kind) {
  std::vector<unsigned char> bytes(kImageSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  tarsel_bench::run_whole_part(
      state, kind, bytes,
      [](bs_handle* pbs, std::vector<unsigned char>& image) {
        return plx_program(pbs, 0x00010203, "bench", image.data(),
                           static_cast<unsigned>(image.size()));
      },
      floor_s);
}

}  // namespace

BENCHMARK_CAPTURE(Plx, FromErased, Case::from_erased)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Plx, FullEraseAndProgram, Case::full_erase)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Plx, SameImageAgain, Case::same_image)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Plx, OneByteChanged, Case::one_byte)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
