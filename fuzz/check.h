// What the fuzz targets share: a failed invariant that libFuzzer records as a crash, a scratch
// folder for the targets that go through files, and virtual time for those that reach boards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// Aborts with the failed condition, so that libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                            \
  do {                                                                   \
    if (!(condition)) quelt::fuzz::fail(#condition, __FILE__, __LINE__); \
  } while (0)

namespace quelt::fuzz {

[[noreturn]] void fail(const char* condition, const char* file, int line);

// A folder of its own under the temporary folder, removed when the program ends normally.
const std::filesystem::path& scratch_dir();

void write_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Makes the library's pauses instant (a driver asleep is retried for 15 s of its time), so that
// an input that asks for them costs no real time.
void use_virtual_time();

}  // namespace quelt::fuzz
