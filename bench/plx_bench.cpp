// The whole-EEPROM image of the PLX tests (32 KiB) into the emulated bridge's EEPROM, in the
// four kinds of run of the flash benchmarks. Every word is written and verified every time, so
// the four cost alike; each is set against the data-sheet floor of that work.
#include <vector>

#include "tarsel_bench.h"

namespace {

using quelt::emu::PlxBridge;
using tarsel_bench::Case;

constexpr std::size_t kImageSize = PlxBridge::kEepromBytes;
constexpr double kWordWriteS = 5e-3;

void Plx(benchmark::State& state, Case kind) {
  std::vector<unsigned char> bytes(kImageSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  tarsel_bench::run_whole_part(
      state, kind, bytes,
      [](bs_handle* pbs, std::vector<unsigned char>& image) {
        return plx_program(pbs, 0x00010203, "bench", image.data(),
                           static_cast<unsigned>(image.size()));
      },
      (kImageSize / 4) * kWordWriteS);
}

}  // namespace

BENCHMARK_CAPTURE(Plx, FromErased, Case::from_erased)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(Plx, FullEraseAndProgram, Case::full_erase)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Plx, SameImageAgain, Case::same_image)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(Plx, OneByteChanged, Case::one_byte)->Unit(benchmark::kSecond)->Iterations(1);
