// The file in which an emulated board keeps its non-volatile memories between runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelt::emu {

struct NvContents {
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> memories;
  std::map<std::string, std::string> values;
};

// The file name of a board: model, serial and node, reduced to characters that are safe in a
// single path component.
std::string nv_file_name(std::string_view model, std::uint32_t serial, std::string_view node);

// Reads a file written by nv_write. nullopt when it is missing (problem left empty), short or
// corrupt (problem says what is wrong).
std::optional<NvContents> nv_read(const std::filesystem::path& file, std::string& problem);

// A digest of the file that nv_write writes for these contents.
std::uint64_t nv_digest(const NvContents& contents);

// Writes the file atomically: a temporary file in the same directory, flushed, then renamed
// over `file`. false with `problem` set when that fails; `file` is then unchanged.
bool nv_write(const std::filesystem::path& file, const NvContents& contents, std::string& problem);

}  // namespace quelt::emu
