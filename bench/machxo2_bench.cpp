// The 32-byte configuration flash image of the MachXO2 tests into the emulated main CPLD, in the
// four kinds of run of the flash benchmarks. The device is erased and programmed whole every
// time, so the four cost alike; each is set against the data-sheet floor of that work.
#include <vector>

#include "tarsel_bench.h"

namespace {

using quelt::emu::MachXO2;
using tarsel_bench::Cost;
using tarsel_bench::EmulatedBoard;
using Part = quelt::emu::TarselModel::Part;

constexpr unsigned int kCpld = 0x150000;
constexpr std::size_t kImageSize = 32;
constexpr double kPageProgramS = 200e-6;
constexpr double kEraseS = 0;  // the erase time of the emulated device
constexpr double kDoneS = 200e-6;

enum class Case { from_erased, full_erase, same_image, one_byte };

std::vector<unsigned char> image() {
  std::vector<unsigned char> bytes(kImageSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0xA0 + i);
  return bytes;
}

void Machxo2(benchmark::State& state, Case kind) {
  std::vector<unsigned char> bytes = image();
  for (auto _ : state) {
    EmulatedBoard b;
    if (!b.opened()) {
      state.SkipWithError("open failed");
      return;
    }
    auto program = [&](bs_handle* pbs) {
      return machxo2_program(pbs, kCpld, 0x04010203, "bench", bytes.data(),
                             static_cast<unsigned>(bytes.size()));
    };
    // What the device holds before: nothing, another image, or this one.
    if (kind == Case::full_erase) {
      for (auto& byte : bytes) byte ^= 0xFF;
      tarsel_bench::measure(b, program);
      for (auto& byte : bytes) byte ^= 0xFF;
    }
    if (kind == Case::same_image || kind == Case::one_byte) tarsel_bench::measure(b, program);
    if (kind == Case::one_byte) bytes[5] ^= 0x10;
    Cost cost = tarsel_bench::measure(b, program);
    const double pages =
        static_cast<double>((kImageSize + MachXO2::kPageSize - 1) / MachXO2::kPageSize);
    tarsel_bench::report(state, cost, kEraseS + pages * kPageProgramS + kDoneS,
                         static_cast<double>(kImageSize));
  }
}

}  // namespace

BENCHMARK_CAPTURE(Machxo2, FromErased, Case::from_erased)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, FullEraseAndProgram, Case::full_erase)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, SameImageAgain, Case::same_image)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, OneByteChanged, Case::one_byte)->Iterations(1);
