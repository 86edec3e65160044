// The 32-byte configuration flash image of the MachXO2 tests into the emulated main CPLD, in the
// four kinds of run of the flash benchmarks. The device is erased and programmed whole every
// time, so the four cost alike; each is set against the data-sheet floor of that work.
#include <vector>

#include "tarsel_bench.h"

namespace {

using quelt::emu::MachXO2;
using tarsel_bench::Case;
using tarsel_bench::EmulatedBoard;
using Part = quelt::emu::TarselModel::Part;

constexpr unsigned int kCpld = 0x150000;
constexpr std::size_t kImageSize = 32;
constexpr unsigned kPages = (kImageSize + MachXO2::kPageSize - 1) / MachXO2::kPageSize;

// The device's busy times, and the frames of the sequence with one status poll for each
// command that takes time: identification, enable, erase, two address resets, a program and a
// read of every page, DONE, DISABLE and NOOP.
double floor_s(EmulatedBoard& b) {
  const MachXO2::Setup& device = b.model().machxo2(Part::cpld)->setup();
  constexpr unsigned kFrame = 6;  // open, opcode, three operand bytes, close
  constexpr unsigned kPoll = 4;   // status bytes
  constexpr unsigned kPolls = 3 + kPages;
  const unsigned writes = kFrame * (8 + 2 * kPages + kPolls) - 1 + kPages * MachXO2::kPageSize;
  const unsigned reads = 4 + kPolls * kPoll + kPages * MachXO2::kPageSize;
  return (device.enable_ns + device.erase_ns + kPages * device.program_ns + device.done_ns) * 1e-9 +
         tarsel_bench::transport_s(b.board(), reads, writes);
}

void Machxo2(benchmark::State& state, Case kind) {
  std::vector<unsigned char> bytes(kImageSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0xA0 + i);
  tarsel_bench::run_whole_part(
      state, kind, bytes,
      [](bs_handle* pbs, std::vector<unsigned char>& image) {
        return machxo2_program(pbs, kCpld, 0x04010203, "bench", image.data(),
                               static_cast<unsigned>(image.size()));
      },
      floor_s);
}

}  // namespace

BENCHMARK_CAPTURE(Machxo2, FromErased, Case::from_erased)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, FullEraseAndProgram, Case::full_erase)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, SameImageAgain, Case::same_image)->Iterations(1);
BENCHMARK_CAPTURE(Machxo2, OneByteChanged, Case::one_byte)->Iterations(1);
