// Writing and reading the 5.5 MB upgrade configuration file of the built-in images, against a
// plain copy of the same file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "quelt_bootstrap.h"

namespace {

namespace fs = std::filesystem;

// A folder for the files of one run, removed when the program ends.
struct Scratch {
  fs::path dir;
  Scratch() {
    std::string templ = (fs::temp_directory_path() / "quelt-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const fs::path& scratch() {
  static const Scratch s;
  return s.dir;
}

const fs::path& written_file() {
  static const fs::path path = [] {
    const fs::path p = scratch() / "velorahdmi.cfg";
    bs_handle* pbs = nullptr;
    bs_init_data(&pbs, nullptr, 0);
    bs_write_file(pbs, p.c_str());
    bs_free(pbs);
    return p;
  }();
  return path;
}

void WriteConfiguration(benchmark::State& state) {
  bs_handle* pbs = nullptr;
  bs_init_data(&pbs, nullptr, 0);
  const fs::path out = scratch() / "write.cfg";
  for (auto _ : state)
    if (bs_write_file(pbs, out.c_str()) != 0) state.SkipWithError("bs_write_file failed");
  bs_free(pbs);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(out)));
}

void ReadConfiguration(benchmark::State& state) {
  const fs::path& in = written_file();
  for (auto _ : state) {
    bs_handle* pbs = nullptr;
    if (bs_init(&pbs, in.c_str()) != 0) state.SkipWithError("bs_init failed");
    bs_free(pbs);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(in)));
}

void CopyFile(benchmark::State& state) {
  const fs::path& in = written_file();
  const fs::path out = scratch() / "copy.cfg";
  for (auto _ : state) fs::copy_file(in, out, fs::copy_options::overwrite_existing);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(in)));
}

}  // namespace

BENCHMARK(WriteConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyFile)->Unit(benchmark::kMillisecond);
