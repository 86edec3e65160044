// The file in which an emulated board keeps its non-volatile memories between runs.
//
// Each memory is mapped from the file, so what a part writes is in the file the moment it is
// written: a process that is killed leaves what a power cut leaves on a board. The small values
// (versions, descriptions) go to one of two slots in turn, so that a write cut short leaves the
// previous ones. A file is checked before anything of it is used, and nothing is mapped past
// its end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelt::emu {

using NvValues = std::map<std::string, std::string>;

class NvStore {
 public:
  // Opens the board's file, or makes it. When an existing file cannot be used (damaged, short,
  // of another model) `problem` says why, and the store starts empty in a new file; nullptr
  // (with `problem`) when no file can be made.
  static std::unique_ptr<NvStore> open(const std::filesystem::path& file, std::string_view model,
                                       std::string& problem);
  // Reads a file as it stands, without changing it; nullptr (with `problem`) when it is
  // missing or cannot be used.
  static std::unique_ptr<NvStore> inspect(const std::filesystem::path& file, std::string_view model,
                                          std::string& problem);
  ~NvStore();
  NvStore(const NvStore&) = delete;
  NvStore& operator=(const NvStore&) = delete;

  // The memory `name` of `size` bytes, mapped from the file. A memory the file does not hold
  // is made with `size` bytes of `fill`; one the file holds with another size is made afresh,
  // and `problem` says so. An empty span (with `problem`) when the memory cannot be mapped.
  std::span<std::uint8_t> memory(std::string_view name, std::size_t size, std::uint8_t fill,
                                 std::string& problem);
  // A memory as the file holds it (inspection); nullopt when it has none of that name.
  std::optional<std::span<const std::uint8_t>> find(std::string_view name);

  const NvValues& values() const { return values_; }
  // Writes the values over the older slot; false with `problem` when they do not fit or the
  // write fails.
  bool save_values(const NvValues& values, std::string& problem);

 private:
  struct Entry {
    std::string name;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint32_t slot;
  };
  struct Mapping {
    void* address;
    std::size_t length;
    std::size_t size;
  };

  NvStore(int fd, bool writable) : fd_(fd), writable_(writable) {}
  static std::unique_ptr<NvStore> make(const std::filesystem::path& file, std::string_view model,
                                       std::string& problem);
  // Reads and checks the header, the directory and the values; what is wrong, or nothing.
  std::string load(std::string_view model);
  std::span<std::uint8_t> map(const Entry& entry, std::string& problem);
  bool write_entry(const Entry& entry, std::string& problem);
  std::optional<std::uint32_t> free_slot() const;

  int fd_;
  bool writable_;
  std::uint64_t file_size_ = 0;
  std::vector<Entry> entries_;
  std::map<std::string, Mapping, std::less<>> mapped_;
  NvValues values_;
  std::uint64_t values_sequence_ = 0;
  unsigned values_slot_ = 0;  // the slot that holds the latest values
};

// The file name of a board: model, serial and node, reduced to characters that are safe in a
// single path component.
std::string nv_file_name(std::string_view model, std::uint32_t serial, std::string_view node);

}  // namespace quelt::emu
