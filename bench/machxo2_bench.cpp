// The 32-byte configuration flash image of the MachXO2 tests into the emulated main CPLD, in the
// four kinds of run of the flash benchmarks. The device is erased and programmed whole every
// time, so the four cost alike; each is set against the data-sheet floor of that work.
#include <vector>

#include "tarsel_bench.h"

namespace {

using quelt::emu::MachXO2;
using tarsel_bench::Case;

constexpr unsigned int kCpld = 0x150000;
constexpr std::size_t kImageSize = 32;
constexpr double kPageProgramS = 200e-6;
constexpr double kEraseS = 0;  // the erase time of the emulated device
constexpr double kDoneS = 200e-6;

void Machxo2(benchmark::State& state, Case kind) {
  std::vector<unsigned char> bytes(kImageSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0xA0 + i);
  const double pages =
      static_cast<double>((kImageSize + MachXO2::kPageSize - 1) / MachXO2::kPageSize);
  tarsel_bench::run_whole_part(
      state, kind, bytes,
      [](bs_handle* pbs, std::vector<unsigned char>& image) {
        return machxo2_program(pbs, kCpld, 0x04010203, "bench", image.data(),
                               static_cast<unsigned>(image.size()));
      },
      kEraseS + pages * kPageProgramS + kDoneS);
}

}  // namespace

BENCHMARK_CAPTURE(Machxo2, FromErased, Case::from_erased)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, FullEraseAndProgram, Case::full_erase)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, SameImageAgain, Case::same_image)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, OneByteChanged, Case::one_byte)->Iterations(1);
