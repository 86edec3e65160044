#include "emulator/shared_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace quelt::emu {

SharedMemory::SharedMemory(const char* name, std::size_t size) {
  fd_ = ::memfd_create(name, MFD_CLOEXEC);
  if (fd_ < 0) return;
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return;
  void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (view == MAP_FAILED) return;
  bytes_ = static_cast<std::uint8_t*>(view);
  size_ = size;
}

SharedMemory::~SharedMemory() {
  // Mappings that the library still holds keep the memory alive after this.
  if (bytes_) ::munmap(bytes_, size_);
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quelt::emu
