// Reading a whole file, shared by the configuration loader and the single-image loader.
#pragma once

#include <cstdio>
#include <memory>

#include "quelt_bootstrap.h"

namespace quelt::bootstrap {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FileBytes {
  std::unique_ptr<unsigned char[]> bytes;
  unsigned int length = 0;  // of the file, without the prefix
};

// Reads filename into a fresh buffer after `prefix` bytes of room: 0, 12 (open, read), 16
// (empty or unseekable) or 2 (allocation), with the OS reason or the problem in `report`.
int read_file(const char* filename, unsigned int prefix, FileBytes& out, bs_file_report& report);

}  // namespace quelt::bootstrap
