// CRC-32 throughput: the table-driven production path against the bitwise definition, over
// the size of the main FPGA image.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bootstrap/crc32.h"

namespace {

const std::vector<unsigned char>& image_sized_bytes() {
  static const std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> b(4923810);
    std::mt19937 rng(1);
    for (auto& x : b) x = static_cast<unsigned char>(rng());
    return b;
  }();
  return bytes;
}

void Crc32Production(benchmark::State& state) {
  const auto& bytes = image_sized_bytes();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        quelt::bootstrap::crc32(bytes.data(), static_cast<unsigned>(bytes.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Crc32Bitwise(benchmark::State& state) {
  const auto& bytes = image_sized_bytes();
  for (auto _ : state) benchmark::DoNotOptimize(quelt::bootstrap::crc32_bitwise(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(Crc32Production)->Unit(benchmark::kMillisecond);
BENCHMARK(Crc32Bitwise)->Unit(benchmark::kMillisecond);
