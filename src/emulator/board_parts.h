// The private state of a Board that lives in its own files: memory regions and the
// non-volatile store.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emulator/board.h"
#include "emulator/nv_store.h"
#include "emulator/shared_memory.h"

namespace quelt::emu {

struct Board::Memory {
  explicit Memory(const BoardConfig& config);
  unsigned count(Region kind) const;  // regions of that kind
  std::uint32_t size(Region kind) const;

  unsigned streambuffers = 0;
  std::uint32_t streambuffer_size = 0;
  std::map<std::pair<Region, unsigned>, std::unique_ptr<SharedMemory>>
      regions;  // made on first use
};

struct Board::Store {
  std::filesystem::path dir;   // empty: nothing is persisted
  std::filesystem::path file;  // chosen when the store is first used
  bool loaded = false;
  std::unique_ptr<NvStore> persisted;  // the file; null: memories in memory
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> memories;  // when not persisted
  NvValues values;
  bool values_touched = false;  // handed out since they were last saved
};

}  // namespace quelt::emu
