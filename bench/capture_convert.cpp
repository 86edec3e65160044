// Colour matrix conversion of one captured HD frame, in place.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "queltoem/capture_buffer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void convert_frame(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  const int to = static_cast<int>(state.range(1));
  std::vector<unsigned char> frame(2 * kWidth * kHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<unsigned char>(i * 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(hl_capture_convertbuffer(
        nullptr, frame.data(), static_cast<int>(frame.size()), kWidth, kHeight, from, to));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(frame.size()));
}

}  // namespace

BENCHMARK(convert_frame)->Args({1, 4})->Args({4, 3})->Args({5, 4});
