// An anonymous shared memory file and the emulator's own view of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quelt::emu {

class SharedMemory {
 public:
  SharedMemory(const char* name, std::size_t size);  // !valid() when the system refuses
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  bool valid() const { return bytes_ != nullptr; }
  int fd() const { return fd_; }
  std::span<std::uint8_t> bytes() const { return {bytes_, size_}; }

 private:
  int fd_ = -1;
  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace quelt::emu
