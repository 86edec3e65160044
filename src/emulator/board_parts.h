// The private state of a Board that lives in its own files: memory regions and the
// non-volatile store.
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emulator/board.h"
#include "emulator/nv_file.h"
#include "emulator/shared_memory.h"

namespace quelt::emu {

struct Board::Memory {
  explicit Memory(const BoardConfig& config);
  unsigned count(Region kind) const;  // regions of that kind
  std::uint32_t size(Region kind) const;

  unsigned streambuffers = 0;
  std::uint32_t streambuffer_size = 0;
  std::map<std::pair<Region, unsigned>, std::unique_ptr<SharedMemory>> regions;  // made on first use
};

struct Board::Store {
  std::filesystem::path dir;   // empty: nothing is persisted
  std::filesystem::path file;  // chosen when the store is first used
  bool loaded = false;
  NvContents contents;  // memories read from the file stay here, and are saved, until claimed
  std::set<std::string, std::less<>> claimed;  // memories the board has asked for in this run
  std::uint64_t saved_digest = 0;              // of what the file holds, to skip unchanged saves
};

}  // namespace quelt::emu
