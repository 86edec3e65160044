#include "check.h"

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "queltoem/clock.h"

namespace quelt::fuzz {
namespace {

struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelt-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp", __FILE__, __LINE__);
    path = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

std::atomic<std::uint64_t> virtual_now_ns{0};

std::uint64_t virtual_now(void*) { return virtual_now_ns.load(); }
void virtual_pause(void*, std::uint64_t ns) { virtual_now_ns += ns; }

}  // namespace

void fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
}

const std::filesystem::path& scratch_dir() {
  static const Scratch scratch;
  return scratch.path;
}

void write_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) fail("write_file", __FILE__, __LINE__);
}

void use_virtual_time() {
  static const ov_clock clock = {virtual_now, virtual_pause, nullptr};
  ov_clock_set(&clock);
}

}  // namespace quelt::fuzz
