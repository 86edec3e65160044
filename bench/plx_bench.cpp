// The whole-EEPROM image of the PLX tests (32 KiB) into the emulated bridge's EEPROM, in the
// four kinds of run of the flash benchmarks. Every word is written and verified every time, so
// the four cost alike; each is set against the data-sheet floor of that work.
#include <vector>

#include "tarsel_bench.h"

namespace {

using quelt::emu::PlxBridge;
using tarsel_bench::Cost;
using tarsel_bench::EmulatedBoard;

constexpr std::size_t kImageSize = PlxBridge::kEepromBytes;
constexpr double kWordWriteS = 5e-3;

enum class Case { from_erased, full_erase, same_image, one_byte };

void Plx(benchmark::State& state, Case kind) {
  std::vector<unsigned char> bytes(kImageSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  for (auto _ : state) {
    EmulatedBoard b;
    if (!b.opened()) {
      state.SkipWithError("open failed");
      return;
    }
    auto program = [&](bs_handle* pbs) {
      return plx_program(pbs, 0x00010203, "bench", bytes.data(),
                         static_cast<unsigned>(bytes.size()));
    };
    // What the EEPROM holds before: nothing, another image, or this one.
    if (kind == Case::full_erase) {
      for (auto& byte : bytes) byte ^= 0xFF;
      tarsel_bench::measure(b, program);
      for (auto& byte : bytes) byte ^= 0xFF;
    }
    if (kind == Case::same_image || kind == Case::one_byte) tarsel_bench::measure(b, program);
    if (kind == Case::one_byte) bytes[5] ^= 0x10;
    Cost cost = tarsel_bench::measure(b, program);
    tarsel_bench::report(state, cost, (kImageSize / 4) * kWordWriteS,
                         static_cast<double>(kImageSize));
  }
}

}  // namespace

BENCHMARK_CAPTURE(Plx, FromErased, Case::from_erased)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(Plx, FullEraseAndProgram, Case::full_erase)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Plx, SameImageAgain, Case::same_image)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(Plx, OneByteChanged, Case::one_byte)->Unit(benchmark::kSecond)->Iterations(1);
